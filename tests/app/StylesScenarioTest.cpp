// One text layer driven through every control of the style, shadow and 3D panels on the real screens by
// tests/app/scripts/styles.txt (taps and slider drags, as a finger would), checked in the dumps it writes.

#include <gtest/gtest.h>

#include "tests/app/ScenarioRun.h"

namespace letrova::test {
namespace {

class StylesScenarioTest : public ScenarioRun {
 protected:
  StylesScenarioTest() : ScenarioRun("styles.txt") {}

  // Where the text layer's parts are in a dump of the layer area.
  static const Json& view(const Json& area, const std::string& name) { return find(find(area, "Sophia"), name); }
  static const Json& shadowOf(const Json& area) { return fields(view(area, "MainText"), "DropShadowEffect"); }
};

TEST_F(StylesScenarioTest, EveryStyleShadowAnd3DControlOnTheRealScreens) {
  const Result r = run();
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // Style: bold, italic, bold again leaves italic; caps; underline; outline 4 in yellow; the arc dragged to 120.
  const Json style = dump("style.json");
  for (const char* name : {"MainText", "MainMask", "Shadow1Text"}) {
    const Json& text = fields(view(style, name), "TextView");
    EXPECT_EQ(text["text"], "SOPHIA") << name;
    EXPECT_EQ(text["fontStyle"], 2) << name;
    EXPECT_EQ(text["alignment"], "MiddleCenter") << name;
    EXPECT_NEAR(fields(view(style, name), "ArcText")["_arcAngle"].get<double>(), 120.0, 0.5) << name;
  }
  EXPECT_NEAR(fields(view(style, "MainText"), "TextView")["outlineWidth"].get<double>(), 4.0, 0.1);
  EXPECT_EQ(fields(view(style, "MainText"), "TextView")["outlineColor"], "#FDD835FF");
  EXPECT_EQ(fields(view(style, "MainMask"), "TextView")["outlineWidth"], 0.0) << "mask copies keep bare glyphs";
  EXPECT_TRUE(view(style, "UnderlineBar")["activeSelf"]);
  // Caps again, the underline's second press, the arc straight.
  const Json unstyled = dump("unstyled.json");
  EXPECT_EQ(fields(view(unstyled, "MainText"), "TextView")["text"], "sophia");
  EXPECT_FALSE(view(unstyled, "UnderlineBar")["activeSelf"]);
  EXPECT_EQ(fields(view(unstyled, "MainText"), "ArcText")["_arcAngle"], 0.0);

  // Drop shadow: 8 right and 6 down by the sliders, then three steps right, one left, one down and one up; the
  // opacity slider at 0.7 and a blue from the swatches, its alpha kept.
  const Json shadow = dump("shadow.json");
  for (const char* name : {"MainText", "Shadow1Text", "Shadow2Text"}) {
    const Json& effect = fields(view(shadow, name), "DropShadowEffect");
    EXPECT_NEAR(effect["offset"][0].get<double>(), 8.2, 0.05) << name;
    EXPECT_NEAR(effect["offset"][1].get<double>(), -6.0, 0.05) << name;
    EXPECT_EQ(effect["color"].get<std::string>().substr(0, 7), "#2979FF") << name;
  }

  // Neon: the press against the offsets zeroed them and kept its own value.
  const Json firstNeon = dump("neon-first.json");
  for (const char* slider : {"OffsetX", "OffsetY"}) {
    EXPECT_EQ(fields(find(firstNeon, slider), "Slider")["value"], 0.0) << slider;
  }
  EXPECT_GT(fields(find(firstNeon, "Neon"), "Slider")["value"].get<double>(), 0.0);
  const Json neon = dump("neon.json");
  EXPECT_NEAR(shadowOf(neon)["blur"].get<double>(), 5.6, 0.1);
  EXPECT_EQ(shadowOf(neon)["offset"], (Json::array({0.0, 0.0})));
  EXPECT_EQ(shadowOf(neon)["color"].get<std::string>().substr(0, 7), "#D81B60");
  EXPECT_EQ(fields(view(neon, "MainText"), "TextView")["color"], "#212121FF");

  // 3D shadow: the copies shown at the opacity slider's value, the stack spaced by the gap, the effects off.
  const Json depth = dump("depth.json");
  EXPECT_NEAR(fields(view(depth, "Shadow1"), "SoftMask")["alpha"].get<double>(), 0.661, 0.005);
  EXPECT_NEAR(fields(view(depth, "Shadow2"), "SoftMask")["alpha"].get<double>(), 0.661, 0.005);
  EXPECT_NEAR(fields(view(depth, "TextStack"), "VerticalLayoutGroup")["spacing"].get<double>(), -271.6, 0.1);
  EXPECT_FALSE(shadowOf(depth)["enabled"]);

  // 3D: the stack tilted about x and y and faded; Flat puts the tilt back.
  const Json tilt = dump("tilt.json");
  EXPECT_NEAR(view(tilt, "TextStack")["rect"]["localEulerAngles"][0].get<double>(), -25.7, 0.1);
  EXPECT_NEAR(view(tilt, "TextStack")["rect"]["localEulerAngles"][1].get<double>(), -45.0, 0.1);
  EXPECT_NEAR(fields(view(tilt, "TextStack"), "SoftMask")["alpha"].get<double>(), 0.821, 0.005);
  EXPECT_EQ(view(dump("flat.json"), "TextStack")["rect"]["localEulerAngles"], (Json::array({0.0, 0.0, 0.0})));

  // Back to drop shadows: copies hidden, effects on, offsets from 0.
  const Json final = dump("final.json");
  EXPECT_EQ(fields(view(final, "Shadow1"), "SoftMask")["alpha"], 0.0);
  EXPECT_TRUE(shadowOf(final)["enabled"]);
  EXPECT_EQ(shadowOf(final)["offset"], (Json::array({0.0, 0.0})));

  // The shots are of the real screen.
  const auto picture = shot("depth.png");
  EXPECT_EQ(picture->width(), 1080);
  EXPECT_EQ(picture->height(), 1920);
}

}  // namespace
}  // namespace letrova::test
