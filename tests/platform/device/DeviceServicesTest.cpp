#include "platform/device/DeviceServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/device/DesktopScreenSleepService.h"
#include "platform/device/DesktopShareService.h"
#include "platform/device/DesktopUrlOpener.h"
#include "platform/device/ScriptedDialogService.h"
#include "platform/device/ScriptedGalleryService.h"
#include "platform/device/ScriptedPermissionService.h"
#include "platform/device/ScriptedReviewService.h"
#include "platform/device/ScriptedScreenSleepService.h"
#include "platform/device/ScriptedShareService.h"
#include "platform/device/ScriptedStoragePaths.h"
#include "platform/device/ScriptedUrlOpener.h"
#include "platform/formats/FileIo.h"
#include "tests/platform/device/EnvironmentGuard.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova {
namespace {

// The road of a headless save and a picked photo through the scripted set, the way the driver feeds it.
TEST(DeviceServicesTest, ScriptedSetIsReachableThroughItsControls) {
  testing::TempFolder root;
  double now = 0.0;
  ScriptedDeviceOptions options;
  options.layout = StorageLayout::under(root.path().string(), root.path().string() + "/assets");
  options.clock = [&] { return now; };
  options.log = [](std::string_view) {};
  DeviceServices services = makeScriptedServices(options);
  DeviceServices device = std::move(services);  // the set is moved into the app; the controls stay valid

  ScriptedDeviceControls& scripted = device.scripted;
  ASSERT_NE(scripted.gallery, nullptr);
  EXPECT_EQ(static_cast<GalleryService*>(scripted.gallery), device.gallery.get());
  EXPECT_EQ(static_cast<DialogService*>(scripted.dialogs), device.dialogs.get());
  EXPECT_EQ(device.packageIdentifier, "com.letrova.app");

  // Start-up: write, then read permission.
  device.permissions->request(Permission::WriteStorage, nullptr);
  device.permissions->request(Permission::ReadStorage, nullptr);
  EXPECT_EQ(scripted.permissions->requests(),
            (std::vector<Permission>{Permission::WriteStorage, Permission::ReadStorage}));
  device.screenSleep->setScreenSleep(ScreenSleep::NeverSleep);
  EXPECT_EQ(scripted.screenSleep->changes(), std::vector<ScreenSleep>{ScreenSleep::NeverSleep});

  // "answer yes", then the save: the dialog's yes action hands the picture to the album.
  scripted.dialogs->queueAnswer(true);
  std::string stored;
  device.dialogs->confirm(
      {"Confirm Save?", "Are you sure want to save your creation."},
      [&] {
        device.gallery->saveImageToGallery(asBytes("png"), "Letrova", "Letrova_1.png",
                                           [&](bool, const std::string& path) { stored = path; });
      },
      nullptr);
  EXPECT_EQ(stored, root.path().string() + "/Pictures/Letrova/Letrova_1.png");

  // "pick FILE": the answer arrives with the next pump of the set.
  scripted.gallery->queuePick("/photos/a.jpg");
  std::optional<std::string> picked;
  device.gallery->pickImage("Select an image", "image/*", [&](const auto& path) { picked = path; });
  EXPECT_EQ(picked, std::nullopt);
  device.pump();
  EXPECT_EQ(picked, std::optional<std::string>("/photos/a.jpg"));

  device.share->share({"Share", "Get free Letrova App: https://example.org/app", stored});
  ASSERT_EQ(scripted.share->requests().size(), 1u);
  EXPECT_EQ(scripted.share->requests()[0].filePath, std::optional<std::string>(stored));

  scripted.review->setMayShowPrompt(false);
  EXPECT_FALSE(device.review->mayShowPrompt());
  device.urls->open("market://details?id=" + device.packageIdentifier);
  EXPECT_EQ(scripted.urls->opened(), std::vector<std::string>{"market://details?id=com.letrova.app"});

  device.toast->show("Please Create your Creation First.");
  now = 1.0;
  EXPECT_TRUE(device.toast->current().has_value());
  now = 2.5;
  EXPECT_FALSE(device.toast->current().has_value());
}

TEST(DeviceServicesTest, DesktopSetUsesTheXdgFoldersAndFailsSoftWithoutVideo) {
  testing::TempFolder home;
  testing::EnvironmentGuard environment;
  environment.set("HOME", home.path().string());
  environment.unset("XDG_DATA_HOME");
  environment.unset("XDG_CONFIG_HOME");
  std::string logged;
  DesktopDeviceOptions options;
  options.packagedAssetsFolder = "/usr/share/letrova";
  options.urlOpenerProgram = "true";  // the share opens a mail through it; nothing real is opened in a test
  options.log = [&](std::string_view line) { logged += std::string(line) + "\n"; };
  DeviceServices device = makeDesktopServices(options);

  EXPECT_EQ(device.scripted.gallery, nullptr);
  EXPECT_EQ(device.storage->privateDataFolder(), home.path().string() + "/.local/share/letrova/cacheFile");
  EXPECT_EQ(device.storage->packagedAssetsFolder(), "/usr/share/letrova");
  bool granted = false;
  device.permissions->request(Permission::WriteStorage, [&](bool answer) { granted = answer; });
  EXPECT_TRUE(granted);

  device.share->share({"Share", "Get free Letrova App: https://example.org/app", std::nullopt});
  EXPECT_NE(logged.find("share: subject \"Share\", text \"Get free Letrova App: https://example.org/app\""),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("(a new mail opened)"), std::string::npos) << logged;
  EXPECT_TRUE(device.review->mayShowPrompt());

  device.screenSleep->setScreenSleep(ScreenSleep::NeverSleep);
  EXPECT_EQ(device.screenSleep->screenSleep(), ScreenSleep::NeverSleep);
  EXPECT_FALSE(static_cast<DesktopScreenSleepService&>(*device.screenSleep).reapply());  // no video in tests
  device.pump();
}

// An address the desktop cannot open (no opener program, or one that fails) is told to the user in a toast; a
// share's text is still on the clipboard, and its toast says so.
TEST(DeviceServicesTest, DesktopOpenerFailuresShowAToast) {
  struct Case {
    const char* program;
    bool share;
    const char* toast;
  };
  const Case cases[] = {
      {"/nonexistent/letrova-opener", true, "No mail program could open. The text is copied to the clipboard."},
      {"false", true, "No mail program could open. The text is copied to the clipboard."},
      {"false", false, "Nothing on this computer could open the link."},
      {"true", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + (c.share ? " share" : " link"));
    DesktopDeviceOptions options;
    options.urlOpenerProgram = c.program;
    options.log = [](std::string_view) {};
    DeviceServices device = makeDesktopServices(options);
    try {
      if (c.share) {
        device.share->share({"Share", "Get free Letrova App: https://example.org/app", std::nullopt});
      } else {
        device.urls->open("https://example.org/privacy");
      }
    } catch (const std::exception&) {
      // A link that cannot be handed over also throws to its caller; the toast is what the user sees.
    }
    static_cast<DesktopUrlOpener&>(*device.urls).waitForAll();
    EXPECT_EQ(device.toast->current().value_or(""), c.toast);
  }
}

// The desktop share sheet is a new mail: subject and text in the address, an attached picture named by its file://
// address, since a mail address cannot attach it.
TEST(DeviceServicesTest, DesktopShareOpensANewMailWithTheTextAndThePicturesAddress) {
  ScriptedUrlOpener urls;
  std::string logged;
  DesktopShareService share(urls, [&](std::string_view line) { logged += std::string(line) + "\n"; });
  share.share({"Share", "Get free Letrova App: https://example.org/app?id=1&x=2", std::nullopt});
  share.share({"Share", "Get free Letrova App: x", "/home/me/Pictures/Letrova/My picture #1.png"});
  ASSERT_EQ(urls.opened().size(), 2u);
  EXPECT_EQ(
      urls.opened()[0],
      "mailto:?subject=Share&body=Get%20free%20Letrova%20App%3A%20https%3A%2F%2Fexample.org%2Fapp%3Fid%3D1%26x%3D2");
  EXPECT_EQ(urls.opened()[1],
            "mailto:?subject=Share&body=Get%20free%20Letrova%20App%3A%20x%0D%0A%0D%0A"
            "file%3A%2F%2F%2Fhome%2Fme%2FPictures%2FLetrova%2FMy%2520picture%2520%25231.png");
  EXPECT_NE(logged.find("file \"/home/me/Pictures/Letrova/My picture #1.png\" (a new mail opened)"), std::string::npos)
      << logged;
}

}  // namespace
}  // namespace letrova
