#include "platform/formats/XmlReader.h"

#include <string>

#include "platform/formats/FileIo.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/TextPosition.h"

namespace letrova {

pugi::xml_document XmlReader::parse(std::string_view text, std::string_view source) {
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
  if (!result) {
    // pugixml reports a byte offset into the buffer; people look for lines.
    const auto offset = result.offset > 0 ? static_cast<std::size_t>(result.offset) : 0;
    throw FormatError(std::string(source) + ": " + TextPosition::at(text, offset).describe() +
                      ": invalid XML: " + result.description());
  }
  return document;
}

pugi::xml_document XmlReader::parseFile(const std::filesystem::path& path) {
  return parse(readWholeText(path), path.string());
}

}  // namespace letrova
