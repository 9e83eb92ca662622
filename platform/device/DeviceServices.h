#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/device/DeviceLog.h"
#include "platform/device/DialogService.h"
#include "platform/device/GalleryService.h"
#include "platform/device/LowMemoryNotifier.h"
#include "platform/device/PermissionService.h"
#include "platform/device/ReviewService.h"
#include "platform/device/ScreenSleepService.h"
#include "platform/device/ShareService.h"
#include "platform/device/StorageLayout.h"
#include "platform/device/StoragePaths.h"
#include "platform/device/ToastService.h"
#include "platform/device/UrlOpener.h"

namespace letrova {

class ScriptedStoragePaths;
class ScriptedPermissionService;
class ScriptedGalleryService;
class ScriptedShareService;
class ScriptedReviewService;
class ScriptedDialogService;
class ScriptedUrlOpener;
class ScriptedScreenSleepService;

// Typed access to the scripted services, for the headless driver ("answer yes" feeds dialogs, "pick FILE" feeds
// gallery) and for tests. Every pointer is null in a desktop set.
struct ScriptedDeviceControls {
  ScriptedStoragePaths* storage = nullptr;
  ScriptedPermissionService* permissions = nullptr;
  ScriptedGalleryService* gallery = nullptr;
  ScriptedShareService* share = nullptr;
  ScriptedReviewService* review = nullptr;
  ScriptedDialogService* dialogs = nullptr;
  ScriptedUrlOpener* urls = nullptr;
  ScriptedScreenSleepService* screenSleep = nullptr;
};

// Every device service the app uses, picked once at start: the desktop set for the window, the scripted set for
// the headless driver and tests. Services that need others (the gallery needs storage and permissions) hold
// references into the same set, so the set is moved, never copied, and outlives its users.
struct DeviceServices {
  std::unique_ptr<StoragePaths> storage;
  std::unique_ptr<PermissionService> permissions;
  std::unique_ptr<GalleryService> gallery;
  std::unique_ptr<ShareService> share;
  std::unique_ptr<ReviewService> review;
  std::unique_ptr<DialogService> dialogs;
  std::unique_ptr<ToastService> toast;
  std::unique_ptr<UrlOpener> urls;
  std::unique_ptr<LowMemoryNotifier> lowMemory;
  std::unique_ptr<ScreenSleepService> screenSleep;
  // The app's package identifier (store links are built from it).
  std::string packageIdentifier;
  ScriptedDeviceControls scripted;

  // Delivers picker answers and reaps finished helper programs. Call once a frame on the UI thread.
  void pump();
  // True while pump() waits for something outside the app (an open picker): frames must keep running.
  bool busy() const;
};

inline constexpr const char* kDefaultPackageIdentifier = "com.letrova.app";

struct DesktopDeviceOptions {
  std::string packagedAssetsFolder;  // the installed assets, or the source tree's while developing
  std::string packageIdentifier = kDefaultPackageIdentifier;
  std::string urlOpenerProgram = "xdg-open";
  std::string pickerProgram = "zenity";
  ToastService::Clock clock;  // the app clock in seconds; a steady clock when empty
  DeviceLog log;              // standard error when empty
};

struct ScriptedDeviceOptions {
  // Fixed storage roots; when none, the desktop's XDG layout as the environment gives it at creation (tests point
  // HOME and the XDG variables at a temporary folder).
  std::optional<StorageLayout> layout;
  std::string packagedAssetsFolder;  // used when layout is none
  std::string packageIdentifier = kDefaultPackageIdentifier;
  ToastService::Clock clock;  // the script's clock in seconds; a steady clock when empty
  DeviceLog log;
};

// The toast that tells of an address the desktop could not open (a share's mail, a link).
std::string urlFailureToast(const std::string& url);

// The services of the desktop window.
DeviceServices makeDesktopServices(DesktopDeviceOptions options = {});

// The services of tests and the headless driver, with scripted filled in.
DeviceServices makeScriptedServices(ScriptedDeviceOptions options = {});

}  // namespace letrova
