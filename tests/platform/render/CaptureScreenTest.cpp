#include "platform/render/CaptureScreen.h"

#include <gtest/gtest.h>

#include "platform/gfx/GfxError.h"
#include "platform/scene/SceneError.h"
#include "tests/platform/render/RenderTestScene.h"

namespace letrova {
namespace {

using test::at;
using test::kFill;
using test::RenderTestScene;
using test::screenPixel;

// A 200 x 100 reference canvas with a red bar one unit wide at x = 50 and a marker node on the canvas's right edge.
constexpr const char* kScene =
    "<screen><node name='Main Camera'><Camera isMain='true'/></node>"
    "<node name='Canvas' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'><UiRoot/>"
    "<node name='bar' anchorMin='0,0' anchorMax='0,1' anchoredPosition='50.5,0' sizeDelta='1,0'>"
    "<ImageView color='#FF0000'/></node>"
    "<node name='rightEdge' anchorMin='1,0' anchorMax='1,0' sizeDelta='0,0'/>"
    "</node></screen>";

// Whatever the window (small, wide, large), the capture screen is the reference canvas times the scale, and the
// window's screen, canvas and scale come back afterwards.
TEST(CaptureScreenTest, MapsTheReferenceCanvasWhateverTheWindowAndRestoresIt) {
  struct Window {
    Vec2 canvas;
    float scale;
  };
  for (const Window& window : {Window{{200, 100}, 0.5f}, Window{{300, 100}, 0.5f}, Window{{200, 130}, 3.0f}}) {
    RenderTestScene s({200, 100}, kScene);
    s.scene->setCanvas(window.canvas, window.scale);
    s.renderer.resize(static_cast<int>(window.canvas.x * window.scale),
                      static_cast<int>(window.canvas.y * window.scale));
    s.frame();
    Camera& camera = s.get<Camera>("Main Camera");
    {
      CaptureScreen capture(s.renderer, 2.0f);
      ASSERT_EQ(capture.width(), 400);
      ASSERT_EQ(capture.height(), 200);
      EXPECT_FLOAT_EQ(camera.worldToScreenPoint(s.node("Canvas/rightEdge").worldPosition()).x, 400.0f);
      camera.setBackgroundColor(Color::white());
      camera.renderNow();
      const gfx::TexturePtr shot = camera.readPixels({0, 0, 400, 200});
      // The one-unit bar is two whole pixels wide, sharp: nothing of it bleeds into its neighbours.
      EXPECT_EQ(screenPixel(*shot, 100, 50), (gfx::Rgba8{255, 0, 0, 255}));
      EXPECT_EQ(screenPixel(*shot, 101, 50), (gfx::Rgba8{255, 0, 0, 255}));
      EXPECT_EQ(screenPixel(*shot, 99, 50), (gfx::Rgba8{255, 255, 255, 255}));
      EXPECT_EQ(screenPixel(*shot, 102, 50), (gfx::Rgba8{255, 255, 255, 255}));
      EXPECT_THROW(CaptureScreen(s.renderer, 1.0f), SceneError);
    }
    EXPECT_EQ(s.scene->canvasSize().x, window.canvas.x);
    EXPECT_EQ(s.scene->scaleFactor(), window.scale);
    EXPECT_EQ(s.renderer.width(), static_cast<int>(window.canvas.x * window.scale));
    EXPECT_FALSE(s.renderer.capturing());
  }
}

TEST(CaptureScreenTest, RefusesSizesThatCannotBePictures) {
  RenderTestScene s({200, 100}, kScene);
  for (float scale : {0.0f, -1.0f, 1000.0f}) {
    EXPECT_THROW(CaptureScreen(s.renderer, scale), gfx::GfxError) << scale;
    EXPECT_FALSE(s.renderer.capturing());
    EXPECT_EQ(s.scene->scaleFactor(), 1.0f);
  }
}

}  // namespace
}  // namespace letrova
