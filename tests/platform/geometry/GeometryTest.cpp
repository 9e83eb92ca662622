/*
 * Checks 2D affine maps by sending points through them and comparing where they land. One test
 * composes a map and undoes it with its inverse, a table separates invertible maps from degenerate
 * or non-finite ones, and the last builds a map from an origin and two axis vectors.
 */
#include <gtest/gtest.h>

#include "platform/geometry/Geometry.h"

#include <limits>

namespace letrova {
namespace {

TEST(Affine2DTest, ComposesAndInverts) {
  // The rightmost factor acts first. In the opposite order the point (1, 1) would end at (-42,
  // 33).
  const Affine2D m = Affine2D::translation({10, 20}) * Affine2D::rotation(90) * Affine2D::scale({2, 3});
  const Vec2 p = m.apply({1, 1});
  // scale to (2, 3), rotate counterclockwise to (-3, 2), move to (7, 22).
  EXPECT_NEAR(p.x, 7.0f, 1e-5f);
  EXPECT_NEAR(p.y, 22.0f, 1e-5f);
  const auto inv = m.inverse();
  ASSERT_TRUE(inv.has_value());
  const Vec2 back = inv->apply(p);
  EXPECT_NEAR(back.x, 1.0f, 1e-5f);
  EXPECT_NEAR(back.y, 1.0f, 1e-5f);
  EXPECT_FALSE(Affine2D::scale({0, 1}).inverse().has_value());
}

TEST(Affine2DTest, InvertibleOnlyWhenFiniteAndNotFlat) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Affine2D m;
    bool invertible;
  };
  const Case cases[] = {
      {"turned and moved", Affine2D::translation({5, -3}) * Affine2D::rotation(30), true},
      {"tilted edge-on", Affine2D::scale({0, 1}), false},
      {"nearly flat", Affine2D::scale({1e-7f, 1e-7f}), false},
      {"infinite scale", Affine2D::scale({inf, 1}), false},
      {"NaN translation", Affine2D::translation({nan, 0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.m.isInvertible(), c.invertible);
    // The predicate and the optional must agree, since callers may use either one to decide.
    EXPECT_EQ(c.m.inverse().has_value(), c.invertible);
  }
}

TEST(Affine2DTest, FromBasisSendsTheUnitPointsToTheBasis) {
  const Affine2D m = Affine2D::fromBasis({10, 20}, {2, 1}, {-1, 3});
  EXPECT_EQ(m.apply({0, 0}), (Vec2{10, 20}));
  // The x step adds the first axis to the origin: (10 + 2, 20 + 1).
  EXPECT_EQ(m.apply({1, 0}), (Vec2{12, 21}));
  EXPECT_EQ(m.apply({0, 1}), (Vec2{9, 23}));
}

}  // namespace
}  // namespace letrova
