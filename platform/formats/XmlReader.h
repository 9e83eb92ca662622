#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/formats/FormatError.h"
#include "platform/formats/TextPosition.h"

namespace letrova {

// Text that is not XML: where parsing stopped and why. The message reads "item_data.xml: line 12, column 5: invalid
// XML: Error parsing start element tag"; readers with error types of their own (the screen loader, the creation
// document) take the parts and report them in their words.
class XmlError : public FormatError {
 public:
  XmlError(const std::string& source, TextPosition position, std::size_t offset, std::string description);

  const TextPosition& position() const { return m_position; }
  // The byte offset into the text where parsing stopped.
  std::size_t offset() const { return m_offset; }
  // pugixml's description of the fault.
  const std::string& description() const { return m_description; }

 private:
  TextPosition m_position;
  std::size_t m_offset;
  std::string m_description;
};

struct XmlOptions {
  // Keeps text nodes made of whitespace only (a text of spaces reads back as it was written).
  bool keepWhitespaceText = false;
};

// The one entry to pugixml for every XML the system reads: screens, creation documents, template packages. Text is
// read as UTF-8, so that offsets (and the positions made of them, TextPosition) count the bytes given; entities,
// CDATA and escapes are resolved, comments and declarations dropped. The callers walk the pugixml tree themselves.
class XmlReader {
 public:
  // The document held by text; source names where it came from, for messages. Throws XmlError.
  static pugi::xml_document parse(std::string_view text, std::string_view source, const XmlOptions& options = {});

  // The document held by the file at path (IoError when it cannot be read, XmlError when it is not XML).
  static pugi::xml_document parseFile(const std::filesystem::path& path, const XmlOptions& options = {});
};

}  // namespace letrova
