// The editor driven on the real screens by the scripts in tests/app/scripts, checked in the dumps and the shots
// they write: editing.txt types two texts, applies the three colour styles, reorders in the layer panel and
// deletes a layer; layers.txt moves, pinches and turns layers by hand and uses the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/ScenarioRun.h"

namespace letrova::test {
namespace {

class EditingScenarioTest : public ScenarioRun {
 protected:
  EditingScenarioTest() : ScenarioRun({"editing.txt", "layers.txt"}) {}

  static const Json& mainText(const Json& layer) { return child(child(child(layer, "TextStack"), "Face"), "MainText"); }
};

TEST_F(EditingScenarioTest, TypeColourReorderAndDeleteOnTheRealScreens) {
  const Result r = runScript("editing.txt");
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // Both typed texts are layers, with the styles applied to them.
  const Json styled = dump("styled.json");
  EXPECT_EQ(childNames(styled), (std::vector<std::string>{"base", "Sophia", "Liam"}));
  const Json& sophia = mainText(child(styled, "Sophia"));
  EXPECT_EQ(fields(sophia, "TextView")["text"],
            "<color=#E53935FF>S</color><color=#FDD835FF>o</color><color=#1E88E5FF>p</color>"
            "<color=#E53935FF>h</color><color=#FDD835FF>i</color><color=#1E88E5FF>a</color>");
  EXPECT_EQ(fields(sophia, "TextView")["color"], "#FFFFFFFF");
  EXPECT_EQ(fields(sophia, "GradientEffect")["color1"], "#FFFFFFFF");
  const Json& liam = mainText(child(styled, "Liam"));
  EXPECT_EQ(fields(liam, "TextView")["text"], "Liam");
  EXPECT_EQ(fields(liam, "TextView")["color"], "#FFFFFFFF");
  EXPECT_EQ(fields(liam, "GradientEffect")["direction"], "Horizontal");
  EXPECT_EQ(fields(liam, "GradientEffect")["color1"], "#00C6FFFF");
  EXPECT_EQ(fields(liam, "GradientEffect")["color2"], "#0072FFFF");
  // Only the selected layer shows its handles.
  EXPECT_EQ(fields(child(child(styled, "Sophia"), "Handles"), "CanvasGroup")["alpha"], 1.0);
  EXPECT_EQ(fields(child(child(styled, "Liam"), "Handles"), "CanvasGroup")["alpha"], 0.0);

  // Dragging the last row (the bottom layer) one row up put it on top of the drawing order.
  EXPECT_EQ(childNames(dump("reordered.json")), (std::vector<std::string>{"base", "Liam", "Sophia"}));

  // The close handle removed the per-letter layer and its row.
  const Json final = dump("final.json");
  EXPECT_EQ(childNames(final), (std::vector<std::string>{"base", "Liam"}));
  const Json rows = dump("rows.json");
  ASSERT_EQ(childNames(rows), std::vector<std::string>{"Liam_Element"});
  EXPECT_EQ(fields(rows["children"][0], "TextElementLayer")["targetObject"],
            "EditingScreen/CaptureObject/videoArea/Liam");

  // The last shot: the editor with the gradient text selected and the colour panel open.
  const auto picture = shot("final.png");
  ASSERT_EQ(picture->width(), 1080);
  ASSERT_EQ(picture->height(), 1920);
  EXPECT_EQ(picture->getPixel(300, 40), (gfx::Rgba8{0x23, 0x24, 0x2D, 0xFF}));   // the top bar
  EXPECT_EQ(picture->getPixel(540, 520), (gfx::Rgba8{0xFF, 0xFF, 0xFF, 0xFF}));  // the empty canvas
  // The selection frame's top edge, where the dump puts it (world y counts from the bottom).
  const Json& top = child(child(child(final, "Liam"), "Handles"), "Top")["rect"]["world"];
  const int frameX = static_cast<int>(top["x"].get<double>() + top["width"].get<double>() / 2);
  const int frameY = 1920 - static_cast<int>(top["y"].get<double>() + top["height"].get<double>() / 2) - 1;
  EXPECT_EQ(picture->getPixel(frameX, frameY), (gfx::Rgba8{0x4F, 0x8C, 0xFF, 0xFF}));
}

TEST_F(EditingScenarioTest, TextsDraggedApartPinchedAndTurnedOnTheRealScreens) {
  const Result r = runScript("layers.txt");
  ASSERT_EQ(r.exitCode, 0) << r.err;

  const Json layers = dump("layers.json");
  ASSERT_EQ(childNames(layers), (std::vector<std::string>{"base", "Sophia", "Liam"}))
      << "both texts typed and confirmed with Enter";
  const Json& sophia = child(layers, "Sophia")["rect"];
  const Json& liam = child(layers, "Liam")["rect"];
  // Dragged 300 pixels up and down on the 1080 x 1920 screen (one pixel a canvas unit).
  EXPECT_NEAR(sophia["anchoredPosition"][1].get<double>(), 300.0, 1e-3);
  EXPECT_NEAR(liam["anchoredPosition"][1].get<double>(), -300.0, 1e-3);
  EXPECT_NEAR(liam["anchoredPosition"][0].get<double>(), 0.0, 1e-3) << "the pinch's two fingers did not move it";
  // Liam pinched to 1.6 times its size; Sophia turned 30 degrees counterclockwise by 60 pixels of its handle.
  EXPECT_NEAR(liam["localScale"][0].get<double>(), 1.6, 1e-3);
  EXPECT_NEAR(liam["localScale"][1].get<double>(), 1.6, 1e-3);
  EXPECT_NEAR(sophia["localEulerAngles"][2].get<double>(), 30.0, 1e-3);
  EXPECT_NEAR(sophia["localScale"][0].get<double>(), 1.0, 1e-6);
  EXPECT_NEAR(liam["localEulerAngles"][2].get<double>(), 0.0, 1e-6);
  EXPECT_NEAR(sophia["anchoredPosition"][0].get<double>(), 0.0, 1e-3) << "the handle drag did not move it";
  EXPECT_EQ(fields(child(child(layers, "Sophia"), "Handles"), "CanvasGroup")["alpha"], 1.0) << "tapped: selected";
  EXPECT_EQ(fields(child(child(layers, "Liam"), "Handles"), "CanvasGroup")["alpha"], 0.0);

  // Escape closed the colour panel, Delete removed the selected text.
  EXPECT_EQ(childNames(dump("deleted.json")), (std::vector<std::string>{"base", "Liam"}));
  const auto picture = shot("deleted.png");
  EXPECT_EQ(picture->getPixel(540, 1600), (gfx::Rgba8{0x15, 0x16, 0x1C, 0xFF}))
      << "the screen, no colour panel over it";
  EXPECT_EQ(picture->getPixel(540, 1900), (gfx::Rgba8{0x23, 0x24, 0x2D, 0xFF})) << "the tool bar";
  EXPECT_EQ(picture->getPixel(540, 650), (gfx::Rgba8{0xFF, 0xFF, 0xFF, 0xFF})) << "where Sophia was";
}

}  // namespace
}  // namespace letrova::test
