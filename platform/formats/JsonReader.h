#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

// Only forward-declared: the sources that build or read values include <nlohmann/json.hpp> themselves.
#include <nlohmann/json_fwd.hpp>

#include "platform/formats/FormatError.h"

namespace letrova {

// A parsed JSON value whose objects keep their members in the order of the text.
using Json = nlohmann::ordered_json;

// Parses catalog files, feeds and other JSON from outside. A malformed text raises a FormatError that names the
// source (file or address) and the line and column ("homecontents.json: line 4, column 9: invalid JSON: ...").
class JsonReader {
 public:
  // The value held by text; source names where the text came from, for error messages.
  static Json parse(std::string_view text, std::string_view source);

  // The FormatError that parse raises for the library's error while reading text: the same message for the
  // whole-document reader and for the ones that read events (JsonRecordReader).
  static FormatError errorOf(const std::exception& error, std::string_view text, std::string_view source);

  // The value held by the file at path (IoError when it cannot be read, FormatError when it is not JSON).
  static Json parseFile(const std::filesystem::path& path);

  // The array under key in object; an empty array when object is not an object, lacks key, or key holds no array.
  // Catalog readers treat a missing list as an empty one.
  static const Json& arrayOf(const Json& object, std::string_view key);

  // The member key of object as text: a string as it stands, a number or a boolean as written in JSON, and an empty
  // text when the member is missing, null, an object or an array, or when object is not an object (a field an
  // element lacks reads as empty).
  static std::string textOf(const Json& object, std::string_view key);
};

}  // namespace letrova
