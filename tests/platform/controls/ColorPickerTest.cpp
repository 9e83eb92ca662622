#include <gtest/gtest.h>

#include "platform/controls/ColorPicker.h"
#include "platform/views/ImageView.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;
using Calls = std::vector<std::string>;

// Colours compared by their bytes, as the app writes them.
std::string hex(const Color& c) { return c.toHex(); }

TEST(HsvTest, ConvertsBothWays) {
  struct Case {
    Hsv hsv;
    std::string color;
  };
  const std::vector<Case> cases = {
      {{0, 1, 1}, "#FF0000FF"},           {{1.0f / 3, 1, 1}, "#00FF00FF"}, {{2.0f / 3, 1, 1}, "#0000FFFF"},
      {{1.0f / 6, 1, 1}, "#FFFF00FF"},    {{0.5f, 0.5f, 1}, "#80FFFFFF"},  {{0, 0, 0.5f}, "#808080FF"},
      {{5.0f / 6, 1, 0.5f}, "#800080FF"}, {{1, 1, 1}, "#FF0000FF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hex(c.hsv.toColor()), c.color) << c.hsv.h << " " << c.hsv.s << " " << c.hsv.v;
    const Color parsed = *Color::parse(c.color);
    EXPECT_EQ(hex(Hsv::fromColor(parsed).toColor()), c.color) << "round trip of " << c.color;
  }
}

class ColorPickerTest : public ControlFixture {
 protected:
  // The picker centred on the world point (500, 500): a 200 x 100 hue/saturation area spanning x 400..600 and
  // y 500..600, and a 200 x 20 value strip below it (x 400..600, y 460..480), each with a handle.
  ColorPicker& makePicker() {
    Node& n = box(scene.root(), "picker", {0, 0}, {200, 200});
    Node& area = box(n, "area", {0, 50}, {200, 100});
    Node& strip = box(n, "strip", {0, -30}, {200, 20});
    ColorPicker* p = nullptr;
    {
      auto hold = scene.holdLifecycle();
      p = &n.addComponent<ColorPicker>();
      p->hueSaturationArea = &area;
      p->valueStrip = &strip;
      p->hueSaturationHandle = &box(area, "handle", {0, 0}, {10, 10});
      p->valueHandle = &box(strip, "handle", {0, 0}, {10, 10});
    }
    p->onValueChanged.addListener(passTo("noteColor"));
    return *p;
  }
};

TEST_F(ColorPickerTest, TapPositionGivesTheColour) {
  ColorPicker& p = makePicker();
  p.setColorWithoutNotify({1, 1, 1, 0.5f});
  struct Case {
    Vec2 tap;
    std::string color;
  };
  const std::vector<Case> cases = {
      {{400, 600}, "#FF000080"},  // hue 0, full saturation, value 1 (white start), alpha kept
      {{500, 600}, "#00FFFF80"},  // hue 0.5
      {{500, 550}, "#80FFFF80"},  // half saturation
      {{500, 470}, "#40808080"},  // value strip at the middle: value 0.5
      {{400, 470}, "#00000080"},  // value 0
      {{450, 470}, "#20404080"},  // value 0.25, hue and saturation kept through black
      {{700, 470}, "#20404080"},  // outside both parts: nothing
  };
  for (const Case& c : cases) {
    p.pickAt(c.tap);
    EXPECT_EQ(hex(p.color()), c.color) << c.tap.x << "," << c.tap.y;
  }
  EXPECT_EQ(calls->take(), (Calls{"#FF000080", "#00FFFF80", "#80FFFF80", "#40808080", "#00000080", "#20404080"}));
  EXPECT_FLOAT_EQ(p.hueSaturationHandle->anchorMin().x, 0.5f);
  EXPECT_FLOAT_EQ(p.hueSaturationHandle->anchorMin().y, 0.5f);
  EXPECT_FLOAT_EQ(p.valueHandle->anchorMin().x, 0.25f) << "a wide strip runs from left to right";
}

TEST_F(ColorPickerTest, TouchesPickAndDragsStayInTheirPart) {
  ColorPicker& p = makePicker();
  p.hueSaturationArea->setRaycastTarget(true);
  p.valueStrip->setRaycastTarget(true);
  tap({450, 575});  // hue 0.25, saturation 0.75
  EXPECT_EQ(hex(p.color()), "#9FFF40FF");
  // A drag that starts in the strip works on the value even when the finger leaves the strip.
  drag({590, 470}, {500, 560});
  EXPECT_FLOAT_EQ(p.hsv().v, 0.5f);
  EXPECT_FLOAT_EQ(p.hsv().h, 0.25f);
  EXPECT_EQ(hex(p.color()), "#508020FF");
}

TEST_F(ColorPickerTest, PartsAreTintedToShowTheChoice) {
  ColorPicker& p = makePicker();
  ImageView& area = p.hueSaturationArea->addComponent<ImageView>();
  ImageView& strip = p.valueStrip->addComponent<ImageView>();
  p.setHsv({0.5f, 1.0f, 0.5f});
  EXPECT_EQ(hex(area.color()), "#808080FF") << "the area darkened by the value";
  EXPECT_EQ(hex(strip.color()), "#00FFFFFF") << "the strip in the full-value colour";
}

TEST_F(ColorPickerTest, SettingFromCodeRaisesOnChangeAndKeepsTheHueOfGreys) {
  ColorPicker& p = makePicker();
  p.setColor({0, 0, 1, 1});
  EXPECT_EQ(calls->take(), Calls{"#0000FFFF"});
  p.setColor({0, 0, 1, 1});
  EXPECT_EQ(calls->take(), Calls{});
  p.setColor({0.5f, 0.5f, 0.5f, 1});
  EXPECT_FLOAT_EQ(p.hsv().h, 2.0f / 3) << "a grey keeps the hue chosen before";
  EXPECT_FLOAT_EQ(p.hsv().s, 0.0f);
  int seen = 0;
  p.onValueChanged.subscribe([&](const Color& c) {
    ++seen;
    EXPECT_EQ(hex(c), "#000000FF");
  });
  p.setColor({0, 0, 0, 1});
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace letrova
