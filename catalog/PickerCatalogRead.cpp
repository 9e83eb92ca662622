/*
 * Reads the picker's catalog files into one result, with the log lines kept beside the lists. It
 * works from the given paths, prefixes and size limit alone and takes no scene or node.
 */
#include "catalog/PickerCatalogRead.h"

#include "catalog/CatalogFiles.h"

namespace letrova {

namespace {

// prefix joined with field of every element under key in the catalog in file; nothing as CatalogFiles::read.
std::optional<std::vector<std::string>> addressesIn(const std::filesystem::path& file, std::string_view key,
                                                    std::string_view field, std::string_view prefix,
                                                    const PickerCatalogFiles& files, Log& log) {
  const auto catalog = CatalogFiles::read(file, log, files.maxBytes);
  // An unset result keeps a catalog that gave nothing to read apart from one that was read.
  if (!catalog) return std::nullopt;
  return CatalogFiles::addresses(*catalog, key, field, prefix, log);
}

}  // namespace

PickerCatalogRead PickerCatalogRead::read(const PickerCatalogFiles& files) {
  PickerCatalogRead out;
  Log log = Log::keepingIn(out.logged);
  out.backgrounds = addressesIn(files.backgrounds, "BG_IMAGES", "image", files.backgroundPrefix, files, log);
  out.frames = addressesIn(files.frames, "FRAME_IMAGES", "image", files.framePrefix, files, log);
  // Stickers are placed by category, so without categories the sticker file is not opened and both
  // lists stay unset; when only the sticker file fails, the categories are still given.
  if (const auto categories = CatalogFiles::read(files.stickerCategories, log, files.maxBytes)) {
    out.stickerCategories = CatalogFiles::texts(*categories, "STICKERS_IMAGES", "name");
    if (const auto stickers = CatalogFiles::read(files.stickers, log, files.maxBytes))
      out.stickers = CatalogFiles::placeStickers(*out.stickerCategories, *stickers, files.stickerPrefix, log);
  }
  // An empty path leaves patterns unset without a read attempt.
  if (!files.patterns.empty())
    out.patterns = addressesIn(files.patterns, "PATTERN_IMAGES", "image", files.patternPrefix, files, log);
  return out;
}

}  // namespace letrova
