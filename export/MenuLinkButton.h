#pragma once

// The home screen's menu controls that leave the app: share the app's link, rate it, open the privacy page.
//
// Services it uses from its scene: DeviceServices (share sheet, review prompt, URL opener, package identifier).

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class MenuLinkButton : public Component {
 public:
  // The rating prompt when the review service may show one now, otherwise the store page
  // "market://details?id=" + the app's package identifier.
  void rateUs();
  // The share sheet with subject "Share" and the share text (MyCreation::shareText); nothing attached.
  void shareApp();
  // Opens Const::privacyPolicyUrl with the system.
  void privacyPolicy();

  static void bind(ClassBuilder<MenuLinkButton>& b);
};

}  // namespace letrova
