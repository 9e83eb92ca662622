// The road from typing to the gallery driven on the real screens by tests/app/scripts/save.txt: two texts arranged
// by hand (dragged, pinched, rotated), saved, found as the last item of My Creations and previewed; checked in the
// dumps, the shots and the files the save left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ScenarioRun.h"

namespace letrova::test {
namespace {

class SaveScenarioTest : public ScenarioRun {
 protected:
  SaveScenarioTest() : ScenarioRun("save.txt") {}
};

TEST_F(SaveScenarioTest, ArrangeSaveAndFindItLastInMyCreations) {
  const Result r = run();
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // The hands' work: Sophia dragged up, Liam down and pinched, Sophia turned by its handle.
  const Json arranged = dump("arranged.json");
  const Json& sophia = child(arranged, "Sophia")["rect"];
  const Json& liam = child(arranged, "Liam")["rect"];
  EXPECT_NEAR(sophia["anchoredPosition"][1].get<double>(), 220.0, 1.0);
  EXPECT_NEAR(liam["anchoredPosition"][1].get<double>(), -220.0, 1.0);
  EXPECT_NEAR(liam["localScale"][0].get<double>(), 1.5, 0.05);
  EXPECT_GT(std::abs(sophia["localEulerAngles"][2].get<double>()), 5.0);

  // One picture in the album, the canvas at its reference size with real transparency; no private copy left.
  const std::filesystem::path album = folder / ".home/Pictures/Letrova";
  const std::vector<std::string> saved = testing::entryNames(album);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].rfind("Letrova_", 0), 0u);
  const auto picture = gfx::Texture::loadFile(album / saved[0]);
  EXPECT_EQ(picture->width(), 1080);
  EXPECT_EQ(picture->height(), 1080);
  EXPECT_EQ(picture->getPixel(5, 5), (gfx::Rgba8{0, 0, 0, 0}));
  EXPECT_TRUE(testing::entryNames(folder / ".home/.local/share/letrova/Letrova1").empty());

  // My Creations shows it as its last item; the preview shows it whole and shares that file.
  const Json creations = dump("creations.json");
  EXPECT_TRUE(creations["activeSelf"].get<bool>());
  EXPECT_FALSE(child(creations, "CreationsEmpty")["activeSelf"].get<bool>());
  const Json& items = child(child(creations, "CreationsList"), "CreationItems");
  ASSERT_FALSE(items["children"].empty());
  EXPECT_EQ(items["children"].back()["name"], saved[0]);
  const Json preview = dump("preview.json");
  EXPECT_TRUE(preview["activeSelf"].get<bool>());

  // The shots: the editor with the arranged texts, then the preview of the saved picture.
  const auto editor = shot("arranged.png");
  EXPECT_EQ(editor->getPixel(300, 40), (gfx::Rgba8{0x23, 0x24, 0x2D, 0xFF}));  // the top bar
  const auto shown = shot("preview.png");
  EXPECT_EQ(shown->getPixel(540, 460), (gfx::Rgba8{0xFF, 0xFF, 0xFF, 0xFF}));  // the white card, above the texts
  long pink = 0;
  for (int y = 420; y < 1420; y += 2) {
    for (int x = 40; x < 1040; x += 2) {
      const gfx::Rgba8 p = shown->getPixel(x, y);
      if (p.r > 180 && p.g < 80 && p.b > 60 && p.b < 140) ++pink;
    }
  }
  EXPECT_GT(pink, 2000);  // the two names in their colour, #D81B60
}

}  // namespace
}  // namespace letrova::test
