// Small scenes written in the screen-description format, drawn through the scene tree and the renderer and compared
// with golden pictures (LETROVA_UPDATE_GOLDEN=1 rewrites them), with pixel checks where a value can be stated.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/views/DropShadowEffect.h"
#include "platform/views/MeshEffect.h"
#include "platform/views/SoftMask.h"
#include "tests/platform/render/GoldenScreen.h"
#include "tests/platform/render/RenderTestScene.h"

namespace letrova {
namespace {

using test::at;
using test::kFill;
using test::matchesGoldenScreen;
using test::RenderTestScene;
using test::screenPixel;

// A main camera with a background colour and a UI root covering the screen, around the given nodes.
std::string scene(const std::string& background, const std::string& nodes) {
  return R"(<screen><node name="Main Camera"><Camera isMain="true" backgroundColor=")" + background +
         R"("/></node><node name="Canvas" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"><UiRoot/>)" + nodes +
         "</node></screen>";
}

// A node at x, y, w x h (see at()) showing an image view with the given attributes.
std::string imageBox(const std::string& name, float x, float y, float w, float h, const std::string& image) {
  return "<node name='" + name + "' " + at(x, y, w, h) + "><ImageView " + image + "/></node>";
}

// Four quadrants: red top-left, green top-right, blue bottom-left, half-transparent white bottom-right.
gfx::TexturePtr quadrants(int width, int height) {
  auto t = gfx::Texture::create(width, height, "quadrants");
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool left = x < width / 2;
      const bool top = y < height / 2;
      t->setPixel(x, y,
                  top ? (left ? gfx::Rgba8{255, 0, 0, 255} : gfx::Rgba8{0, 200, 0, 255})
                      : (left ? gfx::Rgba8{0, 0, 255, 255} : gfx::Rgba8{255, 255, 255, 128}));
    }
  }
  return t;
}

// Diagonal stripes of orange and purple, the pattern a soft mask shows through text.
gfx::TexturePtr stripes(int size) {
  auto t = gfx::Texture::create(size, size, "stripes");
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      t->setPixel(x, y, ((x + y) / 8) % 2 ? gfx::Rgba8{255, 140, 0, 255} : gfx::Rgba8{110, 30, 160, 255});
    }
  }
  return t;
}

bool near(gfx::Rgba8 a, gfx::Rgba8 b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

::testing::AssertionResult pixelIs(const gfx::Texture& screen, int x, int y, gfx::Rgba8 expected) {
  const gfx::Rgba8 p = screenPixel(screen, x, y);
  if (near(p, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p.r) << "," << int(p.g) << ","
                                       << int(p.b) << "," << int(p.a) << ", expected " << int(expected.r) << ","
                                       << int(expected.g) << "," << int(expected.b) << "," << int(expected.a);
}

TEST(RendererGoldenTest, ImagesTintedFilledAndKeepingTheirAspect) {
  RenderTestScene s(
      {300, 120},
      scene("#C8C8C8", imageBox("plain", 5, 30, 50, 60, "texture='quadrants.png'") +
                           imageBox("tinted", 65, 30, 50, 60, "texture='quadrants.png' color='#FF8080'") +
                           imageBox("faded", 125, 30, 50, 60, "texture='quadrants.png' color='#FFFFFF80'") +
                           imageBox("filled", 185, 30, 50, 60, "texture='quadrants.png' fillAmount='0.4'") +
                           imageBox("aspect", 245, 30, 50, 60, "texture='wide.png' preserveAspect='true'") +
                           imageBox("colour", 5, 95, 290, 20, "color='#FF800099' fillAmount='0.5'")),
      {{"quadrants.png", quadrants(32, 32)}, {"wide.png", quadrants(32, 16)}});

  const gfx::TexturePtr screen = s.frame();
  EXPECT_TRUE(matchesGoldenScreen(*screen, "images"));
  EXPECT_TRUE(pixelIs(*screen, 15, 80, {255, 0, 0, 255}));
  // The tint multiplies: the blue quadrant under (1, 0.5, 0.5) is half blue.
  EXPECT_TRUE(pixelIs(*screen, 75, 40, {0, 0, 128, 255}));
  // Half-faded red over the grey background.
  EXPECT_TRUE(pixelIs(*screen, 135, 80, {228, 100, 100, 255}));
  // The fill amount shows the left 40 % (20 units) of the picture; the rest is background.
  EXPECT_TRUE(pixelIs(*screen, 195, 80, {255, 0, 0, 255}));
  EXPECT_TRUE(pixelIs(*screen, 215, 80, {200, 200, 200, 255}));
  // The wide picture keeps its 2:1 shape: 50 x 25 in the middle of the 50 x 60 rect.
  EXPECT_TRUE(pixelIs(*screen, 250, 35, {200, 200, 200, 255}));
  EXPECT_TRUE(pixelIs(*screen, 250, 70, {255, 0, 0, 255}));
  // Without a texture the rect is filled with the colour (orange at 0.6 over grey), cut at half its width.
  EXPECT_TRUE(pixelIs(*screen, 100, 105, {233, 157, 80, 255}));
  EXPECT_TRUE(pixelIs(*screen, 200, 105, {200, 200, 200, 255}));
}

TEST(RendererGoldenTest, CanvasGroupAlphasMultiplyDown) {
  RenderTestScene s(
      {200, 100},
      scene("#FFFFFF",
            "<node name='outer' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'>"
            "  <CanvasGroup alpha='0.5'/>" +
                imageBox("red", 10, 10, 80, 80, "color='#FF0000'") + "  <node name='inner' " + at(100, 10, 90, 80) +
                "><CanvasGroup alpha='0.5'/>" + imageBox("blue", 0, 0, 40, 80, "color='#0000FF'") +
                imageBox("black", 40, 0, 50, 80, "color='#000000'") +
                "  </node>"
                "</node>"
                "<node name='hidden' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'><CanvasGroup alpha='0'/>"
                "  <node name='cover' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'>"
                "    <ImageView color='#000000'/></node>"
                "</node>"));
  const gfx::TexturePtr screen = s.frame();
  EXPECT_TRUE(matchesGoldenScreen(*screen, "group_alpha"));
  EXPECT_TRUE(pixelIs(*screen, 50, 50, {255, 128, 128, 255}));   // 0.5
  EXPECT_TRUE(pixelIs(*screen, 120, 50, {191, 191, 255, 255}));  // 0.5 x 0.5
  EXPECT_TRUE(pixelIs(*screen, 170, 50, {191, 191, 191, 255}));
}

TEST(RendererGoldenTest, ParentsBeforeChildrenAndSiblingsInChildOrder) {
  RenderTestScene s({60, 20},
                    scene("#FFFFFF", "<node name='parent' " + at(0, 0, 40, 20) + "><ImageView color='#FF0000'/>" +
                                         imageBox("child", 10, 0, 30, 20, "color='#00FF00'") + "</node>" +
                                         imageBox("sibling", 30, 0, 30, 20, "color='#0000FF'")));
  const gfx::TexturePtr screen = s.frame();
  EXPECT_TRUE(pixelIs(*screen, 5, 10, {255, 0, 0, 255}));
  EXPECT_TRUE(pixelIs(*screen, 20, 10, {0, 255, 0, 255}));
  EXPECT_TRUE(pixelIs(*screen, 35, 10, {0, 0, 255, 255}));
  // Moving the sibling first puts it under the parent and its child.
  s.node("Canvas/sibling").setSiblingIndex(0);
  EXPECT_TRUE(pixelIs(*s.frame(), 35, 10, {0, 255, 0, 255}));
  // An inactive node hides its subtree.
  s.node("Canvas/parent").setActive(false);
  EXPECT_TRUE(pixelIs(*s.frame(), 35, 10, {0, 0, 255, 255}));
  EXPECT_TRUE(pixelIs(*s.frame(), 5, 10, {255, 255, 255, 255}));
}

TEST(RendererGoldenTest, TextInFourStylesAndThreeAlignments) {
  std::string cells;
  const char* alignments[] = {"MiddleLeft", "MiddleCenter", "MiddleRight"};
  for (int style = 0; style < 4; ++style) {
    for (int a = 0; a < 3; ++a) {
      cells += "<node name='cell' " + at(5.0f + a * 130.0f, 190.0f - style * 60.0f, 120, 55) +
               "><ImageView color='#E1EBF5'/><node name='text' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'>"
               "<TextView text='Ag fy' fontSize='26' color='#000000' fontStyle='" +
               std::to_string(style) + "' alignment='" + alignments[a] + "'/></node></node>";
    }
  }
  RenderTestScene s({390, 250}, scene("#FFFFFF", cells));
  EXPECT_TRUE(matchesGoldenScreen(*s.frame(), "text_styles"));
}

TEST(RendererGoldenTest, ColourTagsColourPartsOfTheText) {
  // Tag colours are multiplied with the view's colour: on a white view they show as they are; on a blue view a
  // white tag shows blue and a red one black.
  RenderTestScene s(
      {300, 120},
      scene("#FFFFFF",
            "<node name='tags' " + at(0, 60, 300, 60) +
                "><TextView fontSize='30' text='&lt;color=#FF0000FF&gt;Red&lt;/color&gt; &lt;color=#00A000FF&gt;Gr"
                "&lt;color=#0000FFFF&gt;Bl&lt;/color&gt;n&lt;/color&gt; &lt;color=#00000060&gt;faint&lt;/color&gt;'/>"
                "</node>"
                "<node name='multiplied' " +
                at(0, 0, 300, 60) +
                "><TextView fontSize='30' color='#0000FF' alignment='MiddleLeft' "
                "text='&lt;color=#FFFFFFFF&gt;white&lt;/color&gt; &lt;color=#FF0000FF&gt;red&lt;/color&gt;'/>"
                "</node>"));
  EXPECT_TRUE(matchesGoldenScreen(*s.frame(), "colour_tags"));
}

TEST(RendererGoldenTest, GradientInEachDirection) {
  std::string rows;
  const char* directions[] = {"Horizontal", "Vertical", "Angle", "Diagonal"};
  for (int i = 0; i < 4; ++i) {
    rows += std::string("<node name='") + directions[i] + "' " + at(0, 210.0f - i * 70.0f, 300, 70) +
            "><TextView text='GRADIENT' fontSize='50' fontStyle='1'/><GradientEffect direction='" + directions[i] +
            "' color1='#FF0000' color2='#FFD900' color3='#00B300' color4='#004DFF' angle='-30'/></node>";
  }
  RenderTestScene s({300, 280}, scene("#FFFFFF", rows));
  EXPECT_TRUE(matchesGoldenScreen(*s.frame(), "gradients"));

  // Four white colours draw exactly what the text draws without the effect.
  const std::string label = "<node name='t' " + at(0, 0, 300, 70) +
                            "><TextView text='GRADIENT' fontSize='50' fontStyle='1' color='#3366E6'/>";
  RenderTestScene plain({300, 70}, scene("#FFFFFF", label + "</node>"));
  RenderTestScene white({300, 70}, scene("#FFFFFF", label + "<GradientEffect direction='Diagonal'/></node>"));
  const gfx::TexturePtr a = plain.frame();
  const gfx::TexturePtr b = white.frame();
  EXPECT_TRUE(std::equal(a->pixels().begin(), a->pixels().end(), b->pixels().begin()));
}

TEST(RendererGoldenTest, SoftMaskClipsAPictureToText) {
  // The mask views are transparent (as the pattern copies of a text layer are): the mask takes their shape only.
  auto masked = [](const char* name, float x, const char* alpha) {
    return std::string("<node name='") + name + "' " + at(x, 10, 190, 110) +
           "><TextView text='Mask' fontSize='64' fontStyle='1' color='#FFFFFF00'/><SoftMask alpha='" + alpha +
           "'/><node name='pattern' anchorMin='0,0' anchorMax='1,1' sizeDelta='0,0'>"
           "<ImageView texture='stripes.png'/></node></node>";
  };
  RenderTestScene s({400, 130}, scene("#1E1E1E", masked("full", 5, "1") + masked("half", 205, "0.5")),
                    {{"stripes.png", stripes(64)}});
  const gfx::TexturePtr screen = s.frame();
  EXPECT_TRUE(matchesGoldenScreen(*screen, "soft_mask"));

  // Against the same text drawn plainly in white on black: inside the picture's rect, where a glyph has no ink the
  // background shows and where it is solid the pattern shows, so the picture is limited to the letters exactly.
  RenderTestScene reference({400, 130}, scene("#000000", "<node name='full' " + at(5, 10, 190, 110) +
                                                             "><TextView text='Mask' fontSize='64' fontStyle='1'/>"
                                                             "</node>"));
  const gfx::TexturePtr ink = reference.frame();
  int solid = 0;
  for (int y = 10; y < 120; ++y) {
    for (int x = 5; x < 195; ++x) {
      const gfx::Rgba8 coverage = screenPixel(*ink, x, y);
      const gfx::Rgba8 p = screenPixel(*screen, x, y);
      if (coverage.r == 0) {
        ASSERT_TRUE(near(p, {30, 30, 30, 255})) << x << "," << y;
      } else if (coverage.r == 255) {
        ++solid;
        // Orange, purple or a mix of the two (the stripes are sampled between pixels); never the background.
        ASSERT_GT(p.r, 100) << x << "," << y;
      }
    }
  }
  EXPECT_GT(solid, 1000);

  // A disabled mask shows the (transparent) text and the whole picture.
  s.get<SoftMask>("Canvas/full").setEnabled(false);
  EXPECT_GT(screenPixel(*s.frame(), 8, 12).r, 100);
}

TEST(RendererGoldenTest, ASoftMaskWithoutAGraphicFadesItsChildrenTogether) {
  // The text stack of a layer: its mask's alpha is the opacity of the whole block, overlaps included.
  auto stack = [](const char* name, float x, const char* alpha) {
    return std::string("<node name='") + name + "' " + at(x, 0, 40, 20) + "><SoftMask alpha='" + alpha + "'/>" +
           imageBox("red", 0, 0, 30, 20, "color='#FF0000'") + imageBox("blue", 10, 0, 30, 20, "color='#0000FF'") +
           "</node>";
  };
  RenderTestScene s({100, 20}, scene("#FFFFFF", stack("half", 0, "0.5") + stack("full", 50, "1")));
  const gfx::TexturePtr screen = s.frame();
  EXPECT_TRUE(pixelIs(*screen, 5, 10, {255, 128, 128, 255}));
  EXPECT_TRUE(pixelIs(*screen, 20, 10, {128, 128, 255, 255}));  // only the blue on top shows, at half
  EXPECT_TRUE(pixelIs(*screen, 70, 10, {0, 0, 255, 255}));
  EXPECT_TRUE(pixelIs(*screen, 55, 10, {255, 0, 0, 255}));
  s.get<SoftMask>("Canvas/half").setAlpha(0.0f);
  EXPECT_TRUE(pixelIs(*s.frame(), 20, 10, {255, 255, 255, 255}));
}

TEST(RendererGoldenTest, DropShadowUnderText) {
  auto shadowed = [](const char* name, float y, const char* shadow) {
    return std::string("<node name='") + name + "' " + at(0, y, 300, 60) +
           "><TextView text='Shadow' fontSize='44' color='#1A4DE6'/><DropShadowEffect " + shadow + "/></node>";
  };
  RenderTestScene s({300, 240},
                    scene("#FFFFFF", shadowed("dark", 165, "color='#00000099' offset='4,-4'") +
                                         shadowed("red", 85, "color='#FF0000' offset='-3,5'") +
                                         shadowed("off", 5, "color='#000000' offset='4,-4' enabled='false'")));
  EXPECT_FALSE(s.get<DropShadowEffect>("Canvas/off").enabled());
  EXPECT_TRUE(matchesGoldenScreen(*s.frame(), "drop_shadow"));
}

TEST(RendererGoldenTest, TiltAboutXAndYForeshortens) {
  RenderTestScene s({300, 160},
                    scene("#FFFFFF", "<node name='yTilt' " + at(20, 30, 100, 100) +
                                         " localEulerAngles='0,60,0'><ImageView texture='quadrants.png'/></node>"
                                         "<node name='xTilt' " +
                                         at(140, 30, 150, 100) +
                                         " localEulerAngles='50,0,0'><TextView text='Tilt' fontSize='60' "
                                         "color='#000000'/></node>"),
                    {{"quadrants.png", quadrants(32, 32)}});
  const gfx::TexturePtr screen = s.frame();
  EXPECT_TRUE(matchesGoldenScreen(*screen, "tilt"));

  // Turned by 60 degrees about y, the 100-unit square is 50 pixels wide around its centre and still 100 high.
  int left = -1, right = -1;
  for (int x = 0; x < 150; ++x) {
    if (!near(screenPixel(*screen, x, 110), {255, 255, 255, 255}, 40)) {
      if (left < 0) left = x;
      right = x;
    }
  }
  EXPECT_NEAR(left, 45, 1);
  EXPECT_NEAR(right, 94, 1);
  EXPECT_TRUE(pixelIs(*screen, 60, 128, {255, 0, 0, 255}));
  EXPECT_TRUE(pixelIs(*screen, 60, 132, {255, 255, 255, 255}));
}

// Lifts character k by 12 k units and turns it by 10 k degrees about its centre.
class StaircaseEffect : public MeshEffect {
 public:
  void modifyMesh(std::vector<Vertex>& verts) override {
    for (std::size_t q = 0; q + 6 <= verts.size(); q += 6) {
      const float k = static_cast<float>(q / 6);
      float cx = 0, cy = 0;
      for (std::size_t j = 0; j < 6; ++j) {
        cx += verts[q + j].x / 6.0f;
        cy += verts[q + j].y / 6.0f;
      }
      const float angle = k * 10.0f * 3.14159265f / 180.0f;
      for (std::size_t j = 0; j < 6; ++j) {
        Vertex& v = verts[q + j];
        const float dx = v.x - cx, dy = v.y - cy;
        v.x = cx + dx * std::cos(angle) - dy * std::sin(angle);
        v.y = cy + dx * std::sin(angle) + dy * std::cos(angle) + 12.0f * k;
      }
    }
  }
};

TEST(RendererGoldenTest, AMeshEffectMovesEveryCharacter) {
  RenderTestScene s({300, 150},
                    scene("#FFFFFF", "<node name='stairs' " + at(0, 10, 300, 80) +
                                         "><TextView text='STAIRS' fontSize='40' color='#800080'/></node>"));
  s.node("Canvas/stairs").addComponent<StaircaseEffect>();
  EXPECT_TRUE(matchesGoldenScreen(*s.frame(), "mesh_effect"));
}

}  // namespace
}  // namespace letrova
