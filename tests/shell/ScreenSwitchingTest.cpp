// The editor reset on the real screens: what is left of the canvas, the layer list, the panels and the screens, and
// which home tab shows afterwards.
#include "shell/ScreenSwitching.h"

#include <gtest/gtest.h>

#include <functional>

#include "canvas/LayerOperations.h"
#include "catalog/ScrollingData.h"
#include "canvas/objectEdit.h"
#include "gestures/ButtonClick.h"
#include "platform/controls/Button.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"
#include "tests/export/ExportScene.h"

namespace letrova {
namespace {

class ScreenSwitchingTest : public test::ExportScene {
 protected:
  ScreenSwitching& switching() const { return editor().part<ScreenSwitching>(); }
  std::vector<std::string> openPanels() const {
    std::vector<std::string> names;
    for (const NodeRef& panel : editor().editingPanels()) {
      if (panel && panel->activeSelf()) names.push_back(panel->name());
    }
    return names;
  }
  bool creationsTabShown() const { return at("/mainScreenCanvas/MyCreations").activeSelf(); }
};

TEST_F(ScreenSwitchingTest, LeavesOnlyTheBaseNodeNoRowsNoPanelAndAnInvisibleBackgroundAndFrame) {
  openBlankCreation();
  for (const char* name : {"Sophia", "Liam", "Noah"}) addText(name);
  LayerOperations& layers = editor().part<LayerOperations>();
  layers.setBG(gfx::Texture::create(4, 4, "bg.png"), Color::fromBytes(0x33, 0x66, 0xCC));
  layers.setFrameImageFromTexture(gfx::Texture::create(4, 4, "frame.png"), true, 0, 0, 0, 0, 1);
  editor().FontColorPopup->setActive(true);
  editor().BGPopup->setActive(true);
  ASSERT_EQ(editor().videoArea->childCount(), 4);
  ASSERT_EQ(editor().textElementInScrollerParent->childCount(), 3);

  switching().resetAndFreeSpace(true);
  frames(1);
  ASSERT_EQ(editor().videoArea->childCount(), 1);
  EXPECT_EQ(editor().videoArea->children()[0]->name(), "base");
  EXPECT_EQ(editor().textElementInScrollerParent->childCount(), 0);
  for (ImageView* view : {editor().bgParent.get(), editor().frameImg.get()}) {
    EXPECT_EQ(view->color().a, 0.0f) << view->node().name();
    EXPECT_EQ(view->texture(), nullptr) << view->node().name();
  }
  EXPECT_EQ(editor().bgParent->color().r, Color::fromBytes(0x33, 0x66, 0xCC).r);  // red, green, blue kept
  EXPECT_TRUE(openPanels().empty()) << ::testing::PrintToString(openPanels());
  EXPECT_FALSE(editor().selectedObjectEdit);
  for (const Ref<TextView>& view : editor().selectedText) EXPECT_FALSE(view);
  EXPECT_FALSE(editor().CaptureObject->activeSelf());
  EXPECT_FALSE(editor().EditingScreen->activeSelf());
  EXPECT_TRUE(editor().mainScreenCanvas->activeSelf());
  // With isMainScreen true the home screen keeps its tab.
  EXPECT_FALSE(creationsTabShown());

  // The next creation opens on an empty canvas, nothing of the last one showing.
  openBlankCreation();
  EXPECT_EQ(editor().videoArea->childCount(), 1);
  EXPECT_EQ(editor().bgParent->color().a, 0.0f);
}

// After a save the creations tab shows, also when it was the tab on already; a reset with no layers only switches.
TEST_F(ScreenSwitchingTest, AfterASaveTheCreationsTabShowsWhicheverTabWasOn) {
  Toggle& creationsToggle = *at("/mainScreenCanvas/Tabs/myCreationScreen").getComponent<Toggle>();
  for (int round = 0; round < 2; ++round) {
    openBlankCreation();
    switching().resetAndFreeSpace(false);
    frames(1);
    EXPECT_TRUE(creationsTabShown()) << round;
    EXPECT_TRUE(creationsToggle.isOn()) << round;
    EXPECT_FALSE(at("/mainScreenCanvas/androidScroll").activeSelf()) << round;
    EXPECT_FALSE(editor().EditingScreen->activeSelf());
  }
  // Back on the templates tab by hand, then a reset with isMainScreen true stays there.
  at("/mainScreenCanvas/Tabs/TemplatesTab").getComponent<Toggle>()->setIsOn(true);
  ASSERT_FALSE(creationsTabShown());
  openBlankCreation();
  switching().resetAndFreeSpace(true);
  EXPECT_FALSE(creationsTabShown());
}

// The reset reaches the tab's press behaviour by its registered name: the press fires once after a save, never on a
// plain leave (the real tab's toggle alone would show the creations list too, so the press is watched directly).
TEST_F(ScreenSwitchingTest, AfterASaveTheCreationsTabIsPressedOnce) {
  int pressed = 0;
  at("/mainScreenCanvas/Tabs/myCreationScreen").getComponent<ButtonClick>()->test_Event.subscribe([&pressed] {
    ++pressed;
  });
  openBlankCreation();
  switching().resetAndFreeSpace(true);
  EXPECT_EQ(pressed, 0);
  openBlankCreation();
  switching().resetAndFreeSpace(false);
  EXPECT_EQ(pressed, 1);
}

// A category's full-screen list closes both ways out of it: its Back control leads home, and a save of a template
// opened from it lands on the creations tab, which the list would cover. Either way the home catalog's full-screen
// panel returns to how it was.
TEST_F(ScreenSwitchingTest, TheFullScreenListClosesOnBackAndOnASaveFromIt) {
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"back", [&] { at("/mainScreenCanvas/FullScreenLists/Header/Back").getComponent<Button>()->click(); }},
      {"save",
       [&] {
         openBlankCreation();
         switching().resetAndFreeSpace(false);
         frames(1);
         EXPECT_TRUE(creationsTabShown());
       }},
  };
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    Node& panel = at("/mainScreenCanvas/FullScreenLists");
    Node& list = at("/mainScreenCanvas/FullScreenLists/Lists").createChild(std::string(name) + "List");
    list.setActive(false);
    ScrollingData& row = at("/mainScreenCanvas").createChild(std::string(name) + "Row").addComponent<ScrollingData>();
    row.fullScreenObject = &list;
    row.toSeeMore();
    ASSERT_TRUE(list.activeSelf());
    ASSERT_TRUE(panel.activeSelf());
    leave();
    EXPECT_FALSE(list.activeSelf());
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(editor().currentFullScreenObject);
  }
}

}  // namespace
}  // namespace letrova
