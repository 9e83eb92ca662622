/*
 * Builds small scenes from markup, draws them and compares single pixels, so layout, camera
 * choice, clearing, blending and reading back are tested together. s.frame() draws the whole
 * scene, while renderNow draws one camera at once and readPixels fetches the result. Screen
 * positions count rows up from the bottom, but getPixel on a texture counts down from the top, so
 * the expected positions depend on which of the two is used.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/render/ToastOverlay.h"
#include "platform/scene/SceneError.h"
#include "tests/platform/render/GoldenScreen.h"
#include "tests/platform/render/RenderTestScene.h"

namespace letrova {
namespace {

using test::at;
using test::kFill;
using test::RenderTestScene;
using test::screenPixel;

TEST(CameraTest, WorldPositionsMapToScreenPixelsFromTheBottomLeft) {
  struct Case {
    float scale;
    Vec2 canvasPoint;
  };
  // The marker is 4 x 4 units centred on canvasPoint. At scale 0.5 the point (150, 20) becomes
  // pixel (75, 10), and the marker shrinks to 2 x 2 pixels that still cover it.
  for (const Case& c : {Case{1.0f, {150, 20}}, Case{0.5f, {150, 20}}, Case{2.0f, {30, 70}}}) {
    RenderTestScene s({200, 100},
                      std::string("<screen><node name='Main Camera'><Camera isMain='true'/></node>"
                                  "<node name='Canvas' ") +
                          kFill + "><UiRoot/><node name='marker' " +
                          at(c.canvasPoint.x - 2, c.canvasPoint.y - 2, 4, 4) +
                          "><ImageView color='#FF0000'/></node></node></screen>",
                      {}, c.scale);
    Camera& camera = s.get<Camera>("Main Camera");
    const Vec2 screenPoint = camera.worldToScreenPoint(s.node("Canvas/marker").worldPosition());
    EXPECT_FLOAT_EQ(screenPoint.x, c.canvasPoint.x * c.scale);
    EXPECT_FLOAT_EQ(screenPoint.y, c.canvasPoint.y * c.scale);
    // The pixel at that screen position, rows counted up from the bottom, is the marker's.
    const gfx::TexturePtr screen = s.frame();
    // Checked first and fatally, because a row counted from the bottom lands elsewhere when the
    // height is wrong.
    ASSERT_EQ(screen->height(), static_cast<int>(100 * c.scale));
    const gfx::Rgba8 p = screenPixel(*screen, static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
    EXPECT_EQ(p, (gfx::Rgba8{255, 0, 0, 255})) << "scale " << c.scale;
  }
}

TEST(CameraTest, AScreenReadIsAnUprightStraightAlphaTexture) {
  // The background is fully transparent, so the half-transparent blue has nothing to blend with
  // and its own colour and alpha can be read back.
  RenderTestScene s({100, 100}, std::string("<screen><node name='Main Camera'>"
                                            "<Camera isMain='true' backgroundColor='#00000000'/></node>"
                                            "<node name='Canvas' ") +
                                    kFill + "><UiRoot/>" + "<node name='top' " + at(0, 50, 100, 50) +
                                    "><ImageView color='#FF0000'/></node><node name='bottom' " + at(0, 0, 100, 50) +
                                    "><ImageView color='#0000FF80'/></node></node></screen>");
  s.frame();
  // The rect spans rows 40 to 60 from the bottom and the colours meet at 50, so ten rows of each
  // are expected. Straight alpha means blue stays 255; premultiplied it would read 128.
  const gfx::TexturePtr read = s.get<Camera>("Main Camera").readPixels({10, 40, 20, 20});
  ASSERT_EQ(read->width(), 20);
  ASSERT_EQ(read->height(), 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Row 0 is the top of the rect: the red half lies above the blue one, which keeps its colour at alpha 128.
      const gfx::Rgba8 expected = y < 10 ? gfx::Rgba8{255, 0, 0, 255} : gfx::Rgba8{0, 0, 255, 128};
      ASSERT_EQ(read->getPixel(x, y), expected) << x << "," << y;
    }
  }
  // Outside the screen reads as transparent black.
  EXPECT_EQ(s.renderer.readPixels({-5, 0, 10, 1})->getPixel(0, 0), (gfx::Rgba8{0, 0, 0, 0}));
}

// The capture of an area on black and on white, as the export does it: alpha = 1 + black - white (red channel).
TEST(CameraTest, ASwitchedDrawingCameraCapturesOneRootOnBlackAndWhite) {
  RenderTestScene s({100, 100},
                    std::string("<screen>"
                                "<node name='Main Camera'><Camera isMain='true' backgroundColor='#808080'/></node>"
                                "<node name='Capture Camera' active='false'><Camera depth='1'/></node>"
                                "<node name='Canvas' ") +
                        kFill + "><UiRoot/><node name='layer' " + at(20, 20, 40, 40) +
                        "><ImageView color='#FF800080'/></node></node>"
                        "<node name='Ui' " +
                        kFill + "><UiRoot/><node name='button' " + at(70, 70, 20, 20) +
                        "><ImageView color='#0000FF'/></node></node></screen>");
  Camera& main = s.get<Camera>("Main Camera");
  Camera& capture = s.get<Camera>("Capture Camera");
  UiRoot& canvas = s.get<UiRoot>("Canvas");
  UiRoot& ui = s.get<UiRoot>("Ui");

  // The canvas names no camera, so it falls to the main one.
  EXPECT_EQ(canvas.drawingCamera(), &main);
  gfx::TexturePtr screen = s.frame();
  EXPECT_EQ(screenPixel(*screen, 80, 80), (gfx::Rgba8{0, 0, 255, 255}));
  // The layer's red 255 at alpha 128 over the grey 128 gives 128 + 128 x 127/255, about 192.
  EXPECT_NEAR(screenPixel(*screen, 40, 40).r, 192, 1);

  // Switched to the capture camera while its node is inactive, the canvas is drawn by nobody.
  canvas.camera = &capture;
  // The main camera's list changes as soon as the field is set, before any frame is drawn.
  EXPECT_EQ(main.roots(), (std::vector<UiRoot*>{&ui}));
  EXPECT_EQ(screenPixel(*s.frame(), 40, 40), (gfx::Rgba8{128, 128, 128, 255}));

  // The camera's node was inactive until now. From here the capture camera is drawn by hand with
  // renderNow, once for each background.
  capture.node().setActive(true);
  capture.setBackgroundColor(Color::black());
  capture.renderNow();
  // The black picture has to be read before the second renderNow, which clears the same screen to
  // white.
  const gfx::TexturePtr black = capture.readPixels({10, 10, 80, 80});
  capture.setBackgroundColor(Color::white());
  capture.renderNow();
  const gfx::TexturePtr white = capture.readPixels({10, 10, 80, 80});
  // Only the canvas root is in the capture: the button of the other root is not.
  EXPECT_EQ(black->getPixel(70, 5), (gfx::Rgba8{0, 0, 0, 255}));
  // Column 30, row 50 from the top of the 80-pixel rect at (10, 10) is screen pixel (40, 39),
  // inside the layer's 20 to 60.
  const gfx::Rgba8 b = black->getPixel(30, 50);  // inside the layer
  const gfx::Rgba8 w = white->getPixel(30, 50);
  // Over black, red reads 255 x 128/255 = 128; over white it stays 255. So alpha is 1 + 128/255 -
  // 1, about 0.5. Dividing the black picture by alpha brings back the layer's own colour: red 1,
  // and green 64/255/0.5, about 0.5.
  const float alpha = 1.0f + b.r / 255.0f - w.r / 255.0f;
  EXPECT_NEAR(alpha, 0.5f, 1.5f / 255.0f);
  EXPECT_NEAR(b.r / 255.0f / alpha, 1.0f, 2.0f / 255.0f);
  EXPECT_NEAR(b.g / 255.0f / alpha, 0.5f, 2.0f / 255.0f);
  // Outside the layer: black on black, white on white, so the derived alpha is 0.
  EXPECT_EQ(black->getPixel(2, 2), (gfx::Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(white->getPixel(2, 2), (gfx::Rgba8{255, 255, 255, 255}));

  // Back on the main camera, the next frame shows both roots again.
  canvas.camera = nullptr;
  // Left active, the capture camera would take part in the next frame too, with the white
  // background it was last given.
  capture.node().setActive(false);
  screen = s.frame();
  EXPECT_NEAR(screenPixel(*screen, 40, 40).r, 192, 1);
  EXPECT_EQ(screenPixel(*screen, 80, 80), (gfx::Rgba8{0, 0, 255, 255}));
}

TEST(CameraTest, CamerasDrawInDepthOrderAndClearModeNoneKeepsWhatIsThere) {
  // The main camera has the higher depth although it comes first in the markup, so document order
  // would give another picture. Its red background must never show, since its clear mode is None.
  RenderTestScene s({40, 20}, std::string("<screen>"
                                          "<node name='Main Camera'><Camera isMain='true' depth='5' clearMode='None' "
                                          "backgroundColor='#FF0000'/></node>"
                                          "<node name='First'><Camera depth='-1' backgroundColor='#00FF00'/></node>"
                                          "<node name='Canvas' ") +
                                  kFill + "><UiRoot/><node name='blue' " + at(0, 0, 10, 20) +
                                  "><ImageView color='#0000FF'/></node></node></screen>");
  const gfx::TexturePtr screen = s.frame();
  // Blue survives only if the green camera cleared before the main camera drew the canvas; the
  // other order would wipe it out.
  EXPECT_EQ(screenPixel(*screen, 5, 10), (gfx::Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(screenPixel(*screen, 30, 10), (gfx::Rgba8{0, 255, 0, 255}));
  Camera& main = s.get<Camera>("Main Camera");
  EXPECT_EQ(s.registry.fieldText(main, "clearMode"), "None");
  // An unknown mode name is an error, not a silent fallback to some default.
  EXPECT_THROW(main.setClearModeName("Skybox"), SceneError);
}

TEST(CameraTest, RootsWithoutAnyCameraAreStillDrawnOnBlack) {
  RenderTestScene s({20, 20}, std::string("<screen><node name='Canvas' ") + kFill + "><UiRoot/><node name='half' " +
                                  at(0, 0, 10, 20) + "><ImageView/></node></node></screen>");
  const gfx::TexturePtr screen = s.frame();
  // An ImageView without a colour draws white, which sets the covered left half apart from the
  // black clear.
  EXPECT_EQ(screenPixel(*screen, 5, 5), (gfx::Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(screenPixel(*screen, 15, 5), (gfx::Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(Renderer::forScene(*s.scene), &s.renderer);
  // A scene takes one renderer at a time: the fixture already made one, so a second is refused.
  EXPECT_THROW(Renderer(*s.scene, 10, 10), SceneError);
}

TEST(CameraTest, WithoutARendererCameraCallsAreErrorsNamingTheCamera) {
  // This scene registers the render components but has no renderer, so the camera exists with
  // nothing to draw it.
  test::ViewTestScene s({20, 20}, 1.0f, &registerRenderComponents);
  auto& camera = s.root().createChild("Lonely").addComponent<Camera>();
  try {
    camera.renderNow();
    // FAIL returns from the test, so the readPixels check below runs only when renderNow threw.
    FAIL() << "renderNow without a renderer";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("Lonely"), std::string::npos) << e.what();
  }
  EXPECT_THROW(camera.readPixels({0, 0, 1, 1}), SceneError);
}

TEST(ToastOverlayTest, DrawsABoxNearTheBottomWhileAToastIsCurrent) {
  RenderTestScene s({200, 300},
                    "<screen><node name='Main Camera'><Camera isMain='true' "
                    "backgroundColor='#FFFFFF'/></node></screen>");
  std::string current;
  ToastOverlay toast([&current] { return current; });
  // The callbacks hold toast by reference, and toast reads current the same way, so both must be
  // alive whenever a frame is drawn.
  s.renderer.setOverlay([&toast](gfx::Painter& screen) { toast.draw(screen); }, [&toast] { return toast.state(); });
  const gfx::TexturePtr before = s.frame();
  // The whole middle column is checked, so a box drawn for an empty text would be caught at
  // whatever height it sits.
  for (int y = 0; y < 300; ++y) ASSERT_EQ(screenPixel(*before, 100, y), (gfx::Rgba8{255, 255, 255, 255}));

  current = "Please Enter Name First.";
  const gfx::TexturePtr shown = s.frame();
  // The box's lower edge sits at a tenth of the height, centred; the box is dark.
  EXPECT_LT(screenPixel(*shown, 60, 32).r, 80);
  // On a screen 300 high the box starts at row 30: row 32 above is just inside it, row 20 is below
  // it and row 150 well over it.
  EXPECT_EQ(screenPixel(*shown, 100, 20), (gfx::Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(screenPixel(*shown, 100, 150), (gfx::Rgba8{255, 255, 255, 255}));
  EXPECT_TRUE(test::matchesGoldenScreen(*shown, "toast"));

  // Nothing tells the overlay about the change; it has to notice the empty text by itself at the
  // next frame.
  current.clear();
  EXPECT_EQ(screenPixel(*s.frame(), 60, 32), (gfx::Rgba8{255, 255, 255, 255}));
}

}  // namespace
}  // namespace letrova
