#pragma once

// The editor's keyboard shortcuts, on the editing screen (they apply only while it is shown). None acts while the
// text popup is open.
//   Delete         removes the selected layer (the one showing its handles), as its close handle does
//   Escape         closes what is open, the topmost first: the text popup (as its Cancel does), else the layer
//                  panel, else the open editing panels (this one also while the popup is open)
//   arrows         nudge the selected layer by kNudge canvas units (with Shift kShiftNudge); not a locked one
//   Tab            selects the next layer up the drawing order that is neither locked nor hidden, after the top
//                  one the lowest (Shift+Tab goes down); the lowest when none is selected
//   duplicate, copy, paste (Ctrl+D, Ctrl+C, Ctrl+V): LayerCopies.h
// Each edit is an undo step of its own. A key these do not use passes on (KeyHandler.h).

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/KeyHandler.h"

namespace letrova {

class EditorKeys : public Component, public KeyHandler {
 public:
  static constexpr float kNudge = 1.0f;
  static constexpr float kShiftNudge = 10.0f;

  // Delete's action; false when no layer is selected.
  bool deleteSelectedLayer();
  // Escape's action; false when nothing was open.
  bool closeTopmost();
  // An arrow's action: moves the selected layer by (dx, dy) canvas units; false when none is selected or it is
  // locked.
  bool nudgeSelected(float dx, float dy);
  // Tab's action (step +1) and Shift+Tab's (-1); false when no layer can be selected.
  bool selectNextLayer(int step);

  static void bind(ClassBuilder<EditorKeys>& b);

 protected:
  bool onKeyDown(const KeyPress& key) override;

 private:
  bool popupOpen() const;
};

}  // namespace letrova
