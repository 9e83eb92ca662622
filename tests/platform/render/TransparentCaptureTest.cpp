#include "platform/render/TransparentCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/render/RenderTestScene.h"

namespace letrova {
namespace {

using test::RenderTestScene;

// A translucent picture whose alpha runs from clear to opaque across it, so every level of alpha is captured.
gfx::TexturePtr alphaRamp(int width, int height) {
  auto texture = gfx::Texture::create(width, height, "ramp.png");
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      texture->setPixel(x, y, {static_cast<std::uint8_t>(40 + x), static_cast<std::uint8_t>(200 - y), 180,
                               static_cast<std::uint8_t>(x * 255 / (width - 1))});
    }
  }
  return texture;
}

// Everything the editor draws (soft masks inside soft masks, a gradient with a drop shadow, a translucent group, a
// turned translucent picture) over a transparent canvas.
constexpr const char* kCanvas = R"(<screen>
  <node name="Main Camera"><Camera isMain="true" backgroundColor="#203040"/></node>
  <node name="Canvas" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"><UiRoot/>
    <node name="layer1" anchoredPosition="-20,60" sizeDelta="240,110">
      <node name="TextStack" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"><SoftMask/>
        <node name="Shadow" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"><SoftMask alpha="0.6"/>
          <node name="ShadowText" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0" anchoredPosition="6,-6">
            <TextView text="Name" fontSize="70" color="#D81B60"/></node>
        </node>
        <node name="MainText" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0">
          <TextView text="Name" fontSize="70" fontStyle="1" color="#FFFFFF"/>
          <GradientEffect color1="#FFD54F" color2="#4FC3F7"/><DropShadowEffect color="#00000088" offset="3,-3"/></node>
      </node>
    </node>
    <node name="layer2" anchoredPosition="10,-40" sizeDelta="260,100"><CanvasGroup alpha="0.7"/>
      <TextView text="waves" fontSize="60" color="#7CFC0080"/></node>
    <node name="ramp" anchoredPosition="40,-110" sizeDelta="200,60" localEulerAngles="0,0,15">
      <ImageView texture="ramp.png" color="#FFFFFFC0"/></node>
  </node>
</screen>)";

// One draw over transparency gives the colour and alpha that the black-and-white pair recovers: the premultiplied
// colour and the alpha agree within a level of rounding everywhere (straight colour of nearly clear pixels is not
// compared: at alpha 1 the pair can only say 0 or 255).
TEST(TransparentCaptureTest, OneDrawOverTransparencyEqualsThePairOnBlackAndWhite) {
  RenderTestScene s({320, 320}, kCanvas, {{"ramp.png", alphaRamp(200, 60)}});
  s.frame();
  Camera& camera = s.get<Camera>("Main Camera");
  const gfx::PixelRect rect{0, 0, 320, 320};
  const gfx::TexturePtr pair = captureOverBlackAndWhite(camera, rect);
  const gfx::TexturePtr single = captureTransparent(camera, rect);
  ASSERT_EQ(single->width(), pair->width());
  ASSERT_EQ(single->height(), pair->height());
  int translucent = 0;
  int worst = 0;
  for (int y = 0; y < single->height(); ++y) {
    for (int x = 0; x < single->width(); ++x) {
      const gfx::Rgba8 a = single->getPixel(x, y);
      const gfx::Rgba8 b = pair->getPixel(x, y);
      worst = std::max(worst, std::abs(a.a - b.a));
      for (const auto& [ca, cb] : {std::pair{a.r, b.r}, std::pair{a.g, b.g}, std::pair{a.b, b.b}}) {
        worst = std::max(worst, std::abs(ca * a.a - cb * b.a) / 255);
      }
      translucent += a.a > 0 && a.a < 255;
    }
  }
  EXPECT_LE(worst, 1);
  EXPECT_GT(translucent, 1000) << "the scene should have many translucent pixels to compare";
  // The camera is as it was.
  EXPECT_EQ(camera.clearMode(), CameraClearMode::SolidColor);
  EXPECT_EQ(camera.backgroundColor(), (Color{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1.0f}));
}

// The save's PNG, encoded from the screen image, holds exactly the pixels the texture capture reads: for the whole
// screen, a rect inside it and a rect reaching past its corner (read as transparent there).
TEST(TransparentCaptureTest, ThePngEncodedFromTheScreenHoldsTheCapturedPixels) {
  RenderTestScene s({320, 320}, kCanvas, {{"ramp.png", alphaRamp(200, 60)}});
  s.frame();
  Camera& camera = s.get<Camera>("Main Camera");
  for (const gfx::PixelRect rect : {gfx::PixelRect{0, 0, 320, 320}, gfx::PixelRect{37, 101, 201, 77},
                                    gfx::PixelRect{250, -10, 100, 60}}) {
    const std::string label = std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                              std::to_string(rect.width) + "x" + std::to_string(rect.height);
    const gfx::TexturePtr texture = captureTransparent(camera, rect);
    const std::vector<std::uint8_t> png = captureTransparentPng(camera, rect, 3);
    const gfx::TexturePtr decoded = gfx::Texture::decode(png, label);
    ASSERT_EQ(decoded->width(), rect.width) << label;
    ASSERT_EQ(decoded->height(), rect.height) << label;
    EXPECT_TRUE(std::ranges::equal(decoded->pixels(), texture->pixels())) << label;
  }
  EXPECT_EQ(camera.clearMode(), CameraClearMode::SolidColor);
  EXPECT_EQ(camera.backgroundColor(), (Color{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1.0f}));
}

}  // namespace
}  // namespace letrova
