/*
 * Checks gradients of two or four colours laid over a rectangle, first by sampling the colour at
 * chosen points and then by applying the effect to text vertices. The sampled points are corners,
 * edge midpoints and one position outside the box, which together fix where each colour sits and
 * how it blends. The shared colours and the tolerant comparison serve both kinds of check.
 */
#include "platform/gfx/GradientEffect.h"

#include <gtest/gtest.h>

namespace letrova::gfx {
namespace {

// Pure primaries make a blend readable, as each channel shows the share of one colour. Only kC4
// has an alpha below 1, so it alone reveals whether alpha is blended too.
constexpr Color kC1{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kC2{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kC3{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kC4{1.0f, 1.0f, 0.0f, 0.5f};

// The angle is left at its default, which the table below relies on being 45 degrees.
GradientEffect effect(GradientDirection direction) { return {direction, kC1, kC2, kC3, kC4}; }

void expectColor(const Color& got, const Color& want, const std::string& where) {
  EXPECT_NEAR(got.r, want.r, 1e-4f) << where;
  EXPECT_NEAR(got.g, want.g, 1e-4f) << where;
  EXPECT_NEAR(got.b, want.b, 1e-4f) << where;
  EXPECT_NEAR(got.a, want.a, 1e-4f) << where;
}

TEST(GradientEffectTest, DirectionsAreNamedExactly) {
  for (auto direction : {GradientDirection::Horizontal, GradientDirection::Vertical, GradientDirection::Angle,
                         GradientDirection::Diagonal}) {
    // Going to the name and back must return the same direction, so two directions sharing a name
    // would fail.
    EXPECT_EQ(gradientDirectionFromName(gradientDirectionName(direction)), direction);
  }
  EXPECT_EQ(gradientDirectionName(GradientDirection::Angle), "Angle");
  // Names are matched with their case, so a lower-case spelling is unknown rather than corrected.
  EXPECT_FALSE(gradientDirectionFromName("horizontal").has_value());
  EXPECT_FALSE(gradientDirectionFromName("Radial").has_value());
}

TEST(GradientEffectTest, EachDirectionPutsTheColoursWhereDocumented) {
  // A box 40 wide and 20 high with its lower-left corner at (10, 0).
  const Rect box{10.0f, 0.0f, 40.0f, 20.0f};
  struct Case {
    GradientDirection direction;
    float x;
    float y;
    Color want;
  };
  const Color midC1C2{0.5f, 0.5f, 0.0f, 1.0f};
  // Alpha is averaged like the other channels: (1 + 0.5) / 2 = 0.75.
  const Color midC3C4{0.5f, 0.5f, 0.5f, 0.75f};
  const std::vector<Case> cases{
      {GradientDirection::Horizontal, 10.0f, 7.0f, kC1},
      {GradientDirection::Horizontal, 50.0f, 20.0f, kC2},
      {GradientDirection::Horizontal, 30.0f, 0.0f, midC1C2},
      {GradientDirection::Horizontal, 80.0f, 0.0f, kC2},  // beyond the box the end colour holds
      {GradientDirection::Vertical, 33.0f, 20.0f, kC1},
      {GradientDirection::Vertical, 12.0f, 0.0f, kC2},
      {GradientDirection::Vertical, 40.0f, 10.0f, midC1C2},
      {GradientDirection::Angle, 10.0f, 0.0f, kC1},   // 45 degrees: bottom-left corner
      {GradientDirection::Angle, 50.0f, 20.0f, kC2},  // to top-right corner
      {GradientDirection::Angle, 50.0f, 0.0f, {1.0f / 3.0f, 2.0f / 3.0f, 0.0f, 1.0f}},  // a third past the centre
      {GradientDirection::Diagonal, 10.0f, 20.0f, kC1},                                 // top-left
      {GradientDirection::Diagonal, 50.0f, 20.0f, kC2},                                 // top-right
      {GradientDirection::Diagonal, 10.0f, 0.0f, kC3},                                  // bottom-left
      {GradientDirection::Diagonal, 50.0f, 0.0f, kC4},                                  // bottom-right
      {GradientDirection::Diagonal, 30.0f, 20.0f, midC1C2},
      {GradientDirection::Diagonal, 30.0f, 0.0f, midC3C4},
  };
  for (const Case& c : cases) {
    expectColor(
        effect(c.direction).colorAt(box, c.x, c.y), c.want,
        std::string(gradientDirectionName(c.direction)) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
  }
  GradientEffect upward = effect(GradientDirection::Angle);
  // At 90 degrees the gradient runs upward, so the first colour is at the bottom, the reverse of
  // Vertical.
  upward.angle = 90.0f;
  expectColor(upward.colorAt(box, 10.0f, 20.0f), kC2, "Angle 90 at the top");
  expectColor(upward.colorAt(box, 50.0f, 0.0f), kC1, "Angle 90 at the bottom");
}

TEST(GradientEffectTest, ApplyMultipliesVertexColoursOverTheBounds) {
  TextGeometry geometry;
  const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  // Vertices at the left and right edges of the text and one a quarter of the way.
  geometry.vertices = {
      {0.0f, 10.0f, 0.0f, grey, 0, 0}, {40.0f, 0.0f, 0.0f, grey, 0, 0}, {10.0f, 5.0f, 0.0f, grey, 0, 0}};
  // The bounds come from the vertices, here x from 0 to 40. The vertex at x 10 is therefore a
  // quarter along and takes three parts of the first colour to one of the second.
  effect(GradientDirection::Horizontal).apply(geometry);
  expectColor(geometry.vertices[0].color, kC1 * grey, "left edge");
  expectColor(geometry.vertices[1].color, kC2 * grey, "right edge");
  // The gradient multiplies the vertex colour instead of replacing it, so grey halves the blend to
  // 0.375, 0.125, 0.
  expectColor(geometry.vertices[2].color, Color{0.75f, 0.25f, 0.0f, 1.0f} * grey, "a quarter of the way");

  TextGeometry untouched = geometry;
  // A default effect counts as neutral, and applying it must leave the colours exactly as they
  // were, so this comparison allows no tolerance of its own.
  GradientEffect white;
  EXPECT_TRUE(white.isNeutral());
  white.apply(untouched);
  for (std::size_t i = 0; i < geometry.vertices.size(); ++i) {
    EXPECT_EQ(untouched.vertices[i].color, geometry.vertices[i].color);
  }
}

}  // namespace
}  // namespace letrova::gfx
