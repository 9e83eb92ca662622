#pragma once
// The editor controller: the hub that every other component reaches through layerCreator::_instance. Sections:
// shared instance and static state, start-up hooks, fields of the screen description, selection, layers, crop
// screen, colour styles; then the operations: start-up, layers, selection and the layer panel, text colour styles.
//
// Start-up, once per launch of the editor scene:
//   created             ask for the write, then the read permission; become the shared instance when there is
//                       none; let the main camera draw the capture UI root; subscribe OnLowMemory to the low-memory
//                       notification; keep the screen from sleeping; resolve the data root when it is still empty;
//                       create the album folder under the public pictures folder and then every start-up folder of
//                       the data root, in the storage layout's order. A folder that cannot be created ends these
//                       steps there (the error is logged by the platform with this node); the folders before it exist.
//   before first frame  start the connectivity probe with startUpDecision as its action.
//   probe answered      startUpDecision: online runs startUpActions.onlineStart (the catalog download chain and the
//                       advertisement feed), offline runs startUpActions.offlineStart (the cached catalogs). The app
//                       wires both; the branch taken is logged and kept in startUpBranch either way.
//
// Layers: a text layer is a clone of textPrototype under videoArea (children 1 and up, in drawing order) with a row,
// a clone of imgElementInScroller, in the layer list; an image layer is a clone of imgPrototype. Selecting a layer
// (resetBoxLayer, the only writer of the selection fields) shows its handles and binds its text views to the
// colour pickers; the colour styles always act on the selected layer.
//
// Services it uses from its scene: DeviceServices (storage, permissions, low memory, screen sleep, toast) and
// HttpClient.
// Components of higher folders add their operations on the hub from their own folders.

#include <functional>
#include <string>
#include <vector>

#include "platform/device/LowMemoryNotifier.h"
#include "platform/geometry/Color.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Task.h"

namespace letrova {

class Camera;
class ColorPicker;
class GradientEffect;
class ImageView;
class InputField;
class Node;
class objectEdit;
class SoftMask;
struct ListDrop;
class StoragePaths;
class TextView;
class Toggle;
class UiRoot;

class layerCreator : public Component {
 public:
  // ---- Shared instance and static state ----

  // The shared controller: the first one created, for as long as it lives (none afterwards, until another is made).
  static Ref<layerCreator> _instance;
  // The connectivity probe's answer; false until it answers. Written only by the probe.
  static bool isInternetAvailable;
  // The tag of the last tool control pressed; the colour picker bindings read it.
  static std::string clickedButton;

  // ---- Start-up hooks (wired by the app; the parts they start live in higher folders) ----

  struct StartUpActions {
    // Online: start the advertisement feed download and the catalog download chain, side by side.
    std::function<void(layerCreator&)> onlineStart;
    // Offline: build the home template catalog and the pickers from the cached catalog files.
    std::function<void(layerCreator&)> offlineStart;
  };
  // What the start-up decision runs; set before the scene is loaded.
  static StartUpActions startUpActions;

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
  NodeRef textElementInScrollerParent;  // the layer list: row k stands for the layer at position k + 1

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

  // ---- Selection (set only by the selecting operation; empty at start) ----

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
  // The popup's confirm edits the selected layer (true) or creates a text layer (false); false at start.
  bool isEdit = false;

  // ---- Crop screen (sized by setTransform) ----

  NodeRef cropScreen;
  NodeRef cropScreenBG;
  Ref<ImageView> imageToZoom;      // the photo on the free crop
  Ref<ImageView> imageToZoomRect;  // the photo on the square crop
  Ref<ImageView> refrenceImg;      // the free crop's frame: its width is the photo's display width
  Ref<ImageView> refrenceImgRect;  // the square crop's frame
  float width = 0.0f;              // the last measured width of refrenceImg
  float height = 0.0f;             // the last measured height of refrenceImg
  float rectWidth = 0.0f;          // the last measured width of refrenceImgRect

  // ---- Colour styles ----

  Ref<ColorPicker> textColorPicker;  // the editor's text colour picker
  Ref<ColorPicker> shadowPicker;     // the editor's shadow colour picker
  std::string newText;               // the last tagged string built by resetSeperateTextColor
  Ref<GradientEffect> gradient;      // the gradient effect a colour operation configured last

  // ---- Start-up ----

  // "" until the probe has answered, then "online" or "offline": the branch the start-up decision took.
  std::string startUpBranch;

  // Resolves the data root: the device's private data folder, or, when that query fails, the absolute normalised
  // persistent data path. Stores it in Const::appDataStorePath (without a trailing "/") and returns it.
  static std::string datPathFolder(const StoragePaths& storage);
  // The public pictures folder, or the persistent data path when that query fails; stores nothing.
  static std::string GetAndroidExternalStoragePath(const StoragePaths& storage);

  // Frame task: the connectivity probe of Const::probeUrl(). Sets isInternetAvailable, then calls action with it.
  Task checkInternetConnection(std::function<void(bool)> action);
  // The probe's action at start-up: runs the online or the offline start (see the top of this file).
  void startUpDecision(bool isConnected);
  // The low-memory handler: releases the loaded fonts and pictures that nothing uses any more.
  void OnLowMemory();

  // ---- Layers (all on the UI thread; layers are removed at the end of the frame) ----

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
  // Shows texture as the full-screen frame (alpha 1), or adds an image layer "Frame" at (xPos, yPos) with that
  // size and its row "Frame_Element"; the new image layer is not selected. scale is not used.
  void setFrameImageFromTexture(gfx::TexturePtr texture, bool isFullScreen, float xPos, float yPos, float height,
                                float width, int scale);
  // The background: colour color with texture (none clears the picture).
  void setBG(gfx::TexturePtr texture, Color color);
  // Hides img by setting its alpha to 0; colour and picture stay.
  void noneButtonClick(ImageView& img);
  // The same for the image view at a node path (the form the screen description binds).
  void noneButtonClickAt(const std::string& imagePath);
  // Fits the picked photo's copies to the crop frames' widths keeping its aspect, and opens the crop screen.
  void setTransform(float ImgHight, float ImgWidth);

  // ---- Selection and the layer panel ----

  // Selects and deselects layers: (0, true, false, false) deselects every layer and hides the tool bar;
  // (index, true, true, flag) selects the layer at index quietly (the tool bar hidden unless flag); (index, false,
  // any, flag) selects it, closes the editing panels and shows the tool bar (unless flag). An index that is no
  // layer's releases all and keeps the selection fields.
  void resetBoxLayer(int index, bool isFalse, bool isActive, bool isPopupEnable);
  // The layer panel toggle's change: opening the panel deselects every layer.
  void clickOnLayerSelectionToggle();
  // Records the tag of the tool control pressed.
  void setClickTag(const std::string& newTag);
  // A row of the layer list was dropped: its layer moves to child position ToIndex + 1 of the layer area.
  void ElementDropped(const ListDrop& droppedStruct);

  // ---- Text colour styles (on the selected layer; nothing before a layer was selected) ----

  // Solid colour c on every text view that is not fully transparent; gradients white, tags stripped.
  void changeFontColor(Color c);
  // Gradient on every text view that is not fully transparent (tags stripped on all): the template's direction
  // and colours, or without one the direction name ("Horizontal", "Vertical", "Angle", "Diagonal"; any other name
  // throws SceneError at the first view it would recolour) and the colour texts RRGGBB[AA] (white when unreadable).
  void changeFontColorGradient(const GradientEffect* gradientTemplate, const std::string& direction,
                               const std::string& c1, const std::string& c2, const std::string& c3,
                               const std::string& c4);
  // The same without a template (the form the screen description binds).
  void changeFontColorGradientByName(const std::string& direction, const std::string& c1, const std::string& c2,
                                     const std::string& c3, const std::string& c4);
  // Per-letter colours: every character of the plain reference text in its own colour run, the colours repeating;
  // gradients white, view colours white, pattern hidden. Throws std::invalid_argument for an empty list.
  void resetSeperateTextColor(const std::vector<Color>& colorList);

  static void bind(ClassBuilder<layerCreator>& b);

 protected:
  void onCreated() override;
  void beforeFirstFrame() override;
  void onDestroyed() override;

 private:
  // Makes a text layer and its row from the prototypes: the views show text, the nodes are named layerName and
  // layerName + "_Element"; the new layer is selected.
  Node& createTextLayer(const std::string& text, const std::string& layerName);
  // The UI root on the layer area's parent, or nullptr.
  UiRoot* layerAreaRoot() const;
  // Shows a short toast through the scene's device services.
  void showToast(const std::string& message);
  // Shows or hides a layer's handles.
  static void showLayer(Node& layer, bool shown);
  // Binds (setPicker) or releases (setNullPicker) the colour picker bindings of a layer's text views.
  static void bindPickers(const objectEdit& layer, bool bind);
  // The selection fields := the layer's lists and component.
  void takeSelection(objectEdit& layer);
  // Hides a layer's handles and releases its colour picker bindings.
  static void releaseLayer(Node& layer);
  // The selected text views that still exist.
  std::vector<TextView*> selectedViews() const;
  // The view's gradient effect, added when it has none; remembered as the last configured one.
  GradientEffect& gradientOf(TextView& view);
  // Subscribes ElementDropped to the drops of the layer list's reorderable list.
  void subscribeLayerList();
  // Disables the soft masks over the selected layer's pattern pictures and hides the pictures.
  void hidePattern();

  // Creates path (and its parents) unless it is a folder already; throws std::filesystem::filesystem_error naming
  // the path when it cannot (no permission, no space, a file in the way).
  static void createFolderIfMissing(const std::string& path);

  LowMemoryNotifier* m_lowMemory = nullptr;
  LowMemoryNotifier::Subscription m_lowMemorySubscription = 0;
};

}  // namespace letrova
