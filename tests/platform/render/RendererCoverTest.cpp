// What a frame leaves undrawn: pieces that a later opaque piece paints over wherever they were damaged, the part of a
// large piece under later opaque ones, and what lies outside the box of a change that covers most of the screen. Either
// way the screen must show what a frame from scratch shows.

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Node.h"
#include "tests/platform/render/RenderTestScene.h"

namespace letrova {
namespace {

using test::at;
using test::kFill;
using test::RenderTestScene;
using test::screenPixel;

// A red camera clear under a page (a full-screen plain colour), a sticker under the page, a card on it and a bar at
// the top that the card's changes never reach.
std::string pageScene(const std::string& pageAttributes, const std::string& pageView) {
  return R"(<screen>
  <node name="Main Camera"><Camera isMain="true" backgroundColor="#FF0000"/></node>
  <node name="Canvas" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"><UiRoot/>
    <node name="Sticker" anchorMin="0,0" anchorMax="0,0" anchoredPosition="50,330" sizeDelta="40,40">
      <ImageView color="#FFFF00"/></node>
    <node name="Page" )" +
         pageAttributes + ">" + pageView + R"(</node>
    <node name="Card" anchorMin="0,0" anchorMax="0,0" anchoredPosition="100,140" sizeDelta="180,260">
      <ImageView color="#0000FF"/></node>
    <node name="Bar" anchorMin="0,1" anchorMax="1,1" pivot="0.5,1" sizeDelta="0,20"><ImageView color="#00FF00"/></node>
  </node>
</screen>)";
}

constexpr const char* kWholePage = R"(anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0")";

int differing(const gfx::Texture& a, const gfx::Texture& b) {
  int off = 0;
  for (std::size_t i = 0; i < a.pixels().size(); i += 4) {
    if (!std::equal(a.pixels().begin() + i, a.pixels().begin() + i + 4, b.pixels().begin() + i)) ++off;
  }
  return off;
}

TEST(RendererCoverTest, PiecesUnderAnOpaquePageAreLeftOutOnlyWhenThePageHidesThemWhole) {
  const gfx::TexturePtr white = gfx::Texture::create(4, 4, "white");
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) white->setPixel(x, y, {255, 255, 255, 255});
  }
  struct Case {
    const char* what;
    std::string attributes;
    std::string view;
    int covered;       // of the clear and the sticker, those the page hides
    int coveredMoved;  // of those, the ones under the card's move that the page hides there
  };
  const Case cases[] = {
      {"an opaque colour over the whole screen", kWholePage, R"(<ImageView color="#FFFFFF"/>)", 2, 1},
      {"the page a little transparent", kWholePage, R"(<ImageView color="#FFFFFFF0"/>)", 0, 0},
      {"the page faded by its fill", kWholePage, R"(<ImageView color="#FFFFFF" fillAmount="0.5"/>)", 1, 0},
      {"a picture, which may have transparent texels", kWholePage, R"(<ImageView texture="white.png"/>)", 0, 0},
      {"the page turned a little", std::string(kWholePage) + R"( localEulerAngles="0,0,1")",
       R"(<ImageView color="#FFFFFF"/>)", 0, 0},
      {"the page half a pixel short of the screen's edge", R"(anchorMin="0,0" anchorMax="1,1" sizeDelta="-1,0")",
       R"(<ImageView color="#FFFFFF"/>)", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderTestScene s({300, 400}, pageScene(c.attributes, c.view), {{"white.png", white}});
    const gfx::TexturePtr first = s.frame();
    EXPECT_EQ(s.renderer.lastStats().piecesCovered, c.covered);
    if (c.covered == 2) {
      EXPECT_EQ(test::screenPixel(*first, 50, 330), (gfx::Rgba8{255, 255, 255, 255}))
          << "the sticker is under the page";
      EXPECT_EQ(test::screenPixel(*first, 0, 0), (gfx::Rgba8{255, 255, 255, 255})) << "no red of the clear shows";
    }
    s.renderer.dropCaches();
    EXPECT_EQ(differing(*first, *s.frame()), 0) << "a frame from scratch shows the same";
    // A change on the page damages only the card's box: what is under the page stays left out there too.
    s.node("Canvas/Card").setAnchoredPosition({110, 150});
    const gfx::TexturePtr moved = s.frame();
    EXPECT_EQ(s.renderer.lastStats().piecesCovered, c.coveredMoved) << "the sticker is away from the card";
    s.renderer.dropCaches();
    EXPECT_EQ(differing(*moved, *s.frame()), 0) << "a frame from scratch shows the same after the move";
  }
}

TEST(RendererCoverTest, AChangeOverMostOfTheScreenRedrawsTheBoxAroundItNotTheWholeScreen) {
  RenderTestScene s({300, 400}, pageScene(kWholePage, R"(<ImageView color="#FFFFFF"/>)"));
  s.frame();
  // The card grows over most of the page, below the bar.
  Node& card = s.node("Canvas/Card");
  card.setAnchoredPosition({150, 185});
  card.setSizeDelta({280, 360});
  const gfx::TexturePtr after = s.frame();
  const gfx::PixelRect redrawn = s.renderer.lastRedrawn();
  EXPECT_LT(redrawn.y + redrawn.height, 400 - 20) << "the bar at the top is not drawn again";
  EXPECT_GT(s.renderer.lastStats().damagedPixels, 300 * 400 * 6 / 10);
  EXPECT_LT(s.renderer.lastStats().damagedPixels, 300 * 400);
  EXPECT_EQ(s.renderer.lastStats().piecesClipped, 1) << "the page is drawn only around the card on it";
  EXPECT_EQ(test::screenPixel(*after, 150, 390), (gfx::Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(test::screenPixel(*after, 5, 5), (gfx::Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(test::screenPixel(*after, 150, 185), (gfx::Rgba8{0, 0, 255, 255}));
  s.renderer.dropCaches();
  EXPECT_EQ(differing(*after, *s.frame()), 0);
}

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
    <node name="picture" )" +
         at(10, 10, 80, 80) + R"(><ImageView texture="red.png"/></node>
    <node name="text" )" +
         at(100, 10, 90, 60) + R"(><TextView text="Hi" fontSize="40" color="#00FF00"/></node>
    )" + coverNode +
         R"(
    <node name="top" )" +
         at(150, 150, 20, 20) + R"(><ImageView color="#0000FFFF"/></node>
  </node>
</screen>)";
}

// A splash over the home screen: below the cover a picture and a text, above it a small square.
TEST(RendererCoverTest, PiecesBeneathAnOpaqueFillOverTheDamageAreLeftOutAndTheScreenIsTheSame) {
  struct Case {
    const char* name;
    std::string cover;
    int drawn;  // of the five pieces: all, or without those wholly beneath the cover (and the clear when the
                // cover hides the whole screen)
  };
  const Case cases[] = {
      {"opaque fill over the screen",
       "<node name='cover' " + std::string(kFill) + "><ImageView color='#FFE0C0FF'/></node>", 2},
      {"bigger than the screen",
       "<node name='cover' " + at(-20, -20, 240, 240) + "><ImageView color='#FFE0C0FF'/></node>", 2},
      {"see-through colour", "<node name='cover' " + std::string(kFill) + "><ImageView color='#FFE0C080'/></node>", 5},
      {"in a faded group",
       "<node name='cover' " + std::string(kFill) + "><CanvasGroup alpha='0.5'/><ImageView color='#FFE0C0FF'/></node>",
       5},
      {"short of the screen by a pixel",
       "<node name='cover' " + at(0, 0, 200, 199) + "><ImageView color='#FFE0C0FF'/></node>", 3},
      {"on a half pixel", "<node name='cover' " + at(0.5f, 0, 200, 200) + "><ImageView color='#FFE0C0FF'/></node>", 3},
      {"tilted",
       "<node name='cover' " + at(-100, -100, 400, 400) +
           " localEulerAngles='0,0,10'><ImageView color='#FFE0C0FF'/></node>",
       5},
      {"a picture, even an opaque one",
       "<node name='cover' " + std::string(kFill) + "><ImageView texture='peach.png'/></node>", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderTestScene s({200, 200}, sceneWithCover(c.cover),
                      {{"red.png", solid({255, 0, 0, 255})}, {"peach.png", solid({255, 224, 192, 255})}});
    const gfx::TexturePtr shown = s.frame();
    const RenderStats& stats = s.renderer.lastStats();
    // The camera's clear, the picture, the text, the cover and the square.
    ASSERT_EQ(stats.pieces, 5);
    EXPECT_EQ(stats.piecesDrawn, c.drawn);
    EXPECT_EQ(screenPixel(*shown, 160, 160), (gfx::Rgba8{0, 0, 255, 255})) << "what lies above is drawn";
    const gfx::Rgba8 underPicture = screenPixel(*shown, 50, 50);
    if (c.drawn < 5) {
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
