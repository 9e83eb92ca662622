/*
 * Checks which relative names may be joined to a base address, and how the last segment of an
 * address is cut out. One table drives both relativeAddressProblem, which describes what is wrong
 * with a name, and joinRelativeAddress, which has to accept or refuse the same names with the same
 * wording. No request is sent; all of it works on strings.
 */
#include "platform/net/RelativeAddress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace letrova {
namespace {

using ::testing::HasSubstr;

TEST(RelativeAddressTest, NamesStayBelowTheirBaseAddress) {
  const std::string base = "http://127.0.0.1:8080/images/bg_category/";
  struct Case {
    const char* name;
    const char* problem;  // empty when the name joins
  };
  const Case cases[] = {
      {"bg_1.png", ""},
      {"sub/bg 2.png", ""},
      {"bg_1.png?v=2#top", ""},
      {"bg%201.png", ""},
      {"", "empty"},
      {"../uploads/json/bgimages.json", "\"..\""},
      {"a/../../b.png", "\"..\""},
      {"%2e%2e/secret", "percent escapes are decoded, it contains a \"..\""},
      {"..%2Fsecret", "percent escapes are decoded, it contains a \"..\""},
      {"/etc/passwd", "absolute"},
      {"//other.host/x.png", "absolute"},
      {"http://other.host/x.png", "scheme"},
      {"file:///etc/passwd", "scheme"},
      {"javascript:alert(1)", "scheme"},
      {"a\\b.png", "backslash"},
      {"a\nb.png", "control"},
      {"%00.png", "control"},
      {"./bg.png", "\".\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = relativeAddressProblem(c.name);
    // Names that join need an exact comparison with "": HasSubstr of an empty string matches every
    // text, so a wrongly refused name would pass.
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "");
      EXPECT_EQ(joinRelativeAddress(base, c.name), base + c.name);
    } else {
      EXPECT_THAT(problem, HasSubstr(c.problem));
      try {
        joinRelativeAddress(base, c.name);
        // Reached only when nothing was thrown. ADD_FAILURE records the failure without leaving
        // the test, so the remaining names are still checked.
        ADD_FAILURE() << "joined";
      } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr(base));
        EXPECT_THAT(error.what(), HasSubstr(c.problem));
      }
    }
  }
  // The name is a good one here; the base is refused because it lacks the closing slash.
  EXPECT_THROW(joinRelativeAddress("http://127.0.0.1:8080/images", "bg.png"), std::invalid_argument);
}

TEST(RelativeAddressTest, TheLastSegmentIsWhatFollowsTheLastSlash) {
  EXPECT_EQ(lastPathSegment("http://h/uploads/json/bgimages.json"), "bgimages.json");
  EXPECT_EQ(lastPathSegment("http://h/images/bg_category/"), "");
  EXPECT_EQ(lastPathSegment("Lobster"), "Lobster");
}

}  // namespace
}  // namespace letrova
