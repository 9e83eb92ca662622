// The JSON reader on any text (the plain catalogs, the advertisement feed and the decrypted font catalog), followed
// by the accesses the catalog readers make. Beyond not crashing: a failure is a FormatError naming the source and
// a position, and what was read is written and read back unchanged. The record reader, which reads catalogs as
// events, fails with the same error and gives the fields the document gives.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/JsonReader.h"
#include "platform/formats/JsonRecordReader.h"

namespace letrova::fuzz {

namespace {

// The list and field names the catalog readers look up.
constexpr std::array kFields{"image", "name", "category", "android_asset"};

using Records = std::vector<std::vector<std::string>>;

class Collect : public JsonRecordReader::Sink {
 public:
  bool record(std::vector<std::string>& fields) override {
    records.push_back(fields);
    return true;
  }
  void restart() override { records.clear(); }
  Records records;
};

// The records of the array under key, as the record reader gives them; its error message in failure.
Records recordsOf(std::string_view text, std::string_view key, std::string& failure) {
  Collect sink;
  try {
    JsonRecordReader::read(text, "bgimages.json", key, {kFields.begin(), kFields.end()}, sink);
  } catch (const FormatError& error) {
    failure = error.what();
  }
  return sink.records;
}

// The same records through the document.
Records recordsOf(const Json& value, std::string_view key) {
  Records out;
  for (const Json& element : JsonReader::arrayOf(value, key)) {
    std::vector<std::string> record;
    for (const char* field : kFields) record.push_back(JsonReader::textOf(element, field));
    out.push_back(record);
  }
  return out;
}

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
    std::string failure;
    recordsOf(text, "BG_IMAGES", failure);
    check(failure == error.what(), "the record reader fails where and as the document reader does");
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
  std::vector<std::string> keys = {"BG_IMAGES"};
  if (value.is_object() && !value.empty()) keys.push_back(value.begin().key());
  for (const std::string& key : keys) {
    std::string failure;
    const Records records = recordsOf(text, key, failure);
    check(failure.empty(), "the record reader reads what the document reader reads");
    check(records == recordsOf(value, key), "the record reader gives the fields the document gives");
  }

  check(JsonReader::parse(value.dump(), "written.json") == value, "written JSON reads back unchanged");
  return 0;
}

}  // namespace letrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return letrova::fuzz::fuzzOne(data, size);
}
