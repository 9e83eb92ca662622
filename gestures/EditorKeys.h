#pragma once

// The editor's keyboard shortcuts, on the editing screen (they apply only while it is shown):
//   Delete   removes the selected layer (the one showing its handles), as its close handle does; nothing while
//            the text popup is open
//   Escape   closes what is open, the topmost first: the text popup (as its Cancel does), else the layer panel,
//            else the open editing panels
// A key these do not use passes on (KeyHandler.h).

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/KeyHandler.h"

namespace letrova {

class EditorKeys : public Component, public KeyHandler {
 public:
  // Delete's action; false when no layer is selected.
  bool deleteSelectedLayer();
  // Escape's action; false when nothing was open.
  bool closeTopmost();

  static void bind(ClassBuilder<EditorKeys>& b);

 protected:
  bool onKeyDown(Key key) override;
};

}  // namespace letrova
