// Drafts bring a creation back as it was saved, on the real executable, the demo content and the content server
// (tests/app/scripts/lossless-drafts.txt): the "Olivia" template saved untouched, reopened from My Creations and
// saved again, and a text with every style saved, reopened and saved again. Each second picture equals the first
// within one level of rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/Texture.h"
#include "tests/app/ScenarioRun.h"
#include "tests/platform/net/ContentServerProcess.h"

namespace letrova::test {
namespace {

namespace fs = std::filesystem;

// The largest difference of one channel between two pictures of one size; -1 for pictures of different sizes.
int largestDifference(const gfx::Texture& a, const gfx::Texture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const gfx::Rgba8 p = a.getPixel(x, y);
      const gfx::Rgba8 q = b.getPixel(x, y);
      for (const int d : {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}) largest = std::max(largest, std::abs(d));
    }
  return largest;
}

class LosslessDraftsScenarioTest : public ScenarioRun {
 protected:
  LosslessDraftsScenarioTest() : ScenarioRun("lossless-drafts.txt") {}
};

TEST_F(LosslessDraftsScenarioTest, ATemplateAndAStyledTextSavedReopenedAndSavedAgainGiveTheSamePictures) {
  const fs::path content = generateContent();
  ContentServerProcess server({"--root", content.string(), "--port", "0", "--log", (folder / "server.log").string()});
  const Result r = run(contentAddresses(server.baseUrl() + "/"));
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // Four saves, in saving order (their names are their times).
  const fs::path album = folder / ".home/Pictures/Letrova";
  const std::vector<std::string> pictures = testing::entryNames(album);
  ASSERT_EQ(pictures.size(), 4u);
  const struct {
    const char* what;
    std::size_t first;
  } pairs[] = {{"the Olivia template", 0}, {"the styled text", 2}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.what);
    const auto saved = gfx::Texture::loadFile(album / pictures[pair.first]);
    const auto again = gfx::Texture::loadFile(album / pictures[pair.first + 1]);
    const int difference = largestDifference(*saved, *again);
    EXPECT_GE(difference, 0) << "the same size";
    EXPECT_LE(difference, 1);
  }

  // The per-letter colours came back as they were, and no drop shadow appeared that the template did not have.
  const Json opened = dump("olivia-opened.json");
  const Json reopened = dump("olivia-reopened.json");
  const Json& text = child(child(child(child(reopened, "Olivia"), "TextStack"), "Face"), "MainText");
  EXPECT_EQ(fields(text, "TextView")["text"],
            fields(child(child(child(child(opened, "Olivia"), "TextStack"), "Face"), "MainText"), "TextView")["text"]);
  EXPECT_EQ(fields(text, "DropShadowEffect")["enabled"], false);
  // The styled text kept its letter styles, alignment and arc.
  const Json styled = dump("styled-reopened.json");
  const Json& sophia = child(child(child(child(styled, "Sophia"), "TextStack"), "Face"), "MainText");
  EXPECT_EQ(fields(sophia, "TextView")["fontStyle"], 3);
  EXPECT_EQ(fields(sophia, "TextView")["alignment"], "MiddleLeft");
  EXPECT_NE(fields(sophia, "ArcText")["_arcAngle"], 0.0);
  EXPECT_EQ(child(styled, "Sophia")["rect"], child(dump("styled.json"), "Sophia")["rect"]);
}

}  // namespace
}  // namespace letrova::test
