#pragma once
// The editor controller: the hub every other component of its scene reaches through layerCreator::_instance(scene).
// It holds the state that several parts share (screens, the canvas, the editing panels, the selection, the
// prototypes, the pickers);
// each part adds its own state and operations to it from its own folder (see HubPart.h), and the screen
// description, clone and the driver find them all by name on "layerCreator":
//
//   shell/StartUp             permissions, data root, storage folders, screen sleep, low memory, the connectivity
//                             probe and the online/offline start-up decision
//   canvas/LayerOperations    text and image layers, the text popup, background and frame
//   canvas/LayerSelection     resetBoxLayer (the only writer of the selection fields) and the layer panel
//   text/ColorStyles          solid, gradient and per-letter text colours
//   shell/ScreenSwitching     the editor reset: leaving the editor for the home screen
//   export/CaptureControl     the save and back controls, the capture task and its rectangle
//   export/AccountLink        the menu's link to the maker's account
//   (and the parts of the other folders, registered in the app's component catalog)
//
// Layers: a text layer is a clone of textPrototype under videoArea (children 1 and up, in drawing order) with a
// row, a clone of imgElementInScroller, in the layer list; an image layer is a clone of imgPrototype.

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Completion.h"
#include "platform/scene/ComponentPart.h"
#include "platform/scene/Ref.h"

namespace letrova {

class Camera;
class ColorPicker;
class ImageView;
class InputField;
class Node;
class Scene;
class objectEdit;
class SoftMask;
class TextView;
class Toggle;
class UiRoot;

class layerCreator : public ComposedComponent {
 public:
  // ---- Shared instance and shared state, kept in the scene's context (platform/scene/StateStore.h) ----

  // What the editor's components share through their scene, beside the tree.
  struct EditorContext {
    // The shared controller: the first one created, for as long as it lives (none afterwards, until another is
    // made).
    Ref<layerCreator> instance;
    // The connectivity probe's answer; false until it answers. Written only by the probe.
    bool isInternetAvailable = false;
    // The tag of the last tool control pressed; the colour picker bindings read it.
    std::string clickedButton;
    // The home catalog controller's node while it reads the cached home catalogs on a worker (none otherwise, and
    // none once that node is gone): the Templates tab's empty state keeps what it shows meanwhile.
    NodeRef homeCatalogReader;
    // While start-up sweeps the album's leftovers on a worker, that sweep's completion (see StartUp::albumSwept);
    // empty otherwise.
    std::optional<Completion> albumSweep;
  };
  // The editor context of scene (made on first use).
  static EditorContext& context(const Scene& scene);
  // The scene's shared controller, or nullptr.
  static layerCreator* _instance(const Scene& scene) { return context(scene).instance.get(); }

  // ---- Screens (set by the screen description) ----

  NodeRef mainScreenCanvas;         // the home screen
  NodeRef EditingScreen;            // the editing screen
  NodeRef CaptureObject;            // the canvas node: background, frame and layer area
  NodeRef currentFullScreenObject;  // the home catalog row whose full-screen list is open, or none

  // ---- Canvas ----

  Ref<UiRoot> captureObject;            // the UI root holding the editing area
  Ref<Camera> camera;                   // the capture camera; its node is inactive except during a capture
  Ref<ImageView> bgParent;              // the background
  Ref<ImageView> frameImg;              // the full-screen frame
  NodeRef videoArea;                    // the layer area: child 0 is the base node, the layers follow in drawing order
  NodeRef textElementInScrollerParent;  // the layer list, from the top layer down: of n layers, row k is layer n - k

  // ---- Editing panels, in the order they are closed ----

  NodeRef TextEditScreen;
  NodeRef BGPopup;
  NodeRef FramePopup;
  NodeRef StickerPopup;
  NodeRef FontColorPopup;
  NodeRef FontGradientColorPopup;
  NodeRef PatternPopup;
  NodeRef FontButtons;
  NodeRef ShadowControll;
  NodeRef D_Rotation;
  NodeRef bottomButtons;    // the bottom tool bar
  Ref<Toggle> layerToggle;  // opens the layer panel

  // The ten editing panels in their order (TextEditScreen first, D_Rotation last), as selecting closes them.
  std::vector<NodeRef> editingPanels() const;

  // ---- Selection (set only by LayerSelection::resetBoxLayer; empty at start) ----

  std::vector<Ref<TextView>> selectedText;      // the selected layer's text views
  std::vector<Ref<TextView>> maskSelectedText;  // the selected layer's mask copies of them
  std::vector<Ref<SoftMask>> shadowMasks;       // the selected layer's shadow masks
  Ref<objectEdit> selectedObjectEdit;           // the selected layer's component, or none

  // ---- Layers, rows and the text input popup (set by the screen description) ----

  NodeRef textPrototype;         // cloned for every text layer
  NodeRef imgPrototype;          // cloned for every image layer
  NodeRef imgElementInScroller;  // cloned for every row of the layer list
  NodeRef editPopup;             // the text input popup
  Ref<InputField> inputTxt;      // the popup's input field

  // ---- Crop screen ----

  NodeRef cropScreen;
  NodeRef cropScreenBG;
  Ref<ImageView> imageToZoom;      // the photo on the free crop
  Ref<ImageView> imageToZoomRect;  // the photo on the square crop
  Ref<ImageView> refrenceImg;      // the free crop's frame: its width is the photo's display width
  Ref<ImageView> refrenceImgRect;  // the square crop's frame

  // ---- Colour pickers ----

  Ref<ColorPicker> textColorPicker;  // the editor's text colour picker
  Ref<ColorPicker> shadowPicker;     // the editor's shadow colour picker

  // ---- Helpers the parts share ----

  // The UI root on the layer area's parent, or nullptr.
  UiRoot* layerAreaRoot() const;
  // Shows a short toast through the scene's device services (logged as a warning when there are none).
  void showToast(const std::string& message);

  static void bind(ClassBuilder<layerCreator>& b);

 protected:
  void onCreated() override;
};

}  // namespace letrova
