/*
 * Opens a home row's full-screen list: the list is activated first, then the home controller flips
 * the panel around it. Each of the three steps is skipped on its own when its object is absent, so
 * a row without a list still flips the panel.
 */
#include "catalog/ScrollingData.h"

#include "hub/layerCreator.h"
#include "catalog/TamplateData.h"
#include "platform/scene/Node.h"
#include "platform/views/TextView.h"

namespace letrova {

void ScrollingData::toSeeMore() {
  if (Node* list = fullScreenObject.get()) list->setActive(true);
  if (layerCreator* hub = layerCreator::_instance(scene())) hub->currentFullScreenObject = node();
  if (TamplateData* home = TamplateData::_instance(scene())) home->toSeeMore();
}

void ScrollingData::bind(ClassBuilder<ScrollingData>& b) {
  b.field("BG_urlPath", &ScrollingData::BG_urlPath)
      .field("tamplateZipFile", &ScrollingData::tamplateZipFile)
      .field("scrollingName", &ScrollingData::scrollingName)
      .field("fullScreenObject", &ScrollingData::fullScreenObject);
  b.operation("toSeeMore", &ScrollingData::toSeeMore);
}

}  // namespace letrova
