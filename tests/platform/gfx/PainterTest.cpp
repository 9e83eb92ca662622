/*
 * Checks the painter's rules on single pixels, without stored pictures. Most tests draw a small
 * scene on a fresh Painter, read it back through readRect or toTexture, and compare straight-alpha
 * colours. Screen y counts up from the bottom while texture rows count down from the top, so the
 * tests depend on that flip in the read-back. Groups, masks and clips form nested states that must
 * be closed in reverse order. Text goes through TextLayout first, and the tests change its
 * vertices to see what the drawing takes from them.
 */
#include "platform/gfx/Painter.h"

#include "platform/gfx/FontCache.h"
#include "platform/gfx/GradientEffect.h"
#include "platform/gfx/TextLayout.h"
#include "tests/platform/gfx/GoldenImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace letrova::gfx {
namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// The pixel at (x, y) of the screen image, y counted up from the bottom row like screen space.
Rgba8 screenPixel(const Painter& painter, int x, int y) { return painter.readRect({x, y, 1, 1})->getPixel(0, 0); }

std::shared_ptr<Texture> solidTexture(int width, int height, Rgba8 color) {
  auto texture = Texture::create(width, height, "solid");
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      texture->setPixel(x, y, color);
    }
  }
  return texture;
}

// The channels are bytes but are promoted to int before the subtraction, so a negative difference
// is handled correctly. The int casts make the message print numbers instead of characters.
void expectNear(Rgba8 got, Rgba8 want, int tolerance, const std::string& where) {
  EXPECT_LE(std::abs(got.r - want.r), tolerance) << where << " red " << int(got.r) << " vs " << int(want.r);
  EXPECT_LE(std::abs(got.g - want.g), tolerance) << where << " green " << int(got.g) << " vs " << int(want.g);
  EXPECT_LE(std::abs(got.b - want.b), tolerance) << where << " blue " << int(got.b) << " vs " << int(want.b);
  EXPECT_LE(std::abs(got.a - want.a), tolerance) << where << " alpha " << int(got.a) << " vs " << int(want.a);
}

// The layout rect is centred on the origin, so callers place the text by its middle. No colour is
// set, and the tests below rely on the default being opaque white.
TextGeometry sampleText(std::string_view text, float size = 24.0f) {
  TextSettings settings;
  settings.font = FontCache::shared().defaultFont();
  settings.fontSize = size;
  return TextLayout::build(text, settings, {-40.0f, -15.0f, 80.0f, 30.0f});
}

TEST(PainterTest, AnUnscaledTextureLandsPixelForPixelUpright) {
  auto texture = Texture::create(3, 2, "grid");
  const std::vector<Rgba8> colors{{255, 0, 0, 255},  {0, 255, 0, 255},   {0, 0, 255, 255},
                                  {10, 20, 30, 255}, {255, 255, 0, 255}, {200, 100, 50, 128}};
  for (int i = 0; i < 6; ++i) {
    // Colours are listed row by row from the top: i = 4 is column 1 of row 1, the yellow texel.
    texture->setPixel(i % 3, i / 3, colors[static_cast<std::size_t>(i)]);
  }
  Painter painter(12, 10);
  // The rect is as large as the texture and starts on whole pixels, so one texel covers exactly
  // one pixel and no filtering may show.
  painter.drawTexture(*texture, {4.0f, 3.0f, 3.0f, 2.0f}, Affine2D::identity());
  auto read = painter.readRect({4, 3, 3, 2});
  for (int i = 0; i < 6; ++i) {
    // The last texel has alpha 128 and may be off by one. Multiplied by its alpha and rounded, 200
    // becomes 100, which divides back to 199. Opaque texels lose nothing and must match exactly.
    expectNear(read->getPixel(i % 3, i / 3), colors[static_cast<std::size_t>(i)], i == 5 ? 1 : 0,
               "texel " + std::to_string(i));
  }
  EXPECT_EQ(screenPixel(painter, 3, 3).a, 0) << "nothing left of the rect";
  // The rect covers rows 3 and 4, so row 5 is the first one above it.
  EXPECT_EQ(screenPixel(painter, 4, 5).a, 0) << "nothing above the rect";
}

TEST(PainterTest, TintMultipliesColourAndItsAlphaIsOpacity) {
  auto texture = solidTexture(4, 4, {200, 100, 50, 255});
  Painter painter(16, 8);
  painter.drawTexture(*texture, {0.0f, 0.0f, 4.0f, 4.0f}, Affine2D::identity(), {{0.5f, 1.0f, 0.0f, 1.0f}, 1.0f});
  painter.drawTexture(*texture, {8.0f, 0.0f, 4.0f, 4.0f}, Affine2D::identity(), {{1.0f, 1.0f, 1.0f, 0.5f}, 1.0f});
  // The texel 200, 100, 50 times the tint 0.5, 1, 0 gives 100, 100, 0. In the second draw the
  // tint's alpha of 0.5 gives 127.5, which the tolerance lets round either way.
  expectNear(screenPixel(painter, 1, 1), {100, 100, 0, 255}, 1, "tinted");
  expectNear(screenPixel(painter, 9, 1), {200, 100, 50, 128}, 1, "half opacity");
}

TEST(PainterTest, FillAmountShowsTheLeftPartWithoutSqueezing) {
  auto texture = Texture::create(8, 1, "ramp");
  for (int x = 0; x < 8; ++x) {
    texture->setPixel(x, 0, {static_cast<std::uint8_t>(x * 30), 0, 0, 255});
  }
  Painter painter(8, 1);
  // Half of the width of 8 leaves columns 0 to 3. Column 3 must still show texel 3, red 90; a
  // squeezed picture would have texels 6 and 7 there, red 180 to 210.
  painter.drawTexture(*texture, {0.0f, 0.0f, 8.0f, 1.0f}, Affine2D::identity(), {Color::white(), 0.5f});
  for (int x = 0; x < 8; ++x) {
    const Rgba8 p = screenPixel(painter, x, 0);
    if (x < 4) {
      EXPECT_EQ(p, (Rgba8{static_cast<std::uint8_t>(x * 30), 0, 0, 255})) << x;
    } else {
      EXPECT_EQ(p.a, 0) << x;
    }
  }
}

TEST(PainterTest, AStronglyShrunkPictureAveragesInsteadOfAliasing) {
  // One-pixel black and white checks: any sampling that skips texels shows black or white, not grey.
  auto checks = Texture::create(64, 64, "checks");
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const auto v = static_cast<std::uint8_t>((x + y) % 2 == 0 ? 255 : 0);
      checks->setPixel(x, y, {v, v, v, 255});
    }
  }
  // The sizes give 8, 12.8 and about 4.9 texels per pixel, so the averaging is also tried where
  // pixel edges cut through texels.
  for (float size : {8.0f, 5.0f, 13.0f}) {
    Painter painter(16, 16);
    painter.drawTexture(*checks, {1.0f, 1.0f, size, size}, Affine2D::identity());
    // Reading starts one pixel inside the drawn rect and stops one before its far edge, because
    // edge pixels may blend with the empty surroundings. For size 8, the rect covers 1 to 8 and
    // pixels 2 to 7 are read.
    auto read = painter.readRect({2, 2, static_cast<int>(size) - 2, static_cast<int>(size) - 2});
    for (int y = 0; y < read->height(); ++y) {
      for (int x = 0; x < read->width(); ++x) {
        const Rgba8 p = read->getPixel(x, y);
        // Equal shares of 0 and 255 average 127.5. The margin of 24 allows for uneven weights
        // while still rejecting plain black or white.
        EXPECT_NEAR(p.r, 128, 24) << "size " << size << " at " << x << ", " << y;
        EXPECT_EQ(p.a, 255);
      }
    }
  }
}

TEST(PainterTest, ChangedPixelsAreDrawnNextTime) {
  auto texture = solidTexture(2, 2, {255, 0, 0, 255});
  Painter painter(2, 2);
  painter.drawTexture(*texture, {0.0f, 0.0f, 2.0f, 2.0f}, Affine2D::identity());
  // The texture has been drawn once by now, so a copy of its pixels kept from that draw would be
  // out of date. The second draw is opaque and covers the first completely.
  texture->setPixel(0, 0, {0, 0, 255, 255});
  painter.drawTexture(*texture, {0.0f, 0.0f, 2.0f, 2.0f}, Affine2D::identity());
  EXPECT_EQ(screenPixel(painter, 0, 1), (Rgba8{0, 0, 255, 255})) << "texel (0, 0) is the top-left pixel";
  // Texel (1, 1), left as it was, keeps its red, so the update did not spread to its neighbours.
  EXPECT_EQ(screenPixel(painter, 1, 0), (Rgba8{255, 0, 0, 255}));
}

TEST(PainterTest, GroupAlphaFadesTheGroupAsOneLayerWithinItsBounds) {
  Painter painter(20, 10);
  painter.pushGroup({0.0f, 0.0f, 15.0f, 10.0f});
  painter.fillRect({0.0f, 0.0f, 10.0f, 10.0f}, Affine2D::identity(), kRed);
  // This rect runs from x = 5 to 20. It overlaps the first one up to x = 10 and passes the group's
  // edge at 15, which sets up the checks at x = 7 and x = 17.
  painter.fillRect({5.0f, 0.0f, 15.0f, 10.0f}, Affine2D::identity(), kRed);
  painter.popGroup(0.5f);
  const Rgba8 single = screenPixel(painter, 2, 5);
  expectNear(single, {255, 0, 0, 128}, 1, "one rect");
  // Faded separately, two layers of 0.5 would give 1 - 0.5 * 0.5 = 0.75, an alpha of about 191
  // instead of 128.
  EXPECT_EQ(screenPixel(painter, 7, 5), single) << "overlapping parts of a group are not blended twice";
  EXPECT_EQ(screenPixel(painter, 17, 5).a, 0) << "a group draws nothing outside its bounds";
}

TEST(PainterTest, SoftMaskShowsContentOnlyThroughTheMaskAlpha) {
  for (float maskAlpha : {1.0f, 0.5f, 0.0f}) {
    Painter painter(30, 10);
    painter.fillRect({0.0f, 0.0f, 30.0f, 10.0f}, Affine2D::identity(), {0.0f, 1.0f, 0.0f, 1.0f});
    painter.beginMask({0.0f, 0.0f, 30.0f, 10.0f});
    // The mask shape is red and the content blue. The expected colours have no red at all, because
    // just the alpha of the shape takes part.
    painter.fillRect({0.0f, 0.0f, 10.0f, 10.0f}, Affine2D::identity(), kRed);
    // Three zones arise: an opaque mask up to x = 10, a half one up to x = 20, and none beyond
    // that.
    painter.fillRect({10.0f, 0.0f, 10.0f, 10.0f}, Affine2D::identity(), {1.0f, 0.0f, 0.0f, 0.5f});
    painter.beginMaskedContent();
    painter.fillRect({0.0f, 0.0f, 30.0f, 10.0f}, Affine2D::identity(), kBlue);
    painter.endMask(maskAlpha);
    // These are the shares of blue that replace green. At a mask alpha of 0.5 the opaque zone
    // rounds to 128 and the half zone, 63.75, to 64, which leaves a green of 191 there.
    const auto full = static_cast<std::uint8_t>(std::lround(255.0f * maskAlpha));
    const auto half = static_cast<std::uint8_t>(std::lround(127.5f * maskAlpha));
    const std::string label = "mask alpha " + std::to_string(maskAlpha);
    expectNear(screenPixel(painter, 5, 5), {0, static_cast<std::uint8_t>(255 - full), full, 255}, 1,
               label + ", opaque mask");
    expectNear(screenPixel(painter, 15, 5), {0, static_cast<std::uint8_t>(255 - half), half, 255}, 1,
               label + ", half mask");
    // Content outside the mask is dropped without touching what lies below, so this comparison has
    // no tolerance.
    EXPECT_EQ(screenPixel(painter, 25, 5), (Rgba8{0, 255, 0, 255})) << label << ": outside the mask";
  }
}

TEST(PainterTest, ReadRectIsUprightAndReadsOutsideAsTransparent) {
  Painter painter(6, 6);
  painter.fillRect({0.0f, 0.0f, 2.0f, 2.0f}, Affine2D::identity(), kRed);  // bottom-left corner of the screen
  // The read starts one column left of the screen, so screen x is the read column minus 1. Row 3
  // is screen row 0, which puts the red square in columns 1 and 2 of rows 2 and 3.
  auto read = painter.readRect({-1, 0, 4, 4});
  EXPECT_EQ(read->getPixel(1, 3), (Rgba8{255, 0, 0, 255})) << "the bottom row is the texture's last row";
  EXPECT_EQ(read->getPixel(2, 2), (Rgba8{255, 0, 0, 255}));
  // This is screen pixel (0, 2), just above the red square.
  EXPECT_EQ(read->getPixel(1, 1).a, 0);
  EXPECT_EQ(read->getPixel(0, 3).a, 0) << "left of the screen";
  EXPECT_EQ(painter.toTexture()->getPixel(0, 5), (Rgba8{255, 0, 0, 255}));
}

TEST(PainterTest, StatesMustBeClosedInReverseOrder) {
  Painter painter(4, 4);
  // With nothing open, even a plain pop is refused.
  EXPECT_THROW(painter.popGroup(1.0f), std::logic_error);
  painter.pushGroup({0.0f, 0.0f, 4.0f, 4.0f});
  EXPECT_THROW(painter.popClip(), std::logic_error);
  EXPECT_THROW(painter.endMask(), std::logic_error);
  // The two refused calls must have left the group open, or this matching pop would throw as well.
  painter.popGroup(1.0f);
  painter.beginMask({0.0f, 0.0f, 4.0f, 4.0f});
  EXPECT_THROW(painter.endMask(), std::logic_error) << "content must start before the mask ends";
}

// A zero scale gives a matrix without an inverse. Such a draw has to vanish quietly, and the blue
// fill at the end shows that no failure lingers in the painter.
TEST(PainterTest, AFlattenedTransformDrawsNothingAndLaterDrawingStillWorks) {
  auto texture = solidTexture(2, 2, {255, 0, 0, 255});
  const TextGeometry text = sampleText("A");
  Painter painter(8, 8);
  painter.drawTexture(*texture, {0.0f, 0.0f, 8.0f, 8.0f}, Affine2D::scale({0.0, 1.0}));
  painter.drawText(text, Affine2D::scale({1.0, 0.0}));
  // A clip flattened to a point lets nothing through, so the red fill stays invisible. It still
  // counts as an open state and needs its popClip.
  painter.pushClip({0.0f, 0.0f, 8.0f, 8.0f}, Affine2D::scale({0.0, 0.0}));
  painter.fillRect({0.0f, 0.0f, 8.0f, 8.0f}, Affine2D::identity(), kRed);
  painter.popClip();
  EXPECT_EQ(screenPixel(painter, 4, 4).a, 0);
  painter.fillRect({0.0f, 0.0f, 8.0f, 8.0f}, Affine2D::identity(), kBlue);
  EXPECT_EQ(screenPixel(painter, 4, 4), (Rgba8{0, 0, 255, 255}));
}

TEST(PainterTest, TextIsDrawnWhereItsVerticesAreWithTheirColours) {
  const TextGeometry text = sampleText("Hex");
  Painter reference(100, 50);
  // The text is placed away from the borders, so that its glyphs and the shifted copy both fit the
  // picture.
  reference.drawText(text, Affine2D::translation({40.0, 20.0}));

  // Every vertex moved by whole pixels: the picture moves by exactly that much.
  TextGeometry moved = text;
  for (TextVertex& v : moved.vertices) {
    v.x += 7.0f;
    v.y += 3.0f;
  }
  Painter shifted(100, 50);
  shifted.drawText(moved, Affine2D::translation({40.0, 20.0}));
  // The second window starts at (7, 3), which cancels the shift, and both windows are 90 by 45 so
  // that they stay inside the 100 by 50 picture. Whole-pixel moves keep the glyphs' place within a
  // pixel, so no difference is allowed.
  EXPECT_EQ(test::maxChannelDifference(*reference.readRect({0, 0, 90, 45}), *shifted.readRect({7, 3, 90, 45})), 0);

  // Recoloured vertices are drawn in their new colour.
  TextGeometry red = text;
  for (TextVertex& v : red.vertices) {
    v.color = kRed;
  }
  Painter recoloured(100, 50);
  recoloured.drawText(red, Affine2D::translation({40.0, 20.0}));
  auto picture = recoloured.toTexture();
  int inked = 0;
  for (int y = 0; y < picture->height(); ++y) {
    for (int x = 0; x < picture->width(); ++x) {
      const Rgba8 p = picture->getPixel(x, y);
      if (p.a > 0) {
        ++inked;
        EXPECT_EQ(p.g, 0);
        EXPECT_EQ(p.r, 255) << "straight alpha keeps the full colour at the anti-aliased edges";
      }
    }
  }
  // The checks inside the loop apply to inked pixels alone, so an empty picture would pass them;
  // this count rules that out.
  EXPECT_GT(inked, 100);
}

// Text is drawn through a coverage kept between draws; only what decides its pixels may share one.
TEST(PainterTest, KeptTextCoveragesFollowTheSubPixelPlaceButNotTheColour) {
  const TextGeometry text = sampleText("Hex");
  auto drawn = [&](Vec2 at, Color color) {
    // Recolouring works on a copy, so the shared layout is the same for all calls and just the
    // place and the colour vary.
    TextGeometry coloured = text;
    for (TextVertex& v : coloured.vertices) v.color = color;
    // A new painter for each call starts from an empty picture, so the comparisons see one draw at
    // a time.
    Painter painter(100, 50);
    painter.drawText(coloured, Affine2D::translation(at));
    return painter.toTexture();
  };
  const auto whole = drawn({40.0f, 20.0f}, kRed);
  const auto between = drawn({40.25f, 20.0f}, kRed);
  const auto movedOn = drawn({52.0f, 23.0f}, kRed);
  // Moved between pixels, the glyphs are sampled anew; moved by whole pixels, the same pixels land further on.
  EXPECT_GT(test::maxChannelDifference(*whole, *between), 20);
  // Repeating the draw at the same quarter-pixel place must give identical pixels, whether its
  // coverage is kept or made anew.
  EXPECT_EQ(test::maxChannelDifference(*between, *drawn({40.25f, 20.0f}, kRed)), 0);
  // Another colour in the same place covers exactly the same pixels as much.
  const auto blue = drawn({40.0f, 20.0f}, kBlue);
  int inked = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Alpha alone is compared, since the colours differ on purpose.
      EXPECT_EQ(blue->getPixel(x, y).a, whole->getPixel(x, y).a) << x << "," << y;
      if (whole->getPixel(x, y).a > 0) {
        ++inked;
      }
      // Rows of the picture run downwards: 3 pixels up on the screen is 3 rows up in the picture.
      if (x + 12 < 100 && y >= 3) {
        // The move from (40, 20) to (52, 23) is 12 right and 3 up, so pixel (x, y) lands at (x +
        // 12, y - 3). The condition above skips pixels whose partner would fall outside the
        // picture.
        EXPECT_EQ(movedOn->getPixel(x + 12, y - 3), whole->getPixel(x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_GT(inked, 100);
}

TEST(PainterTest, DropShadowLiesUnderTheTextAtItsOffset) {
  const TextGeometry text = sampleText("I", 40.0f);
  const Rect box = text.bounds();
  const Affine2D at = Affine2D::translation({30.0, 30.0});
  // The middle of the glyph's box, moved by the same 30 as the text, lies within the vertical stem
  // of the I, where the ink is solid and not an anti-aliased edge.
  const int stemX = static_cast<int>(std::lround(30.0 + box.center().x));
  const int stemY = static_cast<int>(std::lround(30.0 + box.center().y));
  DropShadow shadow{{0.0f, 0.0f, 1.0f, 1.0f}, 10.0f, -4.0f, true};
  Painter painter(60, 60);
  painter.drawText(text, at, &shadow);
  EXPECT_EQ(screenPixel(painter, stemX, stemY), (Rgba8{255, 255, 255, 255})) << "the text covers its shadow";
  // Ten pixels sideways is far enough to clear the stem, so the shadow is seen here without the
  // text over it.
  EXPECT_EQ(screenPixel(painter, stemX + 10, stemY - 4), (Rgba8{0, 0, 255, 255})) << "shadow at the offset";

  shadow.enabled = false;
  Painter plain(60, 60);
  plain.drawText(text, at, &shadow);
  EXPECT_EQ(screenPixel(plain, stemX + 10, stemY - 4).a, 0) << "a disabled shadow is not drawn";
}

TEST(PainterTest, OutlineRingsTheGlyphsAndTakesTheirAlpha) {
  // An "I" at 40: a vertical stem; the outline reaches 4 units past its edges, and not beyond.
  TextSettings settings;
  settings.font = FontCache::shared().defaultFont();
  settings.fontSize = 40.0f;
  settings.outlineWidth = 4.0f;
  const TextGeometry text = TextLayout::build("I", settings, {-40.0f, -15.0f, 80.0f, 30.0f});
  // One outline is expected per quad. The assertion stops the test here, because the pixel checks
  // below mean nothing without outlines.
  ASSERT_EQ(text.outlines.size(), text.quadCount());
  const Rect box = text.bounds();
  const Affine2D at = Affine2D::translation({30.0, 30.0});
  const int midY = static_cast<int>(std::lround(30.0 + box.center().y));
  // This is the pixel that holds the right edge. If the edge were at 34.6, this would be 34 and
  // the outline would end at 38.6: pixel 36 lies wholly inside the ring and pixel 41 wholly
  // outside.
  const int rightEdge = static_cast<int>(std::floor(30.0 + box.max().x));
  Painter painter(60, 60);
  painter.drawText(text, at, nullptr, &kBlue);
  EXPECT_EQ(screenPixel(painter, static_cast<int>(std::lround(30.0 + box.center().x)), midY),
            (Rgba8{255, 255, 255, 255}))
      << "the text covers its outline";
  EXPECT_EQ(screenPixel(painter, rightEdge + 2, midY), (Rgba8{0, 0, 255, 255})) << "outline just outside the stem";
  EXPECT_EQ(screenPixel(painter, rightEdge + 7, midY).a, 0) << "nothing past the outline's width";

  // Half-transparent text has a half-transparent outline; without an outline colour none is drawn.
  TextGeometry faded = text;
  // The outline colour passed in stays opaque blue, so the lower alpha can come from the vertices
  // alone; 0.5 * 255 is 127.5, hence 128 with some room.
  for (TextVertex& v : faded.vertices) v.color.a = 0.5f;
  Painter half(60, 60);
  half.drawText(faded, at, nullptr, &kBlue);
  EXPECT_NEAR(screenPixel(half, rightEdge + 2, midY).a, 128, 2);
  Painter none(60, 60);
  // The geometry still carries its outlines; leaving out the colour argument is what switches them
  // off.
  none.drawText(text, at);
  EXPECT_EQ(screenPixel(none, rightEdge + 2, midY).a, 0);
  // Callers size layers by these bounds, so a box around the bare glyphs would cut the outline
  // off.
  EXPECT_GE(Painter::bounds(text, at).max().x, 30.0f + box.max().x + 4.0f) << "bounds hold the outline";
}

TEST(PainterTest, ABlurredShadowSpreadsIntoAGlowAroundTheText) {
  const TextGeometry text = sampleText("I", 40.0f);
  const Rect box = text.bounds();
  const Affine2D at = Affine2D::translation({40.0, 40.0});
  const int midY = static_cast<int>(std::lround(40.0 + box.center().y));
  const int rightEdge = static_cast<int>(std::floor(40.0 + box.max().x));
  // With no offset, whatever shows beyond the glyph comes from the blur of 4. The samples at 2, 8
  // and 20 pixels past the edge test the strong part, the faint part and the end of the glow.
  DropShadow glow{{0.0f, 0.0f, 1.0f, 1.0f}, 0.0f, 0.0f, true, 4.0f};
  Painter painter(80, 80);
  painter.drawText(text, at, &glow);
  const Rgba8 near = screenPixel(painter, rightEdge + 2, midY);
  const Rgba8 far = screenPixel(painter, rightEdge + 8, midY);
  // Colours are read back with straight alpha, so a faint glow still has full blue and fades in
  // its alpha alone.
  EXPECT_EQ(near.b, 255);
  EXPECT_GT(near.a, far.a) << "the glow fades with distance";
  EXPECT_GT(far.a, 0) << "and reaches past a sharp shadow";
  EXPECT_EQ(screenPixel(painter, rightEdge + 20, midY).a, 0);
  // The bounds must allow at least 12 units on the right, three times the blur, though they may be
  // wider.
  EXPECT_GE(Painter::bounds(text, at, &glow).max().x, 40.0f + box.max().x + 12.0f) << "bounds hold the glow";

  glow.blur = 0.0f;
  Painter sharp(80, 80);
  sharp.drawText(text, at, &glow);
  EXPECT_EQ(screenPixel(sharp, rightEdge + 8, midY).a, 0) << "no blur: the shadow hides behind the text";
}

TEST(PainterTest, FourWhiteGradientColoursLeaveTextByteForByteUnchanged) {
  // Part of the text is orange, so an effect that replaced vertex colours instead of multiplying
  // them would be noticed here.
  const TextGeometry text = sampleText("<color=#FF8800>Wa</color>ve", 28.0f);
  Painter plain(120, 50);
  plain.drawText(text, Affine2D::translation({60.0, 25.0}));
  for (const char* name : {"Horizontal", "Vertical", "Angle", "Diagonal"}) {
    // The four colours are left at their defaults, which must be white for this test: multiplying
    // by white changes nothing, whatever the direction.
    GradientEffect effect;
    effect.direction = *gradientDirectionFromName(name);
    TextGeometry graded = text;
    effect.apply(graded);
    Painter painter(120, 50);
    painter.drawText(graded, Affine2D::translation({60.0, 25.0}));
    const auto a = plain.toTexture();
    const auto b = painter.toTexture();
    // The comparison takes its length from the first picture, so it relies on both painters having
    // the same size.
    EXPECT_TRUE(std::equal(a->pixels().begin(), a->pixels().end(), b->pixels().begin())) << name;
  }
}

// The capture draws the canvas on black and on white and derives alpha from the two; that only works when every
// drawing operation composites correctly over whatever lies below, in colour and alpha.
TEST(PainterTest, DrawingOverBlackAndWhiteMatchesTheTransparentPicture) {
  auto pattern = Texture::create(16, 16, "pattern");
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      pattern->setPixel(x, y,
                        {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 128,
                         static_cast<std::uint8_t>(255 - x * 8)});
    }
  }
  const TextGeometry text = sampleText("Ab", 30.0f);
  auto drawScene = [&](Painter& painter) {
    painter.drawTexture(*pattern, {5.0f, 5.0f, 40.0f, 30.0f}, Affine2D::rotation(10.0),
                        {{1.0f, 0.8f, 0.6f, 0.7f}, 1.0f});
    // The group holds a translucent fill and shadowed text, so blending inside a layer and
    // blending the layer itself are both covered.
    painter.pushGroup({0.0f, 0.0f, 80.0f, 50.0f});
    painter.fillRect({30.0f, 10.0f, 30.0f, 30.0f}, Affine2D::identity(), {0.2f, 0.4f, 1.0f, 0.6f});
    DropShadow shadow{{0.0f, 0.0f, 0.0f, 0.5f}, 2.0f, -2.0f, true};
    painter.drawText(text, Affine2D::translation({40.0, 25.0}), &shadow);
    painter.popGroup(0.8f);
  };
  Painter transparent(80, 50);
  drawScene(transparent);
  Painter black(80, 50);
  black.clear({0.0f, 0.0f, 0.0f, 1.0f});
  drawScene(black);
  Painter white(80, 50);
  white.clear(Color::white());
  drawScene(white);

  const auto t = transparent.toTexture();
  const auto b = black.toTexture();
  const auto w = white.toTexture();
  int covered = 0;
  for (int y = 0; y < t->height(); ++y) {
    for (int x = 0; x < t->width(); ++x) {
      const Rgba8 tp = t->getPixel(x, y);
      const Rgba8 bp = b->getPixel(x, y);
      const Rgba8 wp = w->getPixel(x, y);
      ASSERT_EQ(bp.a, 255);
      ASSERT_EQ(wp.a, 255);
      // Over black a channel is c * a, over white it is c * a + 255 - a, so their difference
      // yields the alpha. For a red of 200 at alpha 128 they are 100 and 227, and 255 + 100 - 227
      // is 128 again.
      const int derivedAlpha = 255 + bp.r - wp.r;
      ASSERT_LE(std::abs(derivedAlpha - tp.a), 2) << "alpha at " << x << ", " << y;
      // The transparent picture holds straight colours, so they are multiplied by alpha before
      // comparing. Over white, the uncovered share 255 - a is added as well. The margin of 2
      // absorbs rounding in the separate blends.
      ASSERT_LE(std::abs(bp.g - tp.g * tp.a / 255), 2) << "over black at " << x << ", " << y;
      ASSERT_LE(std::abs(wp.b - (tp.b * tp.a / 255 + 255 - tp.a)), 2) << "over white at " << x << ", " << y;
      // Fully clear and fully opaque pixels are not counted, because they say little about
      // blending.
      covered += tp.a > 0 && tp.a < 255 ? 1 : 0;
    }
  }
  EXPECT_GT(covered, 500) << "the scene has plenty of partly transparent pixels";
}

}  // namespace
}  // namespace letrova::gfx
