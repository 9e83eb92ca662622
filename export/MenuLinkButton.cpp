/*
 * Lets menu controls leave the app through the device services for review, sharing and links. Each
 * operation fetches DeviceServices from its scene when it is called and keeps nothing between
 * calls.
 */
#include "export/MenuLinkButton.h"

#include "export/MyCreation.h"
#include "platform/device/DeviceServices.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "shell/Const.h"

namespace letrova {

void MenuLinkButton::rateUs() {
  DeviceServices& device = scene().services().require<DeviceServices>();
  // The service decides whether a prompt may appear now; the store page is the way to rate when it
  // may not.
  if (device.review->mayShowPrompt()) {
    device.review->showPrompt();
  } else {
    device.urls->open("market://details?id=" + device.packageIdentifier);
  }
}

void MenuLinkButton::shareApp() {
  // Takes its text from MyCreation, so sharing the app and sharing a picture send the same words.
  scene().services().require<DeviceServices>().share->share({"Share", MyCreation::shareText(), std::nullopt});
}

void MenuLinkButton::privacyPolicy() {
  scene().services().require<DeviceServices>().urls->open(Const::privacyPolicyUrl);
}

void MenuLinkButton::bind(ClassBuilder<MenuLinkButton>& b) {
  b.operation("rateUs", &MenuLinkButton::rateUs);
  b.operation("shareApp", &MenuLinkButton::shareApp);
  b.operation("privacyPolicy", &MenuLinkButton::privacyPolicy);
}

}  // namespace letrova
