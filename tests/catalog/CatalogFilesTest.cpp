// The catalog files as the readers take them: missing and malformed files, the addresses of elements, and where
// templates and stickers land among their categories.

#include "catalog/CatalogFiles.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/formats/FileIo.h"
#include "platform/formats/JsonReader.h"
#include "platform/scene/Log.h"

namespace letrova {
namespace {

using Strings = std::vector<std::string>;

// n templates of one category, named t0.. in catalog order.
Json templatesOf(const std::string& category, int n, int first = 0) {
  Json list = Json::array();
  for (int i = first; i < first + n; ++i) {
    list.push_back({{"category", category},
                    {"image", "t" + std::to_string(i) + ".png"},
                    {"android_asset", "t" + std::to_string(i) + ".zip"}});
  }
  return list;
}

Strings numbered(const std::string& prefix, int from, int to, const std::string& suffix) {
  Strings out;
  for (int i = from; i < to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
  return out;
}

class CatalogFilesTest : public ::testing::Test {
 protected:
  CatalogFilesTest() {
    log.setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  Log log;
  Strings lines;
};

TEST_F(CatalogFilesTest, ACategoryOfTwentyFillsItsRowWithSixteenAndItsListWithAll) {
  const Json contents = {{"HOME_CONTENT", templatesOf("Love", 20)}};
  const HomeTemplatePlaces places = CatalogFiles::placeTemplates({"Love"}, contents, "img/", "pkg/", log);
  EXPECT_EQ(places.rows[0].thumbnails, numbered("img/t", 0, 16, ".png"));
  EXPECT_EQ(places.rows[0].packages, numbered("pkg/t", 0, 16, ".zip"));
  EXPECT_EQ(places.lists[0].thumbnails, numbered("img/t", 0, 20, ".png"));
  EXPECT_EQ(places.lists[0].packages, numbered("pkg/t", 0, 20, ".zip"));
}

TEST_F(CatalogFilesTest, TemplatesGoToTheFirstCategoryOfTheirExactName) {
  Json list = templatesOf("Love", 2);
  for (const Json& t : templatesOf("love", 1, 2)) list.push_back(t);  // differs in case only: dropped
  for (const Json& t : templatesOf("Nature", 1, 3)) list.push_back(t);
  for (const Json& t : templatesOf("Nowhere", 1, 4)) list.push_back(t);  // no such category: dropped
  list.push_back({{"category", "Love"}});                                // no picture or package: empty names
  const HomeTemplatePlaces places =
      CatalogFiles::placeTemplates({"Love", "Nature", "Love"}, {{"HOME_CONTENT", list}}, "img/", "pkg/", log);
  EXPECT_EQ(places.lists[0].thumbnails, (Strings{"img/t0.png", "img/t1.png", "img/"}));
  EXPECT_EQ(places.rows[0].packages, (Strings{"pkg/t0.zip", "pkg/t1.zip", "pkg/"}));
  EXPECT_EQ(places.lists[1].thumbnails, (Strings{"img/t3.png"}));
  // The second "Love" stays empty, row and list.
  EXPECT_TRUE(places.rows[2].thumbnails.empty());
  EXPECT_TRUE(places.lists[2].thumbnails.empty());
}

TEST_F(CatalogFilesTest, StickersGoToTheFirstTabOfTheirExactName) {
  const Json contents = {{"STICKERS_CAT_IMAGE",
                          {{{"category", "Love"}, {"image", "a.png"}},
                           {{"category", "LOVE"}, {"image", "b.png"}},
                           {{"category", "Stars"}, {"image", "c.png"}},
                           {{"category", "Love"}, {"image", "d.png"}}}}};
  const auto places = CatalogFiles::placeStickers({"Love", "Stars", "Love"}, contents, "s/", log);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0], (Strings{"s/a.png", "s/d.png"}));
  EXPECT_EQ(places[1], (Strings{"s/c.png"}));
  EXPECT_TRUE(places[2].empty());
}

TEST_F(CatalogFilesTest, AddressesTakeTheFieldAsTextInCatalogOrder) {
  const Json catalog = JsonReader::parse(
      R"({"BG_IMAGES": [{"image": "b.png", "id": 1}, {"id": 2}, {"image": 7}], "OTHER": [{"image": "x"}]})", "t");
  EXPECT_EQ(CatalogFiles::addresses(catalog, "BG_IMAGES", "image", "http://h/bg/", log),
            (Strings{"http://h/bg/b.png", "http://h/bg/", "http://h/bg/7"}));
  EXPECT_TRUE(
      CatalogFiles::addresses(JsonReader::parse(R"({"BG_IMAGES": []})", "t"), "BG_IMAGES", "image", "p/", log).empty());
  EXPECT_TRUE(CatalogFiles::texts(JsonReader::parse("[1, 2]", "t"), "BG_IMAGES", "image").empty());
  EXPECT_TRUE(lines.empty());
}

TEST_F(CatalogFilesTest, NamesThatWouldLeaveTheirFolderAreLeftOutAndLogged) {
  const Json catalog = JsonReader::parse(
      R"({"BG_IMAGES": [{"image": "../secret.png"}, {"image": "a.png"}, {"image": "http://elsewhere/x.png"},
                        {"image": ".."}, {"image": "."}, {"image": "%2e%2e"}, {"image": "sub/b-1_c.png"}]})",
      "t");
  EXPECT_EQ(CatalogFiles::addresses(catalog, "BG_IMAGES", "image", "http://h/bg/", log),
            (Strings{"http://h/bg/a.png", "http://h/bg/sub/b-1_c.png"}));
  EXPECT_EQ(lines.size(), 5u);
  const Json contents = {{"HOME_CONTENT",
                          {{{"category", "Love"}, {"image", "ok.png"}, {"android_asset", "/etc/passwd"}},
                           {{"category", "Love"}, {"image", "t.png"}, {"android_asset", "t.zip"}}}}};
  const HomeTemplatePlaces places = CatalogFiles::placeTemplates({"Love"}, contents, "img/", "pkg/", log);
  EXPECT_EQ(places.lists[0].thumbnails, (Strings{"img/t.png"})) << "a template goes with both of its files or not";
  EXPECT_EQ(places.lists[0].packages, (Strings{"pkg/t.zip"}));
}

class CatalogFileReadTest : public ::testing::Test {
 protected:
  CatalogFileReadTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "letrova-catalogs-XXXXXX").string();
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
