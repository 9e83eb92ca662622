/*
 * Builds text and image layers by cloning prototypes held by the editor controller, and changes
 * the text, frame and background already there. A new layer becomes the last child of the canvas
 * and its row the first in the list, since the two run in opposite orders; each is then handed a
 * pointer to the other. The popup methods share isEdit: editText sets it, the confirm reads it to
 * choose between changing the selected layer and creating one, and both confirm and cancel clear
 * it. copyLayer serves LayerCopies and leaves order, selection and the undo step to its caller.
 */
#include "canvas/LayerOperations.h"

#include <typeinfo>

#include "canvas/TextElementLayer.h"
#include "canvas/TextTags.h"
#include "canvas/UndoHistory.h"
#include "canvas/objectEdit.h"
#include "platform/controls/InputField.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "platform/render/UiRoot.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"

namespace letrova {

namespace {

// The clone of prototype as the last child of parent, shown even when the prototype itself is kept inactive.
Node& cloneShown(const NodeRef& prototype, const NodeRef& parent, const char* prototypeField) {
  // Both ends are checked before cloning, so a missing prototype or parent gives an error naming
  // the prototype's field and adds no node here.
  if (!prototype || !parent) {
    throw SceneError(std::string("layerCreator: '") + prototypeField + "' or its parent is not set");
  }
  Node& copy = clone(*prototype, *parent);
  if (!copy.activeSelf()) copy.setActive(true);
  return copy;
}

// Reports a node that lacks an expected component by its path. The type's name comes from typeid,
// so its spelling depends on the compiler.
template <class T>
T& requireComponent(Node& node) {
  T* component = node.getComponent<T>();
  if (!component) {
    throw SceneError("node '" + node.path() + "' has no " + typeid(T).name());
  }
  return *component;
}

}  // namespace

std::string LayerOperations::StripHTML(const std::string& inputString) { return stripHtmlTags(inputString); }

Node& LayerOperations::createTextLayer(const std::string& text, const std::string& layerName) {
  layerCreator& editor = hub();
  Node& layer = cloneShown(editor.textPrototype, editor.videoArea, "textPrototype");
  layer.setName(layerName);
  Node& row = cloneShown(editor.imgElementInScroller, editor.textElementInScrollerParent, "imgElementInScroller");
  row.setSiblingIndex(0);  // the rows run from the top layer down: a new layer is the top one
  row.setName(layerName + "_Element");
  // The layer gets its row and the row gets its layer, so both nodes must exist before either
  // setText call. The null texture marks the difference from createImageLayer, which passes its
  // picture to both.
  requireComponent<objectEdit>(layer).setText(text, editor.layerAreaRoot(), &row, 0, nullptr);
  requireComponent<TextElementLayer>(row).setText(text, &layer, nullptr);
  return layer;
}

// The shown text keeps its tags while the node names lose them: "<b>Hi</b>" is shown as given, on
// a layer named "Hi" with a row named "Hi_Element".
Node& LayerOperations::setTamplateName(const std::string& name) { return createTextLayer(name, StripHTML(name)); }

void LayerOperations::setPopup() {
  if (hub().editPopup) hub().editPopup->setActive(true);
}

void LayerOperations::editText() {
  layerCreator& editor = hub();
  if (editor.layerToggle) editor.layerToggle->setIsOn(false);
  if (InputField* input = editor.inputTxt.get()) {
    // The field ends up with the last view's string: of the mask copies, or of the text views without them.
    for (const auto* list : {&editor.selectedText, &editor.maskSelectedText}) {
      // selectedText and maskSelectedText are the lists LayerSelection::takeSelection copied from
      // the selected layer. Unset views are skipped, and with no view set the field keeps the
      // string it had.
      for (const Ref<TextView>& view : *list) {
        if (view) input->setText(view->text());
      }
    }
  }
  isEdit = true;
  if (editor.editPopup) editor.editPopup->setActive(true);
}

void LayerOperations::editTextOkBtnClick() {
  layerCreator& editor = hub();
  if (editor.layerToggle) editor.layerToggle->setIsOn(false);
  const std::string typed = editor.inputTxt ? editor.inputTxt->text() : std::string();
  if (isEdit) {
    // With no selected layer the typed text is dropped, yet edit mode still ends, so the next
    // confirm creates a layer. The check for an empty text applies to new layers only; an edit
    // passes an empty string on.
    if (objectEdit* layer = editor.selectedObjectEdit.get()) setLayerText(*layer, typed);
    isEdit = false;
    if (editor.inputTxt) editor.inputTxt->setText("");
  } else if (typed.empty()) {
    editor.showToast("Please Enter Name First.");
  } else {
    // A typed text names its layer as it stands, tags and all.
    createTextLayer(typed, typed);
    if (editor.inputTxt) editor.inputTxt->setText("");
  }
  // Reached from all three branches, so the popup also closes after the toast that asks for a
  // text.
  if (editor.editPopup) editor.editPopup->setActive(false);
  // Enter in the popup's field confirms too, with no gesture to end the step.
  if (auto* history = hubPart<UndoHistory>(scene())) history->recordEditStep();
}

void LayerOperations::editTextCancelBtnClick() {
  layerCreator& editor = hub();
  isEdit = false;
  if (editor.inputTxt) editor.inputTxt->setText("");
  if (editor.editPopup) editor.editPopup->setActive(false);
}

void LayerOperations::setLayerText(objectEdit& layer, const std::string& text) {
  for (const auto* list : {&layer.editText, &layer.editTextForMask}) {
    for (const Ref<TextView>& view : *list) {
      // The colours are worked out for each view from the string it still shows, so the old string
      // has to be read before it is replaced. A single result for all views would give them the
      // same letter colours.
      if (view) view->setText(textKeepingLetterColors(view->text(), text));
    }
  }
  layer.textEdited(text);
}

void LayerOperations::setFrameImageFromTexture(gfx::TexturePtr texture, bool isFullScreen, float xPos, float yPos,
                                               float height, float width, int /*scale*/) {
  layerCreator& editor = hub();
  if (editor.cropScreenBG) editor.cropScreenBG->setActive(false);
  if (editor.cropScreen) editor.cropScreen->setActive(false);
  if (isFullScreen) {
    if (ImageView* frame = editor.frameImg.get()) {
      frame->setTexture(std::move(texture));
      // noneButtonClick hides a picture by setting its alpha to 0, so a new picture needs the
      // alpha back at 1 to be seen. The other colour channels stay as they are.
      Color c = frame->color();
      c.a = 1.0f;
      frame->setColor(c);
    }
    return;
  }
  Node& layer = createImageLayer(std::move(texture), "Frame");
  // Placed after createImageLayer, so these values replace whatever place, size and scale the
  // prototype or setText gave. The parameters come as height then width, while setSize takes width
  // first: a height of 300 and a width of 500 give {500, 300}.
  layer.setAnchoredPosition({xPos, yPos});
  layer.setSize({width, height});
  layer.setLocalScale({1.0f, 1.0f, 1.0f});
}

Node& LayerOperations::createImageLayer(gfx::TexturePtr texture, const std::string& layerName) {
  layerCreator& editor = hub();
  Node& layer = cloneShown(editor.imgPrototype, editor.videoArea, "imgPrototype");
  layer.setName(layerName);
  Node& row = cloneShown(editor.imgElementInScroller, editor.textElementInScrollerParent, "imgElementInScroller");
  row.setSiblingIndex(0);  // the rows run from the top layer down: a new layer is the top one
  row.setName(layerName + "_Element");
  // The texture is passed by copy to both calls, not moved, because the layer and its row each
  // need it. For the name "Frame" the layer receives the text "Frame_Element" and the row an empty
  // text.
  requireComponent<objectEdit>(layer).setText(layerName + "_Element", editor.layerAreaRoot(), &row, 0, texture);
  requireComponent<TextElementLayer>(row).setText("", &layer, texture);
  return layer;
}

Node& LayerOperations::copyLayer(const Node& source, const Node* sourceRow) {
  layerCreator& editor = hub();
  if (!editor.videoArea) throw SceneError("layerCreator: 'videoArea' is not set");
  Node& layer = clone(source, *editor.videoArea);
  Node* row = nullptr;
  if (sourceRow && editor.textElementInScrollerParent) row = &clone(*sourceRow, *editor.textElementInScrollerParent);
  // clone() redirects only the references inside what it copies; the layer and its row point at each other.
  if (objectEdit* edit = layer.getComponent<objectEdit>()) {
    // Assigned even when row is null: the cloned reference would otherwise still point at the
    // source's row, and selecting the copy would mark that row.
    edit->targetScrolObct = row;
    edit->canvas = editor.layerAreaRoot();
  }
  if (row)
    if (TextElementLayer* entry = row->getComponent<TextElementLayer>()) entry->targetObject = &layer;
  return layer;
}

void LayerOperations::setBG(gfx::TexturePtr texture, Color color) {
  ImageView* background = hub().bgParent.get();
  if (!background) return;
  background->setColor(color);
  background->setTexture(std::move(texture));
}

void LayerOperations::noneButtonClick(ImageView& img) {
  Color c = img.color();
  c.a = 0.0f;
  img.setColor(c);
}

void LayerOperations::noneButtonClickAt(const std::string& imagePath) {
  // The image is looked up by path at each call, so a renamed or moved node is no longer found
  // under its old path. A missing node and a node without an image view give the same error.
  Node* node = hub().scene().find(imagePath);
  ImageView* img = node ? node->getComponent<ImageView>() : nullptr;
  if (!img) throw SceneError("layerCreator.noneButtonClick: no image view at '" + imagePath + "'");
  noneButtonClick(*img);
}

void LayerOperations::bind(PartBuilder<layerCreator, LayerOperations>& b) {
  b.field("isEdit", &LayerOperations::isEdit);
  // The name "noneButtonClick" leads to the variant that takes a path, not to the static one that
  // takes an image view.
  b.operation("setPopup", &LayerOperations::setPopup)
      .operation("editText", &LayerOperations::editText)
      .operation("editTextOkBtnClick", &LayerOperations::editTextOkBtnClick)
      .operation("editTextCancelBtnClick", &LayerOperations::editTextCancelBtnClick)
      .operation("noneButtonClick", &LayerOperations::noneButtonClickAt, {"img"});
}

}  // namespace letrova
