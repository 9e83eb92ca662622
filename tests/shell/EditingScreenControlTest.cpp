#include "shell/EditingScreenControl.h"

#include <gtest/gtest.h>

#include "tests/export/ExportScene.h"

namespace letrova {
namespace {

using EditingScreenControlTest = test::ExportScene;

// The companion follows the editing screen: shown with it, hidden with it, whoever switches the screen.
TEST_F(EditingScreenControlTest, TheCompanionFollowsTheEditingScreen) {
  EditingScreenControl& control = *editor().EditingScreen->getComponent<EditingScreenControl>();
  Node& companion = *control.EditingScreenCanvas;
  companion.setActive(false);
  editor().EditingScreen->setActive(true);
  EXPECT_TRUE(companion.activeSelf());
  editor().EditingScreen->setActive(false);
  EXPECT_FALSE(companion.activeSelf());
  editor().EditingScreen->setActive(true);
  EXPECT_TRUE(companion.activeSelf());
}

}  // namespace
}  // namespace letrova
