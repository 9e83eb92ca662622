// Small scenes drawn by the painter and compared with reviewed pictures under golden/.
// LETROVA_UPDATE_GOLDEN=1 rewrites the pictures; look at each one before committing it.

#include "platform/gfx/Painter.h"

#include "platform/gfx/FontCache.h"
#include "platform/gfx/GradientEffect.h"
#include "platform/gfx/TextLayout.h"
#include "tests/platform/gfx/GoldenImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace letrova::gfx {
namespace {

constexpr Color kBackdrop{0.16f, 0.17f, 0.2f, 1.0f};
constexpr Color kPaper{0.93f, 0.92f, 0.88f, 1.0f};

// Four coloured quadrants, a white diagonal and a fading right column: orientation, tint and alpha all show.
std::shared_ptr<Texture> testPicture() {
  auto texture = Texture::create(32, 32, "quadrants");
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      Rgba8 c = x < 16 ? (y < 16 ? Rgba8{230, 40, 40, 255} : Rgba8{40, 200, 60, 255})
                       : (y < 16 ? Rgba8{40, 80, 230, 255} : Rgba8{240, 210, 40, 255});
      // Two texels per row make the line thick enough to survive scaling. It runs from the top
      // left to the bottom right, so a flip in one direction changes the picture.
      if (x == y || x == y + 1) {
        c = {255, 255, 255, 255};
      }
      if (x >= 28) {
        // Alpha drops in steps of 50, from 205 at x = 28 to 55 at x = 31, and so stays within a
        // byte.
        c.a = static_cast<std::uint8_t>(255 - (x - 27) * 50);
      }
      texture->setPixel(x, y, c);
    }
  }
  return texture;
}

// Diagonal rainbow stripes, the kind of picture a pattern fill shows inside letters.
std::shared_ptr<Texture> stripes() {
  auto texture = Texture::create(64, 64, "stripes");
  const std::array<Rgba8, 4> colors{Rgba8{250, 90, 60, 255}, Rgba8{250, 200, 50, 255}, Rgba8{60, 190, 120, 255},
                                    Rgba8{70, 120, 240, 255}};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Bands are 8 texels wide, measured along x + y, and repeat after 32. Sums 0 to 7 take the
      // first colour, 8 to 15 the second, and 32 starts over.
      texture->setPixel(x, y, colors[static_cast<std::size_t>(((x + y) / 8) % 4)]);
    }
  }
  return texture;
}

// Colour, style and outline width keep the defaults of TextSettings; tests that need others set
// them before the layout is built, because TextLayout::build takes the settings and drawText does
// not.
TextSettings textSettings(float size, TextAlignment alignment = TextAlignment::MiddleCenter) {
  TextSettings settings;
  settings.font = FontCache::shared().defaultFont();
  settings.fontSize = size;
  settings.alignment = alignment;
  return settings;
}

// A text view of the given size centred on its pivot at the origin.
Rect viewRect(float width, float height) { return {-width / 2.0f, -height / 2.0f, width, height}; }

TEST(PainterGoldenTest, TintedFilledAndTurnedPictures) {
  auto picture = testPicture();
  Painter painter(300, 80);
  painter.clear(kBackdrop);
  // The rect is centred on the origin, so a translation names the picture's centre and the
  // rotation below turns it about its middle.
  const Rect rect{-25.0f, -25.0f, 50.0f, 50.0f};
  painter.drawTexture(*picture, rect, Affine2D::translation({35, 40}));
  // The braces hold a tint and a fill amount. This call changes the colour alone, the next one the
  // opacity alone, and the one after it shows the left 0.6 of the picture, 30 of its 50 units.
  painter.drawTexture(*picture, rect, Affine2D::translation({95, 40}), {{0.4f, 0.8f, 1.0f, 1.0f}, 1.0f});
  painter.drawTexture(*picture, rect, Affine2D::translation({155, 40}), {{1.0f, 1.0f, 1.0f, 0.5f}, 1.0f});
  painter.drawTexture(*picture, rect, Affine2D::translation({215, 40}), {Color::white(), 0.6f});
  // Products apply from right to left: shrink, turn, then move. The side of 50 becomes 40, and
  // turned by 30 degrees it reaches about 27.3 units from its centre, so its right corner at 297.3
  // still fits the width of 300.
  painter.drawTexture(*picture, rect,
                      Affine2D::translation({270, 40}) * Affine2D::rotation(30.0) * Affine2D::scale({0.8, 0.8}));
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "pictures_tint_fill_turn"));
}

// There is no clear here, so the golden picture also records the alpha of an untouched background.
TEST(PainterGoldenTest, GroupAlphaOnATransparentScreen) {
  auto picture = testPicture();
  Painter painter(200, 80);
  // The rect and the picture overlap in a 25 by 35 area. That overlap is where fading the whole
  // layer differs from fading its two parts separately.
  auto scene = [&](float x) {
    painter.fillRect({0.0f, 0.0f, 50.0f, 50.0f}, Affine2D::translation({x, 10}), {0.9f, 0.3f, 0.1f, 1.0f});
    painter.drawTexture(*picture, {0.0f, 0.0f, 50.0f, 50.0f}, Affine2D::translation({x + 25, 25}));
  };
  scene(10);  // drawn directly
  // The scene reaches from its left edge to 75 units further right and from y = 10 to y = 75,
  // hence 75 by 65. A smaller layer would cut off part of the picture, since a group draws nothing
  // outside its bounds.
  const Rect layer = Painter::bounds({0.0f, 0.0f, 75.0f, 65.0f}, Affine2D::translation({110, 10}));
  painter.pushGroup(layer);
  scene(110);
  // The alpha is given when the group closes, so the scene is first composed at full strength and
  // then faded as one.
  painter.popGroup(0.5f);
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "group_alpha"));
}

TEST(PainterGoldenTest, TextInTheFourStyles) {
  Painter painter(260, 150);
  painter.clear(kPaper);
  const std::array<std::pair<FontStyle, const char*>, 4> styles{
      std::pair{FontStyle::Normal, "Normal 0"}, std::pair{FontStyle::Bold, "Bold 1"},
      std::pair{FontStyle::Italic, "Italic 2"}, std::pair{FontStyle::BoldAndItalic, "Bold Italic 3"}};
  for (std::size_t i = 0; i < styles.size(); ++i) {
    TextSettings settings = textSettings(26.0f, TextAlignment::MiddleLeft);
    settings.style = styles[i].first;
    settings.color = {0.1f, 0.1f, 0.15f, 1.0f};
    const TextGeometry text = TextLayout::build(styles[i].second, settings, viewRect(240.0f, 34.0f));
    // The lines are centred at y = 130, 95, 60 and 25. A step of 35 keeps the views, 34 high, from
    // touching, and y grows upwards, so the first style is at the top.
    painter.drawText(text, Affine2D::translation({130, 130 - 35.0f * static_cast<float>(i)}));
  }
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "text_styles"));
}

TEST(PainterGoldenTest, TextInThreeAlignments) {
  Painter painter(240, 200);
  painter.clear(kPaper);
  const std::array<std::pair<TextAlignment, const char*>, 3> alignments{
      std::pair{TextAlignment::MiddleLeft, "middle left\nsecond"},
      std::pair{TextAlignment::MiddleCenter, "centre\nsecond line"},
      std::pair{TextAlignment::MiddleRight, "right\nsecond"}};
  for (std::size_t i = 0; i < alignments.size(); ++i) {
    // The centres are 168, 102 and 36. With views 58 high, this leaves 8 units between them and 7
    // below the last.
    const Affine2D at = Affine2D::translation({120, 168 - 66.0f * static_cast<float>(i)});
    const Rect rect = viewRect(220.0f, 58.0f);
    // The view is painted first, under the text, so the picture shows where the lines sit relative
    // to the edges they align to.
    painter.fillRect(rect, at, {0.8f, 0.85f, 0.95f, 1.0f});
    TextSettings settings = textSettings(20.0f, alignments[i].first);
    settings.color = {0.1f, 0.2f, 0.5f, 1.0f};
    painter.drawText(TextLayout::build(alignments[i].second, settings, rect), at);
  }
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "text_alignment"));
}

TEST(PainterGoldenTest, ColourTagsNestAndUnknownTagsShow) {
  Painter painter(300, 60);
  painter.clear(kBackdrop);
  const TextGeometry text =
      TextLayout::build("<color=#FF4040>Red</color> <color=#40E040>Gr<color=#6080FFC0>ee</color>n</color> <b>tag</b>",
                        textSettings(22.0f), viewRect(300.0f, 60.0f));
  painter.drawText(text, Affine2D::translation({150, 30}));
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "color_tags"));
}

TEST(PainterGoldenTest, GradientInEachDirection) {
  Painter painter(260, 220);
  painter.clear(kBackdrop);
  const std::array<const char*, 4> names{"Horizontal", "Vertical", "Angle", "Diagonal"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    TextSettings settings = textSettings(40.0f);
    settings.style = FontStyle::Bold;
    TextGeometry text = TextLayout::build("MWMW", settings, viewRect(260.0f, 50.0f));
    // The lookup result is dereferenced without a check, so the names in the array must be ones
    // that gradientDirectionFromName knows.
    GradientEffect effect{*gradientDirectionFromName(names[i]),
                          {1.0f, 0.2f, 0.2f, 1.0f},
                          {0.3f, 0.4f, 1.0f, 1.0f},
                          {1.0f, 0.9f, 0.2f, 1.0f},
                          {0.2f, 0.9f, 0.3f, 1.0f}};
    // The effect changes the geometry in place, so it has to run after the layout and before the
    // drawing.
    effect.apply(text);
    painter.drawText(text, Affine2D::translation({130, 192 - 54.0f * static_cast<float>(i)}));
  }
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "gradient_directions"));
}

TEST(PainterGoldenTest, SoftMaskClipsAPictureToText) {
  auto pattern = stripes();
  Painter painter(240, 90);
  painter.clear(kBackdrop);
  TextSettings settings = textSettings(64.0f);
  settings.style = FontStyle::Bold;
  const TextGeometry text = TextLayout::build("MASK", settings, viewRect(240.0f, 90.0f));
  const Affine2D at = Affine2D::translation({120, 45});
  // A soft mask has a fixed order: beginMask, the shape whose alpha counts, beginMaskedContent,
  // the content, endMask. The bounds use the same transform as the text, so that the layer lies
  // where the letters land.
  painter.beginMask(Painter::bounds(text, at));
  painter.drawText(text, at);
  painter.beginMaskedContent();
  // The content fills the whole view, not just the letters; what is seen of it is decided by the
  // mask. The 64 by 64 stripes are stretched to 240 by 90 here.
  painter.drawTexture(*pattern, viewRect(240.0f, 90.0f), at);
  painter.endMask();
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "soft_mask_pattern"));
}

TEST(PainterGoldenTest, DropShadowUnderText) {
  Painter painter(240, 110);
  painter.clear(kPaper);
  TextSettings settings = textSettings(40.0f);
  settings.color = {0.95f, 0.5f, 0.1f, 1.0f};
  const TextGeometry text = TextLayout::build("Shadow", settings, viewRect(240.0f, 50.0f));
  // Offsets follow screen space with y upwards: this shadow falls 3 right and 3 down, while the
  // second one goes 6 left and 5 up. Between them they cover both signs on both axes.
  const DropShadow dark{{0.0f, 0.0f, 0.0f, 0.6f}, 3.0f, -3.0f, true};
  painter.drawText(text, Affine2D::translation({120, 80}), &dark);
  const DropShadow far{{0.1f, 0.3f, 0.9f, 1.0f}, -6.0f, 5.0f, true};
  painter.drawText(text, Affine2D::translation({120, 28}), &far);
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "drop_shadow"));
}

TEST(PainterGoldenTest, TiltForeshortensAlongX) {
  auto picture = testPicture();
  Painter painter(260, 90);
  painter.clear(kBackdrop);
  TextSettings settings = textSettings(34.0f);
  const TextGeometry text = TextLayout::build("Tilt", settings, viewRect(120.0f, 50.0f));
  // A rotation of 60 degrees about the vertical axis, projected flat, halves widths about the pivot.
  const Affine2D tilt = Affine2D::scale({std::cos(60.0 * std::numbers::pi / 180.0), 1.0});
  for (int i = 0; i < 2; ++i) {
    const Affine2D at =
        Affine2D::translation({static_cast<float>(65 + 130 * i), 45}) * (i == 1 ? tilt : Affine2D::identity());
    painter.drawTexture(*picture, viewRect(110.0f, 70.0f), at, {{1.0f, 1.0f, 1.0f, 0.5f}, 1.0f});
    painter.drawText(text, at);
  }
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "tilt"));
}

TEST(PainterGoldenTest, MeshChangeMovesEveryCharacter) {
  Painter painter(260, 100);
  painter.clear(kPaper);
  TextSettings settings = textSettings(34.0f);
  settings.color = {0.2f, 0.1f, 0.4f, 1.0f};
  TextGeometry text = TextLayout::build("Wavy line", settings, viewRect(260.0f, 60.0f));
  // Each character is turned about its own centre and lifted on a wave, as a mesh effect would do.
  for (std::size_t q = 0; q < text.quadCount(); ++q) {
    TextVertex* v = &text.vertices[q * TextGeometry::kVerticesPerQuad];
    // Vertices 0 and 2 are opposite corners of the quad, so their midpoint is its centre.
    const float cx = (v[0].x + v[2].x) * 0.5f;
    const float cy = (v[0].y + v[2].y) * 0.5f;
    // The angle starts at 24.5 degrees and falls by 7 per quad, changing sign between quads 3 and
    // 4, so the characters lean both ways.
    const double angle = (static_cast<double>(q) - 3.5) * -7.0;
    // Read from right to left, this brings the centre to the origin, turns the quad, and puts it
    // back with the lift added. For q = 2 the lift is 14 * sin(1.8), about 13.6. The matrix is
    // complete before the first vertex is overwritten; taking the centre from half-moved vertices
    // would distort the quad.
    const Affine2D move =
        Affine2D::translation({cx, static_cast<float>(cy + 14.0 * std::sin(static_cast<double>(q) * 0.9))}) *
        Affine2D::rotation(static_cast<float>(angle)) * Affine2D::translation({-cx, -cy});
    for (std::size_t j = 0; j < TextGeometry::kVerticesPerQuad; ++j) {
      const Vec2 p = move.apply({v[j].x, v[j].y});
      v[j].x = static_cast<float>(p.x);
      v[j].y = static_cast<float>(p.y);
    }
  }
  painter.drawText(text, Affine2D::translation({130, 50}));
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "mesh_wave"));
}

TEST(PainterGoldenTest, OutlineAndNeonGlow) {
  Painter painter(300, 200);
  painter.clear(kBackdrop);
  TextSettings settings = textSettings(40.0f);
  settings.color = {0.98f, 0.85f, 0.2f, 1.0f};
  // The width belongs to the layout and the colour to the draw call: build prepares the outline
  // shapes, and drawText draws them when it is handed a colour.
  settings.outlineWidth = 3.0f;
  const Color black = Color::black();
  // An outlined word, and the same with a drop shadow that follows the outlined shape.
  const TextGeometry outlined = TextLayout::build("Outline", settings, viewRect(300.0f, 50.0f));
  painter.drawText(outlined, Affine2D::translation({150, 165}), nullptr, &black);
  const DropShadow shadow{{0.9f, 0.2f, 0.5f, 1.0f}, 4.0f, -4.0f, true};
  const Color white = Color::white();
  painter.drawText(outlined, Affine2D::translation({150, 110}), &shadow, &white);
  // Neon: a blurred shadow right behind the letters, in a bright colour.
  settings.outlineWidth = 0.0f;
  settings.color = {0.9f, 1.0f, 1.0f, 1.0f};
  // The changed settings need a new layout, as the outlined geometry built earlier keeps its own
  // width and colour.
  const TextGeometry neon = TextLayout::build("Neon", settings, viewRect(300.0f, 50.0f));
  // With a zero offset a sharp shadow would be hidden behind the letters; the blur of 4 is what
  // lets it show around them.
  const DropShadow glow{{0.1f, 0.9f, 1.0f, 1.0f}, 0.0f, 0.0f, true, 4.0f};
  painter.drawText(neon, Affine2D::translation({150, 45}), &glow);
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "outline_neon"));
}

}  // namespace
}  // namespace letrova::gfx
