// The JSON reader on any text (the plain catalogs, the advertisement feed and the decrypted font catalog), followed
// by the accesses the catalog readers make. Beyond not crashing: a failure is a FormatError naming the source and
// a position, and what was read is written and read back unchanged.

#include <array>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/JsonReader.h"

namespace letrova::fuzz {

namespace {

// The list and field names the catalog readers look up.
constexpr std::array kFields{"image", "name", "category", "android_asset"};

}  // namespace

// One input, as LLVMFuzzerTestOneInput below hands it over.
int fuzzOne(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = asText(data, size);
  Json value;
  try {
    value = JsonReader::parse(text, "bgimages.json");
  } catch (const FormatError& error) {
    note(error.what());
    check(std::string_view(error.what()).starts_with("bgimages.json: line "),
          "a parse error names the source and the line");
    return 0;
  }

  if (value.is_object()) {
    for (const auto& member : value.items()) {
      for (const Json& element : JsonReader::arrayOf(value, member.key())) {
        for (const char* field : kFields) (void)JsonReader::textOf(element, field);
      }
      (void)JsonReader::textOf(value, member.key());
    }
  }
  check(JsonReader::arrayOf(value, "BG_IMAGES").is_array(), "arrayOf always gives an array");

  check(JsonReader::parse(value.dump(), "written.json") == value, "written JSON reads back unchanged");
  return 0;
}

}  // namespace letrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return letrova::fuzz::fuzzOne(data, size);
}
