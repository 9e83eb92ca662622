#pragma once
// Switching between the home screen and the editing screen. Leaving the editor, with or without saving, goes
// through the editor reset, which empties the canvas and shows the home screen again:
//
//   resetAndFreeSpace(isMainScreen)
//     1. background and frame invisible: the alpha of bgParent's and frameImg's colours 0 (red, green, blue kept),
//        their pictures cleared;
//     2. every layer removed (children 1 and up of the layer area; the base node stays);
//     3. every row of the layer list removed;
//     4. the canvas node and the editing screen hidden, the home screen shown;
//     5. with isMainScreen false (after a save): the creations tab's toggle switched on and its press event raised,
//        which opens the creations tab; with true the home screen keeps the tab it showed;
//     6. the ten editing panels closed, in their order.
//   The removals take effect together at the end of the frame; each layer and row is removed exactly once, and the
//   selection fields then read as none.
//
// It finds the creations tab through the home catalog controller on the home screen (TamplateData on
// mainScreenCanvas, its field myCreationScreen) and presses it through the tab's ButtonClick, both by name.

#include "hub/HubPart.h"

namespace letrova {

class ScreenSwitching : public HubPart {
 public:
  // The editor reset (see the top of this file). A reset with no layers only hides the screens and panels.
  void resetAndFreeSpace(bool isMainScreen);

  static void bind(PartBuilder<layerCreator, ScreenSwitching>& b);

 private:
  // Step 5: the creations tab's toggle on and its press event (ButtonClick's press on the tab's node) raised.
  void openCreationsTab();
};

}  // namespace letrova
