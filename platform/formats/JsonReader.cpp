#include "platform/formats/JsonReader.h"

#include <nlohmann/json.hpp>

#include "platform/formats/FileIo.h"
#include "platform/formats/TextPosition.h"

namespace letrova {

namespace {

// The library's message without its "[json.exception...] parse error at line L, column C: " prefix: the position is
// given again in our own terms, with the source in front.
std::string reasonOf(const std::string& what) {
  const std::size_t head = what.find("parse error");
  if (head == std::string::npos) return what;
  const std::size_t colon = what.find(": ", head);
  if (colon == std::string::npos) return what;
  return what.substr(colon + 2);
}

// The library's message without its "[json.exception.NAME.ID] " tag.
std::string withoutLibraryTag(const std::string& what) {
  if (what.rfind("[json.exception.", 0) != 0) return what;
  const std::size_t end = what.find("] ");
  return end == std::string::npos ? what : what.substr(end + 2);
}

}  // namespace

Json JsonReader::parse(std::string_view text, std::string_view source) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {
    throw errorOf(error, text, source);
  }
}

FormatError JsonReader::errorOf(const std::exception& error, std::string_view text, std::string_view source) {
  if (const auto* parse = dynamic_cast<const Json::parse_error*>(&error)) {
    // byte counts the bytes read, the offending one included.
    const std::size_t offset = parse->byte > 0 ? parse->byte - 1 : 0;
    return FormatError(std::string(source) + ": " + TextPosition::at(text, offset).describe() +
                       ": invalid JSON: " + reasonOf(parse->what()));
  }
  // A number beyond the range of a double comes as out_of_range with no position of its own; its message quotes
  // the number, whose first place in the text is where reading failed.
  const std::string reason = withoutLibraryTag(error.what());
  const std::size_t open = reason.find('\'');
  const std::size_t close = open == std::string::npos ? std::string::npos : reason.find('\'', open + 1);
  const std::size_t at = close == std::string::npos
                             ? std::string::npos
                             : text.find(std::string_view(reason).substr(open + 1, close - open - 1));
  return FormatError(std::string(source) + ": " + TextPosition::at(text, at == std::string::npos ? 0 : at).describe() +
                     ": invalid JSON: " + reason);
}

Json JsonReader::parseFile(const std::filesystem::path& path) { return parse(readWholeText(path), path.string()); }

const Json& JsonReader::arrayOf(const Json& object, std::string_view key) {
  static const Json kEmptyArray = Json::array();
  if (!object.is_object()) return kEmptyArray;
  const auto member = object.find(key);
  if (member == object.end() || !member->is_array()) return kEmptyArray;
  return *member;
}

std::string JsonReader::textOf(const Json& object, std::string_view key) {
  if (!object.is_object()) return {};
  const auto member = object.find(key);
  if (member == object.end()) return {};
  if (member->is_string()) return member->get<std::string>();
  if (member->is_number() || member->is_boolean()) return member->dump();
  return {};
}

}  // namespace letrova
