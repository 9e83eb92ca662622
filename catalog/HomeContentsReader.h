#pragma once
// The home contents catalog ("HOME_CONTENT") placed in the home template categories: each template goes to the
// full-screen list of the first category named by its "category" (exact, case-sensitive), and to that category's
// home row while the row holds fewer than CatalogFiles::kHomeRowTemplates; a template of no category is dropped, and
// so is one whose "image" or "android_asset" would leave its server folder (with a line in the log). Thumbnails get
// the thumbnail prefix, packages the package prefix.
//
// The first screen needs only the first templates of each category, so the catalog can be taken in two steps:
// readFirst stops as soon as every home row is full (a row gets nothing more from the rest of the catalog, and a
// full-screen list shows fewer templates on its first screen than a row holds), and readAll takes in the whole
// catalog later. Catalogs whose rows do not all fill are read whole by readFirst.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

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
  // False when the reading stopped with every row full: the rows are final, the lists hold only their first
  // templates.
  bool whole = true;
};

class HomeContentsReader {
 public:
  // A reader of the catalog text contents (named source in errors) for the categories, in their order.
  HomeContentsReader(const std::vector<std::string>& categories, std::string contents, std::string source,
                     std::string thumbnailPrefix, std::string packagePrefix);

  // The templates up to the point where every category's row is full (or the whole catalog, when that point never
  // comes). FormatError when the catalog is malformed before that point.
  HomeTemplatePlaces readFirst(Log& log);
  // The templates of the whole catalog; a template that readFirst logged is not logged again. FormatError when the
  // catalog is malformed anywhere.
  HomeTemplatePlaces readAll(Log& log);

  const std::string& source() const { return m_source; }

 private:
  HomeTemplatePlaces read(Log& log, bool untilRowsFull);

  std::size_t m_categories;  // how many
  std::unordered_map<std::string, std::size_t> m_first;  // the first category of each name
  std::string m_contents;
  std::string m_source;
  std::string m_thumbnailPrefix;
  std::string m_packagePrefix;
  // How many elements readFirst took in (their lines are in the log already).
  std::size_t m_logged = 0;
};

}  // namespace letrova
