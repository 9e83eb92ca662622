/*
 * Checks parsing from text and from files: the resulting pugixml tree, the option that keeps
 * whitespace, and above all the errors. The same broken text is caught once as FormatError and
 * once as XmlError, so XmlError has to stay derived from FormatError; callers can take the
 * finished message or build their own from its parts.
 */
#include "platform/formats/XmlReader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/formats/FileIo.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/IoError.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova {
namespace {

TEST(XmlReaderTest, ParsesADocument) {
  const pugi::xml_document document = XmlReader::parse(
      "<?xml version=\"1.0\"?>\n<ItemDatabase><list><ItemEntry bg=\"a&amp;b.png\"/></list></ItemDatabase>",
      "item_data.xml");
  EXPECT_STREQ(document.child("ItemDatabase").child("list").child("ItemEntry").attribute("bg").value(), "a&b.png");
}

TEST(XmlReaderTest, ParseErrorNamesTheSourceAndTheLine) {
  const struct {
    const char* text;
    const char* position;
  } cases[] = {
      {"<a>\n  <b>\n  </c>\n</a>", "line 3, column 5"},
      {"<a>\n<b attr=\"x></b></a>", "line 2, column 10"},
      {"<a>\n", "line 1, column 4"},
  };
  for (const auto& c : cases) {
    try {
      XmlReader::parse(c.text, "TAMPLATES/love/item_data.xml");
      ADD_FAILURE() << c.text << " parsed";
    } catch (const FormatError& error) {
      // rfind with position 0 matches only at the start, so this is a prefix test; the parser's
      // own description after it is left open.
      EXPECT_EQ(std::string(error.what())
                    .rfind("TAMPLATES/love/item_data.xml: " + std::string(c.position) + ": invalid XML: ", 0),
                0u)
          << c.text << " -> " << error.what();
    }
  }
}

TEST(XmlReaderTest, TheErrorCarriesItsPositionForReadersThatReportInTheirOwnWords) {
  try {
    XmlReader::parse("<a>\n  <b>\n  </c>\n</a>", "screens/main.xml");
    FAIL();
  } catch (const XmlError& error) {
    EXPECT_EQ(error.position().line, 3u);
    EXPECT_EQ(error.position().column, 5u);
    EXPECT_EQ(error.offset(), 14u) << "the byte where parsing stopped";
    EXPECT_FALSE(error.description().empty());
    EXPECT_TRUE(std::string(error.what()).ends_with(error.description())) << error.what();
  }
}

TEST(XmlReaderTest, WhitespaceOnlyTextIsKeptOnlyWhenAsked) {
  const char* text = "<a><b>   </b></a>";
  EXPECT_STREQ(XmlReader::parse(text, "x.xml").child("a").child("b").text().get(), "");
  EXPECT_STREQ(XmlReader::parse(text, "x.xml", {.keepWhitespaceText = true}).child("a").child("b").text().get(), "   ");
}

TEST(XmlReaderTest, ParsesFiles) {
  testing::TempFolder folder;
  const auto path = folder / "item_data.xml";
  writeWholeFile(path, asBytes("<ItemDatabase/>"));
  EXPECT_TRUE(XmlReader::parseFile(path).child("ItemDatabase"));
  // The lone "<" puts the fault on the second line, and the message must open with the path that
  // parseFile was given.
  writeWholeFile(path, asBytes("<ItemDatabase>\n<"));
  try {
    XmlReader::parseFile(path);
    FAIL();
  } catch (const FormatError& error) {
    EXPECT_EQ(std::string(error.what()).rfind(path.string() + ": line 2", 0), 0u) << error.what();
  }
  // A file that cannot be read is an IoError, unlike the FormatError for bad content.
  EXPECT_THROW(XmlReader::parseFile(folder / "missing.xml"), IoError);
}

}  // namespace
}  // namespace letrova
