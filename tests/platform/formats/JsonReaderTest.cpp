/*
 * Checks that JSON text is parsed into a document whose arrays and fields can be read without type
 * checks, and that bad text raises a FormatError. The lookups are lenient, giving an empty array
 * or empty text where the shape is wrong, while parsing is strict. The error cases fix the message
 * layout of source name, line and column, then the reason. The file test writes through a
 * temporary folder and expects the path as the source name.
 */
#include "platform/formats/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/formats/FileIo.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/IoError.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova {
namespace {

TEST(JsonReaderTest, KeepsMembersInTheOrderOfTheText) {
  // The keys are deliberately not in alphabetical order: a container that sorts its members would
  // give "alpha,mid,zeta," below.
  const Json value = JsonReader::parse(R"({"zeta":1,"alpha":"a","mid":[true,null]})", "order.json");
  std::string keys;
  for (const auto& [key, member] : value.items()) keys += key + ",";
  EXPECT_EQ(keys, "zeta,alpha,mid,");
}

TEST(JsonReaderTest, ReadsCatalogArraysAndFieldsAsText) {
  const Json catalog = JsonReader::parse(
      R"({"HOME_CONTENT":[{"category":"Love","image":"t1.png","id":7,"new":true,"extra":{"a":1}},{"category":"Kids"}],
          "BG_IMAGES":"not an array"})",
      "homecontents.json");
  const Json& items = JsonReader::arrayOf(catalog, "HOME_CONTENT");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(JsonReader::textOf(items[0], "image"), "t1.png");
  EXPECT_EQ(JsonReader::textOf(items[0], "id"), "7");
  EXPECT_EQ(JsonReader::textOf(items[0], "new"), "true");
  // An object has no text form, so it reads as empty, whereas the number and the boolean above
  // come back as JSON writes them.
  EXPECT_EQ(JsonReader::textOf(items[0], "extra"), "");
  EXPECT_EQ(JsonReader::textOf(items[1], "image"), "");  // a field an element lacks reads as empty
  EXPECT_EQ(JsonReader::textOf(Json("text"), "image"), "");
  // A member of the wrong type, a missing member and a document that is not an object all give an
  // empty array, so a caller can loop over the result without checking first.
  EXPECT_TRUE(JsonReader::arrayOf(catalog, "BG_IMAGES").empty());
  EXPECT_TRUE(JsonReader::arrayOf(catalog, "MISSING").empty());
  EXPECT_TRUE(JsonReader::arrayOf(Json::array(), "HOME_CONTENT").empty());
}

TEST(JsonReaderTest, ParseErrorNamesTheSourceAndThePosition) {
  const struct {
    const char* text;
    const char* position;
  } cases[] = {
      {"{\"a\": 1,\n \"b\": x}", "line 2, column 7"},
      {"{\"a\": [1, 2,\n\n ]}", "line 3, column 2"},
      {"", "line 1, column 1"},
      {"{\"a\": \"cut", "line 1, column 11"},
      // The position is where reading failed: inside the token that cannot be read.
      {"[1] trailing", "line 1, column 7"},
  };
  // Columns count from 1. In the first case the second line is a space, "b", a colon, a space and
  // then x, which puts x at column 7. In "[1] trailing" the t and r could still begin "true", so
  // reading fails at the a, column 7. The cut string has 10 characters and fails at column 11,
  // just past its end.
  for (const auto& c : cases) {
    try {
      JsonReader::parse(c.text, "http://127.0.0.1:8080/uploads/json/bgimages.json");
      ADD_FAILURE() << c.text << " parsed";
    } catch (const FormatError& error) {
      const std::string message = error.what();
      // rfind with start position 0 can only match at the beginning, so a result of 0 means that
      // the message starts with this text.
      EXPECT_EQ(
          message.rfind(
              "http://127.0.0.1:8080/uploads/json/bgimages.json: " + std::string(c.position) + ": invalid JSON: ", 0),
          0u)
          << c.text << " -> " << message;
      // The JSON library puts its own exception name in front of its messages; that prefix must
      // not reach the reader of the error.
      EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    }
  }
}

TEST(JsonReaderTest, ANumberBeyondADoubleIsAFormatErrorNamingTheSource) {
  const struct {
    const char* text;
    const char* position;
  } cases[] = {{"1e400", "line 1, column 1"}, {"{\"BG_IMAGES\":\n [1, 1E+320]}", "line 2, column 6"}};
  // The largest double is about 1.8e308, so both numbers overflow. Here the position is the start
  // of the number: in " [1, 1E+320]}" the 1 of 1E+320 is at column 6.
  for (const auto& c : cases) {
    const char* text = c.text;
    try {
      JsonReader::parse(text, "bgimages.json");
      ADD_FAILURE() << text << " parsed";
    } catch (const FormatError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("bgimages.json: " + std::string(c.position) + ": invalid JSON: number overflow", 0), 0u)
          << message;
      EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    }
  }
}

TEST(JsonReaderTest, ParsesFilesAndNamesTheFileInErrors) {
  testing::TempFolder folder;
  const auto path = folder / "frameimages.json";
  writeWholeFile(path, asBytes("{\"FRAME_IMAGES\":[{\"image\":\"f.png\"}]}"));
  EXPECT_EQ(JsonReader::textOf(JsonReader::arrayOf(JsonReader::parseFile(path), "FRAME_IMAGES")[0], "image"), "f.png");

  // The colon is missing after "image". The string found in its place fills columns 10 to 16 of
  // the second line, and the error gives its last character.
  writeWholeFile(path, asBytes("{\"FRAME_IMAGES\":[\n{\"image\" \"f.png\"}]}"));
  try {
    JsonReader::parseFile(path);
    FAIL();
  } catch (const FormatError& error) {
    EXPECT_EQ(std::string(error.what()).rfind(path.string() + ": line 2, column 16", 0), 0u) << error.what();
  }
  // A file that cannot be read is an IoError, which keeps it apart from a file with bad content.
  EXPECT_THROW(JsonReader::parseFile(folder / "missing.json"), IoError);
}

}  // namespace
}  // namespace letrova
