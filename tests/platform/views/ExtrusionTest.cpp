// A text view extruded to another node: a solid body in a darker shade reaching to it, inside the bounds it reports;
// a copy inside a deeper copy's body draws nothing.
#include "platform/views/Extrusion.h"

#include <gtest/gtest.h>

#include "platform/gfx/Painter.h"
#include "platform/views/TextView.h"
#include "tests/platform/views/ViewTestScene.h"

namespace letrova {
namespace {

using test::ViewTestScene;

class ExtrusionTest : public ::testing::Test {
 protected:
  ExtrusionTest()
      : copy(ViewTestScene::place(s.root(), "copy", {0, 100, 200, 60})),
        face(ViewTestScene::place(s.root(), "face", {0, 70, 200, 60})),
        text(copy.addComponent<TextView>()) {
    text.setText("I");
    text.setFontSize(40);
    text.setColor({1.0f, 0.0f, 0.0f, 1.0f});
  }
  // The rows of a picture of the copy alone (y up) that hold its colour times shade, top row first.
  std::pair<int, int> rowsOf(float shade) {
    gfx::Painter painter(200, 200);
    painter.clearTransparent();
    text.draw(painter, copy.worldTransform(), 1.0f);
    const gfx::TexturePtr picture = painter.readRect({0, 0, 200, 200});
    int first = -1;
    int last = -1;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        const gfx::Rgba8 p = picture->getPixel(x, y);
        if (p.a == 255 && std::abs(p.r - static_cast<int>(255 * shade)) <= 2 && p.g == 0) {
          if (first < 0) first = y;
          last = y;
        }
      }
    }
    return {first, last};
  }

  ViewTestScene s;
  Node& copy;
  Node& face;
  TextView& text;
};

TEST_F(ExtrusionTest, TheBodyReachesToTheTargetInADarkerShadeInsideItsBounds) {
  const auto [top, bottom] = rowsOf(1.0f);
  ASSERT_GE(top, 0) << "the plain text is drawn in its own colour";
  const Rect plainBox = *text.screenBounds(copy.worldTransform());

  Extrusion& extrusion = copy.addComponent<Extrusion>();
  extrusion.to = &face;
  extrusion.setShade(0.5f);
  ASSERT_TRUE(extrusion.reach().has_value());
  EXPECT_EQ(*extrusion.reach(), (Vec2{0.0f, -30.0f}));
  const auto [bodyTop, bodyBottom] = rowsOf(0.5f);
  EXPECT_EQ(bodyTop, top) << "from where the copy is";
  EXPECT_NEAR(bodyBottom - bottom, 29, 1) << "to a pixel before the face";
  EXPECT_EQ(rowsOf(1.0f).first, -1) << "nothing in the text's own colour";
  const Rect box = *text.screenBounds(copy.worldTransform());
  EXPECT_NEAR(box.height - plainBox.height, 30.0f, 0.01f);
  EXPECT_FLOAT_EQ(box.max().y, plainBox.max().y);

  // A copy whose body a deeper one covers draws nothing while that one shows.
  Node& shallower = ViewTestScene::place(s.root(), "shallower", {0, 85, 200, 60});
  TextView& second = shallower.addComponent<TextView>();
  second.setText("I");
  second.setFontSize(40);
  Extrusion& inner = shallower.addComponent<Extrusion>();
  inner.to = &face;
  inner.inside = &copy;
  EXPECT_TRUE(inner.covered());
  extrusion.setEnabled(false);
  EXPECT_FALSE(inner.covered()) << "the deeper copy shows no body";
}

}  // namespace
}  // namespace letrova
