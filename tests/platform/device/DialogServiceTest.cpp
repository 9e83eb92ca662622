/*
 * Checks how two dialog services handle a yes/no request. The scripted one takes its answers from
 * a queue filled beforehand, runs the matching callback before confirm returns and records the
 * dialog. The desktop one is tested only where it cannot show a dialog.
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
  // The return value tells that the dialog was answered, not what the answer was: the second call
  // gets a no and still returns true.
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
    // Both callbacks set the same flag, so one check covers yes and no alike.
    dialogs.confirm(
        kSave, [&] { ran = true; }, [&] { ran = true; });
    FAIL();
  } catch (const DeviceError& error) {
    EXPECT_NE(std::string(error.what()).find("dialog \"Confirm Save?\" opened with no answer queued"),
              std::string::npos)
        << error.what();
  }
  EXPECT_FALSE(ran);
  // A dialog that throws for lack of an answer is not recorded as shown.
  EXPECT_TRUE(dialogs.shown().empty());
}

// The tests never start SDL video, so the desktop dialog takes its soft failure path.
TEST(DesktopDialogServiceTest, WithoutVideoLogsTheTitleAndRunsNothing) {
  // Declared before the service, whose log callback writes to it by reference.
  std::string logged;
  DesktopDialogService dialogs([&](std::string_view line) { logged += line; });
  bool ran = false;
  EXPECT_FALSE(dialogs.confirm(
      kBack, [&] { ran = true; }, [&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_NE(logged.find("\"Confirm Back?\" not shown"), std::string::npos) << logged;
}

}  // namespace
}  // namespace letrova
