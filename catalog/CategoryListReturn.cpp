/*
 * Closes the open full-screen template list by following the remembered row to its address list,
 * and from there to the node to hide.
 */
#include "catalog/CategoryListReturn.h"

#include "catalog/ScrollingData.h"
#include "catalog/TamplateData.h"
#include "platform/scene/Node.h"

namespace letrova {

void CategoryListReturn::gotoMainScreen() {
  Node* row = hub().currentFullScreenObject.get();
  if (!row) return;
  if (auto* addresses = row->getComponent<ScrollingData>()) {
    if (Node* list = addresses->fullScreenObject.get()) list->setActive(false);
  }
  if (TamplateData* home = TamplateData::_instance(scene())) home->toSeeMore();
  // Once reset, a repeated call returns at the null check and does not run toSeeMore again.
  hub().currentFullScreenObject.reset();
}

void CategoryListReturn::bind(PartBuilder<layerCreator, CategoryListReturn>& b) {
  b.operation("gotoMainScreen", &CategoryListReturn::gotoMainScreen);
}

}  // namespace letrova
