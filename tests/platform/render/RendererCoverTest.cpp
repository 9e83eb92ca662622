// What a frame leaves undrawn: pieces that a later opaque piece paints over wherever they were damaged, the part of a
// large piece under later opaque ones, and what lies outside the box of a change that covers most of the screen. Either way the screen must show what a frame from
// scratch shows.

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Node.h"
#include "tests/platform/render/RenderTestScene.h"

namespace letrova {
namespace {

using test::RenderTestScene;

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
      EXPECT_EQ(test::screenPixel(*first, 50, 330), (gfx::Rgba8{255, 255, 255, 255})) << "the sticker is under the page";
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

}  // namespace
}  // namespace letrova
