// The home contents catalog placed in its categories: rows of sixteen, lists of all, the first category of a name,
// templates with both files or none, and the reading in two steps (first the full rows, then the whole catalog).

#include "catalog/HomeContentsReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalog/CatalogFiles.h"
#include "platform/formats/FormatError.h"
#include "platform/formats/JsonReader.h"
#include "platform/scene/Log.h"

namespace letrova {
namespace {

using Strings = std::vector<std::string>;

// n templates of one category, named t0.. in catalog order.
Json templatesOf(const std::string& category, int n, int first = 0) {
  // The parameter first shifts the numbers, so lists joined from several calls keep distinct
  // names: templatesOf("Love", 1, 2) holds just t2.
  Json list = Json::array();
  for (int i = first; i < first + n; ++i) {
    list.push_back({{"category", category},
                    {"image", "t" + std::to_string(i) + ".png"},
                    {"android_asset", "t" + std::to_string(i) + ".zip"}});
  }
  return list;
}

// The upper end is exclusive: from 0 to 16 gives sixteen names, ending in 15.
Strings numbered(const std::string& prefix, int from, int to, const std::string& suffix) {
  Strings out;
  for (int i = from; i < to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
  return out;
}

class HomeContentsReaderTest : public ::testing::Test {
 protected:
  HomeContentsReaderTest() {
    // Keeps each message as one entry and drops its level, so tests can count messages as well as
    // search them.
    log.setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  // A reader of contents for categories, thumbnails under "img/", packages under "pkg/".
  static HomeContentsReader readerOf(Strings categories, const std::string& contents) {
    // The file name given here is what error messages begin with, as the last test checks.
    return HomeContentsReader(std::move(categories), contents, "homecontents.json", "img/", "pkg/");
  }
  // The whole home contents catalog placed in categories.
  HomeTemplatePlaces placeTemplates(Strings categories, const Json& contents) {
    // Goes straight to readAll, showing that the second step gives full results without readFirst
    // before it.
    return readerOf(std::move(categories), contents.dump()).readAll(log);
  }

  Log log;
  Strings lines;
};

// The row ends at t15 while the list runs on to t19, so the first sixteen templates appear in
// both.
TEST_F(HomeContentsReaderTest, ACategoryOfTwentyFillsItsRowWithSixteenAndItsListWithAll) {
  const Json contents = {{"HOME_CONTENT", templatesOf("Love", 20)}};
  const HomeTemplatePlaces places = placeTemplates({"Love"}, contents);
  EXPECT_EQ(places.rows[0].thumbnails, numbered("img/t", 0, 16, ".png"));
  EXPECT_EQ(places.rows[0].packages, numbered("pkg/t", 0, 16, ".zip"));
  EXPECT_EQ(places.lists[0].thumbnails, numbered("img/t", 0, 20, ".png"));
  EXPECT_EQ(places.lists[0].packages, numbered("pkg/t", 0, 20, ".zip"));
  EXPECT_TRUE(places.whole);
}

TEST_F(HomeContentsReaderTest, TemplatesGoToTheFirstCategoryOfTheirExactName) {
  Json list = templatesOf("Love", 2);
  for (const Json& t : templatesOf("love", 1, 2)) list.push_back(t);  // differs in case only: dropped
  for (const Json& t : templatesOf("Nature", 1, 3)) list.push_back(t);
  for (const Json& t : templatesOf("Nowhere", 1, 4)) list.push_back(t);  // no such category: dropped
  list.push_back({{"category", "Love"}});                                // no picture or package: empty names
  // "Love" stands at index 0 and again at index 2. Of the templates, t0, t1 and the nameless one
  // go to index 0, t3 goes to index 1, and t2 and t4 go nowhere.
  const HomeTemplatePlaces places = placeTemplates({"Love", "Nature", "Love"}, {{"HOME_CONTENT", list}});
  EXPECT_EQ(places.lists[0].thumbnails, (Strings{"img/t0.png", "img/t1.png", "img/"}));
  EXPECT_EQ(places.rows[0].packages, (Strings{"pkg/t0.zip", "pkg/t1.zip", "pkg/"}));
  EXPECT_EQ(places.lists[1].thumbnails, (Strings{"img/t3.png"}));
  // The second "Love" stays empty, row and list.
  EXPECT_TRUE(places.rows[2].thumbnails.empty());
  EXPECT_TRUE(places.lists[2].thumbnails.empty());
}

TEST_F(HomeContentsReaderTest, ATemplateGoesWithBothOfItsFilesOrNot) {
  // The first template has a usable picture but an absolute package path. Dropping it whole keeps
  // thumbnails and packages the same length, so one index still means one template in both.
  const Json contents = {{"HOME_CONTENT",
                          {{{"category", "Love"}, {"image", "ok.png"}, {"android_asset", "/etc/passwd"}},
                           {{"category", "Love"}, {"image", "t.png"}, {"android_asset", "t.zip"}}}}};
  const HomeTemplatePlaces places = placeTemplates({"Love"}, contents);
  EXPECT_EQ(places.lists[0].thumbnails, (Strings{"img/t.png"})) << "a template goes with both of its files or not";
  EXPECT_EQ(places.lists[0].packages, (Strings{"pkg/t.zip"}));
  EXPECT_EQ(lines.size(), 1u);
}

// readFirst stops once every row that can fill is full: the rows are final and each list starts as it will end.
TEST_F(HomeContentsReaderTest, TheFirstStepStopsWithTheRowsFull) {
  // The field stops tells whether readFirst should end early, which is when each category that can
  // receive templates has its sixteen.
  const struct {
    const char* what;
    Strings categories;
    Json contents;
    bool stops;
  } cases[] = {
      {"one category of 40", {"Love"}, templatesOf("Love", 40), true},
      {"a repeated name waits for nothing",
       {"Love", "Kids", "Love"},
       [] {
         // Kids takes t0 to t29 and Love t30 to t59, so reading stops at t45, Love's sixteenth.
         // The second "Love" can never receive a template and must not hold this up.
         Json list = templatesOf("Kids", 30);
         for (const Json& t : templatesOf("Love", 30, 30)) list.push_back(t);
         return list;
       }(),
       true},
      {"a row that never fills",
       {"Love", "Kids"},
       [] {
         // Kids gets 15 templates, one short of a full row, so the first step has to read to the
         // end of the catalog.
         Json list = templatesOf("Love", 40);
         for (const Json& t : templatesOf("Kids", 15, 40)) list.push_back(t);
         return list;
       }(),
       false},
      {"sixteen exactly", {"Love"}, templatesOf("Love", 16), true},
  };
  for (const auto& c : cases) {
    const std::string text = Json{{"HOME_CONTENT", c.contents}}.dump();
    HomeContentsReader reader = readerOf(c.categories, text);
    const HomeTemplatePlaces first = reader.readFirst(log);
    const HomeTemplatePlaces all = reader.readAll(log);
    // With exactly sixteen templates the first step still reports an unfinished catalog: it stops
    // on the full row without looking whether more follows.
    EXPECT_EQ(first.whole, !c.stops) << c.what;
    EXPECT_TRUE(all.whole) << c.what;
    ASSERT_EQ(first.lists.size(), c.categories.size()) << c.what;
    for (std::size_t k = 0; k < c.categories.size(); ++k) {
      EXPECT_EQ(first.rows[k].thumbnails, all.rows[k].thumbnails) << c.what << ", row " << k;
      EXPECT_EQ(first.rows[k].packages, all.rows[k].packages) << c.what << ", row " << k;
      const Strings& part = first.lists[k].thumbnails;
      // Must come before std::equal, which takes its length from the first range and would run
      // past the end of a shorter second one.
      ASSERT_LE(part.size(), all.lists[k].thumbnails.size()) << c.what;
      EXPECT_TRUE(std::equal(part.begin(), part.end(), all.lists[k].thumbnails.begin())) << c.what << ", list " << k;
      // Each template in a row is in the list too, so a list can never be shorter than its row.
      EXPECT_GE(part.size(), first.rows[k].thumbnails.size()) << c.what << ", list " << k;
      if (!c.stops) {
        EXPECT_EQ(part, all.lists[k].thumbnails) << c.what << ", list " << k;
      }
    }
  }
  EXPECT_EQ(
      readerOf({"Love"}, Json{{"HOME_CONTENT", templatesOf("Love", 40)}}.dump()).readFirst(log).lists[0].thumbnails,
      numbered("img/t", 0, 16, ".png"))
      << "no further than the point where the rows are full";
}

TEST_F(HomeContentsReaderTest, EachLeftOutTemplateIsLoggedOnceOverBothSteps) {
  Json list = templatesOf("Love", 20);
  // With t3 left out, the sixteen places are filled by t0 to t2 and t4 to t16. The first step
  // therefore passes index 3 but stops before index 18.
  list[3]["image"] = "../up.png";      // read by both steps
  list[18]["image"] = "../later.png";  // read by the second only
  HomeContentsReader reader = readerOf({"Love"}, Json{{"HOME_CONTENT", list}}.dump());
  EXPECT_FALSE(reader.readFirst(log).whole);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("../up.png"), std::string::npos) << lines[0];
  reader.readAll(log);
  // Two lines, not three: the second step reads t3 again but does not repeat its message.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("../later.png"), std::string::npos) << lines[1];
}

TEST_F(HomeContentsReaderTest, AFaultAfterTheFullRowsIsFoundByTheSecondStep) {
  std::string text = Json{{"HOME_CONTENT", templatesOf("Love", 20)}}.dump();
  text.insert(text.size() - 3, ",\n oops");
  HomeContentsReader reader = readerOf({"Love"}, text);
  // The row is full at t15, so the first step returns without reaching the fault.
  EXPECT_EQ(reader.readFirst(log).rows[0].thumbnails.size(), CatalogFiles::kHomeRowTemplates);
  try {
    reader.readAll(log);
    ADD_FAILURE() << "a malformed catalog was read whole";
  } catch (const FormatError& error) {
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test; the parser's own wording after it is left open.
    EXPECT_EQ(std::string(error.what()).rfind("homecontents.json: line 2, column 2: invalid JSON: ", 0), 0u)
        << error.what();
  }
}

}  // namespace
}  // namespace letrova
