#include <gtest/gtest.h>

#include "platform/geometry/Geometry.h"

namespace letrova {
namespace {

TEST(Affine2DTest, ComposesAndInverts) {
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

}  // namespace
}  // namespace letrova
