#include "document/DocumentReader.h"

#include "document/DocumentError.h"
#include "document/RecordFields.h"
#include "document/ValueText.h"
#include "document/XmlChars.h"

#include <pugixml.hpp>

#include "platform/formats/TextPosition.h"
#include "platform/formats/XmlReader.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"
#include "platform/formats/SafePath.h"

namespace letrova {

namespace {

constexpr std::string_view kRoot = "ItemDatabase";

// Entries of lists carry their 1-based position in error paths ("TextDetails[2]").
bool isListEntry(std::string_view name) {
  return name == "ItemEntry" || name == recordfields::kStickersDetails || name == recordfields::kTextDetails;
}

class Reader {
 public:
  Reader(std::string_view bytes, const std::string& fileName, const BadFileNameHandler& onBadFileName)
      : m_bytes(bytes), m_fileName(fileName), m_onBadFileName(onBadFileName) {}

  ItemDatabase read() {
    pugi::xml_document xml;
    try {
      // Whitespace-only content is kept so that a text of spaces reads back as it was written.
      xml = XmlReader::parse(m_bytes, m_fileName, XmlOptions{.keepWhitespaceText = true});
    } catch (const XmlError& error) {
      failAt(error.offset(), "", "malformed XML: " + describe(error.description()) + nearText(error.offset()));
    }
    // pugixml keeps unknown entities as text, skips a DOCTYPE and stores &#0; as the end of the text; all three are
    // refused here instead, at their line.
    if (auto problem = xmlchars::markupProblem(m_bytes)) failAt(problem->offset, "", problem->problem);

    std::vector<pugi::xml_node> roots;
    for (auto node : xml.children())
      if (node.type() == pugi::node_element) roots.push_back(node);
    if (roots.size() > 1) fail(roots[1], "malformed XML: a second root element, " + std::string(roots[1].name()));
    if (roots.empty())  // pugixml reports this itself; kept so that the check does not rest on it
      failAt(m_bytes.size(), "", "malformed XML: no root element");
    pugi::xml_node root = roots.front();
    if (root.name() != kRoot)
      fail(root, "the root element is " + std::string(root.name()) + ", not " + std::string(kRoot));

    ItemDatabase document;
    for (auto data : root.children("Data"))
      for (auto entry : data.children("ItemEntry")) document.list.push_back(readEntry(entry));
    return document;
  }

 private:
  ItemEntry readEntry(pugi::xml_node node) {
    ItemEntry entry;
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string_view name = child.name();
      if (name == "bgImage")
        entry.bgImage = fileNameOf(child);
      else if (name == "bgColor")
        entry.bgColor = textOf(child);
      else if (name == "frameImg")
        entry.frameImg = fileNameOf(child);
      else if (name == "stickerDetails")
        readList(child, recordfields::kStickersDetailsFields, recordfields::kStickersDetails, entry.stickerDetails);
      else if (name == "textNameDetails")
        readList(child, recordfields::kTextDetailsFields, recordfields::kTextDetails, entry.textNameDetails);
    }
    return entry;
  }

  // Entries of a list element append to the list, so a list split over two elements keeps all its entries.
  template <class Record, std::size_t N>
  void readList(pugi::xml_node list, const std::array<recordfields::Field<Record>, N>& table,
                std::string_view entryName, std::vector<Record>& records) {
    const std::string name(entryName);  // pugixml keeps the pointer while iterating
    for (auto node : list.children(name.c_str())) records.push_back(readRecord(node, table));
  }

  template <class Record, std::size_t N>
  Record readRecord(pugi::xml_node node, const std::array<recordfields::Field<Record>, N>& table) {
    Record record;
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      auto field = std::find_if(table.begin(), table.end(),
                                [&](const auto& f) { return f.name == std::string_view(child.name()); });
      if (field == table.end()) continue;
      std::string text = field->namesFile ? fileNameOf(child) : textOf(child);
      if (field->text) {
        record.*field->text = std::move(text);
      } else if (auto value = parseIntegerText(text)) {
        record.*field->integer = *value;
      } else {
        fail(child, quote(text) + " is not a 32-bit integer");
      }
    }
    return record;
  }

  // The unescaped text of a field element; character data and CDATA sections join, comments drop out.
  std::string textOf(pugi::xml_node node) {
    std::string text;
    for (auto child : node.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
        text += child.value();
      else if (child.type() == pugi::node_element)
        fail(child, "an element inside a field that holds text");
    }
    if (auto problem = xmlchars::textProblem(text)) fail(node, "the text " + *problem);
    return text;
  }

  // A field that names a file in the document's folder: empty, or a name that stays inside that folder.
  std::string fileNameOf(pugi::xml_node node) {
    std::string text = textOf(node);
    if (auto problem = fileNameProblem(text)) {
      if (!m_onBadFileName) fail(node, *problem);
      m_onBadFileName(DocumentError(m_fileName, lineAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(
                                                   node.offset_debug(), 0))),
                                    pathOf(node), *problem));
      return {};
    }
    return text;
  }

  [[noreturn]] void fail(pugi::xml_node node, const std::string& problem) {
    failAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0)), pathOf(node), problem);
  }

  [[noreturn]] void failAt(std::size_t offset, const std::string& element, const std::string& problem) {
    throw DocumentError(m_fileName, lineAt(offset), element, problem);
  }

  // Lines are counted in the original bytes: pugixml parses its copy in place and overwrites some line feeds.
  int lineAt(std::size_t offset) const { return static_cast<int>(TextPosition::at(m_bytes, offset).line); }

  // A short quote of the input where parsing stopped, up to the end of that line.
  std::string nearText(std::ptrdiff_t offset) const {
    auto start = static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0));
    if (start >= m_bytes.size()) return " at the end of the file";
    std::string_view rest = m_bytes.substr(start, 24);
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    return rest.empty() ? std::string() : " near " + quotedName(rest);
  }

  // pugixml's description with a lower-case start, to read as part of a sentence.
  static std::string describe(std::string text) {
    if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z')
      text.front() = static_cast<char>(text.front() - 'A' + 'a');
    return text;
  }

  static std::string quote(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest) return quotedName(text);
    std::string quoted = quotedName(text.substr(0, kLongest));
    return quoted.insert(quoted.size() - 1, "...");
  }

  static std::string pathOf(pugi::xml_node node) {
    std::string path;
    for (; node && node.type() == pugi::node_element; node = node.parent()) {
      std::string part = node.name();
      if (isListEntry(part)) {
        int position = 1;
        for (auto sibling = node.previous_sibling(node.name()); sibling;
             sibling = sibling.previous_sibling(node.name()))
          ++position;
        part += "[" + std::to_string(position) + "]";
      }
      path = "/" + part + path;
    }
    return path;
  }

  std::string_view m_bytes;
  const std::string& m_fileName;
  const BadFileNameHandler& m_onBadFileName;
};

}  // namespace

ItemDatabase readItemDatabaseXml(std::string_view bytes, const std::string& fileName,
                                 const BadFileNameHandler& onBadFileName) {
  return Reader(bytes, fileName, onBadFileName).read();
}

ItemDatabase loadItemDatabase(const std::filesystem::path& file, std::uint64_t maxBytes,
                              const BadFileNameHandler& onBadFileName) {
  std::error_code error;
  if (std::filesystem::is_directory(file, error))
    throw DocumentError(file.string(), 0, "", "is a folder, not a document file");
  Bytes bytes;
  try {
    bytes = readRegularFile(file, maxBytes);
  } catch (const IoError& failure) {
    // IoError's message starts with the path already; the document error names it once.
    std::string reason = failure.what();
    const std::string prefix = file.string() + ": ";
    if (auto at = reason.find(prefix); at != std::string::npos) reason.erase(0, at + prefix.size());
    throw DocumentError(file.string(), 0, "", "cannot read the file: " + reason);
  }
  return readItemDatabaseXml(asText(bytes), file.string(), onBadFileName);
}

}  // namespace letrova
