#pragma once
// Copies of layers on the editor controller: duplicate (Ctrl+D, the tool bar's Duplicate) and copy and paste
// (Ctrl+C, Ctrl+V) of the selected layer (the one showing its handles).
//
//   duplicateLayer()  a copy of the selected layer and its row, kOffset units right and down of it, just above it
//                     in the drawing order, selected; unlocked, so it can be moved at once
//   copySelected()    the selected layer and its row are kept as they are now, in a hidden node of the controller
//                     (the clipboard lives as long as the controller: a layer copied in one creation pastes into
//                     the next one opened)
//   pasteLayer()      a copy of what was kept, on top of the other layers, selected and unlocked: kOffset units
//                     right and down of the layer it was copied from while that layer is on the canvas, else at
//                     the place it was copied from
//
// Each one that changes the canvas is an undo step of its own.

#include "hub/HubPart.h"
#include "platform/geometry/Geometry.h"
#include "platform/scene/Ref.h"

namespace letrova {

class LayerCopies : public HubPart {
 public:
  // How far a duplicate (or a paste beside its original) lands from the original, canvas units (y up).
  static constexpr Vec2 kOffset{40.0f, -40.0f};

  // Each returns false when it did nothing (no selected layer, nothing copied).
  bool duplicateLayer();
  bool copySelected();
  bool pasteLayer();
  // The same as operations by name (the tool bar's Duplicate, the driver).
  void duplicate() { duplicateLayer(); }
  void copy() { copySelected(); }
  void paste() { pasteLayer(); }
  // Whether a layer has been copied.
  bool hasCopy() const;

  static void bind(PartBuilder<layerCreator, LayerCopies>& b);

 protected:
  void onCreated() override;

 private:
  // Puts the row of layer just before the row of original (the rows run from the top layer down).
  void placeRowBeside(Node& layer, const Node* original);
  // The copy's last steps: unlocked, selected, an undo step.
  void finish(Node& copy);

  NodeRef m_clipboard;  // hidden, below the controller
  NodeRef m_kept;       // below it: child 0 the layer's copy, child 1 its row's (or an empty "NoRow")
  NodeRef m_copiedFrom;
};

}  // namespace letrova
