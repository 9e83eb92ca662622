/*
 * These tests check that a document in memory becomes the expected XML, and that unwritable
 * content is refused before it reaches a file. They build an ItemDatabase, pass it to the writer,
 * and compare the result with a literal, with the hand-typed fixture, or with what the reader
 * makes of it. The refusal tests catch DocumentError and check the element path or the file it
 * names. The tests that touch the disk go through saveItemDatabase and loadItemDatabase below the
 * system's temporary folder. Every test builds its own documents, so they can run in any order.
 */
#include "document/DocumentError.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "tests/document/SampleDocuments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace letrova {
namespace {

using ::testing::HasSubstr;

// Everything up to and including the root's start tag and its line end. The tests that compare a
// whole document append the rest, which starts at the two-space indent of Data.
constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<ItemDatabase xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";

TEST(DocumentWriter, WritesTheExactFileForOnePage) {
  // The fixture was typed by hand from the description of the file form, not produced by this writer.
  EXPECT_EQ(writeItemDatabaseXml(test::onePageDocument()), test::readFixture("one-page.xml"));
}

// Three states have to stay apart in the output: an absent text gives no element, a present but
// empty text gives a self-closing one, and an empty list gives a self-closing one too.
TEST(DocumentWriter, WritesEmptyListsAndTextsSelfClosingAndLeavesAbsentTextsOut) {
  ItemEntry bare;  // every text absent, both lists empty
  ItemEntry coloured;
  coloured.bgImage = "";
  coloured.bgColor = "0000FFFF";
  coloured.frameImg = "";
  TextDetails defaults;
  // A default TextDetails still writes colorStyle 0, scale 1 and indexNo 0, so these three have
  // defaults while its other texts start out absent.
  coloured.textNameDetails = {defaults};
  ItemDatabase document;
  document.list = {bare, coloured};

  // The comparison covers the whole string, so it also fixes the indentation, the space before
  // "/>" and the missing line end after the root's closing tag.
  EXPECT_EQ(writeItemDatabaseXml(document), std::string(kHead) +
                                                "  <Data>\n"
                                                "    <ItemEntry>\n"
                                                "      <stickerDetails />\n"
                                                "      <textNameDetails />\n"
                                                "    </ItemEntry>\n"
                                                "    <ItemEntry>\n"
                                                "      <bgImage />\n"
                                                "      <bgColor>0000FFFF</bgColor>\n"
                                                "      <frameImg />\n"
                                                "      <stickerDetails />\n"
                                                "      <textNameDetails>\n"
                                                "        <TextDetails>\n"
                                                "          <colorStyle>0</colorStyle>\n"
                                                "          <scale>1</scale>\n"
                                                "          <indexNo>0</indexNo>\n"
                                                "        </TextDetails>\n"
                                                "      </textNameDetails>\n"
                                                "    </ItemEntry>\n"
                                                "  </Data>\n"
                                                "</ItemDatabase>");
  // With no pages at all, Data itself closes on its own tag.
  EXPECT_EQ(writeItemDatabaseXml(ItemDatabase{}), std::string(kHead) + "  <Data />\n</ItemDatabase>");
}

TEST(DocumentWriter, AnOutlineAddsItsTwoElementsLastAndReadsBack) {
  ItemDatabase document = test::onePageDocument();
  // A reference into the document, not a copy: the outline set here and the resets further down
  // change the document that gets written. It stays valid because nothing is added to or removed
  // from either list meanwhile.
  TextDetails& outlined = document.list[0].textNameDetails[0];
  outlined.outlineWidth = "4.5";
  outlined.outlineColor = "000000FF";
  const std::string bytes = writeItemDatabaseXml(document);
  // The expected piece runs from indexNo to the closing tag of TextDetails, so it matches only if
  // the two outline elements come last and in this order.
  EXPECT_THAT(bytes, HasSubstr("          <indexNo>1</indexNo>\n"
                               "          <outlineWidth>4.5</outlineWidth>\n"
                               "          <outlineColor>000000FF</outlineColor>\n"
                               "        </TextDetails>\n"));
  EXPECT_EQ(readItemDatabaseXml(bytes, "outlined.xml"), document);
  // Without them the page is the fixture again, byte for byte (the other layers never had them).
  outlined.outlineWidth.reset();
  outlined.outlineColor.reset();
  EXPECT_EQ(writeItemDatabaseXml(document), test::readFixture("one-page.xml"));
}

TEST(DocumentWriter, EscapesTextAndReadsItBackUnchanged) {
  StickersDetails sticker;
  // An XML parser turns CR LF and a lone CR into LF, so a carriage return survives only as a
  // character reference. The two spaces at the end check that the reader does not trim the
  // content.
  sticker.stickerPosX = "a&b <c> \"d\" 'e'\tf\r\ng\rh  ";
  sticker.indexNo = -2;
  ItemEntry page;
  page.stickerDetails = {sticker};
  ItemDatabase document;
  document.list = {page};

  std::string xml = writeItemDatabaseXml(document);
  // In element content only &, <, > and CR are replaced; quotes, the tab and the line feed stay as
  // they are. So "f\r\ng" is written as f&#xD;, a real line feed, then g.
  EXPECT_THAT(xml, HasSubstr("\n          <stickerPosX>a&amp;b &lt;c&gt; \"d\" 'e'\tf&#xD;\ng&#xD;h  </stickerPosX>\n"
                             "          <scale>1</scale>\n"
                             "          <indexNo>-2</indexNo>\n        </StickersDetails>"));
  EXPECT_EQ(readItemDatabaseXml(xml, "escaped.xml"), document);
}

TEST(DocumentWriter, RefusesTextThatXmlCannotCarry) {
  struct Case {
    std::string text;
    const char* problem;
  };
  // The first literal is split because "\x01B" would be read as the single byte 0x1B. The second
  // passes its length, since building a string from a plain literal stops at the zero byte and
  // would drop what is being tested.
  const Case cases[] = {
      {std::string("A\x01") + "B", "U+0001"}, {std::string("nul\0", 4), "U+0000"}, {"\xEF\xBF\xBE", "U+FFFE"},
      {"caf\xC3", "not valid UTF-8"},         {"\xC0\xAF", "not valid UTF-8"},  // overlong "/"
      {"\xED\xA0\x80", "not valid UTF-8"},                                      // an encoded surrogate
  };
  for (const auto& c : cases) {
    TextDetails text;
    text.text = c.text;
    ItemEntry page;
    // The bad text sits in the second layer behind a valid one, so the expected path ends in
    // TextDetails[2]/text. That shows the positions count from 1 and that the right layer is
    // named.
    page.textNameDetails = {TextDetails{}, text};
    ItemDatabase document;
    document.list = {page};
    try {
      writeItemDatabaseXml(document);
      // ADD_FAILURE records the failure and lets the loop go on, so one run reports every case
      // that was wrongly accepted.
      ADD_FAILURE() << "no error for " << c.problem;
    } catch (const DocumentError& error) {
      EXPECT_EQ(error.element(), "/ItemDatabase/Data/ItemEntry[1]/textNameDetails/TextDetails[2]/text");
      EXPECT_THAT(error.problem(), HasSubstr(c.problem));
    }
  }
  // Every character XML allows goes through.
  TextDetails text;
  // Besides tab and line feed, this holds a four-byte character, U+FFFD, which lies directly below
  // the refused U+FFFE, and a three-byte character. A check that refuses too much would throw
  // here.
  text.text = "tab\tline\nemoji \xF0\x9F\x98\x80 \xEF\xBF\xBD \xE4\xB8\xAD";
  ItemEntry page;
  page.textNameDetails = {text};
  ItemDatabase document;
  document.list = {page};
  EXPECT_EQ(readItemDatabaseXml(writeItemDatabaseXml(document), "ok.xml"), document);
}

TEST(DocumentWriter, KeepsPageAndLayerOrderThroughAFile) {
  ItemDatabase document = test::onePageDocument();
  ItemEntry second;
  second.bgImage = "";
  second.bgColor = "FF000080";
  second.frameImg = "";
  // The names are out of alphabetical order on purpose: a writer or reader that sorted the
  // stickers would change the list and fail the comparison.
  for (const char* name : {"s3.png", "s1.png", "s2.png"}) {
    StickersDetails sticker;
    sticker.StickerUrl = name;
    second.stickerDetails.push_back(sticker);
  }
  document.list.push_back(second);
  document.list.push_back(test::onePageDocument().list.front());
  // Pages one and three come from the same sample. Without this changed text they would be equal,
  // and swapping them would go unnoticed.
  document.list.back().textNameDetails.front().text = "third page";

  // The process id keeps test processes that run at the same time out of each other's folder.
  auto folder = std::filesystem::temp_directory_path() / ("letrova-document-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  auto file = folder / "item_data.xml";
  {
    // The inner block closes the stream, so all 10000 bytes are on disk before the save replaces
    // them.
    std::ofstream longer(file);
    longer << std::string(10000, 'x');  // a longer old file must not leave a tail behind
  }
  saveItemDatabase(document, file);
  EXPECT_EQ(loadItemDatabase(file), document);
  // Binary mode hands over the bytes as stored, so the comparison also proves that saving adds
  // nothing to what the writer returns.
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            writeItemDatabaseXml(document));
  std::filesystem::remove_all(folder);
}

TEST(DocumentWriter, SaveFailureNamesTheFile) {
  // The parent folder is not created here, and the expected message shows that the save does not
  // create it either: it fails on making its temporary file.
  auto file = std::filesystem::temp_directory_path() / "letrova-no-such-folder" / "item_data.xml";
  try {
    saveItemDatabase(test::onePageDocument(), file);
    FAIL() << "no error";
  } catch (const DocumentError& error) {
    EXPECT_EQ(error.file(), file.string());
    EXPECT_THAT(error.what(), HasSubstr(file.string() + ": cannot create a temporary file in"));
  }
}

// A save killed part-way leaves the earlier document whole. The kill comes from the file size limit: the kernel
// sends SIGXFSZ, whose default action ends the process, at the write that crosses it.
TEST(DocumentWriterDeathTest, ASaveKilledMidWriteLeavesTheEarlierDocumentWhole) {
  const auto folder = std::filesystem::temp_directory_path() / ("letrova-doc-kill-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto file = folder / "item_data.xml";
  const ItemDatabase earlier = test::onePageDocument();
  saveItemDatabase(earlier, file);

  ItemDatabase larger;
  for (int i = 0; i < 200; ++i) larger.list.push_back(earlier.list[0]);
  // This keeps the test meaningful. The output has to be well above the 16 KiB limit set below, or
  // the save would finish and no signal would come.
  ASSERT_GT(writeItemDatabaseXml(larger).size(), 64u * 1024u);
  // EXPECT_EXIT runs the block in a child process, so the lowered limit and the signal setting do
  // not reach the test process, which goes on to read the file.
  EXPECT_EXIT(
      {
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 16 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
        saveItemDatabase(larger, file);
        std::_Exit(0);  // not reached: the write past the limit ends the process
      },
      ::testing::KilledBySignal(SIGXFSZ), "");

  EXPECT_EQ(loadItemDatabase(file), earlier);
  // Removing the whole folder also clears anything the killed child may have left beside the
  // document.
  std::filesystem::remove_all(folder);
}

TEST(DocumentWriter, RefusesFileNamesThatWouldLeaveTheirFolder) {
  // Returns a copy of the sample document with one change made to its first page. Each case below
  // therefore has a single bad name, and the reported path must be the path of that name.
  const auto withName = [](auto set) {
    ItemDatabase document = test::onePageDocument();
    set(document.list[0]);
    return document;
  };
  // The four cases are a step to the parent folder, an absolute path, a URL and a backslash, each
  // in a different field. The last changes textNameDetails[1], which the path counts as
  // TextDetails[2].
  const std::pair<ItemDatabase, const char*> cases[] = {
      {withName([](ItemEntry& e) { e.bgImage = "../bg.png"; }), "/ItemDatabase/Data/ItemEntry[1]/bgImage"},
      {withName([](ItemEntry& e) { e.frameImg = "/tmp/f.png"; }), "/ItemDatabase/Data/ItemEntry[1]/frameImg"},
      {withName([](ItemEntry& e) { e.stickerDetails[0].StickerUrl = "http://x/s.png"; }),
       "/ItemDatabase/Data/ItemEntry[1]/stickerDetails/StickersDetails[1]/StickerUrl"},
      {withName([](ItemEntry& e) { e.textNameDetails[1].fontName = "a\\b"; }),
       "/ItemDatabase/Data/ItemEntry[1]/textNameDetails/TextDetails[2]/fontName"},
  };
  for (const auto& [document, element] : cases) {
    try {
      writeItemDatabaseXml(document);
      ADD_FAILURE() << "written: " << element;
    } catch (const DocumentError& error) {
      // Checking the path, and not just that something was thrown, makes sure the refusal is about
      // the changed field.
      EXPECT_EQ(error.element(), element);
    }
  }
}

}  // namespace
}  // namespace letrova
