// The catalog files as the readers take them: missing and malformed files, the addresses of elements, and where
// stickers land among their tabs.

#include "catalog/CatalogFiles.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/formats/FileIo.h"
#include "platform/formats/JsonReader.h"
#include "platform/scene/Log.h"
#include "platform/net/DownloadService.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/App.h"

namespace letrova {
namespace {

using Strings = std::vector<std::string>;

class CatalogFilesTest : public ::testing::Test {
 protected:
  CatalogFilesTest() {
    // The view is copied into a string, so the line can still be read after the call that logged
    // it. The level is dropped.
    log.setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  Log log;
  Strings lines;
};

TEST_F(CatalogFilesTest, StickersGoToTheFirstTabOfTheirExactName) {
  // nlohmann/json makes an object of a brace list whose items are all pairs starting with a
  // string, and an array otherwise. The value here is therefore an array of four objects.
  const Json contents = {{"STICKERS_CAT_IMAGE",
                          {{{"category", "Love"}, {"image", "a.png"}},
                           {{"category", "LOVE"}, {"image", "b.png"}},
                           {{"category", "Stars"}, {"image", "c.png"}},
                           {{"category", "Love"}, {"image", "d.png"}}}}};
  // The result runs parallel to the tabs: three names in, three lists out. a.png and d.png go to
  // index 0, c.png to index 1, and b.png is dropped because "LOVE" equals no tab name.
  const auto places = CatalogFiles::placeStickers({"Love", "Stars", "Love"}, contents, "s/", log);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0], (Strings{"s/a.png", "s/d.png"}));
  EXPECT_EQ(places[1], (Strings{"s/c.png"}));
  // The second "Love" keeps its place with an empty list, so indexes still match the tabs.
  EXPECT_TRUE(places[2].empty());
}

TEST_F(CatalogFilesTest, AddressesTakeTheFieldAsTextInCatalogOrder) {
  const Json catalog = JsonReader::parse(
      R"({"BG_IMAGES": [{"image": "b.png", "id": 1}, {"id": 2}, {"image": 7}], "OTHER": [{"image": "x"}]})", "t");
  // An entry without the field is not skipped: it yields the bare prefix, so three entries give
  // three addresses. The number 7 is taken as the text "7".
  EXPECT_EQ(CatalogFiles::addresses(catalog, "BG_IMAGES", "image", "http://h/bg/", log),
            (Strings{"http://h/bg/b.png", "http://h/bg/", "http://h/bg/7"}));
  EXPECT_TRUE(
      CatalogFiles::addresses(JsonReader::parse(R"({"BG_IMAGES": []})", "t"), "BG_IMAGES", "image", "p/", log).empty());
  // A root that is an array has no such list; that counts as empty rather than as an error.
  EXPECT_TRUE(CatalogFiles::texts(JsonReader::parse("[1, 2]", "t"), "BG_IMAGES", "image").empty());
  EXPECT_TRUE(lines.empty());
}

TEST_F(CatalogFilesTest, NamesThatWouldLeaveTheirFolderAreLeftOutAndLogged) {
  // Seven names, of which five are refused: a parent step, a full address, the two dot names, and
  // "%2e%2e", which is ".." once percent-decoded. A plain subfolder is allowed.
  const Json catalog = JsonReader::parse(
      R"({"BG_IMAGES": [{"image": "../secret.png"}, {"image": "a.png"}, {"image": "http://elsewhere/x.png"},
                        {"image": ".."}, {"image": "."}, {"image": "%2e%2e"}, {"image": "sub/b-1_c.png"}]})",
      "t");
  EXPECT_EQ(CatalogFiles::addresses(catalog, "BG_IMAGES", "image", "http://h/bg/", log),
            (Strings{"http://h/bg/a.png", "http://h/bg/sub/b-1_c.png"}));
  // One line for each name left out, none for the two that were kept.
  EXPECT_EQ(lines.size(), 5u);
}

class CatalogFileReadTest : public ::testing::Test {
 protected:
  CatalogFileReadTest() {
    // mkdtemp writes the final name over the six X characters, so it needs a writable buffer and
    // the string holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "letrova-catalogs-XXXXXX").string();
    // A throw here means the destructor does not run, which is fine as no folder exists yet.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    folder = pattern;
    log.setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~CatalogFileReadTest() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  Log log;
  Strings lines;
};

TEST_F(CatalogFileReadTest, AMissingFileIsSkippedSilently) {
  EXPECT_FALSE(CatalogFiles::read(folder / "bgimages.json", log));
  EXPECT_TRUE(lines.empty());
}

TEST_F(CatalogFileReadTest, AMalformedFileIsSkippedWithALineNamingTheFileAndThePlace) {
  const auto file = folder / "frameimages.json";
  writeWholeFile(file, asBytes(std::string_view("{\"FRAME_IMAGES\": [\n  {\"image\": \"a.png\"},\n  {\"image\"\n]}")));
  EXPECT_FALSE(CatalogFiles::read(file, log));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("line 4"), std::string::npos) << lines[0];
}

// A cached catalog is held to the size its download could have: one past it is refused, naming the file, before
// it is read; one at the size is read. The readers' limit is the download service's catalog limit.
TEST_F(CatalogFileReadTest, ACatalogLargerThanItsDownloadCouldBeIsRefusedNamingTheFile) {
  const auto file = folder / "homecategory.json";
  std::string text = R"({"HOME_CATEGORY": [{"name": "a"}, {"name": "last"}]})";
  // The text is 52 bytes, so the limit is 62. Ten blanks fill the file up to it; blanks after the
  // value are valid JSON, so size is the only thing that changes.
  const std::uint64_t limit = text.size() + 10;
  text.append(10, ' ');
  writeWholeFile(file, asBytes(text));
  const auto atTheLimit = CatalogFiles::readTexts(file, "HOME_CATEGORY", "name", log, limit);
  ASSERT_TRUE(atTheLimit) << (lines.empty() ? "" : lines[0]);
  EXPECT_EQ(*atTheLimit, (Strings{"a", "last"}));

  // 63 bytes, one past the limit. The three ways of reading must each refuse the file and log one
  // line.
  text += ' ';
  writeWholeFile(file, asBytes(text));
  EXPECT_FALSE(CatalogFiles::readTexts(file, "HOME_CATEGORY", "name", log, limit));
  EXPECT_FALSE(CatalogFiles::read(file, log, limit));
  EXPECT_FALSE(CatalogFiles::readText(file, log, limit));
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) {
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find("more than"), std::string::npos) << line;
  }

  // A scene's limit is its download service's.
  App app;
  // No download service is registered yet, so the default limits apply.
  EXPECT_EQ(CatalogFiles::sizeLimit(app.scene()), DownloadLimits{}.catalog);
  HttpClient client;
  DownloadLimits small;
  small.catalog = 100;
  DownloadService downloads(client, small);
  // The service is registered by address, and the limit is then taken from it: 100 instead of the
  // default.
  app.scene().services().set<DownloadService>(&downloads);
  EXPECT_EQ(CatalogFiles::sizeLimit(app.scene()), 100u);
}

TEST_F(CatalogFileReadTest, AWellFormedFileIsRead) {
  const auto file = folder / "bgimages.json";
  writeWholeFile(file, asBytes(std::string_view(R"({"BG_IMAGES": [{"image": "a.png"}]})")));
  const auto catalog = CatalogFiles::read(file, log);
  ASSERT_TRUE(catalog);
  EXPECT_EQ(CatalogFiles::texts(*catalog, "BG_IMAGES", "image"), (Strings{"a.png"}));
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace letrova
