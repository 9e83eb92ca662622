#pragma once
// The home template catalog controller. This file holds its start-up: the shared instance, the home list variant
// shown, and the splash screen hidden five seconds after creation whatever the probe and the downloads are doing.
// The catalog itself (its rows, the template packages) adds to this class later.

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class TamplateData : public Component {
 public:
  // The shared home catalog controller: the first one created, for as long as it lives.
  static Ref<TamplateData> _instance;

  // How long the splash screen stays, in seconds of app time from creation.
  static constexpr double kSplashSeconds = 5.0;

  // ---- Set by the screen description ----

  NodeRef splashScreen;      // the splash node
  NodeRef androidScroll;     // the home template list this system shows
  NodeRef iosScroll;         // the other variant, kept hidden
  NodeRef myCreationScreen;  // the creations tab control (a toggle with the press event test_Event)
  NodeRef fullScreenObject;  // the container of the full-screen category lists

  // Hides the splash node. Invoked by name kSplashSeconds after creation.
  void splaceScreenControl();
  // Flips the full-screen panel fullScreenObject between shown and hidden.
  void toSeeMore();

  static void bind(ClassBuilder<TamplateData>& b);

 protected:
  void onCreated() override;
};

}  // namespace letrova
