#pragma once
// The editor's layers: text layers typed in the popup or made by the canvas builder, image layers, the background
// and the frame. Every layer gets its row in the layer list; new text layers are selected (LayerSelection).
// Layers are removed at the end of the frame.

#include <string>

#include "hub/HubPart.h"
#include "platform/geometry/Color.h"
#include "platform/gfx/Texture.h"

namespace letrova {

class ImageView;
class objectEdit;

class LayerOperations : public HubPart {
 public:
  // The popup's confirm edits the selected layer (true) or creates a text layer (false); false at start.
  bool isEdit = false;

  // The string with every "<.*?>" match removed (colour tags and anything typed between "<" and ">" on one line).
  static std::string StripHTML(const std::string& inputString);
  // Adds a text layer showing name (tags kept) and its row, both named by name without tags; selects it.
  Node& setTamplateName(const std::string& name);
  // Opens the text input popup.
  void setPopup();
  // Opens the popup on the selected layer: the field shows its string, and the next confirm edits it.
  void editText();
  // The popup's confirm: edits the selected layer, or adds a text layer named by the typed text (a toast asks for
  // a text when there is none); closes the popup.
  void editTextOkBtnClick();
  // The popup's Cancel (and Escape): discards what was typed, leaves the layers as they were and ends the edit, so
  // the next confirm adds a layer again; closes the popup.
  void editTextCancelBtnClick();
  // Gives a text layer a new text keeping its look: each of its views (and mask copies) shows text, with the
  // letters' own colours the view had laid on the new letters in order (repeated from the first for a longer
  // text); the row shows the text and the layer is fitted to it. The one way to change a layer's text, for the
  // popup and for any other caller.
  void setLayerText(objectEdit& layer, const std::string& text);
  // Shows texture as the full-screen frame (alpha 1), or adds an image layer "Frame" at (xPos, yPos) with that
  // size and its row "Frame_Element"; the new image layer is not selected. scale is not used.
  void setFrameImageFromTexture(gfx::TexturePtr texture, bool isFullScreen, float xPos, float yPos, float height,
                                float width, int scale);
  // The background: colour color with texture (none clears the picture).
  void setBG(gfx::TexturePtr texture, Color color);
  // Hides img by setting its alpha to 0; colour and picture stay.
  static void noneButtonClick(ImageView& img);
  // The same for the image view at a node path (the form the screen description binds).
  void noneButtonClickAt(const std::string& imagePath);

  // Makes an image layer showing texture, named layerName, on top of the others, and its row layerName +
  // "_Element"; the new layer is not selected (it has no text views).
  Node& createImageLayer(gfx::TexturePtr texture, const std::string& layerName);
  // Makes a text layer and its row from the prototypes: the views show text, the nodes are named layerName and
  // layerName + "_Element"; the new layer is selected.
  Node& createTextLayer(const std::string& text, const std::string& layerName);

  // A copy of layer on the canvas, as the last layer, with a copy of row (when there is one) as the last row; the
  // two are linked to each other and the layer to the canvas's UI root. layer and row may be live or kept copies.
  Node& copyLayer(const Node& layer, const Node* row);

  static void bind(PartBuilder<layerCreator, LayerOperations>& b);
};

}  // namespace letrova
