#include "catalog/CatalogFiles.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "catalog/CatalogText.h"
#include "platform/scene/Log.h"
#include "shell/Const.h"

namespace letrova {

namespace {

// The position of the first name equal to name, or names.size().
std::size_t firstNamed(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

std::filesystem::path CatalogFiles::cachedPath(std::string_view folder, std::string_view address) {
  return Const::appDataStorePath + std::string(folder) + "/" + lastPathSegment(address);
}

std::optional<Json> CatalogFiles::read(const std::filesystem::path& file, Log& log) {
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return std::nullopt;
  try {
    return JsonReader::parseFile(file);
  } catch (const std::exception& error) {
    // FormatError and IoError name the file, and FormatError the line and column.
    log.warn(std::string("catalog skipped: ") + error.what());
    return std::nullopt;
  }
}

std::vector<std::string> CatalogFiles::texts(const Json& catalog, std::string_view key, std::string_view field) {
  std::vector<std::string> out;
  for (const Json& element : JsonReader::arrayOf(catalog, key)) out.push_back(JsonReader::textOf(element, field));
  return out;
}

std::vector<std::string> CatalogFiles::addresses(const Json& catalog, std::string_view key, std::string_view field,
                                                 std::string_view prefix) {
  std::vector<std::string> out = texts(catalog, key, field);
  for (std::string& text : out) text.insert(0, prefix);
  return out;
}

HomeTemplatePlaces CatalogFiles::placeTemplates(const std::vector<std::string>& categories, const Json& contents,
                                                std::string_view thumbnailPrefix, std::string_view packagePrefix) {
  HomeTemplatePlaces places;
  places.rows.resize(categories.size());
  places.lists.resize(categories.size());
  for (const Json& element : JsonReader::arrayOf(contents, "HOME_CONTENT")) {
    const std::size_t c = firstNamed(categories, JsonReader::textOf(element, "category"));
    if (c == categories.size()) continue;
    const std::string thumbnail = std::string(thumbnailPrefix) + JsonReader::textOf(element, "image");
    const std::string package = std::string(packagePrefix) + JsonReader::textOf(element, "android_asset");
    places.lists[c].thumbnails.push_back(thumbnail);
    places.lists[c].packages.push_back(package);
    if (places.rows[c].thumbnails.size() < kHomeRowTemplates) {
      places.rows[c].thumbnails.push_back(thumbnail);
      places.rows[c].packages.push_back(package);
    }
  }
  return places;
}

std::vector<std::vector<std::string>> CatalogFiles::placeStickers(const std::vector<std::string>& tabs,
                                                                  const Json& contents, std::string_view prefix) {
  std::vector<std::vector<std::string>> places(tabs.size());
  for (const Json& element : JsonReader::arrayOf(contents, "STICKERS_CAT_IMAGE")) {
    const std::size_t t = firstNamed(tabs, JsonReader::textOf(element, "category"));
    if (t < tabs.size()) places[t].push_back(std::string(prefix) + JsonReader::textOf(element, "image"));
  }
  return places;
}

}  // namespace letrova
