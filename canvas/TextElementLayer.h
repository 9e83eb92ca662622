#pragma once

// The component on every row of the layer list: the row shows its layer's string, or its picture for an image
// layer, moves its layer in the drawing order when the row is dropped at a new place, a tap on it selects its
// layer as a tap on the layer does, and it shows a mark while its layer is the selected one. Its lock and eye
// buttons lock and hide the layer, and show whether it is locked (a closed lock) or hidden (a struck eye), also
// after undo and redo.

#include <string>

#include "platform/gfx/Texture.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"

namespace letrova {

class TextElementLayer : public Component, public ClickHandler {
 public:
  // Shows a text layer's string.
  Ref<TextView> editText;
  // Shows an image layer's picture.
  Ref<ImageView> img;
  // The layer this row stands for.
  NodeRef targetObject;
  // The row's mark of the selected layer: shown while its layer is the selected one.
  NodeRef selectedImg;
  // The glyphs of the lock and eye buttons (optional).
  Ref<TextView> lockIcon;
  Ref<TextView> hideIcon;

  // Shows text (image view off), or with an empty text the texture (text view off); remembers the layer obj.
  void setText(const std::string& text, Node* obj, gfx::TexturePtr texture);
  // Moves the layer to sibling position m_index among its parent's children (clamped to the valid range).
  void changeIndex(int m_index);

  // Shows or hides the row's selection mark.
  void markSelected(bool selected);

  // Selects the layer: a text layer with its panels, an image layer quietly (the panel of rows stays open).
  void selectLayer();
  // The lock and eye buttons: lock or unlock, hide or show the layer.
  void toggleLock();
  void toggleHidden();
  // The lock and eye glyphs show the layer's state.
  void showLayerState();

  static void bind(ClassBuilder<TextElementLayer>& b);

 protected:
  void onPointerClick(const PointerEvent& event) override;
  // Undo and redo bring a layer's state back without its row's help.
  void onFrame() override;
};

}  // namespace letrova
