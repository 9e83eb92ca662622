#pragma once

#include <filesystem>
#include <string_view>

#include <pugixml.hpp>

namespace letrova {

// The shared entry to pugixml for documents from outside (the creation document, template packages). The document
// code walks and writes the pugixml tree itself; this only turns a parse failure into a FormatError that names the
// source and the line and column ("item_data.xml: line 12, column 5: invalid XML: Error parsing start element tag").
class XmlReader {
 public:
  // The document held by text; source names where it came from, for error messages. Parsed with pugixml's default
  // options (entities, CDATA and escapes resolved; comments and declarations dropped).
  static pugi::xml_document parse(std::string_view text, std::string_view source);

  // The document held by the file at path (IoError when it cannot be read, FormatError when it is not XML).
  static pugi::xml_document parseFile(const std::filesystem::path& path);
};

}  // namespace letrova
