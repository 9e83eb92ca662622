// The renderer in the app's frame loop: text geometry in the layout step, a frame in the drawing step at the app's
// screen size, and a capture between frames from an end-of-frame task that leaves the drawn frame's counterpart
// (the next frame) untouched.

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/App.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Task.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/TextView.h"
#include "platform/views/ViewRegistration.h"
#include "tests/platform/render/RenderTestScene.h"

namespace letrova {
namespace {

using test::screenPixel;

class RendererAppTest : public ::testing::Test {
 protected:
  RendererAppTest() : app(AppConfig{{200.0f, 100.0f}, {100.0f, 50.0f}}) {
    registerViewComponents(app.registry());
    registerRenderComponents(app.registry());
    ScreenLoader(app.scene(), LETROVA_SOURCE_DIR "/screens")
        .loadText(
            "<screen>"
            "<node name='Main Camera'><Camera isMain='true' backgroundColor='#FFFFFF'/></node>"
            "<node name='Capture Camera' active='false'><Camera depth='1'/></node>"
            "<node name='Canvas' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'><UiRoot/>"
            "  <node name='layer' anchorMin='0,0' anchorMax='0,0' pivot='0,0' sizeDelta='100,100'>"
            "    <ImageView color='#FF000080'/></node>"
            "  <node name='label' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'>"
            "    <TextView text='Hi' fontSize='40'/></node>"
            "</node></screen>",
            app.root());
    renderer.attach(app);
  }

  App app;
  Renderer renderer{app.scene(), 1, 1};
};

TEST_F(RendererAppTest, EachFrameLaysOutAndDrawsAtTheScreenSize) {
  auto& label = *app.scene().find("Canvas/label")->getComponent<TextView>();
  app.step();
  EXPECT_EQ(renderer.frameCount(), 1u);
  EXPECT_EQ(label.layoutCount(), 1);
  EXPECT_FALSE(label.geometryDirty());
  // The reference canvas of 200 x 100 fits the 100 x 50 screen at half size: the 100-unit layer covers 50 pixels.
  gfx::TexturePtr screen = renderer.screen().toTexture();
  ASSERT_EQ(screen->width(), 100);
  EXPECT_EQ(screenPixel(*screen, 5, 5).g, 127);
  EXPECT_EQ(screenPixel(*screen, 95, 5), (gfx::Rgba8{255, 255, 255, 255}));

  app.setScreenSize({200.0f, 100.0f});
  app.step();
  screen = renderer.screen().toTexture();
  EXPECT_EQ(screen->width(), 200);
  EXPECT_EQ(screenPixel(*screen, 95, 5).g, 127);
  // The text is laid out again for the new drawing scale.
  EXPECT_EQ(label.layoutCount(), 2);

  renderer.detach();
  app.step();
  EXPECT_EQ(renderer.frameCount(), 2u);
}

Task captureOnBlack(Camera& capture, UiRoot& canvas, gfx::TexturePtr& out) {
  capture.node().setActive(true);
  canvas.camera = &capture;
  co_await endOfFrame();
  capture.setBackgroundColor(Color::black());
  capture.renderNow();
  out = capture.readPixels({0, 0, 10, 10});
  capture.node().setActive(false);
  canvas.camera = nullptr;
}

TEST_F(RendererAppTest, ACaptureBetweenFramesReadsTheCameraItDrewNow) {
  app.step();
  auto& capture = *app.scene().find("Capture Camera")->getComponent<Camera>();
  auto& canvas = *app.scene().find("Canvas")->getComponent<UiRoot>();
  gfx::TexturePtr captured;
  app.tasks().start(captureOnBlack(capture, canvas, captured), "capture");
  EXPECT_EQ(captured, nullptr);
  app.step();
  ASSERT_NE(captured, nullptr);
  // Half-transparent red on black.
  EXPECT_EQ(captured->getPixel(5, 5), (gfx::Rgba8{128, 0, 0, 255}));
  // The next frame is the main camera's again.
  app.step();
  EXPECT_EQ(screenPixel(*renderer.screen().toTexture(), 5, 5), (gfx::Rgba8{255, 127, 127, 255}));
}

TEST_F(RendererAppTest, AnIdleAppDrawsNothingUntilTheSceneOrTheOverlayChanges) {
  std::string toast;
  renderer.setOverlay(
      [&toast](gfx::Painter& screen) {
        if (!toast.empty()) screen.fillRect({0, 0, 20, 10}, Affine2D::identity(), Color::black());
      },
      [&toast] { return toast; });
  for (int i = 0; i < 5 && app.needsFrame(); ++i) app.step();
  ASSERT_FALSE(app.needsFrame());
  const std::uint64_t drawn = renderer.frameCount();
  for (int i = 0; i < 10; ++i) app.step();
  EXPECT_EQ(renderer.frameCount(), drawn) << "frames with nothing new draw nothing";

  // A toast shown between frames wakes the app; its frame draws the overlay.
  toast = "Saved";
  EXPECT_TRUE(app.needsFrame());
  app.step();
  EXPECT_EQ(renderer.frameCount(), drawn + 1);
  EXPECT_EQ(screenPixel(*renderer.screen().toTexture(), 5, 5), (gfx::Rgba8{0, 0, 0, 255}));
  EXPECT_FALSE(app.needsFrame());

  // A change of the scene is drawn in the next frame, and only the part around it.
  app.scene().find("Canvas/layer")->setAnchoredPosition({2.0f, 0.0f});
  EXPECT_TRUE(app.needsFrame());
  app.step();
  EXPECT_EQ(renderer.frameCount(), drawn + 2);
  EXPECT_LT(renderer.lastRedrawn().width, 60) << "the layer covers the left half; it moved by a pixel";
}

}  // namespace
}  // namespace letrova
