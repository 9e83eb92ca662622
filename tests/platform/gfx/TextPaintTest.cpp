/*
 * Lays out short texts, recolours or moves their vertices, and checks how TextPaint::of classifies
 * the result. One test covers the choice of kind, the other the end points and colours of a
 * gradient and the shadow derived from it. The text must be laid out before an effect is applied,
 * because the effect works on finished vertices.
 */
#include "platform/gfx/TextPaint.h"

#include "platform/gfx/DropShadow.h"
#include "platform/gfx/FontCache.h"
#include "platform/gfx/GradientEffect.h"
#include "platform/gfx/TextLayout.h"

#include <gtest/gtest.h>

#include <functional>

namespace letrova::gfx {
namespace {

TextGeometry laidOut(std::string_view text) {
  TextSettings settings;
  settings.font = FontCache::shared().defaultFont();
  settings.fontSize = 30.0f;
  return TextLayout::build(text, settings, {-100.0f, -20.0f, 200.0f, 40.0f});
}

GradientEffect gradient(const char* direction) {
  GradientEffect effect;
  // The result is dereferenced without a check, so direction must be a name the lookup knows.
  effect.direction = *gradientDirectionFromName(direction);
  effect.color1 = {1.0f, 0.0f, 0.0f, 1.0f};
  // The half alpha is what lets the second test see alpha change along the text and in its shadow.
  effect.color2 = {0.0f, 0.0f, 1.0f, 0.5f};
  effect.color3 = {0.0f, 1.0f, 0.0f, 1.0f};
  effect.color4 = {1.0f, 1.0f, 0.0f, 1.0f};
  return effect;
}

// Which passes are drawn as one mask: the colour must be one colour, or one linear gradient, over all the text.
TEST(TextPaintTest, OneColourOrOneLinearGradientIsOneMaskTheRestGoesGlyphByGlyph) {
  using Kind = TextPaint::Kind;
  struct Case {
    const char* what;
    // Builds the geometry when the case runs, so each case alters its own copy.
    std::function<TextGeometry()> make;
    Kind expected;
  };
  const Case cases[] = {
      {"one colour", [] { return laidOut("Name art"); }, Kind::Solid},
      {"transparent",
       [] {
         TextGeometry g = laidOut("Name art");
         // Clears alpha on every vertex; the colours remain, so alpha alone must lead to Nothing.
         for (TextVertex& v : g.vertices) v.color.a = 0.0f;
         return g;
       },
       Kind::Nothing},
      {"a horizontal gradient",
       [] {
         TextGeometry g = laidOut("Name art");
         gradient("Horizontal").apply(g);
         return g;
       },
       Kind::Gradient},
      {"a gradient at an angle",
       [] {
         TextGeometry g = laidOut("Name art");
         gradient("Angle").apply(g);
         return g;
       },
       Kind::Gradient},
      {"four corners (not linear)",
       [] {
         TextGeometry g = laidOut("Name art");
         gradient("Diagonal").apply(g);
         return g;
       },
       Kind::PerGlyph},
      {"colour tags", [] { return laidOut("<color=#FF0000>Na</color>me"); }, Kind::PerGlyph},
      {"a gradient whose letters a mesh effect moved",
       [] {
         TextGeometry g = laidOut("Name art");
         gradient("Horizontal").apply(g);
         // The integer division i / 6 is the quad's index, so the letters move by 0, 7, 14 and so
         // on while keeping their colours. Colour then jumps between neighbouring letters, and no
         // single line through the text fits all of them.
         for (std::size_t i = 0; i < g.vertices.size(); ++i) g.vertices[i].x += static_cast<float>(i / 6) * 7.0f;
         return g;
       },
       Kind::PerGlyph},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextPaint::of(c.make(), nullptr).kind, c.expected);
  }
}

TEST(TextPaintTest, TheGradientRunsBetweenTheTextsEndsAndAShadowTakesItsColour) {
  TextGeometry g = laidOut("Name art");
  gradient("Horizontal").apply(g);
  const TextPaint paint = TextPaint::of(g, nullptr);
  ASSERT_EQ(paint.kind, TextPaint::Kind::Gradient);
  const Rect box = g.bounds();
  // Colour 1 at the left edge of the characters' box, colour 2 at its right edge (the paint may run either way).
  const bool leftFirst = paint.start.x < paint.end.x;
  // One flag orders both points and colours, so each colour stays with its own end whichever way
  // the paint runs.
  const Vec2 left = leftFirst ? paint.start : paint.end;
  const Vec2 right = leftFirst ? paint.end : paint.start;
  const Color atLeft = leftFirst ? paint.color : paint.endColor;
  const Color atRight = leftFirst ? paint.endColor : paint.color;
  EXPECT_NEAR(left.x, box.x, 0.01f);
  EXPECT_NEAR(right.x, box.max().x, 0.01f);
  EXPECT_NEAR(atLeft.r, 1.0f, 0.002f);
  EXPECT_NEAR(atRight.b, 1.0f, 0.002f);
  EXPECT_NEAR(atRight.a, 0.5f, 0.002f);

  // The shadow is one colour whose alpha follows the vertices': here it changes with them, still linearly.
  const DropShadow shadow{{0.0f, 0.0f, 0.0f, 0.8f}, 2.0f, -2.0f, true};
  const TextPaint shade = TextPaint::of(g, &shadow.color);
  ASSERT_EQ(shade.kind, TextPaint::Kind::Gradient);
  const bool shadeLeftFirst = shade.start.x < shade.end.x;
  // Shadow alpha is multiplied by vertex alpha: 0.8 * 1.0 = 0.8 at the left and 0.8 * 0.5 = 0.4 at
  // the right.
  EXPECT_NEAR((shadeLeftFirst ? shade.color : shade.endColor).a, 0.8f, 0.002f);
  EXPECT_NEAR((shadeLeftFirst ? shade.endColor : shade.color).a, 0.4f, 0.002f);
  // Without a gradient the vertex alpha is the same throughout, so the same shadow colour becomes
  // Solid.
  EXPECT_EQ(TextPaint::of(laidOut("Name"), &shadow.color).kind, TextPaint::Kind::Solid);
}

}  // namespace
}  // namespace letrova::gfx
