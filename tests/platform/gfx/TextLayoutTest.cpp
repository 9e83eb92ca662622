/*
 * Lays out short strings with TextLayout::build and checks the geometry that comes back: quads,
 * line count, bounds, colours, atlas and outline images. The fixture supplies a starting
 * TextSettings and a rect; a typical test changes one field, builds again and compares the two
 * results. Vertex indices lean on two rules that the first test pins down: six vertices per quad,
 * and quads in text order with none for spaces or line breaks. The last test goes through
 * SharedTextLayouts, whose layouts outlive a call, so it clears them before each case and once
 * more at the end.
 */
#include "platform/gfx/TextLayout.h"

#include "platform/gfx/FontCache.h"
#include "platform/gfx/SharedTextLayouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace letrova::gfx {
namespace {

// Tolerances in the tests below are in layout units and suit the default font at size 40; changing
// the size or the rect here means checking them again.
class TextLayoutTest : public ::testing::Test {
 protected:
  // Returns a fresh copy on each call, so a test can alter its settings without touching another
  // layout's.
  TextSettings settings(TextAlignment alignment = TextAlignment::MiddleCenter) const {
    TextSettings s;
    s.font = FontCache::shared().defaultFont();
    s.fontSize = 40.0f;
    s.alignment = alignment;
    return s;
  }

  // Position first, then size, with y up: the rect spans -200 to 200 across and -50 (bottom) to 50
  // (top), centred on the origin.
  static constexpr Rect kRect{-200.0f, -50.0f, 400.0f, 100.0f};
};

// Seven letters in "Hi there" and three in "you" make 10 quads, hence 60 vertices. The counts are
// asserted, not just expected, because the loops below index by them.
TEST_F(TextLayoutTest, OneQuadOfSixVerticesPerVisibleCharacterInOrder) {
  const TextGeometry g = TextLayout::build("Hi there\nyou ", settings(), kRect);
  ASSERT_EQ(g.quadCount(), 10u) << "spaces and the line break have no quad";
  ASSERT_EQ(g.vertices.size(), 60u);
  EXPECT_EQ(g.lineCount, 2);
  for (std::size_t q = 0; q < g.quadCount(); ++q) {
    // Two triangles make a quad: 0 top-left, 1 top-right, 2 bottom-right, then 3 repeating 2, 4
    // bottom-left, and 5 repeating 0.
    const TextVertex* v = &g.vertices[q * 6];
    EXPECT_LT(v[0].x, v[1].x) << "top-left is left of top-right";
    EXPECT_GT(v[0].y, v[4].y) << "top-left is above bottom-left (y up)";
    EXPECT_EQ(v[2].x, v[3].x);
    EXPECT_EQ(v[2].y, v[3].y);
    EXPECT_EQ(v[0].x, v[5].x);
    EXPECT_EQ(v[0].y, v[5].y);
    EXPECT_LT(v[0].u, v[1].u);
    EXPECT_LT(v[0].v, v[4].v) << "v runs down the atlas";
  }
  // Characters of the first line run left to right; the second line lies below the first.
  const float firstLineY = g.vertices[0].y;
  // Quads 0 to 6 are the first line, so quad 7 is the "y" of "you".
  for (std::size_t q = 1; q < 7; ++q) {
    EXPECT_GT(g.vertices[q * 6].x, g.vertices[(q - 1) * 6].x) << q;
  }
  // The bottom of "y" must lie more than one font size below the top of "H".
  EXPECT_LT(g.vertices[7 * 6 + 4].y, firstLineY - 40.0f);
  ASSERT_NE(g.atlas, nullptr);
}

// Four ways to have nothing to draw: no text, only white space, no font, and a zero size. Each
// must give empty geometry rather than fail.
TEST_F(TextLayoutTest, EmptyTextOrNoFontGivesNoGeometry) {
  EXPECT_TRUE(TextLayout::build("", settings(), kRect).empty());
  EXPECT_TRUE(TextLayout::build(" \n  ", settings(), kRect).empty());
  TextSettings noFont = settings();
  noFont.font = nullptr;
  EXPECT_TRUE(TextLayout::build("abc", noFont, kRect).empty());
  TextSettings zero = settings();
  zero.fontSize = 0.0f;
  EXPECT_TRUE(TextLayout::build("abc", zero, kRect).empty());
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
  struct Case {
    TextAlignment alignment;
    int horizontal;  // -1 left, 0 centre, 1 right
    int vertical;    // 1 upper, 0 middle, -1 lower
  };
  const std::vector<Case> cases{
      {TextAlignment::UpperLeft, -1, 1},  {TextAlignment::MiddleLeft, -1, 0}, {TextAlignment::MiddleCenter, 0, 0},
      {TextAlignment::MiddleRight, 1, 0}, {TextAlignment::LowerRight, 1, -1}, {TextAlignment::LowerCenter, 0, -1},
  };
  for (const Case& c : cases) {
    const TextGeometry g = TextLayout::build("Hello", settings(c.alignment), kRect);
    const Rect box = g.bounds();
    const int id = static_cast<int>(c.alignment);
    // Ink sits a side bearing (a few units) inside the line's advance box.
    if (c.horizontal < 0) {
      // The ink's left edge may lie anywhere from -205 to -195.
      EXPECT_NEAR(box.x, kRect.x, 5.0f) << id;
    } else if (c.horizontal > 0) {
      EXPECT_NEAR(box.max().x, kRect.max().x, 5.0f) << id;
    } else {
      EXPECT_NEAR(box.center().x, kRect.center().x, 2.0f) << id;
    }
    // The block runs from ascender to descender; capitals reach near the ascender, "Hello" has no descender.
    if (c.vertical > 0) {
      // Together these two checks put the top of the ink from 40 up to, but not including, 50: the
      // room left above the capitals has to be there.
      EXPECT_NEAR(box.max().y, kRect.max().y, 10.0f) << id;
      EXPECT_LT(box.max().y, kRect.max().y) << id;
    } else if (c.vertical < 0) {
      // The descender's room stays free below "Hello", so its ink starts above -50 but no higher
      // than -38.
      EXPECT_NEAR(box.y, kRect.y, 12.0f) << id;
      EXPECT_GT(box.y, kRect.y) << id;
    } else {
      // Looser than the horizontal check, because the block is centred with its descender room
      // included, which shifts the ink of "Hello" off the middle.
      EXPECT_NEAR(box.center().y, kRect.center().y, 8.0f) << id;
    }
    // The preferred width counts advances and the box counts ink, so they differ by the outer side
    // bearings.
    EXPECT_NEAR(g.preferredWidth, box.width, 6.0f) << id;
  }
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenLines) {
  // The same letter on both lines cancels out the glyph's own shape, leaving the distance between
  // baselines.
  auto baselineGap = [&](float spacing) {
    TextSettings s = settings(TextAlignment::UpperLeft);
    s.lineSpacing = spacing;
    const TextGeometry g = TextLayout::build("x\nx", s, kRect);
    // An ASSERT would not compile here: it returns nothing, while this lambda returns a float.
    EXPECT_EQ(g.quadCount(), 2u);
    return g.vertices[4].y - g.vertices[6 + 4].y;  // bottom of the first x minus bottom of the second
  };
  const float single = baselineGap(1.0f);
  EXPECT_GT(single, 40.0f) << "a line is a bit taller than the em";
  EXPECT_NEAR(baselineGap(2.0f), 2.0f * single, 0.01f);
  EXPECT_NEAR(baselineGap(0.5f), 0.5f * single, 0.01f);
}

TEST_F(TextLayoutTest, WrappingBreaksAtSpacesToFitTheWidth) {
  TextSettings s = settings(TextAlignment::UpperLeft);
  s.wrap = true;
  // Room for 150 units across; the top edge is at y = 0 and lines run downwards from it.
  const Rect narrow{0.0f, -400.0f, 150.0f, 400.0f};
  const TextGeometry g = TextLayout::build("one two three four", s, narrow);
  EXPECT_EQ(g.quadCount(), 15u);
  EXPECT_GE(g.lineCount, 3);
  EXPECT_LE(g.bounds().max().x, narrow.max().x + 1.0f);
  // "one" starts the first line and "two" starts the second, both at the left edge.
  EXPECT_NEAR(g.vertices[3 * 6].x, g.vertices[0].x, 4.0f);
  // The limit is below the font size because "t" is taller than "o", which brings the two tops
  // closer than the baselines.
  EXPECT_LT(g.vertices[3 * 6].y, g.vertices[0].y - 30.0f);

  const TextGeometry longWord = TextLayout::build("abcdefghijklmnop", s, narrow);
  EXPECT_GE(longWord.lineCount, 2) << "a word longer than the width breaks between characters";
  EXPECT_LE(longWord.bounds().max().x, narrow.max().x + 1.0f);

  // Without wrapping the same text stays on one line, although it is wider than the rect.
  s.wrap = false;
  EXPECT_EQ(TextLayout::build("one two three four", s, narrow).lineCount, 1);
}

TEST_F(TextLayoutTest, ColourTagsAreMultipliedWithTheViewColour) {
  TextSettings s = settings();
  // White at half alpha: a tag's red times this is {1, 0, 0, 0.5}, so the tag sets the hue and the
  // view's alpha survives.
  s.color = {1.0f, 1.0f, 1.0f, 0.5f};
  const TextGeometry g = TextLayout::build("<color=#FF0000>a</color>b<color=#00FF00>c</color>", s, kRect);
  ASSERT_EQ(g.quadCount(), 3u);
  EXPECT_EQ(g.vertices[0].color, (Color{1.0f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(g.vertices[6].color, (Color{1.0f, 1.0f, 1.0f, 0.5f}));
  EXPECT_EQ(g.vertices[12 + 5].color, (Color{0.0f, 1.0f, 0.0f, 0.5f}));

  EXPECT_EQ(TextLayout::build("<b>x</b>", settings(), kRect).quadCount(), 8u) << "an unknown tag shows as text";
  s.richText = false;
  // With rich text off the markup is plain characters: 15 for the opening tag, 1 for "a" and 8 for
  // the closing tag give 24 quads.
  EXPECT_EQ(TextLayout::build("<color=#FF0000>a</color>", s, kRect).quadCount(), 24u);
}

// The default font, and the editor's text font: a script family's one face, flagged bold and italic itself, on which
// a style asked for must still show.
TEST_F(TextLayoutTest, SynthesisedBoldWidensAndItalicLeans) {
  const FontPtr lobster = FontCache::shared().load("/usr/share/fonts/opentype/lobster/lobster.otf");
  // Both flags must be set for this font to exercise the case; a face without them would only
  // repeat what the default font shows.
  ASSERT_TRUE(lobster->faceIsBold() && lobster->faceIsItalic());
  for (const FontPtr& font : {FontCache::shared().defaultFont(), lobster}) {
    SCOPED_TRACE(font->name());
    auto layout = [&](FontStyle style) {
      TextSettings s = settings(TextAlignment::MiddleLeft);
      s.font = font;
      s.style = style;
      return TextLayout::build("lll", s, kRect);
    };
    const TextGeometry normal = layout(FontStyle::Normal);
    const TextGeometry bold = layout(FontStyle::Bold);
    const TextGeometry italic = layout(FontStyle::Italic);
    const TextGeometry both = layout(FontStyle::BoldAndItalic);
    // Width of the first "l", top-right minus top-left. A plain upright stroke makes added weight
    // or lean show directly in its box.
    const float normalGlyph = normal.vertices[1].x - normal.vertices[0].x;
    EXPECT_GT(bold.vertices[1].x - bold.vertices[0].x, normalGlyph + 1.0f) << "a bold stroke is wider";
    EXPECT_GT(bold.preferredWidth, normal.preferredWidth + 3.0f) << "bold advances grow";
    // A glyph's box spans the lean of its whole height once sheared.
    EXPECT_GT(italic.vertices[1].x - italic.vertices[0].x, normalGlyph + 0.1f * 28.0f);
    EXPECT_GT(both.vertices[1].x - both.vertices[0].x, italic.vertices[1].x - italic.vertices[0].x);
  }
}

TEST_F(TextLayoutTest, RasterScaleSharpensGlyphsWithoutMovingQuads) {
  TextSettings s = settings();
  const TextGeometry one = TextLayout::build("Ag", s, kRect);
  s.rasterScale = 2.0f;
  const TextGeometry two = TextLayout::build("Ag", s, kRect);
  ASSERT_EQ(one.quadCount(), two.quadCount());
  EXPECT_NEAR(two.bounds().width, one.bounds().width, 1.0f);
  EXPECT_NEAR(two.bounds().height, one.bounds().height, 1.0f);
  // Twice the scale means about four times the pixels per glyph; asking for more than three leaves
  // room for atlas space that does not scale.
  EXPECT_GT(two.atlas->width() * two.atlas->height(), 3 * one.atlas->width() * one.atlas->height());
}

// The outline is a separate, larger image in the same atlas, one per quad, placed by a pixel
// offset from the glyph; the quad itself keeps its place.
TEST_F(TextLayoutTest, AnOutlineGrowsEachGlyphImageWithoutMovingItsQuad) {
  TextSettings s = settings();
  const TextGeometry plain = TextLayout::build("Ob", s, kRect);
  EXPECT_TRUE(plain.outlines.empty());
  s.outlineWidth = 5.0f;
  s.rasterScale = 2.0f;  // ten outline pixels
  const TextGeometry ringed = TextLayout::build("Ob", s, kRect);
  ASSERT_EQ(ringed.quadCount(), plain.quadCount());
  ASSERT_EQ(ringed.outlines.size(), ringed.quadCount());
  for (std::size_t q = 0; q < ringed.quadCount(); ++q) {
    EXPECT_NEAR(ringed.vertices[q * 6].x, plain.vertices[q * 6].x, 0.5f) << "quad " << q;
    const TextVertex& topLeft = ringed.vertices[q * 6];
    const TextVertex& bottomRight = ringed.vertices[q * 6 + 2];
    // Texture coordinates are fractions of the atlas, so the difference in u times the atlas width
    // gives the glyph's width in pixels.
    const int glyphWidth = static_cast<int>(std::lround((bottomRight.u - topLeft.u) * ringed.atlas->width()));
    const GlyphOutline& ring = ringed.outlines[q];
    // Width 5 at raster scale 2 is 10 pixels: the ring image starts 10 before the glyph on both
    // axes and is 20 wider, 10 for each side.
    EXPECT_NEAR(ring.offsetX, -10, 1) << "quad " << q;
    EXPECT_NEAR(ring.offsetY, -10, 1) << "quad " << q;
    EXPECT_NEAR(ring.atlasRect.width, glyphWidth + 20, 2) << "quad " << q;
  }
  // The hole of the O shrinks but stays open: its centre is clear in the outline image.
  const GlyphOutline& o = ringed.outlines[0];
  EXPECT_EQ(ringed.atlas->alphaAt(o.atlasRect.x + o.atlasRect.width / 2, o.atlasRect.y + o.atlasRect.height / 2), 0);
  // Four pixels in from the left edge at mid-height falls inside the ten-pixel ring.
  EXPECT_EQ(ringed.atlas->alphaAt(o.atlasRect.x + 4, o.atlasRect.y + o.atlasRect.height / 2), 255)
      << "the ring is solid where the stroke covers it";
  // The factor 2 counts the left and the right side.
  EXPECT_NEAR(ringed.inkBounds().width - ringed.bounds().width, 2.0f * 1.4143f * ringed.outlineReach, 0.01f);
}

// Text views that show the same text share one layout; a view whose settings differ in anything that shapes the
// layout gets its own. Each case lays out the plain text first, then the changed one, through the shared layouts,
// and checks it against a layout of its own.
TEST_F(TextLayoutTest, SharedLayoutsAreSharedOnlyBetweenEqualSettings) {
  struct Case {
    const char* what;
    std::function<void(TextSettings&)> change;
  };
  const Case cases[] = {
      {"an outline", [](TextSettings& s) { s.outlineWidth = 4.0f; }},
      {"a size", [](TextSettings& s) { s.fontSize = 52.0f; }},
      {"bold", [](TextSettings& s) { s.style = FontStyle::Bold; }},
      {"an alignment", [](TextSettings& s) { s.alignment = TextAlignment::UpperLeft; }},
      {"a raster scale", [](TextSettings& s) { s.rasterScale = 2.0f; }},
  };
  for (const Case& c : cases) {
    // Starts each case with no kept layouts, so the only earlier entry the changed settings could
    // wrongly match is the plain one built just below.
    SharedTextLayouts::clear();
    const TextSettings plain = settings();
    TextSettings changed = plain;
    c.change(changed);
    (void)SharedTextLayouts::build("Sophia", plain, kRect);
    const TextGeometry shared = SharedTextLayouts::build("Sophia", changed, kRect);
    // Built directly, so it is the reference for what the changed settings should give.
    const TextGeometry own = TextLayout::build("Sophia", changed, kRect);
    ASSERT_EQ(shared.vertices.size(), own.vertices.size()) << c.what;
    // Tells the outline case apart: plain text has no outlines, while outlined "Sophia" has six.
    EXPECT_EQ(shared.outlines.size(), own.outlines.size()) << c.what;
    for (std::size_t i = 0; i < own.vertices.size(); ++i) {
      EXPECT_NEAR(shared.vertices[i].x, own.vertices[i].x, 1e-3f) << c.what << ", vertex " << i;
      EXPECT_NEAR(shared.vertices[i].y, own.vertices[i].y, 1e-3f) << c.what << ", vertex " << i;
    }
    // Raster scale hardly moves the quads, so the atlas area is what exposes a plain layout handed
    // out in that case.
    EXPECT_EQ(shared.atlas->width() * shared.atlas->height(), own.atlas->width() * own.atlas->height()) << c.what;
  }
  // Leaves no layouts behind for whichever test runs next in this process.
  SharedTextLayouts::clear();
}

}  // namespace
}  // namespace letrova::gfx
