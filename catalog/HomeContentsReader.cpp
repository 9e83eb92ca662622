/*
 * Sorts the templates of the home contents catalog into rows and lists by category. The
 * constructor indexes the category names once; both public readings then run the JSON text through
 * a fresh Placement, which receives one record at a time and can end the reading early. The reader
 * keeps only the index, the text and the count of elements from the first reading, so readAll
 * starts again from the beginning and its result replaces the first one instead of adding to it.
 */
#include "catalog/HomeContentsReader.h"

#include <unordered_map>

#include "catalog/CatalogFiles.h"
#include "platform/formats/JsonRecordReader.h"
#include "platform/scene/Log.h"

namespace letrova {

namespace {

// These values index the strings of a record, so their order must match kFields.
enum Field { kCategory, kImage, kPackage };
const std::vector<std::string> kFields = {"category", "image", "android_asset"};

// Holds references and views into the HomeContentsReader that makes it, so it must not outlive the
// read call it serves.
class Placement : public JsonRecordReader::Sink {
 public:
  Placement(const std::unordered_map<std::string, std::size_t>& first, std::size_t categories,
            std::string_view thumbnailPrefix, std::string_view packagePrefix, bool untilRowsFull,
            std::size_t quietUpTo, Log& log)
      : m_first(first),
        m_thumbnailPrefix(thumbnailPrefix),
        m_packagePrefix(packagePrefix),
        m_untilRowsFull(untilRowsFull),
        m_quietUpTo(quietUpTo),
        m_log(log) {
    m_quiet.setSink([](LogLevel, std::string_view) {});
    m_places.rows.resize(categories);
    m_places.lists.resize(categories);
  }

  bool record(std::vector<std::string>& fields) override {
    place(fields);
    ++m_elements;
    // Returning false stops the reading. Full rows are compared with the distinct names, not with
    // all categories: for "A", "B", "A" there are three rows, but the third never gets a template,
    // so two full rows are enough.
    return !(m_untilRowsFull && m_fullRows == m_first.size());
  }

  void restart() override {
    // The lists are emptied one by one to keep the outer vectors at one entry per category, which
    // place indexes without a check.
    for (auto* lists : {&m_places.rows, &m_places.lists}) {
      for (TemplateAddresses& list : *lists) list = {};
    }
    m_fullRows = 0;
  }

  HomeTemplatePlaces take(bool whole) {
    m_places.whole = whole;
    return std::move(m_places);
  }
  std::size_t elements() const { return m_elements; }

 private:
  void place(std::vector<std::string>& fields) {
    const auto owner = m_first.find(fields[kCategory]);
    if (owner == m_first.end()) return;
    // m_elements is still the zero-based index of this record here. If readFirst took in 40
    // elements, readAll is quiet for 0 to 39 and logs from 40 on.
    Log& log = m_elements < m_quietUpTo ? m_quiet : m_log;
    // A template is its thumbnail and its package together: without either it is left out.
    auto thumbnail = CatalogFiles::join(m_thumbnailPrefix, fields[kImage], log);
    auto package = CatalogFiles::join(m_packagePrefix, fields[kPackage], log);
    if (!thumbnail || !package) return;
    TemplateAddresses& row = m_places.rows[owner->second];
    if (row.thumbnails.size() < CatalogFiles::kHomeRowTemplates) {
      // Copied here because the list below moves the same strings away.
      row.thumbnails.push_back(*thumbnail);
      row.packages.push_back(*package);
      // Counted once per row, at the moment it reaches the limit, since a full row takes no more.
      if (row.thumbnails.size() == CatalogFiles::kHomeRowTemplates) ++m_fullRows;
    }
    TemplateAddresses& list = m_places.lists[owner->second];
    list.thumbnails.push_back(std::move(*thumbnail));
    list.packages.push_back(std::move(*package));
  }

  const std::unordered_map<std::string, std::size_t>& m_first;
  std::string_view m_thumbnailPrefix;
  std::string_view m_packagePrefix;
  bool m_untilRowsFull;
  std::size_t m_quietUpTo;
  Log& m_log;
  Log m_quiet;  // a log without a sink: the lines of elements read before
  HomeTemplatePlaces m_places;
  std::size_t m_fullRows = 0;
  std::size_t m_elements = 0;
};

}  // namespace

HomeContentsReader::HomeContentsReader(const std::vector<std::string>& categories, std::string contents,
                                       std::string source, std::string thumbnailPrefix, std::string packagePrefix)
    : m_categories(categories.size()),
      m_contents(std::move(contents)),
      m_source(std::move(source)),
      m_thumbnailPrefix(std::move(thumbnailPrefix)),
      m_packagePrefix(std::move(packagePrefix)) {
  // A template goes to the first category of its name; the later ones of that name get nothing. Made once for
  // both readings: with hundreds of thousands of categories it is most of their cost.
  m_first.reserve(categories.size());
  for (std::size_t c = 0; c < categories.size(); ++c) m_first.try_emplace(categories[c], c);
}

HomeTemplatePlaces HomeContentsReader::readFirst(Log& log) { return read(log, true); }

HomeTemplatePlaces HomeContentsReader::readAll(Log& log) { return read(log, false); }

HomeTemplatePlaces HomeContentsReader::read(Log& log, bool untilRowsFull) {
  Placement placement(m_first, m_categories, m_thumbnailPrefix, m_packagePrefix, untilRowsFull, m_logged, log);
  const bool whole = JsonRecordReader::read(m_contents, m_source, "HOME_CONTENT", kFields, placement);
  // Set only after a first reading that did not throw; after a failed one, readAll would log every
  // line itself.
  if (untilRowsFull) m_logged = placement.elements();
  return placement.take(whole);
}

}  // namespace letrova
