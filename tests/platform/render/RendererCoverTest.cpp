// What lies wholly beneath an opaque plain fill (a splash over the home screen) is not drawn, and the screen shows
// what drawing everything would show; anything short of an opaque, untilted fill over the whole damage draws all.

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/render/RenderTestScene.h"

namespace letrova {
namespace {

using test::at;
using test::kFill;
using test::RenderTestScene;
using test::screenPixel;

gfx::TexturePtr solid(gfx::Rgba8 colour) {
  auto t = gfx::Texture::create(8, 8, "solid");
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) t->setPixel(x, y, colour);
  }
  return t;
}

// Below the cover: a picture and a text; above it: a small blue square. The cover's attributes come from the case.
std::string sceneWithCover(const std::string& coverNode) {
  return R"(<screen>
  <node name="Main Camera"><Camera isMain="true" backgroundColor="#203040"/></node>
  <node name="Canvas" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"><UiRoot/>
    <node name="picture" )" + at(10, 10, 80, 80) + R"(><ImageView texture="red.png"/></node>
    <node name="text" )" + at(100, 10, 90, 60) + R"(><TextView text="Hi" fontSize="40" color="#00FF00"/></node>
    )" + coverNode + R"(
    <node name="top" )" + at(150, 150, 20, 20) + R"(><ImageView color="#0000FFFF"/></node>
  </node>
</screen>)";
}

TEST(RendererCoverTest, PiecesBeneathAnOpaqueFillOverTheDamageAreLeftOutAndTheScreenIsTheSame) {
  struct Case {
    const char* name;
    std::string cover;
    bool hides;  // whether the pieces beneath are left out
  };
  const Case cases[] = {
      {"opaque fill over the screen", "<node name='cover' " + std::string(kFill) + "><ImageView color='#FFE0C0FF'/></node>",
       true},
      {"bigger than the screen", "<node name='cover' " + at(-20, -20, 240, 240) + "><ImageView color='#FFE0C0FF'/></node>",
       true},
      {"see-through colour", "<node name='cover' " + std::string(kFill) + "><ImageView color='#FFE0C080'/></node>",
       false},
      {"in a faded group", "<node name='cover' " + std::string(kFill) +
                               "><CanvasGroup alpha='0.5'/><ImageView color='#FFE0C0FF'/></node>",
       false},
      {"short of the screen by a pixel", "<node name='cover' " + at(0, 0, 200, 199) +
                                             "><ImageView color='#FFE0C0FF'/></node>",
       false},
      {"on a half pixel", "<node name='cover' " + at(0.5f, 0, 200, 200) + "><ImageView color='#FFE0C0FF'/></node>",
       false},
      {"tilted", "<node name='cover' " + at(-100, -100, 400, 400) +
                     " localEulerAngles='0,0,10'><ImageView color='#FFE0C0FF'/></node>",
       false},
      {"a picture, even an opaque one", "<node name='cover' " + std::string(kFill) +
                                            "><ImageView texture='peach.png'/></node>",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderTestScene s({200, 200}, sceneWithCover(c.cover),
                      {{"red.png", solid({255, 0, 0, 255})}, {"peach.png", solid({255, 224, 192, 255})}});
    const gfx::TexturePtr shown = s.frame();
    const RenderStats& stats = s.renderer.lastStats();
    // The camera's clear, the picture, the text, the cover and the square.
    ASSERT_EQ(stats.pieces, 5);
    EXPECT_EQ(stats.piecesDrawn, c.hides ? 2 : 5);
    EXPECT_EQ(screenPixel(*shown, 160, 160), (gfx::Rgba8{0, 0, 255, 255})) << "what lies above is drawn";
    const gfx::Rgba8 underPicture = screenPixel(*shown, 50, 50);
    if (c.hides) {
      EXPECT_EQ(underPicture, (gfx::Rgba8{255, 224, 192, 255}));
    }

    // The same frame drawn with the cover taken away and put back shows the cover's own pixels the same way.
    s.node("Canvas/cover").setActive(false);
    s.frame();
    EXPECT_EQ(screenPixel(*s.renderer.screen().toTexture(), 50, 50), (gfx::Rgba8{255, 0, 0, 255}));
    s.node("Canvas/cover").setActive(true);
    EXPECT_EQ(screenPixel(*s.frame(), 50, 50), underPicture);
  }
}

}  // namespace
}  // namespace letrova
