#include "platform/render/TransparencyCapture.h"

#include <gtest/gtest.h>

#include "tests/platform/render/RenderTestScene.h"

namespace letrova {
namespace {

using test::at;
using test::kFill;
using test::RenderTestScene;

TEST(TransparencyCaptureTest, CombinesTheBlackAndWhiteSamples) {
  struct Case {
    gfx::Rgba8 onBlack;
    gfx::Rgba8 onWhite;
    gfx::Rgba8 expected;
  };
  const Case cases[] = {
      {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}},      // opaque red
      {{0, 0, 128, 255}, {127, 127, 255, 255}, {0, 0, 255, 128}},  // blue at half alpha
      {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}},        // nothing there: alpha 0, stored clear
      {{10, 20, 30, 255}, {10, 20, 30, 255}, {10, 20, 30, 255}},   // opaque dark colour
  };
  for (const Case& c : cases) {
    const gfx::Rgba8 got = TransparencyCapture::combine(c.onBlack, c.onWhite);
    EXPECT_EQ(got, c.expected) << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
  }
}

// An opaque red square and a half-transparent blue one over nothing: outside them alpha 0, inside the squares'
// own colours and alphas; the camera's clear settings are put back.
TEST(TransparencyCaptureTest, CapturesWhatTheCameraDrawsWithRealTransparency) {
  RenderTestScene s({100, 100}, std::string("<screen><node name='Main Camera'><Camera isMain='true'/></node>"
                                            "<node name='Crop Camera'><Camera clearMode='None' depth='1'/></node>"
                                            "<node name='Canvas' ") +
                                    kFill + "><UiRoot camera='/Crop Camera'/><node name='red' " + at(10, 10, 20, 20) +
                                    "><ImageView color='#FF0000'/></node><node name='blue' " + at(50, 10, 20, 20) +
                                    "><ImageView color='#0000FF80'/></node></node></screen>");
  Camera& camera = s.get<Camera>("Crop Camera");
  camera.setBackgroundColor(Color::fromBytes(1, 2, 3, 4));
  s.frame();
  const gfx::TexturePtr picture = TransparencyCapture::capture(camera, {0, 0, 80, 40});
  ASSERT_EQ(picture->width(), 80);
  ASSERT_EQ(picture->height(), 40);
  // Rows count from the top: screen y 20 is row 19.
  EXPECT_EQ(picture->getPixel(20, 19), (gfx::Rgba8{255, 0, 0, 255}));
  const gfx::Rgba8 blue = picture->getPixel(60, 19);
  EXPECT_EQ(blue.b, 255);
  EXPECT_NEAR(blue.a, 128, 1);
  EXPECT_EQ(picture->getPixel(40, 19).a, 0);
  EXPECT_EQ(picture->getPixel(5, 2).a, 0);
  EXPECT_EQ(camera.clearMode(), CameraClearMode::None);
  EXPECT_EQ(camera.backgroundColor(), Color::fromBytes(1, 2, 3, 4));
}

}  // namespace
}  // namespace letrova
