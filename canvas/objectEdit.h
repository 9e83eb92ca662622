#pragma once

// The component on every layer node of the canvas (text layers and image layers). It holds the layer's views as
// the layer prototype lays them out: the text views that show the layer's string, their copies for the pattern
// fill, the shadow masks, the pattern image views, the picture of an image layer, the text stack, and, once the
// layer is made, its row in the layer list and the UI root that draws it. The handles' taps land here.

#include <string>
#include <vector>

#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/gfx/Texture.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"

namespace letrova {

class objectEdit : public Component {
 public:
  // ---- Views of the layer (set on the prototypes by the screen description) ----

  // The views that show the layer's string; element 0 is the reference view, element 1 the one whose opacity the
  // opacity sliders show. Empty on image layers.
  std::vector<Ref<TextView>> editText;
  // Copies of the string without colour tags, for the pattern fill.
  std::vector<Ref<TextView>> editTextForMask;
  // The masks over the shadow copies; their alpha is the shadow opacity.
  std::vector<Ref<SoftMask>> shadowMasks;
  // The pattern pictures, each under a parent whose soft mask has the shape of the layer's text.
  std::vector<Ref<ImageView>> maskingImg;
  // The picture of an image layer.
  Ref<ImageView> rawImg;
  // The text stack: its spacing is the 3D gap, a soft mask on its node the text opacity, its tilt the 3D tilt.
  Ref<VerticalLayoutGroup> verticalLayout;

  // ---- Lock and hide ----

  // A locked layer is neither selected nor moved on the canvas (touches pass through it to what lies below); its
  // row still selects it. Kept in the undo steps like every value field.
  bool isLocked = false;

  void setLocked(bool locked);
  // A hidden layer is not drawn, not touched and not in a saved picture: its node is inactive. The undo steps keep
  // the node's active flag.
  bool isHidden() const;
  void setHidden(bool hidden);
  // The row's lock and eye buttons.
  void toggleLock() { setLocked(!isLocked); }
  void toggleHidden() { setHidden(!isHidden()); }

  // ---- Set when the layer is made ----

  // The layer's row in the layer list.
  NodeRef targetScrolObct;
  // The UI root on the layer area's parent, read by the drag handler for its scale factor.
  Ref<UiRoot> canvas;

  // Gives the layer its string (every text view and mask copy) and, for an image layer, its picture; remembers
  // the row and the UI root. A layer with text views then becomes the selected one (panels closed, tool bar
  // shown). index is not used.
  void setText(const std::string& text, UiRoot* c, Node* obj, int index, gfx::TexturePtr texture);

  // The layer's string was edited to text: its row shows it too and the layer fits it again.
  void textEdited(const std::string& text);

  // The close handle: deselects every layer, hides the tool bar and removes the layer and its row (at the end of
  // the frame).
  void closeBtn();
  // The edit handle: opens the text input popup on the selected layer.
  void editTextBtn();
  // The rotate handle's tap: the same as the edit handle.
  void rotateButton();

  // Whether layer is a text layer (an editable layer holding at least one text).
  static bool isTextLayer(const Node& layer);

  static void bind(ClassBuilder<objectEdit>& b);
};

}  // namespace letrova
