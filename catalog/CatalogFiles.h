#pragma once
// The cached catalog files as the readers take them: where each lies, reading one without letting a bad file stop
// the readers after it, the addresses its elements name, and where each template and sticker goes.
//
// Every catalog is a JSON object whose catalog key holds an array; the readers use, of each element, only the
// fields they name, as text (a field an element lacks reads as empty). Category names match by exact,
// case-sensitive equality, and an element goes to the first category of its name. A file name is joined onto its
// server folder only when it stays below it (RelativeAddress.h): an element naming anything else ("../x", a scheme,
// an absolute path) is left out with a line in the log; an empty name gives the folder's own address.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/formats/JsonReader.h"

namespace letrova {

class Log;

// The addresses of one template list: thumbnail k and package k.
struct TemplateAddresses {
  std::vector<std::string> thumbnails;
  std::vector<std::string> packages;
};

// Where the templates of the home contents catalog go: a home row and a full-screen list per category.
struct HomeTemplatePlaces {
  std::vector<TemplateAddresses> rows;
  std::vector<TemplateAddresses> lists;
};

class CatalogFiles {
 public:
  // A home row shows at most this many templates (its full-screen list shows them all).
  static constexpr std::size_t kHomeRowTemplates = 16;

  // The cached file of a catalog: the data root + folder (with its leading "/") + "/" + the last path segment of
  // the catalog's address.
  static std::filesystem::path cachedPath(std::string_view folder, std::string_view address);

  // The catalog in file. Nothing when the file does not exist (silently: that catalog was never fetched), or when
  // it cannot be read or is not JSON: then one warning names the file and the place, and the caller skips only
  // that catalog.
  static std::optional<Json> read(const std::filesystem::path& file, Log& log);

  // The text of field of every element of the array under key, in order.
  static std::vector<std::string> texts(const Json& catalog, std::string_view key, std::string_view field);
  // prefix joined with the text of field, for every element of the array under key, in order.
  static std::vector<std::string> addresses(const Json& catalog, std::string_view key, std::string_view field,
                                            std::string_view prefix, Log& log);

  // The home contents catalog ("HOME_CONTENT") placed in the categories: each template goes to the full-screen
  // list of the first category named by its "category", and to that category's home row while the row holds
  // fewer than kHomeRowTemplates; a template of no category is dropped. Thumbnails get thumbnailPrefix, packages
  // packagePrefix.
  static HomeTemplatePlaces placeTemplates(const std::vector<std::string>& categories, const Json& contents,
                                           std::string_view thumbnailPrefix, std::string_view packagePrefix, Log& log);

  // The sticker contents catalog ("STICKERS_CAT_IMAGE") placed in the tabs: each sticker's picture address goes
  // to the first tab named by its "category"; a sticker of no tab is dropped.
  static std::vector<std::vector<std::string>> placeStickers(const std::vector<std::string>& tabs, const Json& contents,
                                                             std::string_view prefix, Log& log);

  // prefix joined with name, or nothing (and a line in the log) when name would leave prefix.
  static std::optional<std::string> join(std::string_view prefix, const std::string& name, Log& log);
};

}  // namespace letrova
