/*
 * Checks how item documents are read, both from files and from text in memory. Good input is
 * compared as a whole `ItemDatabase` with one built in code or by `onePageDocument()`, so a change
 * in any compared field shows up. Bad input must raise a `DocumentError`, whose file, line,
 * element or problem text is then checked against a table. Inputs written inline rely on a fixed
 * number of lines before the tested element, which is how their expected line numbers are known.
 * Broken file names are read a second time with a handler, which turns the error into a report and
 * keeps the rest of the document.
 */
#include "document/DocumentError.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "tests/document/SampleDocuments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace letrova {
namespace {

using ::testing::HasSubstr;

TEST(DocumentReader, ReadsElementsInAnyOrderSkipsUnknownOnesAndKeepsDefaults) {
  // Byte-order mark, CRLF line ends, a comment, CDATA, fields out of order, unknown elements, missing elements.
  ItemDatabase document = loadItemDatabase(test::fixturePath("reordered.xml"));

  TextDetails perLetter;
  perLetter.indexNo = 1;
  perLetter.text = "Line one\nline two & <b>";
  perLetter.colorStyle = 3;
  perLetter.shaderColor1 = "138808";
  perLetter.fontName = "Lobster";
  perLetter.shaderColor3 = "FF9933";
  perLetter.shaderColor2 = "FFFFFF";
  // An element that is present but empty reads as an empty string, which differs from an absent
  // one such as `shaderColor4`.
  perLetter.maskImg = "";
  perLetter.textSize = "72";
  perLetter.direction = "none";
  ItemEntry first;
  // The second record is left at its defaults and is looked at field by field at the end of the
  // test.
  first.textNameDetails = {perLetter, TextDetails{}};
  first.frameImg = "";
  first.bgColor = "0000FFFF";
  first.bgImage = "";

  StickersDetails withHeight;
  withHeight.stickerHeight = "90";
  withHeight.StickerUrl = "s12.png";
  // The index is a signed integer, so a negative value is read as it stands.
  withHeight.indexNo = -3;
  StickersDetails urlOnly;
  urlOnly.StickerUrl = "s13.png";
  ItemEntry second;
  second.stickerDetails = {withHeight, urlOnly};

  ASSERT_EQ(document.list.size(), 2u);
  EXPECT_EQ(document.list[0], first);
  EXPECT_EQ(document.list[1], second);
  // The defaults as they stand, spelled out: missing scale reads "1", missing shaderColor4 stays absent.
  const TextDetails& bare = document.list[0].textNameDetails[1];
  EXPECT_EQ(bare.scale, "1");
  EXPECT_EQ(bare.colorStyle, 0);
  EXPECT_EQ(bare.indexNo, 0);
  EXPECT_FALSE(bare.text.has_value());
  EXPECT_FALSE(perLetter.shaderColor4.has_value());
  EXPECT_EQ(urlOnly.scale, "1");
  EXPECT_FALSE(second.bgImage.has_value());
}

TEST(DocumentReader, ReadsWhatTheWriterWrites) {
  std::string bytes = test::readFixture("one-page.xml");
  ItemDatabase document = readItemDatabaseXml(bytes, "one-page.xml");
  EXPECT_EQ(document, test::onePageDocument());
  // Comparing bytes also catches changes of layout, element order or escaping, which the
  // comparison of values above cannot see.
  EXPECT_EQ(writeItemDatabaseXml(document), bytes);
  // Per-letter layer: no shaderColor4 element, so it reads absent; the tagged text comes back unescaped.
  const TextDetails& perLetter = document.list[0].textNameDetails[2];
  EXPECT_FALSE(perLetter.shaderColor4.has_value());
  EXPECT_EQ(perLetter.text, "<color=#138808>N</color><color=#FFFFFF>a</color>");
}

// Any text comes back byte for byte: emoji sequences, combining marks, right-to-left letters, a conjunct, and
// per-letter colour tags around them.
TEST(DocumentReader, KeepsTextInAnyScriptByteForByte) {
  const std::vector<std::string> texts = {
      "\u0645\u062D\u0645\u062F \u05D3\u05D5\u05D3 2",
      "\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F1EF\U0001F1F5 \U0001F44B\U0001F3FD",
      "Zoe\u0308 A\u030A q\u0301 \u092A\u094D\u0930\u093F\u092F\u093E \u738B\u82B3 \u3055\u304F\u3089",
      "<color=#FF0000FF>\u0645</color><color=#00FF00FF>\U0001F44B\U0001F3FD</color>",
  };
  ItemDatabase document = test::onePageDocument();
  std::vector<TextDetails>& records = document.list[0].textNameDetails;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The sample page has three text layers, so the first three texts replace theirs and the
    // fourth, at `i` = 3, goes into an added copy of the first record.
    if (i >= records.size()) records.push_back(records.front());
    records[i].text = texts[i];
  }
  const ItemDatabase back = readItemDatabaseXml(writeItemDatabaseXml(document), "names.xml");
  ASSERT_EQ(back.list.size(), 1u);
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(back.list[0].textNameDetails[i].text, texts[i]);
  // The whole comparison shows that the unusual texts did not disturb the fields around them.
  EXPECT_EQ(back, document);
}

// One broken fixture and the error it must give. `element` is the path from the root, in which
// list entries carry a number in brackets, and it is empty when the XML itself cannot be parsed.
// `problem` needs to be only a part of the message.
struct FailureCase {
  const char* file;
  int line;
  const char* element;
  const char* problem;
};

TEST(DocumentReader, FailsWholeOnBadFilesNamingFileLineAndElement) {
  const FailureCase cases[] = {
      {"malformed.xml", 6, "", "malformed XML"},
      {"wrong-root.xml", 3, "/ItemDataBase", "the root element is ItemDataBase, not ItemDatabase"},
      {"bad-colorstyle.xml", 12, "/ItemDatabase/Data/ItemEntry[1]/textNameDetails/TextDetails[2]/colorStyle",
       "\"1.0\" is not a 32-bit integer"},
      {"bad-indexno.xml", 11, "/ItemDatabase/Data/ItemEntry[2]/stickerDetails/StickersDetails[1]/indexNo",
       "\"one\" is not a 32-bit integer"},
  };
  for (const auto& c : cases) {
    std::string path = test::fixturePath(c.file);
    try {
      loadItemDatabase(path);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.file << " was read";
    } catch (const DocumentError& error) {
      EXPECT_EQ(error.file(), path);
      EXPECT_EQ(error.line(), c.line) << c.file;
      EXPECT_EQ(error.element(), c.element) << c.file;
      EXPECT_THAT(error.problem(), HasSubstr(c.problem));
      // The full message joins path and line, as in "malformed.xml:6: ", the form in which many
      // tools print a position.
      EXPECT_THAT(error.what(), HasSubstr(path + ":" + std::to_string(c.line) + ": "));
    }
  }
}

TEST(DocumentReader, FailsOnOtherBrokenInput) {
  const std::string head =
      "<?xml version=\"1.0\"?>\n<ItemDatabase>\n<Data>\n<ItemEntry>\n<textNameDetails>\n"
      "<TextDetails>\n";
  const std::string tail = "\n</TextDetails>\n</textNameDetails>\n</ItemEntry>\n</Data>\n</ItemDatabase>";
  struct Case {
    std::string xml;
    int line;
    const char* problem;
  };
  const Case cases[] = {
      {"", 1, "malformed XML"},
      {"<?xml version=\"1.0\"?>\n<!-- only a comment -->\n", 3, "malformed XML"},
      {head + "<text>cut off", 7, "malformed XML"},
      {"<ItemDatabase />\n<ItemDatabase />", 2, "second root element"},
      {head + "<colorStyle />" + tail, 7, "\"\" is not a 32-bit integer"},
      {head + "<colorStyle>2147483648</colorStyle>" + tail, 7, "is not a 32-bit integer"},
      {head + "\n<indexNo>1<b/></indexNo>" + tail, 8, "an element inside a field"},
      {head + "<text>bell &#7;</text>" + tail, 7, "U+0007"},
      {head + "<fontName>caf\xC3</fontName>" + tail, 7, "not valid UTF-8"},
      // Raw control bytes of the file are quoted escaped, so a message cannot drive the terminal that shows it.
      {head + "<\x1b[2J\x1b]0;owned\x07>" + tail, 7, "\\x1b[2J\\x1b]0;owned\\x07"},
  };
  for (const auto& c : cases) {
    try {
      readItemDatabaseXml(c.xml, "inline.xml");
      ADD_FAILURE() << "read: " << c.xml;
    } catch (const DocumentError& error) {
      EXPECT_EQ(error.file(), "inline.xml");
      EXPECT_EQ(error.line(), c.line) << c.xml;
      EXPECT_THAT(error.problem(), HasSubstr(c.problem)) << c.xml;
      // Neither the escape byte nor the bell may appear raw in the message. The last case contains
      // both and expects them spelled as `\x1b` and `\x07`.
      EXPECT_EQ(std::string(error.what()).find_first_of("\x1b\x07"), std::string::npos) << error.what();
    }
  }
}

TEST(DocumentReader, MissingFileIsAnErrorNamingIt) {
  std::string path = test::fixturePath("no-such-file.xml");
  try {
    loadItemDatabase(path);
    FAIL() << "no error";
  } catch (const DocumentError& error) {
    EXPECT_EQ(error.file(), path);
    // Here the path is followed directly by the problem, with no line number, because nothing was
    // read that could have one.
    EXPECT_THAT(error.what(), HasSubstr(path + ": cannot read the file: No such file"));
  }
  EXPECT_THROW(loadItemDatabase(test::fixturePath("")), DocumentError);  // the fixture folder itself
}

TEST(DocumentReader, ListsSplitOverTwoElementsKeepEveryEntryAndALaterFieldWins) {
  // Repeated list elements add to the list, whereas a repeated single field replaces the earlier
  // value. That is why both stickers survive but only the second `bgImage` does.
  ItemDatabase document = readItemDatabaseXml(
      "<ItemDatabase><Data><ItemEntry>"
      "<stickerDetails><StickersDetails><StickerUrl>a</StickerUrl></StickersDetails></stickerDetails>"
      "<bgImage>first</bgImage><bgImage>second</bgImage>"
      "<stickerDetails><StickersDetails><StickerUrl>b</StickerUrl></StickersDetails></stickerDetails>"
      "</ItemEntry></Data><Data><ItemEntry /></Data></ItemDatabase>",
      "split.xml");
  // The entries of both `Data` elements end up in one list, in file order.
  ASSERT_EQ(document.list.size(), 2u);
  ASSERT_EQ(document.list[0].stickerDetails.size(), 2u);
  EXPECT_EQ(document.list[0].stickerDetails[0].StickerUrl, "a");
  EXPECT_EQ(document.list[0].stickerDetails[1].StickerUrl, "b");
  EXPECT_EQ(document.list[0].bgImage, "second");
  // An entry without content still counts and equals a default one.
  EXPECT_EQ(document.list[1], ItemEntry{});
}

// What the parser would quietly rewrite (an unknown entity kept as text, a DOCTYPE skipped, &#0; cutting the text
// short) and names that would leave the document's folder are refused at their line.
TEST(DocumentReader, RefusesDeclarationsOddReferencesAndNamesLeavingTheFolder) {
  const std::string head =
      "<?xml version=\"1.0\"?>\n<ItemDatabase>\n<Data>\n<ItemEntry>\n<textNameDetails>\n"
      "<TextDetails>\n";
  const std::string tail = "\n</TextDetails>\n</textNameDetails>\n</ItemEntry>\n</Data>\n</ItemDatabase>";
  const std::string page = "<?xml version=\"1.0\"?>\n<ItemDatabase>\n<Data>\n<ItemEntry>\n";
  const std::string pageEnd = "\n</ItemEntry>\n</Data>\n</ItemDatabase>";
  struct Case {
    std::string xml;
    int line;
    const char* problem;
    bool namesFile = false;  // a file-name field: an editor opening a template leaves that field out instead
  };
  // The references fail for different reasons. D800 is a surrogate and no character of its own,
  // 99999999999 does not fit in 32 bits, so the number must not wrap round into a valid one, and
  // `&#x;` has no digits. The picture, pattern and font names fail because they climb out of the
  // folder, start at the root, hold a backslash or look like an address.
  const Case cases[] = {
      {head + "<text>a&#0;b</text>" + tail, 7, "&#0; names U+0000, which XML text cannot carry"},
      {head + "<text>a&#x0;b</text>" + tail, 7, "&#x0;"},
      {head + "<text>&#xD800;</text>" + tail, 7, "&#xD800;"},
      {head + "<text>&#99999999999;</text>" + tail, 7, "cannot carry"},
      {head + "<text>&#x;</text>" + tail, 7, "is malformed"},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE ItemDatabase [<!ENTITY e \"x\">]>\n<ItemDatabase />", 2, "DOCTYPE"},
      {head + "<text>&nbsp;</text>" + tail, 7, "&nbsp; is not one of the five"},
      {head + "<text>Tom & Anna</text>" + tail, 7, "starts no reference"},
      {"<ItemDatabase a=\"&e;\" />", 1, "&e;"},
      {page + "<bgImage>../../etc/passwd</bgImage>" + pageEnd, 5, "would leave its folder", true},
      {page + "<frameImg>/etc/passwd</frameImg>" + pageEnd, 5, "absolute path", true},
      {page +
           "<stickerDetails><StickersDetails>\n<StickerUrl>a\\b.png</StickerUrl>"
           "</StickersDetails></stickerDetails>" +
           pageEnd,
       6, "backslash", true},
      {head + "<maskImg>file:p7</maskImg>" + tail, 7, "is an address", true},
      {head + "<fontName>http://127.0.0.1/f.ttf</fontName>" + tail, 7, "is an address", true},
  };
  // Each case is first read without a handler, where the first problem ends the reading with an
  // exception.
  for (const auto& c : cases) {
    try {
      readItemDatabaseXml(c.xml, "inline.xml");
      ADD_FAILURE() << "read: " << c.xml;
    } catch (const DocumentError& error) {
      EXPECT_EQ(error.line(), c.line) << c.xml;
      EXPECT_THAT(error.problem(), HasSubstr(c.problem)) << c.xml;
    }
    // Only problems with file names can be passed over, so the other cases stop here.
    if (!c.namesFile) continue;
    std::vector<DocumentError> reported;
    // With a handler the same input no longer throws. The error is handed over and reading goes
    // on.
    const ItemDatabase read =
        readItemDatabaseXml(c.xml, "inline.xml", [&](const DocumentError& bad) { reported.push_back(bad); });
    // Exactly one report means that the bad name is reported once and nothing else in the document
    // is faulted.
    ASSERT_EQ(reported.size(), 1u) << c.xml;
    EXPECT_EQ(reported[0].line(), c.line) << c.xml;
    EXPECT_THAT(reported[0].problem(), HasSubstr(c.problem)) << c.xml;
    ASSERT_EQ(read.list.size(), 1u) << "the rest of the document stands";
  }

  // The five predefined entities and character references still read; inside comments and CDATA nothing is a
  // reference; an empty name is no picture; a name in a sub-folder stays inside.
  ItemDatabase document = readItemDatabaseXml(
      page + "<bgImage>sub/bg 1.png</bgImage><frameImg />" + "<!-- &nbsp; <!DOCTYPE x> -->" +
          "<textNameDetails><TextDetails><text>&amp;&lt;&gt;&quot;&apos;&#65;&#x42;<![CDATA[&c;]]></text>"
          "</TextDetails></textNameDetails>" +
          pageEnd,
      "inline.xml");
  EXPECT_EQ(document.list[0].bgImage, "sub/bg 1.png");
  EXPECT_EQ(document.list[0].frameImg, "");
  // `&#65;` is A and `&#x42;` is B. The final `&c;` comes from the CDATA section and therefore
  // stays as plain text.
  EXPECT_EQ(document.list[0].textNameDetails[0].text, "&<>\"'AB&c;");
}

// The reader takes a regular file within its size limit only, so a device or a huge file is one clear error.
TEST(DocumentReader, ReadsOnlyRegularFilesWithinTheLimit) {
  // The process id in the name keeps test runs at the same time from using each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("letrova-doc-limit-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto huge = folder / "huge.xml";
  { std::ofstream(huge, std::ios::binary); }
  // The size is 200 x 1024 x 1024 = 209715200 bytes, the number the message must quote. The file
  // has to exist before it can be resized, hence the empty stream above.
  std::filesystem::resize_file(huge, 200u * 1024u * 1024u);  // sparse: nothing is written to the disk
  const std::string fixture = test::fixturePath("one-page.xml");

  struct Case {
    std::filesystem::path file;
    std::uint64_t limit;
    const char* problem;
  };
  // `/dev/zero` never ends, so it must be turned away by its kind and not by counting bytes. The
  // default limit is 16 x 1024 x 1024 = 16777216. The last case lowers the limit to 100 for a file
  // that is otherwise good.
  const Case cases[] = {
      {"/dev/zero", kDocumentFileSizeLimit, "not a regular file"},
      {huge, kDocumentFileSizeLimit, "209715200 bytes, more than the 16777216 allowed"},
      {fixture, 100, "more than the 100 allowed"},
  };
  for (const auto& c : cases) {
    try {
      loadItemDatabase(c.file, c.limit);
      ADD_FAILURE() << "read " << c.file;
    } catch (const DocumentError& error) {
      EXPECT_EQ(error.file(), c.file.string());
      EXPECT_THAT(error.what(), HasSubstr(c.file.string() + ": cannot read the file: "));
      EXPECT_THAT(error.problem(), HasSubstr(c.problem));
    }
  }
  // The same fixture loads under the default limit, so its failure above was due to the limit
  // alone.
  EXPECT_EQ(loadItemDatabase(fixture), test::onePageDocument());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace letrova
