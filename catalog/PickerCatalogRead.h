#pragma once
// The cached picker catalogs read into plain values, apart from the scene, so that a worker thread can do it (a
// background catalog as large as a download may be takes a tenth of a second and more): the background, frame
// and pattern addresses, the sticker category names and each category's sticker addresses, and the lines the
// reading logged. CatalogReading fills the pickers and makes the sticker tabs from it on the UI thread.
//
// Each catalog counts on its own as CatalogFiles says: a missing file gives nothing silently, an unusable one
// nothing with a warning, and the others are read all the same. The stickers are read only with their categories.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Log.h"

namespace letrova {

// Where the picker catalogs lie and what their reading needs; taken on the UI thread, read anywhere.
struct PickerCatalogFiles {
  std::filesystem::path backgrounds;        // "BG_IMAGES"
  std::filesystem::path frames;             // "FRAME_IMAGES"
  std::filesystem::path stickerCategories;  // "STICKERS_IMAGES"
  std::filesystem::path stickers;           // "STICKERS_CAT_IMAGE"
  std::filesystem::path patterns;           // "PATTERN_IMAGES"; empty: not read (no pattern picker)
  std::uint64_t maxBytes = 0;               // the most bytes a file may hold (CatalogFiles::sizeLimit)
  std::string backgroundPrefix;
  std::string framePrefix;
  std::string stickerPrefix;
  std::string patternPrefix;
};

struct PickerCatalogRead {
  std::optional<std::vector<std::string>> backgrounds;
  std::optional<std::vector<std::string>> frames;
  // The sticker categories in catalog order, and per category the addresses of its stickers (a sticker goes to the
  // first category of its name); stickers is nothing without its file.
  std::optional<std::vector<std::string>> stickerCategories;
  std::optional<std::vector<std::vector<std::string>>> stickers;
  std::optional<std::vector<std::string>> patterns;
  // What the reading logged, in the order above, for the App's log.
  std::vector<LogLine> logged;

  // Reads the files. Touches no scene and no shared state: safe on any thread.
  static PickerCatalogRead read(const PickerCatalogFiles& files);
};

}  // namespace letrova
