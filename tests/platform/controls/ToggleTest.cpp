/*
 * Checks toggles alone and in a group, through the ways their state changes here: calls from code,
 * taps, and fields set before creation. Handlers write to a shared call log, and calls->take()
 * returns its entries and empties it, so an expectation covers only what happened since the
 * previous take. Setup steps that raise events are therefore followed by a take whose result is
 * dropped.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;
using Calls = std::vector<std::string>;

class ToggleTest : public ControlFixture {
 protected:
  // A toggle with a checkmark child, its changes written to the call log as "name:true" / "name:false".
  Toggle& makeToggle(const std::string& name) {
    Node& n = scene.root().createChild(name);
    Toggle& t = n.addComponent<Toggle>();
    t.graphic = &n.createChild("checkmark");
    // Hides the checkmark and gives a known start value. It comes before the subscription and
    // without an event, so the log stays empty.
    t.setIsOnWithoutNotify(false);
    // The name is captured by copy because the handler outlives this call.
    t.onValueChanged.subscribe([this, name](bool on) { calls->note(name + ":" + (on ? "true" : "false")); });
    return t;
  }
};

TEST_F(ToggleTest, SettingFromCodeRaisesOnlyOnChangeAndDrivesTheGraphic) {
  Toggle& t = makeToggle("t");
  t.onValueChanged.addListener(passTo("noteBool"));
  EXPECT_FALSE(t.graphic->activeSelf());

  t.setIsOn(true);
  // The code handler was subscribed first, in makeToggle, yet the bound call is logged before it:
  // the order goes by kind of listener, not by time of registration.
  EXPECT_EQ(calls->take(), (Calls{"true", "t:true"})) << "bound calls first, then code handlers";
  EXPECT_TRUE(t.graphic->activeSelf());
  t.setIsOn(true);
  EXPECT_EQ(calls->take(), Calls{}) << "no event when the value stays";

  t.setIsOnWithoutNotify(false);
  EXPECT_EQ(calls->take(), Calls{});
  EXPECT_FALSE(t.graphic->activeSelf());
  t.setIsOn(false);
  EXPECT_EQ(calls->take(), Calls{});
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
  Node& groupNode = scene.root().createChild("group");
  ToggleGroup& group = groupNode.addComponent<ToggleGroup>();
  Toggle& a = makeToggle("a");
  Toggle& b = makeToggle("b");
  Toggle& c = makeToggle("c");
  a.setIsOn(true);
  calls->take();
  for (Toggle* t : {&a, &b, &c}) t->setGroup(&group);
  EXPECT_EQ(calls->take(), Calls{});
  EXPECT_EQ(group.activeToggles(), std::vector<Toggle*>{&a});

  b.setIsOn(true);
  // The toggle that was switched on reports first, and only then does the one the group switches
  // off.
  EXPECT_EQ(calls->take(), (Calls{"b:true", "a:false"}));
  EXPECT_FALSE(a.graphic->activeSelf());
  EXPECT_TRUE(b.graphic->activeSelf());

  b.setIsOn(false);
  EXPECT_TRUE(b.isOn()) << "the last toggle on stays on without allowSwitchOff";
  EXPECT_EQ(calls->take(), Calls{});

  group.allowSwitchOff = true;
  b.setIsOn(false);
  EXPECT_EQ(calls->take(), Calls{"b:false"});
  EXPECT_FALSE(group.anyTogglesOn());

  // Joining a group while on switches the group's other toggles off.
  c.setIsOn(true);
  Toggle& d = makeToggle("d");
  d.setIsOnWithoutNotify(true);
  // Drops the "c:true" raised above, so that only the effect of joining is left to check.
  calls->take();
  d.setGroup(&group);
  EXPECT_EQ(calls->take(), Calls{"c:false"});

  d.setGroup(nullptr);
  a.setIsOn(true);
  EXPECT_TRUE(d.isOn()) << "a toggle that left the group is not switched by it";
  // The list keeps the order of joining, and d is gone from it.
  EXPECT_EQ(group.toggles(), (std::vector<Toggle*>{&a, &b, &c}));
}

TEST_F(ToggleTest, TapsFlipTheToggleAndRespectTheGroup) {
  Node& groupNode = scene.root().createChild("group");
  ToggleGroup& group = groupNode.addComponent<ToggleGroup>();
  Toggle& a = makeToggle("a");
  Toggle& b = makeToggle("b");
  for (Toggle* t : {&a, &b}) {
    // A tap must hit the node, so each one takes part in hit testing and gets a 100 x 100 area.
    // Around the centres set below these span x 250 to 350 and 650 to 750, so no tap can reach
    // both.
    t->node().setRaycastTarget(true);
    t->node().setSizeDelta({100, 100});
  }
  a.node().setAnchoredPosition({-200, 0});  // centred on the world point (300, 500)
  b.node().setAnchoredPosition({200, 0});   // (700, 500)
  a.setGroup(&group);
  b.setGroup(&group);
  b.node().child(0).setRaycastTarget(true);  // a tap on the checkmark reaches the toggle

  tap({300, 500});
  EXPECT_EQ(calls->take(), Calls{"a:true"});
  tap({700, 500});
  EXPECT_EQ(calls->take(), (Calls{"b:true", "a:false"}));
  tap({700, 500});
  EXPECT_EQ(calls->take(), Calls{}) << "the last toggle on in the group stays on";
  group.allowSwitchOff = true;
  tap({700, 500});
  EXPECT_EQ(calls->take(), Calls{"b:false"});
  a.interactable = false;
  tap({300, 500});
  EXPECT_EQ(calls->take(), Calls{});
}

TEST_F(ToggleTest, GroupStartsWithOneToggleOn) {
  struct Case {
    bool allowSwitchOff;
    std::vector<bool> before;
    std::vector<bool> after;
  };
  // In the first case nothing is on and switching off is not allowed, so the first toggle has been
  // turned on by the time runBeforeFirstFrame returns. The second case differs only in
  // allowSwitchOff and stays all off. In the third, the last toggle that was on wins.
  const std::vector<Case> cases = {
      {false, {false, false, false}, {true, false, false}},
      {true, {false, false, false}, {false, false, false}},
      {false, {false, true, true}, {false, false, true}},  // each toggle shown on turns the others off
  };
  for (const Case& c : cases) {
    Node& groupNode = scene.root().createChild("group");
    ToggleGroup& group = groupNode.addComponent<ToggleGroup>();
    group.allowSwitchOff = c.allowSwitchOff;
    // The screen description sets the fields before the toggles are created, so nothing settles the group yet.
    std::vector<Toggle*> toggles;
    {
      auto hold = scene.holdLifecycle();
      for (bool on : c.before) {
        auto& t = static_cast<Toggle&>(registry.addComponent(groupNode.createChild("t"), "Toggle"));
        registry.setField(t, "isOn", on ? "true" : "false");
        // The group is passed as a typed reference, not as a path: each round adds another node
        // called "group", so the name would not single one out.
        registry.field(t, "group").set(t, Ref<ToggleGroup>(group));
        toggles.push_back(&t);
      }
    }
    scene.runBeforeFirstFrame();
    for (std::size_t i = 0; i < toggles.size(); ++i) {
      EXPECT_EQ(toggles[i]->isOn(), c.after[i]) << "toggle " << i << " allowSwitchOff " << c.allowSwitchOff;
    }
    // Groups of finished rounds stay in the scene, so this one is deactivated before the next is
    // built.
    groupNode.setActive(false);
  }
}

TEST_F(ToggleTest, FieldsFromTextJoinTheGroupWhenCreated) {
  Node& groupNode = scene.root().createChild("group");
  groupNode.addComponent<ToggleGroup>();
  Node& check = scene.root().createChild("check");
  Toggle* t = nullptr;
  {
    auto hold = scene.holdLifecycle();
    Node& n = scene.root().createChild("t");
    t = &static_cast<Toggle&>(registry.addComponent(n, "Toggle"));
    // Lets setField turn text into references: "check" and "group" are looked up as scene paths
    // through this lambda, the first for a node, the second for the ToggleGroup on a node.
    const TextContext context{[this](std::string_view path) { return scene.find(path); }, &registry};
    registry.setField(*t, "isOn", "true", context);
    registry.setField(*t, "graphic", "check", context);
    registry.setField(*t, "group", "group", context);
  }
  EXPECT_TRUE(check.activeSelf());
  ASSERT_NE(t->group(), nullptr);
  EXPECT_EQ(t->group()->toggles(), std::vector<Toggle*>{t});
  // The value went in as text and comes back as a JSON boolean.
  EXPECT_EQ(registry.fieldsJson(*t)["isOn"], true);
}

}  // namespace
}  // namespace letrova
