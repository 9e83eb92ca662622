/*
 * Parses XML with pugixml and turns a failed parse into an XmlError that carries a line and
 * column. parseFile hands the file's text to parse, so both entries share the same flags and error
 * handling.
 */
#include "platform/formats/XmlReader.h"

#include <utility>

#include "platform/formats/FileIo.h"

namespace letrova {

// The base is initialised before the members, so the message is built while description still
// holds its text; only then is it moved.
XmlError::XmlError(const std::string& source, TextPosition position, std::size_t offset, std::string description)
    : FormatError(source + ": " + position.describe() + ": invalid XML: " + description),
      m_position(position),
      m_offset(offset),
      m_description(std::move(description)) {}

pugi::xml_document XmlReader::parse(std::string_view text, std::string_view source, const XmlOptions& options) {
  pugi::xml_document document;
  const unsigned flags = pugi::parse_default | (options.keepWhitespaceText ? pugi::parse_ws_pcdata : 0u);
  // load_buffer works on its own copy, so the document stays valid after the caller's text is
  // gone.
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
  if (!result) {
    // pugixml reports a byte offset into the buffer; people look for lines.
    const auto offset = result.offset > 0 ? static_cast<std::size_t>(result.offset) : 0;
    throw XmlError(std::string(source), TextPosition::at(text, offset), offset, result.description());
  }
  return document;
}

pugi::xml_document XmlReader::parseFile(const std::filesystem::path& path, const XmlOptions& options) {
  return parse(readWholeText(path), path.string(), options);
}

}  // namespace letrova
