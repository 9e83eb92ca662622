#pragma once
// Selection and the layer panel. resetBoxLayer is the only writer of the controller's selection fields: selecting
// a layer shows its handles and binds its text views to the colour pickers; the styling parts always act on the
// selected layer.

#include <string>

#include "hub/HubPart.h"

namespace letrova {

class Node;
class objectEdit;
struct ListDrop;

class LayerSelection : public HubPart {
 public:
  // Selects and deselects layers: (0, true, false, false) deselects every layer and hides the tool bar;
  // (index, true, true, flag) selects the layer at index quietly (the tool bar hidden unless flag); (index, false,
  // any, flag) selects it, closes the editing panels and shows the tool bar (unless flag). An index that is no
  // layer's releases all and keeps the selection fields.
  void resetBoxLayer(int index, bool isFalse, bool isActive, bool isPopupEnable);

  // What the editor's own code means by its calls of resetBoxLayer (which stays for the screens and the driver):
  // Deselects every layer and hides the tool bar: resetBoxLayer(0, true, false, false).
  void deselectAll();
  // Selects layer, closes the editing panels and shows the tool bar: resetBoxLayer(its position, false, false,
  // false).
  void selectLayer(const Node& layer);
  // Selects layer as a tap does: a text layer as selectLayer does, a layer without text quietly (its handles shown,
  // the tool bar hidden): resetBoxLayer(its position, no text, no text, false).
  void selectAsTapped(const Node& layer);
  // The selected layer: the one whose handles show (deselecting keeps the selection fields), or nullptr.
  objectEdit* shownSelection() const;
  // The layer panel toggle's change: opening the panel deselects every layer.
  void clickOnLayerSelectionToggle();
  // Records the tag of the tool control pressed.
  void setClickTag(const std::string& newTag);
  // A row of the layer list was dropped: the rows run from the top layer down, so its layer moves to child
  // position (number of layers - ToIndex) of the layer area.
  void ElementDropped(const ListDrop& droppedStruct);

  // The controller's selectedObjectEdit as a field of the controller: the hub holds it, but its type is the canvas's,
  // so the canvas registers it.
  Ref<objectEdit> selectedObjectEdit() const;
  void setSelectedObjectEdit(Ref<objectEdit> layer);

  static void bind(PartBuilder<layerCreator, LayerSelection>& b);

 protected:
  void onCreated() override;

 private:
  // Shows or hides a layer's handles and its row's mark.
  static void showLayer(Node& layer, bool shown);
  // Binds (setPicker) or releases (setNullPicker) the colour picker bindings of a layer's text views.
  static void bindPickers(const objectEdit& layer, bool bind);
  // The selection fields := the layer's lists and component.
  void takeSelection(objectEdit& layer);
  // Hides a layer's handles and releases its colour picker bindings.
  static void releaseLayer(Node& layer);
};

}  // namespace letrova
