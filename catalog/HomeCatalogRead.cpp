/*
 * Runs a HomeContentsReader over the cached catalogs in one or two steps, turning failures into
 * missing or empty results and collected log lines instead of exceptions.
 */
#include "catalog/HomeCatalogRead.h"

#include <exception>
#include <utility>

#include "catalog/CatalogFiles.h"

namespace letrova {

HomeCatalogRead HomeCatalogRead::read(const HomeCatalogFiles& files) {
  HomeCatalogRead out;
  Log log = Log::keepingIn(out.logged);
  out.categories = CatalogFiles::readTexts(files.categories, "HOME_CATEGORY", "name", log, files.maxBytes);
  if (!out.categories) return out;
  auto contents = CatalogFiles::readText(files.contents, log, files.maxBytes);
  if (!contents) return out;
  auto reader = std::make_shared<HomeContentsReader>(*out.categories, std::move(*contents), files.contents.string(),
                                                     files.thumbnailPrefix, files.packagePrefix);
  try {
    out.first = reader->readFirst(log);
  } catch (const std::exception& error) {
    CatalogFiles::logSkipped(log, error);
    return out;
  }
  // The same reader must do the second step: it remembers how many elements were already logged.
  if (!out.first->whole) out.rest = std::move(reader);
  return out;
}

HomeCatalogRead HomeCatalogRead::readRest(std::shared_ptr<HomeContentsReader> reader) {
  HomeCatalogRead out;
  Log log = Log::keepingIn(out.logged);
  try {
    out.first = reader->readAll(log);
  } catch (const std::exception& error) {
    CatalogFiles::logSkipped(log, error);
    // Set to an empty value, not left unset: templates placed before the fault are not handed out
    // either.
    out.first = HomeTemplatePlaces{};
  }
  reader.reset();
  return out;
}

}  // namespace letrova
