// Cloning a prototype copies the views' registered fields: the clone shows the same texture and text with the same
// effects, switched on or off as in the prototype.

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/views/DropShadowEffect.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"
#include "tests/platform/views/ViewTestScene.h"

namespace letrova {
namespace {

using test::ViewTestScene;

// The prototype combines a text, one effect switched off, one left on, a mask and a child with an
// image. A field that cloning does not carry over shows up as a failed comparison below.
TEST(ViewCloneTest, AClonedLayerShowsTheSameViewsAndEffects) {
  ViewTestScene s;
  Node& prototype = ViewTestScene::place(s.root(), "prototype", {0, 0, 150, 60});
  auto& text = prototype.addComponent<TextView>();
  text.setText("<color=#FF0000FF>A</color>b");
  text.setFontSize(33);
  text.setFontStyle(2);
  text.setAlignment(gfx::TextAlignment::MiddleRight);
  text.setColor({0.5f, 0.5f, 1.0f, 0.75f});
  auto& gradient = prototype.addComponent<GradientEffect>();
  gradient.setDirection(gfx::GradientDirection::Vertical);
  gradient.setColor2({0, 1, 0, 1});
  // Switched off so that the clone has to copy the enabled flag as well as the gradient's own
  // fields.
  gradient.setEnabled(false);
  auto& shadow = prototype.addComponent<DropShadowEffect>();
  shadow.setOffset({2, -3});
  prototype.addComponent<SoftMask>().setAlpha(0.25f);
  Node& picture = ViewTestScene::stretch(prototype, "picture");
  auto& image = picture.addComponent<ImageView>();
  image.setTexture(gfx::Texture::create(4, 4, "pattern.png"));
  image.setFillAmount(0.5f);
  image.setRaycastTarget(false);

  // The clone goes under the same parent as the prototype, so both have the same surroundings when
  // their layouts are compared.
  Node& copy = clone(prototype, s.root());
  const auto* copiedText = copy.getComponent<TextView>();
  ASSERT_NE(copiedText, nullptr);
  EXPECT_EQ(copiedText->text(), text.text());
  EXPECT_EQ(copiedText->fontSize(), 33);
  EXPECT_EQ(copiedText->fontStyle(), 2);
  EXPECT_EQ(copiedText->alignment(), gfx::TextAlignment::MiddleRight);
  EXPECT_EQ(copiedText->color(), text.color());
  const auto* copiedGradient = copy.getComponent<GradientEffect>();
  ASSERT_NE(copiedGradient, nullptr);
  EXPECT_FALSE(copiedGradient->enabled());
  EXPECT_EQ(copiedGradient->direction(), gfx::GradientDirection::Vertical);
  EXPECT_EQ(copiedGradient->color2(), (Color{0, 1, 0, 1}));
  ASSERT_NE(copy.getComponent<DropShadowEffect>(), nullptr);
  EXPECT_EQ(copy.getComponent<DropShadowEffect>()->offset(), (Vec2{2, -3}));
  EXPECT_EQ(copy.getComponent<SoftMask>()->alpha(), 0.25f);
  // The lookup starts at the clone, so it finds the clone's own child and not the prototype's
  // picture.
  const auto* copiedImage = copy.find("picture")->getComponent<ImageView>();
  // The pointers are equal: the clone shares the texture object instead of copying its pixels.
  EXPECT_EQ(copiedImage->texture(), image.texture());
  EXPECT_EQ(copiedImage->fillAmount(), 0.5f);
  // The flag was set on the prototype's image, and here it is read from the clone's node, so it
  // must reach the node too.
  EXPECT_FALSE(copy.find("picture")->raycastTarget());

  // The clone lays its text out exactly as the prototype does.
  auto& copiedTextView = *copy.getComponent<TextView>();
  const auto& a = text.geometry().vertices;
  const auto& b = copiedTextView.geometry().vertices;
  ASSERT_EQ(a.size(), b.size());
  // Exact comparison works because the same text, settings and rectangle give the same numbers.
  // The colours cover both the tagged A and the untagged b.
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].color, b[i].color);
  }
}

}  // namespace
}  // namespace letrova
