#pragma once
// The way back from a template category's full-screen list, a part of the editor controller: gotoMainScreen, the
// back control of the full-screen lists. The list of the row remembered in currentFullScreenObject (set by the
// row's see-more) is hidden, the home catalog's full-screen panel flipped back, and the row forgotten; without an
// open list nothing happens.

#include "hub/HubPart.h"

namespace letrova {

class CategoryListReturn : public HubPart {
 public:
  void gotoMainScreen();

  static void bind(PartBuilder<layerCreator, CategoryListReturn>& b);
};

}  // namespace letrova
