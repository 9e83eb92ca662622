#include <gtest/gtest.h>

#include "platform/controls/Slider.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;
using Calls = std::vector<std::string>;

class SliderTest : public ControlFixture {
 protected:
  // A horizontal slider 200 wide centred on the world point (500, 500), with a fill area and a handle area that
  // span it, and a fill and a handle inside them.
  Slider& makeSlider(float min, float max, bool whole = false) {
    Node& n = box(scene.root(), "slider", {0, 0}, {200, 20});
    Node& fillArea = box(n, "fillArea", {0, 0}, {200, 20});
    Node& handleArea = box(n, "handleArea", {0, 0}, {200, 20});
    Node& fill = box(fillArea, "fill", {0, 0}, {0, 0});
    Node& handle = box(handleArea, "handle", {0, 0}, {20, 20});
    Slider* s = nullptr;
    {
      auto hold = scene.holdLifecycle();
      s = &n.addComponent<Slider>();
      s->fillRect = &fill;
      s->handleRect = &handle;
      s->setMinValue(min);
      s->setMaxValue(max);
      s->setWholeNumbers(whole);
    }
    s->onValueChanged.addListener(passTo("noteFloat"));
    return *s;
  }
};

TEST_F(SliderTest, SetValueClampsRoundsAndRaisesOnlyOnChange) {
  struct Step {
    float set;
    float stored;
    bool raised;
  };
  struct Case {
    bool whole;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {false, {{5, 5, true}, {5, 5, false}, {20, 10, true}, {12, 10, false}, {-3, 0, true}, {0, 0, false}}},
      {true, {{2.4f, 2, true}, {2.2f, 2, false}, {2.6f, 3, true}, {9.7f, 10, true}, {11, 10, false}}},
  };
  for (const Case& c : cases) {
    Slider& s = makeSlider(0, 10, c.whole);
    for (const Step& step : c.steps) {
      s.setValue(step.set);
      EXPECT_EQ(s.value(), step.stored) << "set " << step.set << " whole " << c.whole;
      EXPECT_EQ(calls->take().size(), step.raised ? 1u : 0u) << "set " << step.set << " whole " << c.whole;
    }
    s.node().setActive(false);
  }
}

TEST_F(SliderTest, RangeChangesClampTheValueAndRaise) {
  Slider& s = makeSlider(0, 100);
  s.setValue(80);
  calls->take();
  s.setMaxValue(50);
  EXPECT_EQ(s.value(), 50);
  EXPECT_EQ(calls->take(), Calls{"50"});
  s.setMinValue(-10);
  EXPECT_EQ(calls->take(), Calls{}) << "a range change that keeps the value raises nothing";
}

TEST_F(SliderTest, HandlersThatSetEachOtherStopWhenValuesSettle) {
  // Two sliders whose handlers reset each other, like the offset and neon sliders of the shadow panel: moving
  // one sets the other to 0, whose handler sets the first back to 0 only if that is a change.
  Slider& offset = makeSlider(-10, 10);
  Slider& neon = makeSlider(0, 10);
  offset.setValue(4);
  calls->take();
  int offsetCalls = 0;
  int neonCalls = 0;
  offset.onValueChanged.subscribe([&](float) {
    ++offsetCalls;
    neon.setValue(0);
  });
  neon.onValueChanged.subscribe([&](float) {
    ++neonCalls;
    offset.setValue(0);
  });
  neon.setValue(3);
  EXPECT_EQ(offset.value(), 0);
  EXPECT_EQ(neon.value(), 0) << "the offset handler set the neon slider back";
  EXPECT_EQ(offsetCalls, 1);
  EXPECT_EQ(neonCalls, 2);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  Slider& s = makeSlider(0, 4);
  s.setValue(1);
  Node& fill = *s.fillRect;
  Node& handle = *s.handleRect;
  EXPECT_EQ(fill.anchorMin().x, 0.0f);
  EXPECT_EQ(fill.anchorMax().x, 0.25f);
  EXPECT_EQ(handle.anchorMin().x, 0.25f);
  EXPECT_EQ(handle.anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(handle.worldPosition().x, 450.0f);

  s.horizontal = false;
  s.setValue(3);
  EXPECT_EQ(fill.anchorMax().y, 0.75f) << "a vertical slider moves the y anchors";
  EXPECT_EQ(handle.anchorMin().y, 0.75f);
}

TEST_F(SliderTest, PointerPositionSetsTheValue) {
  Slider& s = makeSlider(0, 10);
  struct Case {
    float x;
    float value;
  };
  // The slider spans x 400 to 600; positions outside it clamp.
  for (const Case& c : std::vector<Case>{{450, 2.5f}, {600, 10}, {700, 10}, {300, 0}, {500, 5}}) {
    s.setValueFromPointer({c.x, 505});
    EXPECT_FLOAT_EQ(s.value(), c.value) << "x " << c.x;
  }
  s.interactable = false;
  s.setValueFromPointer({400, 500});
  EXPECT_FLOAT_EQ(s.value(), 5) << "pointer input is ignored while not interactable";
}

TEST_F(SliderTest, PressAndDragThroughTouches) {
  Slider& s = makeSlider(0, 100, true);
  s.node().setRaycastTarget(true);
  s.handleRect->setRaycastTarget(true);
  tap({450, 500});  // a press on the track jumps there
  EXPECT_EQ(s.value(), 25);
  EXPECT_EQ(calls->take(), Calls{"25"});

  // The handle now sits at x 450; grabbed 5 to its right, it keeps that offset while it follows the finger.
  drag({455, 500}, {555, 530});
  EXPECT_EQ(s.value(), 75);
  drag({555, 500}, {900, 500});
  EXPECT_EQ(s.value(), 100) << "dragged past the end";
  calls->take();
  drag({600, 500}, {950, 500});
  EXPECT_EQ(calls->take(), Calls{}) << "already at the end: no change, no event";
}

TEST_F(SliderTest, FieldsSetInAnyOrderAreClampedWhenCreated) {
  using Fields = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    Fields fields;
    float value;
  };
  const std::vector<Case> cases = {
      {{{"value", "50"}, {"maxValue", "100"}, {"minValue", "10"}}, 50},
      {{{"value", "5"}, {"minValue", "10"}, {"maxValue", "20"}}, 10},
      {{{"wholeNumbers", "true"}, {"value", "2.5"}, {"maxValue", "5"}}, 2},
  };
  for (const Case& c : cases) {
    Node& n = scene.root().createChild("s");
    Slider* s = nullptr;
    {
      auto hold = scene.holdLifecycle();
      s = &static_cast<Slider&>(registry.addComponent(n, "Slider"));
      for (const auto& [name, text] : c.fields) registry.setField(*s, name, text);
    }
    EXPECT_EQ(s->value(), c.value) << c.fields.front().second;
  }
}

}  // namespace
}  // namespace letrova
