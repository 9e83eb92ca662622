#include "catalog/TamplateData.h"

#include "platform/scene/Node.h"
#include "platform/scene/TaskScheduler.h"

namespace letrova {

Ref<TamplateData> TamplateData::_instance;

void TamplateData::onCreated() {
  if (!_instance) _instance = this;
  if (androidScroll) androidScroll->setActive(true);
  if (iosScroll) iosScroll->setActive(false);
  invokeLater(*this, "splaceScreenControl", kSplashSeconds);
}

void TamplateData::splaceScreenControl() {
  if (splashScreen) splashScreen->setActive(false);
}

void TamplateData::toSeeMore() {
  if (Node* panel = fullScreenObject.get()) panel->setActive(!panel->activeSelf());
}

void TamplateData::bind(ClassBuilder<TamplateData>& b) {
  b.field("splashScreen", &TamplateData::splashScreen)
      .field("androidScroll", &TamplateData::androidScroll)
      .field("iosScroll", &TamplateData::iosScroll)
      .field("myCreationScreen", &TamplateData::myCreationScreen)
      .field("fullScreenObject", &TamplateData::fullScreenObject);
  b.operation("splaceScreenControl", &TamplateData::splaceScreenControl);
  b.operation("toSeeMore", &TamplateData::toSeeMore);
}

}  // namespace letrova
