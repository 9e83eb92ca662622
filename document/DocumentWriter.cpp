#include "document/DocumentWriter.h"

#include "document/DocumentError.h"
#include "document/DocumentFileNames.h"
#include "document/RecordFields.h"
#include "document/ValueText.h"
#include "document/XmlChars.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/IoError.h"

#include <string_view>
#include <utility>
#include <vector>

namespace letrova {

namespace {

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
constexpr std::string_view kRootAttributes = R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")"
                                             R"( xmlns:xsd="http://www.w3.org/2001/XMLSchema")";

// Builds the file line by line. Every line but the first starts with a line feed, so the text ends right after the
// root's end tag. The element path is kept for error messages.
class XmlLines {
 public:
  // bytesHint: about how long the text will be, made room for at once.
  explicit XmlLines(std::size_t bytesHint) {
    m_out.reserve(bytesHint);
    m_out += kDeclaration;
  }

  // pathName is the name with its list position, as error messages show it ("TextDetails[2]").
  void start(std::string_view name, std::string pathName, std::string_view attributes = {}) {
    newLine();
    m_out += '<';
    m_out += name;
    m_out += attributes;
    m_out += '>';
    m_path.push_back(std::move(pathName));
  }

  void end(std::string_view name) {
    m_path.pop_back();
    newLine();
    m_out += "</";
    m_out += name;
    m_out += '>';
  }

  void empty(std::string_view name) {
    newLine();
    m_out += '<';
    m_out += name;
    m_out += " />";
  }

  // A list element: self-closing when it has no entries, otherwise the entries between its tags.
  template <class Entry, class WriteEntry>
  void list(std::string_view name, std::string_view entryName, const std::vector<Entry>& entries, WriteEntry write) {
    if (entries.empty()) {
      empty(name);
      return;
    }
    start(name, std::string(name));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      start(entryName, std::string(entryName) + "[" + std::to_string(i + 1) + "]");
      write(entries[i]);
      end(entryName);
    }
    end(name);
  }

  // A text field: absent writes nothing, empty is self-closing, anything else is escaped content on one line.
  void text(std::string_view name, const std::optional<std::string>& value) {
    if (!value) return;
    if (auto problem = xmlchars::textProblem(*value)) throw DocumentError("", 0, pathTo(name), "the text " + *problem);
    if (value->empty()) {
      empty(name);
      return;
    }
    newLine();
    m_out += '<';
    m_out += name;
    m_out += '>';
    xmlchars::appendEscapedContent(m_out, *value);
    m_out += "</";
    m_out += name;
    m_out += '>';
  }

  // A text field naming a file: refused like the reader refuses it, so that no document is written that cannot be
  // read back.
  void fileName(std::string_view name, const std::optional<std::string>& value) {
    if (value)
      if (auto problem = fileNameProblem(*value)) throw DocumentError("", 0, pathTo(name), *problem);
    text(name, value);
  }

  void integer(std::string_view name, std::int32_t value) {
    newLine();
    m_out += '<';
    m_out += name;
    m_out += '>';
    m_out += integerText(value);
    m_out += "</";
    m_out += name;
    m_out += '>';
  }

  template <class Record, std::size_t N>
  void fields(const Record& record, const std::array<recordfields::Field<Record>, N>& table) {
    for (const auto& field : table) {
      if (field.text && field.namesFile)
        fileName(field.name, record.*field.text);
      else if (field.text)
        text(field.name, record.*field.text);
      else
        integer(field.name, record.*field.integer);
    }
  }

  std::string take() { return std::move(m_out); }

 private:
  void newLine() {
    m_out += '\n';
    m_out.append(2 * m_path.size(), ' ');
  }

  std::string pathTo(std::string_view name) const {
    std::string path;
    for (const auto& part : m_path) path += "/" + part;
    return path + "/" + std::string(name);
  }

  std::string m_out;
  std::vector<std::string> m_path;
};

}  // namespace

std::string writeItemDatabaseXml(const ItemDatabase& document) {
  // A record takes about a kilobyte and a half at most in the usual case.
  std::size_t records = 0;
  for (const ItemEntry& entry : document.list) records += 1 + entry.stickerDetails.size() + entry.textNameDetails.size();
  XmlLines xml(512 + 1536 * records);
  xml.start("ItemDatabase", "ItemDatabase", kRootAttributes);
  xml.list("Data", "ItemEntry", document.list, [&](const ItemEntry& entry) {
    xml.fileName("bgImage", entry.bgImage);
    xml.text("bgColor", entry.bgColor);
    xml.fileName("frameImg", entry.frameImg);
    xml.list("stickerDetails", recordfields::kStickersDetails, entry.stickerDetails,
             [&](const StickersDetails& sticker) { xml.fields(sticker, recordfields::kStickersDetailsFields); });
    xml.list("textNameDetails", recordfields::kTextDetails, entry.textNameDetails,
             [&](const TextDetails& text) { xml.fields(text, recordfields::kTextDetailsFields); });
  });
  xml.end("ItemDatabase");
  return xml.take();
}

void saveItemDatabase(const ItemDatabase& document, const std::filesystem::path& file) {
  std::string bytes;
  try {
    bytes = writeItemDatabaseXml(document);
  } catch (const DocumentError& error) {
    throw DocumentError(file.string(), 0, error.element(), error.problem());
  }
  try {
    atomicReplace(file, asBytes(bytes));
  } catch (const IoError& failure) {
    throw DocumentError(file.string(), 0, "", failure.what());
  }
}

}  // namespace letrova
