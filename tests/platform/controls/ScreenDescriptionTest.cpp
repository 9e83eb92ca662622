/*
 * Checks that controls described as markup behave like controls built in code. The fixture
 * registers the view components and loads one screen below the scene root; the test then drives
 * the loaded controls and reads the results from the call log. References and bindings in the
 * markup are paths, relative to the component's node or, with a leading slash, starting at the
 * root. The test is one long sequence in which later checks build on earlier ones, such as the
 * slider value that appears in the dump.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/controls/InputField.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Slider.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/TextView.h"
#include "platform/views/ViewRegistration.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;
using Calls = std::vector<std::string>;

// Controls written in the screen description: fields filled by the loader, bindings that call operations, clone()
// copying the fields (references inside a prototype redirected to the copy) and the dump showing them.
class ScreenDescriptionTest : public ControlFixture {
 protected:
  ScreenDescriptionTest() {
    // The controls and CallLog were registered by the base fixture; the TextView in the markup
    // needs this call, made before loading.
    registerViewComponents(registry);
    // The x delimiter is needed because the markup contains a closing parenthesis followed by a
    // quote, in applyLayout(), which would end a plain raw string.
    loader.loadText(R"x(<screen>
  <node name="panel">
    <ToggleGroup allowSwitchOff="false"/>
    <node name="gap" anchoredPosition="0,300" sizeDelta="400,40" raycastTarget="true">
      <Slider minValue="-5" maxValue="20" value="40" wholeNumbers="true" fillRect="fill" handleRect="handle"
              onValueChanged="/calls:CallLog.noteFloat; /panel/stack:VerticalLayoutGroup.applyLayout()"/>
      <node name="fill"/>
      <node name="handle" sizeDelta="20,40"/>
    </node>
    <node name="stack" sizeDelta="300,300">
      <VerticalLayoutGroup spacing="4" childAlignment="UpperCenter"/>
      <node name="a" sizeDelta="100,50"/>
      <node name="b" sizeDelta="100,50"/>
    </node>
    <node name="tab" active="false">
      <Toggle isOn="true" group="/panel" graphic="check" onValueChanged="/calls:CallLog.noteBool"/>
      <node name="check"/>
    </node>
    <node name="field">
      <InputField text="Name" characterLimit="10" textView="label" onEndEdit="/calls:CallLog.note"/>
      <node name="label"><TextView/></node>
    </node>
    <node name="list">
      <ScrollView content="content" horizontal="false" movementType="Unrestricted"/>
      <node name="content"/>
    </node>
  </node>
</screen>)x",
                    scene.root());
  }

  ScreenLoader loader{scene, LETROVA_SOURCE_DIR "/screens"};
};

TEST_F(ScreenDescriptionTest, LoadedFieldsBindingsClonesAndDump) {
  Node& panel = *scene.find("panel");
  auto& slider = *scene.find("panel/gap")->getComponent<Slider>();
  // 40 is cut to maxValue, which puts the handle at (20 + 5) / 25 = 1, the right end.
  EXPECT_EQ(slider.value(), 20) << "clamped to the range once every field was set";
  EXPECT_FLOAT_EQ(scene.find("panel/gap/handle")->anchorMin().x, 1.0f);
  // wholeNumbers rounds 7.4 to 7. The log holds nothing else, so clamping during the load raised
  // no logged event.
  slider.setValue(7.4f);
  EXPECT_EQ(calls->take(), Calls{"7"}) << "a call without parentheses receives the value";

  auto& stack = *scene.find("panel/stack")->getComponent<VerticalLayoutGroup>();
  EXPECT_EQ(stack.spacing, 4.0f);
  EXPECT_EQ(stack.childAlignment, VerticalLayoutGroup::Alignment::UpperCenter);

  auto& field = *scene.find("panel/field")->getComponent<InputField>();
  EXPECT_EQ(scene.find("panel/field/label")->getComponent<TextView>()->text(), "Name");
  field.activateInputField();
  // Ending an edit raises onEndEdit even though nothing was typed.
  field.deactivateInputField();
  EXPECT_EQ(calls->take(), Calls{"Name"});

  EXPECT_EQ(scene.find("panel/list")->getComponent<ScrollView>()->movementType, ScrollView::MovementType::Unrestricted);

  // Toggles cloned from the inactive prototype (which is no member) join the group it names (outside the
  // prototype: kept), and each graphic is the clone's own checkmark.
  auto& group = *panel.getComponent<ToggleGroup>();
  Node& first = clone(*scene.find("panel/tab"), panel);
  Node& second = clone(*scene.find("panel/tab"), panel);
  // The clones are inactive like their prototype and join the group when shown, in this order.
  first.setActive(true);
  second.setActive(true);
  auto& t1 = *first.getComponent<Toggle>();
  auto& t2 = *second.getComponent<Toggle>();
  EXPECT_EQ(t1.graphic.get(), first.find("check"));
  EXPECT_EQ(group.toggles(), (std::vector<Toggle*>{&t1, &t2}));
  app.step();
  EXPECT_FALSE(t1.isOn()) << "the second clone was shown on and turned the first off";
  EXPECT_TRUE(t2.isOn());
  EXPECT_FALSE(first.find("check")->activeSelf());
  // The group switched the first clone off through its event, hence one "false".
  EXPECT_EQ(calls->take(), Calls{"false"}) << "the clones' bindings were copied";
  t1.setIsOn(true);
  // The toggle that was set reports first, then the one the group turns off in response.
  EXPECT_EQ(calls->take(), (Calls{"true", "false"}));

  const Json dumped = registry.fieldsJson(slider);
  EXPECT_EQ(dumped["value"], 7.0f);
  EXPECT_EQ(dumped["maxValue"], 20.0f);
  // The dump writes references as full paths from the root without a leading slash, whatever form
  // the markup used.
  EXPECT_EQ(dumped["fillRect"], "panel/gap/fill");
  EXPECT_EQ(registry.fieldsJson(t1)["group"], "panel");
}

}  // namespace
}  // namespace letrova
