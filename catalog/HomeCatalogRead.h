#pragma once
// The two cached home catalogs read into plain values, apart from the scene, so that a worker thread can do it (a
// catalog as large as a download may be takes a tenth of a second and more): the category names, the templates
// up to the point where every home row is full (HomeContentsReader::readFirst) with the reader of the rest when
// there is more, and the lines the reading logged. The home catalog controller (TamplateData) makes the rows from
// it on the UI thread.
//
// What is missing or malformed counts as CatalogFiles says: without a usable category file there are no
// categories (and nothing is to be made); without a usable contents file the categories get no templates.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/HomeContentsReader.h"
#include "platform/scene/Log.h"

namespace letrova {

// Where the two catalogs lie and what their reading needs; taken on the UI thread, read anywhere.
struct HomeCatalogFiles {
  std::filesystem::path categories;  // "HOME_CATEGORY"
  std::filesystem::path contents;    // "HOME_CONTENT"
  std::uint64_t maxBytes = 0;        // the most bytes either file may hold (CatalogFiles::sizeLimit)
  std::string thumbnailPrefix;
  std::string packagePrefix;
};

struct HomeCatalogRead {
  // The category names in catalog order; nothing when the category file is missing or unusable.
  std::optional<std::vector<std::string>> categories;
  // The templates of the first screen; nothing when the contents file is missing or unusable.
  std::optional<HomeTemplatePlaces> first;
  // When first stopped with every row full: the reader of the whole contents catalog (readAll), which holds its
  // text. Shared so that a job can take it; the job that reads the rest should drop the last reference.
  std::shared_ptr<HomeContentsReader> rest;
  // What the reading logged, for the App's log.
  std::vector<LogLine> logged;

  // Reads the two files. Touches no scene and no shared state: safe on any thread.
  static HomeCatalogRead read(const HomeCatalogFiles& files);
  // The whole contents catalog of reader (a rest that read left): its templates in first, or an empty first when
  // the catalog is malformed further on (the fault logged). Drops reader, whose text and index of the categories
  // are freed on the calling thread when that was the last reference.
  static HomeCatalogRead readRest(std::shared_ptr<HomeContentsReader> reader);
};

}  // namespace letrova
