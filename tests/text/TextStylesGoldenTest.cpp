// The text styles as drawn: one text layer of the real prototype, styled through the real panels, drawn by the
// renderer at half the canvas size and compared with reviewed pictures in tests/text/golden/.
// LETROVA_UPDATE_GOLDEN=1 rewrites them; look at each one before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/views/SoftMask.h"
#include "tests/canvas/EditorScene.h"
#include "tests/platform/render/GoldenScreen.h"
#include "text/ShadowController.h"
#include "text/StylePanelController.h"

namespace letrova::test {
namespace {

constexpr float kScale = 0.5f;

class TextStylesGoldenTest : public EditorScene {
 protected:
  TextStylesGoldenTest() { scene.setCanvas({1080.0f, 1920.0f}, kScale); }

  ShadowController& shadowPanel() {
    editor->ShadowControll->setActive(true);
    scene.runBeforeFirstFrame();
    return *at("/EditingScreen/Overlays/Panels/ShadowControll/ShadowControls").getComponent<ShadowController>();
  }
  StylePanelController& stylePanel() {
    editor->TextEditScreen->setActive(true);
    return *at("/EditingScreen/Overlays/Panels/TextEditScreen/StyleControls").getComponent<StylePanelController>();
  }

  // The layer as drawn on the canvas, once it is deselected (no handles) and the panels are shut.
  gfx::TexturePtr shot(const Node& layer) {
    selection().deselectAll();
    for (const NodeRef& panel : editor->editingPanels()) panel->setActive(false);
    Renderer renderer(scene, static_cast<int>(1080 * kScale), static_cast<int>(1920 * kScale));
    // The app's layout step stacks the text and its shadow copies; this scene runs no app.
    edit(layer).verticalLayout->applyLayout();
    renderer.layout();
    renderer.renderFrame();
    // A fixed window around the layer's centre, so the pictures do not depend on how the layer's rect fits its text.
    Vec2 centre{0.0f, 0.0f};
    for (const Vec2& p : layer.worldCorners()) centre = {centre.x + p.x / 4.0f, centre.y + p.y / 4.0f};
    const int width = 420;
    const int height = 170;
    return renderer.screen().readRect({static_cast<int>(std::lround(centre.x)) - width / 2,
                                       static_cast<int>(std::lround(centre.y)) - height / 2, width, height});
  }
};

TEST_F(TextStylesGoldenTest, DropShadow) {
  Node& layer = addText("Shadow");
  ShadowController& panel = shadowPanel();
  panel.XShadowControl->setValue(10.0f);
  panel.YShadowControl->setValue(-8.0f);
  panel.setShadowAlpha(0.6f);
  EXPECT_TRUE(matchesGoldenScreenIn("tests/text/golden", *shot(layer), "drop_shadow"));
}

TEST_F(TextStylesGoldenTest, NeonOnADarkBackground) {
  Node& layer = addText("Neon");
  layerOps().setBG(nullptr, Color{0.07f, 0.06f, 0.12f, 1.0f});
  colors().changeFontColor(Color{0.93f, 1.0f, 1.0f, 1.0f});
  ShadowController& panel = shadowPanel();
  panel.setShadowColor(Color{0.0f, 0.9f, 1.0f, 1.0f});
  panel.setShadowAlpha(1.0f);
  panel.NeonShadowControl->setValue(8.0f);
  EXPECT_TRUE(matchesGoldenScreenIn("tests/text/golden", *shot(layer), "neon"));
}

TEST_F(TextStylesGoldenTest, ThreeDShadowTilted) {
  Node& layer = addText("Depth");
  ShadowController& panel = shadowPanel();
  panel.setShadowMode(true);
  panel.shadowGapSlider->setValue(-272.0f);
  panel.shadowOpacitySlider->setValue(0.45f);
  edit(layer).verticalLayout->node().setLocalEulerAngles({0.0f, -25.0f, 0.0f});
  EXPECT_TRUE(matchesGoldenScreenIn("tests/text/golden", *shot(layer), "depth_3d"));
}

// An emoji keeps its own colours under a text colour, while the 3D shadow's copies and the drop shadow take its shape
// in their own colour.
TEST_F(TextStylesGoldenTest, ThreeDShadowOfAnEmojiTakesItsShape) {
  Node& layer = addText("Mia \U0001F389");
  colors().changeFontColor(Color{0.15f, 0.35f, 0.95f, 1.0f});
  ShadowController& panel = shadowPanel();
  panel.setShadowMode(true);
  panel.shadowGapSlider->setValue(-272.0f);
  panel.shadowOpacitySlider->setValue(0.6f);
  EXPECT_TRUE(matchesGoldenScreenIn("tests/text/golden", *shot(layer), "depth_3d_emoji"));
}

TEST_F(TextStylesGoldenTest, ArcWithPerLetterColours) {
  Node& layer = addText("Rainbow");
  colors().resetSeperateTextColor({{0.9f, 0.2f, 0.2f, 1}, {0.95f, 0.6f, 0.1f, 1}, {0.2f, 0.6f, 0.9f, 1}});
  stylePanel().setArcAngle(140.0f);
  EXPECT_TRUE(matchesGoldenScreenIn("tests/text/golden", *shot(layer), "arc"));
}

// Letters of other scripts from fallback fonts: each letter (a conjunct, an emoji with its skin tone) one colour and
// one place on the arc; the Arabic letters stay joined in their colours.
TEST_F(TextStylesGoldenTest, ArcWithPerLetterColoursInOtherScripts) {
  Node& layer = addText("\u092A\u094D\u0930\u093F\u092F\u093E \U0001F44B\U0001F3FD \u0645\u062D\u0645\u062F");
  colors().resetSeperateTextColor({{0.9f, 0.2f, 0.2f, 1}, {0.95f, 0.6f, 0.1f, 1}, {0.2f, 0.6f, 0.9f, 1}});
  stylePanel().setArcAngle(140.0f);
  EXPECT_TRUE(matchesGoldenScreenIn("tests/text/golden", *shot(layer), "arc_other_scripts"));
}

TEST_F(TextStylesGoldenTest, OutlineAroundTheLetters) {
  Node& layer = addText("Outline");
  colors().changeFontColor(Color{0.99f, 0.85f, 0.21f, 1.0f});
  StylePanelController& panel = stylePanel();
  panel.setOutlineWidth(6.0f);
  panel.setOutlineColor(Color{0.1f, 0.1f, 0.15f, 1.0f});
  EXPECT_TRUE(matchesGoldenScreenIn("tests/text/golden", *shot(layer), "outline"));
}

}  // namespace
}  // namespace letrova::test
