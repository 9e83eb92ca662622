/*
 * Builds the desktop and the scripted set of device services and drives whichever is in use. Both
 * factories create storage and permissions before the gallery, which refers to them. The services
 * live on the heap, so moving the set leaves their addresses, and the references between them,
 * unchanged. In the desktop set a URL that cannot be opened travels from the opener's callback to
 * the toast.
 */
#include "platform/device/DeviceServices.h"

#include <chrono>

#include "platform/device/DesktopDialogService.h"
#include "platform/device/DesktopGalleryService.h"
#include "platform/device/DesktopPermissionService.h"
#include "platform/device/DesktopReviewService.h"
#include "platform/device/DesktopScreenSleepService.h"
#include "platform/device/DesktopShareService.h"
#include "platform/device/DesktopStoragePaths.h"
#include "platform/device/DesktopUrlOpener.h"
#include "platform/device/ScriptedDialogService.h"
#include "platform/device/ScriptedGalleryService.h"
#include "platform/device/ScriptedPermissionService.h"
#include "platform/device/ScriptedReviewService.h"
#include "platform/device/ScriptedScreenSleepService.h"
#include "platform/device/ScriptedShareService.h"
#include "platform/device/ScriptedStoragePaths.h"
#include "platform/device/ScriptedUrlOpener.h"

namespace letrova {

namespace {

// Falls back to a clock that counts seconds from this call. It uses steady_clock, so a change of
// the system time cannot make it jump or run backwards.
ToastService::Clock orSteadyClock(ToastService::Clock clock) {
  if (clock) return clock;
  const auto start = std::chrono::steady_clock::now();
  return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

}  // namespace

// The prefix test is case-sensitive; DesktopShareService::mailAddress() writes "mailto:" in lower
// case, so its addresses match.
std::string urlFailureToast(const std::string& url) {
  // Sharing goes through a new mail; its text is on the clipboard even when no mail program opens.
  if (url.starts_with("mailto:")) return "No mail program could open. The text is copied to the clipboard.";
  return "Nothing on this computer could open the link.";
}

// Services that are null are skipped. Dialog actions run last, so a picker or URL opener started
// by one is first polled at the next call.
void DeviceServices::pump() {
  if (gallery) gallery->pump();
  if (urls) urls->pump();
  if (dialogs) dialogs->pump();
}

// A running URL opener does not count: its exit status is simply read whenever pump() next runs.
bool DeviceServices::busy() const { return (gallery && gallery->isPickerOpen()) || (dialogs && dialogs->busy()); }

DeviceServices makeDesktopServices(DesktopDeviceOptions options) {
  const DeviceLog log = orStandardError(options.log);
  DeviceServices services;
  services.storage = std::make_unique<DesktopStoragePaths>(options.packagedAssetsFolder);
  services.permissions = std::make_unique<DesktopPermissionService>();
  services.gallery =
      std::make_unique<DesktopGalleryService>(*services.storage, *services.permissions, log, options.pickerProgram);
  services.toast = std::make_unique<ToastService>(orSteadyClock(options.clock), log);
  // The callback captures the toast's own address, which stays the same when the set is moved,
  // whereas a reference to the local services could dangle after the return. DeviceServices
  // declares toast before urls, so the opener is destroyed first and its callback never outlives
  // the toast.
  ToastService* toast = services.toast.get();
  services.urls = std::make_unique<DesktopUrlOpener>(log, options.urlOpenerProgram, [toast](const std::string& url) {
    toast->show(urlFailureToast(url));
  });
  services.share = std::make_unique<DesktopShareService>(*services.urls, log);
  services.review = std::make_unique<DesktopReviewService>(log);
  services.dialogs = std::make_unique<DesktopDialogService>(log);
  services.lowMemory = std::make_unique<LowMemoryNotifier>();
  services.screenSleep = std::make_unique<DesktopScreenSleepService>();
  services.packageIdentifier = options.packageIdentifier;
  return services;
}

DeviceServices makeScriptedServices(ScriptedDeviceOptions options) {
  const DeviceLog log = orStandardError(options.log);
  DeviceServices services;
  ScriptedDeviceControls& scripted = services.scripted;

  auto storage = std::make_unique<ScriptedStoragePaths>(
      options.layout.value_or(DesktopStoragePaths::resolve(options.packagedAssetsFolder)));
  auto permissions = std::make_unique<ScriptedPermissionService>();
  auto gallery = std::make_unique<ScriptedGalleryService>(*storage, *permissions, log);
  auto share = std::make_unique<ScriptedShareService>();
  auto review = std::make_unique<ScriptedReviewService>();
  auto dialogs = std::make_unique<ScriptedDialogService>();
  auto urls = std::make_unique<ScriptedUrlOpener>();
  auto screenSleep = std::make_unique<ScriptedScreenSleepService>();
  // Taken before the moves below, which leave these locals null and the set with base class
  // pointers only. The order is that of the fields in ScriptedDeviceControls; their types all
  // differ, so a swapped pair does not compile.
  scripted = {storage.get(), permissions.get(), gallery.get(), share.get(),
              review.get(),  dialogs.get(),     urls.get(),    screenSleep.get()};

  services.storage = std::move(storage);
  services.permissions = std::move(permissions);
  services.gallery = std::move(gallery);
  services.share = std::move(share);
  services.review = std::move(review);
  services.dialogs = std::move(dialogs);
  // Both sets use the same ToastService class; a script steers its time through the clock passed
  // in options.
  services.toast = std::make_unique<ToastService>(orSteadyClock(options.clock), log);
  services.urls = std::move(urls);
  services.lowMemory = std::make_unique<LowMemoryNotifier>();
  services.screenSleep = std::move(screenSleep);
  services.packageIdentifier = options.packageIdentifier;
  return services;
}

}  // namespace letrova
