/*
 * Checks that answers queued in advance are handed out first in, first out, one to each
 * confirmation and each image pick.
 */
#include "app/ScriptedDeviceAnswers.h"

#include <gtest/gtest.h>

#include "platform/device/DeviceServices.h"
#include "platform/device/ScriptedDialogService.h"
#include "platform/device/ScriptedGalleryService.h"

namespace letrova {
namespace {

TEST(ScriptedDeviceAnswersTest, AnswersReachTheNextDialogsAndPickersInOrder) {
  ScriptedDeviceOptions options;
  options.layout = StorageLayout{};
  options.log = [](std::string_view) {};
  DeviceServices devices = makeScriptedServices(options);
  ScriptedDeviceAnswers answers(*devices.scripted.dialogs, *devices.scripted.gallery);

  // The two answers differ, so serving them in the wrong order would give yes, no and fail.
  answers.queueConfirmation(false);
  answers.queueConfirmation(true);
  std::vector<std::string> chosen;
  for (int i = 0; i < 2; ++i) {
    devices.dialogs->confirm(
        {"Leave?", "", "Yes", "No"}, [&] { chosen.push_back("yes"); }, [&] { chosen.push_back("no"); });
  }
  EXPECT_EQ(chosen, (std::vector<std::string>{"no", "yes"}));

  answers.queuePick(std::filesystem::path("/pictures/cat.png"));
  // A queued nullopt must arrive as nullopt, not as an empty path.
  answers.queuePick(std::nullopt);
  std::vector<std::optional<std::string>> picked;
  for (int i = 0; i < 2; ++i) {
    devices.gallery->pickImage("Pick", "image/*",
                               [&](const std::optional<std::string>& path) { picked.push_back(path); });
    // Each pick is followed by a pump before the next one begins; the confirmations above are
    // checked without any.
    devices.pump();
  }
  EXPECT_EQ(picked, (std::vector<std::optional<std::string>>{"/pictures/cat.png", std::nullopt}));
}

}  // namespace
}  // namespace letrova
