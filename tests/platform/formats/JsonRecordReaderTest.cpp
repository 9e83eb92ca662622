// The record reader against the whole-document reader: the same records for every shape of catalog, the same
// errors, and a sink that stops the reading.

#include "platform/formats/JsonRecordReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/formats/FormatError.h"
#include "platform/formats/JsonReader.h"

namespace letrova {
namespace {

using Records = std::vector<std::vector<std::string>>;

const std::vector<std::string> kFields = {"image", "id"};

// Keeps the records it is given; stops after stopAfter of them when that is set.
class Collect : public JsonRecordReader::Sink {
 public:
  explicit Collect(std::size_t stopAfter = 0) : m_stopAfter(stopAfter) {}
  bool record(std::vector<std::string>& fields) override {
    records.push_back(fields);
    return m_stopAfter == 0 || records.size() < m_stopAfter;
  }
  void restart() override { records.clear(); }
  Records records;

 private:
  std::size_t m_stopAfter;
};

// What the whole-document reader sees of the same text.
Records throughTheDocument(const std::string& text) {
  Records out;
  const Json document = JsonReader::parse(text, "t.json");
  for (const Json& element : JsonReader::arrayOf(document, "BG_IMAGES")) {
    std::vector<std::string> record;
    for (const std::string& field : kFields) record.push_back(JsonReader::textOf(element, field));
    out.push_back(record);
  }
  return out;
}

TEST(JsonRecordReaderTest, GivesWhatTheDocumentReaderGives) {
  const struct {
    const char* text;
    Records expected;
  } cases[] = {
      {R"({"BG_IMAGES": [{"image": "a.png", "id": 1}, {"id": "x", "image": "b.png", "other": 2}]})",
       {{"a.png", "1"}, {"b.png", "x"}}},
      // Numbers and booleans as JSON writes them, null, objects and arrays as empty.
      {R"({"BG_IMAGES": [{"image": 1.50, "id": -7}, {"image": 18446744073709551615, "id": true},
                         {"image": 1e5, "id": -0.0}, {"image": null, "id": false},
                         {"image": {"image": "inner"}, "id": [1, {"id": 2}]}]})",
       {{"1.5", "-7"}, {"18446744073709551615", "true"}, {"100000.0", "-0.0"}, {"", "false"}, {"", ""}}},
      // Elements that are not objects, and missing fields.
      {R"({"BG_IMAGES": ["a.png", 3, null, [{"image": "x"}], {}, {"image": "c.png"}]})",
       {{"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"c.png", ""}}},
      // The last of a repeated field or member counts.
      {R"({"BG_IMAGES": [{"image": "a", "image": "b", "id": 1, "id": {}}]})", {{"b", ""}}},
      {R"({"BG_IMAGES": [{"image": "first"}], "x": 1, "BG_IMAGES": [{"image": "second"}]})", {{"second", ""}}},
      {R"({"BG_IMAGES": [{"image": "first"}], "BG_IMAGES": "no longer an array"})", {}},
      // No array under the member, the member only deeper down, no object at all.
      {R"({"BG_IMAGES": {"image": "a"}, "OTHER": [{"image": "b"}]})", {}},
      {R"({"OTHER": {"BG_IMAGES": [{"image": "b"}]}})", {}},
      {R"([{"BG_IMAGES": [{"image": "b"}]}])", {}},
      {R"({"BG_IMAGES": []})", {}},
      // Escapes read as the characters they stand for.
      {R"({"BG_IMAGES": [{"image": "\u00e9\"q\"\\/"}]})", {{"\xc3\xa9\"q\"\\/", ""}}},
  };
  for (const auto& c : cases) {
    Collect sink;
    EXPECT_TRUE(JsonRecordReader::read(c.text, "t.json", "BG_IMAGES", kFields, sink)) << c.text;
    EXPECT_EQ(sink.records, c.expected) << c.text;
    EXPECT_EQ(sink.records, throughTheDocument(c.text)) << c.text;
  }
}

TEST(JsonRecordReaderTest, AMalformedTextRaisesTheDocumentReadersError) {
  const char* texts[] = {
      "{\"BG_IMAGES\": [\n  {\"image\": \"a.png\"},\n  {\"image\"\n]}",
      "{\"BG_IMAGES\": [{\"image\": 1e400}]}",
      "{\"BG_IMAGES\": [{\"image\": \"a\"}]} trailing",
      "{\"BG_IMAGES\": [{\"image\": \"cut",
      "",
  };
  for (const char* text : texts) {
    std::string expected;
    try {
      JsonReader::parse(text, "frameimages.json");
    } catch (const FormatError& error) {
      expected = error.what();
    }
    ASSERT_FALSE(expected.empty()) << text;
    Collect sink;
    try {
      JsonRecordReader::read(text, "frameimages.json", "BG_IMAGES", kFields, sink);
      ADD_FAILURE() << text << " was read";
    } catch (const FormatError& error) {
      EXPECT_EQ(error.what(), expected);
    }
  }
}

TEST(JsonRecordReaderTest, ASinkThatStopsEndsTheReadingThere) {
  // What follows the stop is not read, so its fault goes unseen.
  const std::string text = R"({"BG_IMAGES": [{"image": "a"}, {"image": "b"}, {"image": "c"}, oops)";
  Collect sink(2);
  EXPECT_FALSE(JsonRecordReader::read(text, "t.json", "BG_IMAGES", kFields, sink));
  EXPECT_EQ(sink.records, (Records{{"a", ""}, {"b", ""}}));
}

}  // namespace
}  // namespace letrova
