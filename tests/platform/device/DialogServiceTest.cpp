/*
 * Two confirmation services are driven through the same confirm call. The scripted one takes a
 * queued answer and runs the matching action before confirm returns, so an answer has to be queued
 * first. The desktop one keeps requests in order: answer settles the one on screen, and a later
 * pump runs the action that was chosen. Where actions are expected to run, they append a word to a
 * string, which shows both the choice and the order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/device/DesktopDialogService.h"
#include "platform/device/DeviceError.h"
#include "platform/device/ScriptedDialogService.h"

namespace letrova {
namespace {

const ConfirmRequest kSave{"Confirm Save?", "Are you sure want to save your creation.", "Yes", "No"};
const ConfirmRequest kBack{"Confirm Back?", "All your unsaved creation will be lost.", "Yes", "No"};

TEST(ScriptedDialogServiceTest, AnswersDialogsInQueueOrder) {
  ScriptedDialogService dialogs;
  std::string ran;
  const auto yes = [&] { ran += "yes,"; };
  const auto no = [&] { ran += "no,"; };
  dialogs.queueAnswer(true);
  dialogs.queueAnswer(false);
  EXPECT_TRUE(dialogs.confirm(kSave, yes, no));
  EXPECT_TRUE(dialogs.confirm(kBack, yes, no));
  EXPECT_EQ(ran, "yes,no,");
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[1].request.title, "Confirm Back?");
  EXPECT_FALSE(dialogs.shown()[1].answer);
  EXPECT_EQ(dialogs.queuedAnswers(), 0u);
}

TEST(ScriptedDialogServiceTest, ADialogWithoutAnAnswerFailsNamingItsTitle) {
  ScriptedDialogService dialogs;
  bool ran = false;
  try {
    dialogs.confirm(
        kSave, [&] { ran = true; }, [&] { ran = true; });
    FAIL();
  } catch (const DeviceError& error) {
    EXPECT_NE(std::string(error.what()).find("dialog \"Confirm Save?\" opened with no answer queued"),
              std::string::npos)
        << error.what();
  }
  // The exception comes before either action runs and before the dialog is noted in shown().
  EXPECT_FALSE(ran);
  EXPECT_TRUE(dialogs.shown().empty());
}

// The desktop's confirmations wait on screen for the window's input; a chosen action runs in the next pump, and a
// confirmation asked meanwhile waits behind the open one.
TEST(DesktopDialogServiceTest, AnAnswerRunsItsActionAtTheNextPumpInOrder) {
  std::string logged;
  DesktopDialogService dialogs([&](std::string_view line) { logged += std::string(line) + "\n"; });
  std::string ran;
  EXPECT_EQ(dialogs.open(), nullptr);
  dialogs.answer(true);  // nothing open: nothing to answer
  EXPECT_FALSE(dialogs.busy());

  EXPECT_TRUE(dialogs.confirm(kSave, [&] { ran += "save yes,"; }, [&] { ran += "save no,"; }));
  EXPECT_TRUE(dialogs.confirm(kBack, [&] { ran += "back yes,"; }, [&] { ran += "back no,"; }));
  ASSERT_NE(dialogs.open(), nullptr);
  EXPECT_EQ(dialogs.open()->title, "Confirm Save?");

  // Answering takes the first request off the screen at once, so open() already names the second
  // one while the first one's action is still waiting.
  dialogs.answer(false);
  EXPECT_EQ(ran, "") << "the action waits for the pump";
  EXPECT_TRUE(dialogs.busy());
  ASSERT_NE(dialogs.open(), nullptr);
  EXPECT_EQ(dialogs.open()->title, "Confirm Back?");
  dialogs.pump();
  EXPECT_EQ(ran, "save no,");
  // The second confirmation is still unanswered here, so busy() covers only chosen actions waiting
  // for a pump, not open dialogs.
  EXPECT_FALSE(dialogs.busy());

  dialogs.answer(true);
  EXPECT_EQ(dialogs.open(), nullptr);
  dialogs.pump();
  EXPECT_EQ(ran, "save no,back yes,");
  EXPECT_NE(logged.find("dialog \"Confirm Save?\": No"), std::string::npos) << logged;
  EXPECT_NE(logged.find("dialog \"Confirm Back?\": Yes"), std::string::npos) << logged;
}

}  // namespace
}  // namespace letrova
