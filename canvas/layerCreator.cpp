/*
 * Runs the editor from launch to text styling: it asks for permissions, makes the folders, probes
 * the connection, then builds canvas layers and edits the selected one. Each layer is made
 * together with its list row, and each is handed the other's address. resetBoxLayer fills the
 * selection fields that editText, editTextOkBtnClick and the colour operations read, so those
 * change nothing until a layer has been taken. startUpActions must be wired before the probe
 * answers. Many unset references are skipped, but a missing prototype, layer area or needed
 * component raises SceneError.
 */
#include "canvas/layerCreator.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <typeinfo>

#include "canvas/LayerHandles.h"
#include "canvas/PickerBinding.h"
#include "canvas/TextElementLayer.h"
#include "canvas/TextTags.h"
#include "canvas/objectEdit.h"
#include "document/ValueText.h"
#include "platform/controls/ColorPicker.h"
#include "platform/controls/InputField.h"
#include "platform/controls/ReorderableList.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/ToggleGroup.h"  // Toggle.h uses it inline
#include "platform/device/DeviceServices.h"
#include "platform/device/ToastService.h"
#include "platform/gfx/FontCache.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Camera.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/Services.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"
#include "shell/ConnectivityProbe.h"
#include "shell/Const.h"
#include "shell/StorageFolders.h"

namespace letrova {

namespace fs = std::filesystem;

Ref<layerCreator> layerCreator::_instance;
bool layerCreator::isInternetAvailable = false;
std::string layerCreator::clickedButton;
layerCreator::StartUpActions layerCreator::startUpActions;

namespace {

// The root as the layout appends to it: no trailing "/" (except for "/" itself).
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // For example "/data/app//" comes out as "/data/app", while "/" stays because the loop stops at
  // one character.
  return path;
}

// The camera marked main that comes first in tree order among the enabled cameras on active nodes. At creation
// nothing is shown yet, so this looks at the flags rather than at what is shown.
Camera* mainCameraOf(const Scene& scene) {
  for (Camera* c : scene.root().getComponentsInChildren<Camera>()) {
    if (c->isMain() && c->enabled()) return c;
  }
  return nullptr;
}

}  // namespace

std::string layerCreator::datPathFolder(const StoragePaths& storage) {
  std::string root;
  try {
    root = storage.privateDataFolder();
  } catch (const std::exception&) {
    // No private folder from the device: the persistent data path in full, as the data root.
    root = fs::absolute(storage.persistentDataPath()).lexically_normal().string();
  }
  Const::appDataStorePath = withoutTrailingSlash(std::move(root));
  return Const::appDataStorePath;
}

std::string layerCreator::GetAndroidExternalStoragePath(const StoragePaths& storage) {
  // Read before the try, so a failure of this query reaches the caller instead of being swallowed.
  // Unlike in datPathFolder, the fallback is not made absolute.
  const std::string fallback = storage.persistentDataPath();
  try {
    return withoutTrailingSlash(storage.publicPicturesFolder());
  } catch (const std::exception&) {
    return withoutTrailingSlash(fallback);
  }
}

void layerCreator::createFolderIfMissing(const std::string& path) {
  if (!fs::is_directory(path)) fs::create_directories(path);
}

// The storage steps, which can throw, come last, so the shared instance, the camera and the
// low-memory subscription are already in place when a folder cannot be created.
void layerCreator::onCreated() {
  subscribeLayerList();
  DeviceServices& device = scene().services().require<DeviceServices>();

  // Refused permissions are not reported here: saving to the gallery then stores nothing.
  device.permissions->request(Permission::WriteStorage, [](bool) {});
  device.permissions->request(Permission::ReadStorage, [](bool) {});

  if (!_instance) _instance = this;

  if (captureObject) captureObject->camera = mainCameraOf(scene());

  m_lowMemory = device.lowMemory.get();
  // The callback captures this, so the subscription has to end before the component does;
  // onDestroyed needs the kept notifier and token for that.
  m_lowMemorySubscription = m_lowMemory->subscribe([this] { OnLowMemory(); });

  device.screenSleep->setScreenSleep(ScreenSleep::NeverSleep);

  // Another component (the advertisement feed) may have resolved it already; the result would be the same.
  if (Const::appDataStorePath.empty()) Const::appDataStorePath = datPathFolder(*device.storage);

  // Names are joined to their root by plain concatenation, and the root has lost its trailing
  // slash, so each folder name has to bring its own separator.
  createFolderIfMissing(GetAndroidExternalStoragePath(*device.storage) + std::string(StorageFolders::kAlbum));
  for (std::string_view folder : StorageFolders::startUpDataFolders()) {
    createFolderIfMissing(Const::appDataStorePath + std::string(folder));
  }
}

void layerCreator::beforeFirstFrame() {
  startTask(checkInternetConnection([this](bool connected) { startUpDecision(connected); }), "checkInternetConnection");
}

void layerCreator::onDestroyed() {
  // The pointer is null when onCreated did not get as far as subscribing. Clearing it afterwards
  // keeps a repeated call from unsubscribing twice.
  if (m_lowMemory) m_lowMemory->unsubscribe(m_lowMemorySubscription);
  m_lowMemory = nullptr;
}

// action is taken by value so that the coroutine frame owns a copy while the probe is suspended; a
// reference could dangle by the time the answer arrives.
Task layerCreator::checkInternetConnection(std::function<void(bool)> action) {
  HttpClient& client = scene().services().require<HttpClient>();
  co_await ConnectivityProbe::run(client, Const::probeUrl(), scene().log(), [action](bool connected) {
    // Stored before action runs, so whatever action starts already sees the new answer.
    isInternetAvailable = connected;
    if (action) action(connected);
  });
}

// Either hook may be unset, and calling an empty std::function would throw std::bad_function_call,
// hence the test before the call. The branch is recorded and logged first, so it is known even
// when the hook is missing or throws.
void layerCreator::startUpDecision(bool isConnected) {
  startUpBranch = isConnected ? "online" : "offline";
  const auto& start = isConnected ? startUpActions.onlineStart : startUpActions.offlineStart;
  scene().log().info("start-up: " + startUpBranch +
                     (isConnected ? (start ? ": refreshing the catalogs" : ": no catalog download chain is wired")
                                  : (start ? ": reading the cached catalogs" : ": no cached catalog reader is wired")));
  if (start) start(*this);
}

void layerCreator::OnLowMemory() {
  gfx::FontCache& fonts = gfx::FontCache::shared();
  // Taken before the release because the log reports the difference: 12 fonts before and 9 after
  // give 3 released.
  const std::size_t before = fonts.size();
  fonts.releaseUnused();
  // Pictures are shared by the views that show them and freed when the last one lets go. The screen
  // description's texture resolver (ViewAssets) keeps every picture it loaded and has no release hook, so those
  // stay loaded.
  scene().log().info("low memory: released " + std::to_string(before - fonts.size()) +
                     " unused fonts; the screen pictures have no release hook and stay loaded");
}

// ---- Layers and the text input popup ----

namespace {

// The clone of prototype as the last child of parent, shown even when the prototype itself is kept inactive.
Node& cloneShown(const NodeRef& prototype, const NodeRef& parent, const char* prototypeField) {
  if (!prototype || !parent) {
    throw SceneError(std::string("layerCreator: '") + prototypeField + "' or its parent is not set");
  }
  Node& copy = clone(*prototype, *parent);
  if (!copy.activeSelf()) copy.setActive(true);
  return copy;
}

// Turns a missing component into a SceneError naming the node. The type name comes from typeid,
// whose text depends on the compiler, so it is for reading and not for matching.
template <class T>
T& requireComponent(Node& node) {
  T* component = node.getComponent<T>();
  if (!component) {
    throw SceneError("node '" + node.path() + "' has no " + typeid(T).name());
  }
  return *component;
}

}  // namespace

std::string layerCreator::StripHTML(const std::string& inputString) { return stripHtmlTags(inputString); }

UiRoot* layerCreator::layerAreaRoot() const {
  if (!videoArea || !videoArea->parent()) return nullptr;
  return videoArea->parent()->getComponent<UiRoot>();
}

// Both clones go last in their parents, which keeps row k paired with child k + 1: with the base
// node and two layers present, the new layer becomes child 3 and its row becomes row 2.
Node& layerCreator::createTextLayer(const std::string& text, const std::string& layerName) {
  Node& layer = cloneShown(textPrototype, videoArea, "textPrototype");
  layer.setName(layerName);
  Node& row = cloneShown(imgElementInScroller, textElementInScrollerParent, "imgElementInScroller");
  row.setName(layerName + "_Element");
  // The two calls link the pair: the layer receives its row and the row its layer. Text layers
  // pass no texture where image layers pass one.
  requireComponent<objectEdit>(layer).setText(text, layerAreaRoot(), &row, 0, nullptr);
  requireComponent<TextElementLayer>(row).setText(text, &layer, nullptr);
  return layer;
}

// Only the node names lose the tags: Ann wrapped in colour tags is shown with them, but gives a
// layer "Ann" and a row "Ann_Element".
Node& layerCreator::setTamplateName(const std::string& name) { return createTextLayer(name, StripHTML(name)); }

void layerCreator::setPopup() {
  if (editPopup) editPopup->setActive(true);
}

void layerCreator::editText() {
  // Turning the toggle off keeps the selection, because clickOnLayerSelectionToggle deselects only
  // while the toggle is on; the popup therefore still has a layer to edit.
  if (layerToggle) layerToggle->setIsOn(false);
  if (InputField* input = inputTxt.get()) {
    // The field ends up with the last view's string: of the mask copies, or of the text views without them.
    for (const auto* list : {&selectedText, &maskSelectedText}) {
      for (const Ref<TextView>& view : *list) {
        if (view) input->setText(view->text());
      }
    }
  }
  isEdit = true;
  if (editPopup) editPopup->setActive(true);
}

void layerCreator::editTextOkBtnClick() {
  if (layerToggle) layerToggle->setIsOn(false);
  const std::string typed = inputTxt ? inputTxt->text() : std::string();
  if (isEdit) {
    // Text views and mask copies get the same string so that they keep matching. An empty text is
    // accepted here; only adding a layer refuses it.
    for (const auto* list : {&selectedText, &maskSelectedText}) {
      for (const Ref<TextView>& view : *list) {
        if (view) view->setText(typed);
      }
    }
    isEdit = false;
    if (inputTxt) inputTxt->setText("");
  } else if (typed.empty()) {
    showToast("Please Enter Name First.");
  } else {
    // A typed text names its layer as it stands, tags and all.
    createTextLayer(typed, typed);
    if (inputTxt) inputTxt->setText("");
  }
  // All three paths end here, so the popup also closes after the toast and has to be opened again
  // to type a text.
  if (editPopup) editPopup->setActive(false);
}

// The crop screen closes on both paths. Note the parameter order: height comes before width, while
// setSize takes the width first, so height 200 and width 300 become {300, 200}.
void layerCreator::setFrameImageFromTexture(gfx::TexturePtr texture, bool isFullScreen, float xPos, float yPos,
                                            float height, float width, int /*scale*/) {
  if (cropScreenBG) cropScreenBG->setActive(false);
  if (cropScreen) cropScreen->setActive(false);
  if (isFullScreen) {
    if (ImageView* frame = frameImg.get()) {
      frame->setTexture(std::move(texture));
      Color c = frame->color();
      // noneButtonClick hides an image view through its alpha alone, so a frame hidden that way
      // would stay invisible without this, even with a new picture.
      c.a = 1.0f;
      frame->setColor(c);
    }
    return;
  }
  Node& layer = cloneShown(imgPrototype, videoArea, "imgPrototype");
  layer.setAnchoredPosition({xPos, yPos});
  layer.setSize({width, height});
  layer.setName("Frame");
  layer.setLocalScale({1.0f, 1.0f, 1.0f});
  Node& row = cloneShown(imgElementInScroller, textElementInScrollerParent, "imgElementInScroller");
  row.setName("Frame_Element");
  // The texture is copied here and not moved, because the row in the next call needs it too.
  requireComponent<objectEdit>(layer).setText("Frame_Element", layerAreaRoot(), &row, 0, texture);
  requireComponent<TextElementLayer>(row).setText("", &layer, texture);
}

void layerCreator::setBG(gfx::TexturePtr texture, Color color) {
  ImageView* background = bgParent.get();
  if (!background) return;
  background->setColor(color);
  background->setTexture(std::move(texture));
}

void layerCreator::noneButtonClick(ImageView& img) {
  Color c = img.color();
  c.a = 0.0f;
  img.setColor(c);
}

void layerCreator::noneButtonClickAt(const std::string& imagePath) {
  Node* node = scene().find(imagePath);
  ImageView* img = node ? node->getComponent<ImageView>() : nullptr;
  if (!img) throw SceneError("layerCreator.noneButtonClick: no image view at '" + imagePath + "'");
  noneButtonClick(*img);
}

// Each photo copy takes its frame's width and a height that keeps the photo's aspect: a photo 4000
// wide and 3000 high in a frame 600 wide becomes 600 by 450. When a frame is unset, the width
// measured earlier is used, which is 0 at the start. ImgWidth is the divisor and must not be 0.
void layerCreator::setTransform(float ImgHight, float ImgWidth) {
  if (refrenceImg) {
    const Vec2 size = refrenceImg->node().size();
    width = size.x;
    height = size.y;
  }
  if (refrenceImgRect) rectWidth = refrenceImgRect->node().size().x;
  if (imageToZoom) imageToZoom->node().setSize({width, width * ImgHight / ImgWidth});
  if (imageToZoomRect) imageToZoomRect->node().setSize({rectWidth, rectWidth * ImgHight / ImgWidth});
  if (cropScreenBG) cropScreenBG->setActive(true);
  if (cropScreen) cropScreen->setActive(true);
}

// ---- Selection and the layer panel ----

std::vector<NodeRef> layerCreator::editingPanels() const {
  return {TextEditScreen,         BGPopup,      FramePopup,  StickerPopup,   FontColorPopup,
          FontGradientColorPopup, PatternPopup, FontButtons, ShadowControll, D_Rotation};
}

void layerCreator::showLayer(Node& layer, bool shown) {
  if (auto* handles = layer.getComponent<LayerHandles>()) handles->showHandles(shown);
}

// Only the views in editText are visited, not the mask copies; a view without a PickerBinding is
// passed over.
void layerCreator::bindPickers(const objectEdit& layer, bool bind) {
  for (const Ref<TextView>& view : layer.editText) {
    if (!view) continue;
    if (auto* binding = view->node().getComponent<PickerBinding>()) {
      if (bind) {
        binding->setPicker();
      } else {
        binding->setNullPicker();
      }
    }
  }
}

// The lists are copied, so later changes to the layer's own lists do not reach the selection until
// the layer is taken again. shadowMasks is not covered here; resetBoxLayer assigns it itself.
void layerCreator::takeSelection(objectEdit& layer) {
  selectedText = layer.editText;
  maskSelectedText = layer.editTextForMask;
  selectedObjectEdit = &layer;
}

// The selection fields stay untouched, so a released layer can still be the one the colour
// operations act on. Nodes without handles or an objectEdit are accepted.
void layerCreator::releaseLayer(Node& layer) {
  showLayer(layer, false);
  if (auto* edit = layer.getComponent<objectEdit>()) bindPickers(*edit, false);
}

// Makes one pass over the layers in one of three modes, chosen by isFalse and isActive. Child 0 is
// the base node, so p starts at 1 and index 2 means the second layer; index 0 matches none.
void layerCreator::resetBoxLayer(int index, bool isFalse, bool isActive, bool isPopupEnable) {
  if (!videoArea) throw SceneError("layerCreator.resetBoxLayer: 'videoArea' is not set");
  std::vector<Node*> layers = videoArea->children();
  // Every child after the base node is a layer; deselecting and selecting with panels need each one's objectEdit,
  // so a stray node is reported before anything changes.
  if (!(isFalse && isActive)) {
    // Quiet selection is exempt because its own loop skips a node without an objectEdit.
    for (std::size_t p = 1; p < layers.size(); ++p) {
      if (!layers[p]->getComponent<objectEdit>()) {
        throw SceneError("layerCreator.resetBoxLayer: layer '" + layers[p]->path() + "' has no objectEdit");
      }
    }
  }
  const auto setToolBar = [this](bool on) {
    if (bottomButtons) bottomButtons->setActive(on);
  };

  if (isFalse && !isActive) {
    for (std::size_t p = 1; p < layers.size(); ++p) releaseLayer(*layers[p]);
    if (!isPopupEnable) setToolBar(false);
    return;
  }

  // Quiet selection leaves the editing panels as they are. It takes over the fields even from a
  // layer without text views, so selectedText may become empty.
  if (isFalse) {
    for (std::size_t p = 1; p < layers.size(); ++p) {
      objectEdit* edit = layers[p]->getComponent<objectEdit>();
      if (!edit) continue;
      if (static_cast<int>(p) == index) {
        shadowMasks = edit->shadowMasks;
        showLayer(*layers[p], true);
        takeSelection(*edit);
        bindPickers(*edit, true);
      } else {
        releaseLayer(*layers[p]);
      }
    }
    // This stands after the loop, so the tool bar is hidden even when index matched no layer.
    if (!isPopupEnable) setToolBar(false);
    return;
  }

  for (std::size_t p = 1; p < layers.size(); ++p) {
    // The dereference relies on the check at the top, which has already thrown for a layer without
    // an objectEdit.
    objectEdit& edit = *layers[p]->getComponent<objectEdit>();
    if (static_cast<int>(p) != index) {
      releaseLayer(*layers[p]);
      continue;
    }
    // Reached for the matching layer alone, so an index that fits no layer leaves the panels and
    // the tool bar unchanged.
    for (const NodeRef& panel : editingPanels()) {
      if (panel) panel->setActive(false);
    }
    shadowMasks = edit.shadowMasks;
    showLayer(*layers[p], true);
    // Only a layer with text views becomes the target of the text operations; for another one the
    // previous text selection stays.
    if (!edit.editText.empty()) {
      bindPickers(edit, true);
      takeSelection(edit);
    }
    if (!isPopupEnable) setToolBar(true);
  }
}

void layerCreator::clickOnLayerSelectionToggle() {
  if (layerToggle && layerToggle->isOn()) resetBoxLayer(0, true, false, false);
}

void layerCreator::setClickTag(const std::string& newTag) { clickedButton = newTag; }

void layerCreator::subscribeLayerList() {
  if (!textElementInScrollerParent) return;
  // The layer list's own reorderable list, or the one on a node above it whose content it is.
  if (auto* list = textElementInScrollerParent->getComponentInParent<ReorderableList>()) {
    list->elementDropped.subscribe(*this, [this](const ListDrop& drop) { ElementDropped(drop); });
  }
}

void layerCreator::ElementDropped(const ListDrop& droppedStruct) {
  Node* row = droppedStruct.DroppedObject.get();
  if (!row) return;
  // The base node is child 0, so list positions are one lower than child positions: a row dropped
  // at ToIndex 2 moves its layer to child 3. Rows without a TextElementLayer are ignored.
  if (auto* element = row->getComponent<TextElementLayer>()) element->changeIndex(droppedStruct.ToIndex + 1);
}

// ---- Text colour styles ----

std::vector<TextView*> layerCreator::selectedViews() const {
  std::vector<TextView*> views;
  for (const Ref<TextView>& view : selectedText) {
    if (TextView* v = view.get()) views.push_back(v);
  }
  return views;
}

// The effect is added on first use and reused later. When an operation handles several views, the
// gradient field ends up on the last of them.
GradientEffect& layerCreator::gradientOf(TextView& view) {
  GradientEffect* effect = view.node().getComponent<GradientEffect>();
  if (!effect) effect = &view.node().addComponent<GradientEffect>();
  gradient = effect;
  return *effect;
}

// Works from selectedObjectEdit and not from selectedText. The soft mask is looked up on the
// pattern's parent node, so two nodes are changed for each picture.
void layerCreator::hidePattern() {
  objectEdit* layer = selectedObjectEdit.get();
  if (!layer) return;
  for (const Ref<ImageView>& pattern : layer->maskingImg) {
    if (!pattern) continue;
    if (Node* parent = pattern->node().parent()) {
      if (auto* mask = parent->getComponent<SoftMask>()) mask->setEnabled(false);
    }
    pattern->node().setActive(false);
  }
}

namespace {

void setGradientColors(GradientEffect& effect, const Color& c1, const Color& c2, const Color& c3, const Color& c4) {
  effect.setColor1(c1);
  effect.setColor2(c2);
  effect.setColor3(c3);
  effect.setColor4(c4);
}

void whitenGradient(GradientEffect& effect) {
  const Color w = Color::white();
  setGradientColors(effect, w, w, w, w);
}

// A colour text without "#"; one that does not parse gives white, which leaves its part of a gradient neutral.
Color colorFromText(const std::string& text) { return parseColorText(text).value_or(Color::white()); }

}  // namespace

// Whitening the gradient keeps an earlier one from tinting c, and stripping the tags removes
// per-letter colours left by resetSeperateTextColor.
void layerCreator::changeFontColor(Color c) {
  hidePattern();
  for (TextView* view : selectedViews()) {
    // A view with alpha 0 is invisible, and giving it c could make it show again, so it is left
    // alone, text included.
    if (view->color().a == 0.0f) continue;
    whitenGradient(gradientOf(*view));
    view->setText(StripHTML(view->text()));
    view->setColor(c);
  }
}

void layerCreator::changeFontColorGradient(const GradientEffect* gradientTemplate, const std::string& direction,
                                           const std::string& c1, const std::string& c2, const std::string& c3,
                                           const std::string& c4) {
  hidePattern();
  for (TextView* view : selectedViews()) {
    // Stripped before the alpha test, so unlike in changeFontColor a transparent view loses its
    // tags too.
    view->setText(StripHTML(view->text()));
    if (view->color().a == 0.0f) continue;
    view->setColor(Color::white());
    GradientEffect& effect = gradientOf(*view);
    // A template takes precedence: the direction name and the four colour texts are then not read.
    if (gradientTemplate) {
      effect.setDirection(gradientTemplate->direction());
      setGradientColors(effect, gradientTemplate->color1(), gradientTemplate->color2(), gradientTemplate->color3(),
                        gradientTemplate->color4());
    } else {
      // An unknown direction name fails here, at the first view that would be recoloured.
      effect.setDirectionName(direction);
      setGradientColors(effect, colorFromText(c1), colorFromText(c2), colorFromText(c3), colorFromText(c4));
    }
  }
}

void layerCreator::changeFontColorGradientByName(const std::string& direction, const std::string& c1,
                                                 const std::string& c2, const std::string& c3, const std::string& c4) {
  changeFontColorGradient(nullptr, direction, c1, c2, c3, c4);
}

// The first selected view supplies the text for all the others. The tagged string is built before
// anything is changed, so when perLetterColorTags throws, the views, the mask copies and newText
// keep their values. With three colours, the letters of "Hello" take colours 1, 2, 3, 1, 2.
void layerCreator::resetSeperateTextColor(const std::vector<Color>& colorList) {
  objectEdit* layer = selectedObjectEdit.get();
  if (!layer || selectedText.empty()) return;
  TextView* reference = selectedText.front().get();
  if (!reference) return;
  const std::string plain = StripHTML(reference->text());
  newText = perLetterColorTags(plain, colorList);
  for (std::size_t j = 0; j < selectedText.size(); ++j) {
    TextView* view = selectedText[j].get();
    if (!view) continue;
    // An existing gradient is made neutral, but none is added, and the gradient field keeps its
    // value because gradientOf is not used.
    if (auto* effect = view->node().getComponent<GradientEffect>()) whitenGradient(*effect);
    if (auto* ownMask = view->node().getComponent<SoftMask>()) ownMask->setEnabled(false);
    view->setText(newText);
    // Mask copies pair with the text views by position and get the text without tags; the bound
    // check covers a mask list shorter than selectedText.
    if (j < maskSelectedText.size() && maskSelectedText[j]) maskSelectedText[j]->setText(plain);
    view->setColor(Color::white());
  }
  for (const Ref<ImageView>& pattern : layer->maskingImg) {
    if (pattern) pattern->node().setActive(false);
  }
}

void layerCreator::showToast(const std::string& message) {
  // A toast service registered on the scene takes precedence over the one in DeviceServices. Both
  // are looked up with find, so a missing service ends in a logged warning and does not stop the
  // operation that wanted the toast.
  ToastService* toast = scene().services().find<ToastService>();
  if (!toast) {
    if (DeviceServices* device = scene().services().find<DeviceServices>()) toast = device->toast.get();
  }
  if (!toast) {
    scene().log().warn("no toast service for the toast: " + message);
    return;
  }
  toast->show(message);
}

void layerCreator::bind(ClassBuilder<layerCreator>& b) {
  // These strings are the names a screen description uses, so changing one breaks the descriptions
  // that mention it, while renaming only the C++ member does not.
  b.field("mainScreenCanvas", &layerCreator::mainScreenCanvas)
      .field("EditingScreen", &layerCreator::EditingScreen)
      .field("CaptureObject", &layerCreator::CaptureObject)
      .field("currentFullScreenObject", &layerCreator::currentFullScreenObject)
      .field("captureObject", &layerCreator::captureObject)
      .field("camera", &layerCreator::camera)
      .field("bgParent", &layerCreator::bgParent)
      .field("frameImg", &layerCreator::frameImg)
      .field("videoArea", &layerCreator::videoArea)
      .field("textElementInScrollerParent", &layerCreator::textElementInScrollerParent)
      .field("TextEditScreen", &layerCreator::TextEditScreen)
      .field("BGPopup", &layerCreator::BGPopup)
      .field("FramePopup", &layerCreator::FramePopup)
      .field("StickerPopup", &layerCreator::StickerPopup)
      .field("FontColorPopup", &layerCreator::FontColorPopup)
      .field("FontGradientColorPopup", &layerCreator::FontGradientColorPopup)
      .field("PatternPopup", &layerCreator::PatternPopup)
      .field("FontButtons", &layerCreator::FontButtons)
      .field("ShadowControll", &layerCreator::ShadowControll)
      .field("D_Rotation", &layerCreator::D_Rotation)
      .field("bottomButtons", &layerCreator::bottomButtons)
      .field("layerToggle", &layerCreator::layerToggle)
      .field("startUpBranch", &layerCreator::startUpBranch)
      .field("selectedText", &layerCreator::selectedText)
      .field("maskSelectedText", &layerCreator::maskSelectedText)
      .field("shadowMasks", &layerCreator::shadowMasks)
      .field("selectedObjectEdit", &layerCreator::selectedObjectEdit)
      .field("textPrototype", &layerCreator::textPrototype)
      .field("imgPrototype", &layerCreator::imgPrototype)
      .field("imgElementInScroller", &layerCreator::imgElementInScroller)
      .field("editPopup", &layerCreator::editPopup)
      .field("inputTxt", &layerCreator::inputTxt)
      .field("isEdit", &layerCreator::isEdit)
      .field("cropScreen", &layerCreator::cropScreen)
      .field("cropScreenBG", &layerCreator::cropScreenBG)
      .field("imageToZoom", &layerCreator::imageToZoom)
      .field("imageToZoomRect", &layerCreator::imageToZoomRect)
      .field("refrenceImg", &layerCreator::refrenceImg)
      .field("refrenceImgRect", &layerCreator::refrenceImgRect)
      .field("width", &layerCreator::width)
      .field("height", &layerCreator::height)
      .field("rectWidth", &layerCreator::rectWidth)
      .field("textColorPicker", &layerCreator::textColorPicker)
      .field("shadowPicker", &layerCreator::shadowPicker)
      .field("newText", &layerCreator::newText)
      .field("gradient", &layerCreator::gradient);
  // Two names lead to wrappers, because the direct methods want an object: noneButtonClick takes a
  // node path instead of an image view, and changeFontColorGradient takes texts and no template.
  // Parameter names are listed in the order of the C++ parameters.
  b.operation("OnLowMemory", &layerCreator::OnLowMemory)
      .operation("setPopup", &layerCreator::setPopup)
      .operation("editText", &layerCreator::editText)
      .operation("editTextOkBtnClick", &layerCreator::editTextOkBtnClick)
      .operation("noneButtonClick", &layerCreator::noneButtonClickAt, {"img"})
      .operation("setTransform", &layerCreator::setTransform, {"ImgHight", "ImgWidth"})
      .operation("resetBoxLayer", &layerCreator::resetBoxLayer, {"index", "isFalse", "isActive", "isPopupEnable"})
      .operation("clickOnLayerSelectionToggle", &layerCreator::clickOnLayerSelectionToggle)
      .operation("setClickTag", &layerCreator::setClickTag, {"newTag"})
      .operation("changeFontColor", &layerCreator::changeFontColor, {"c"})
      .operation("changeFontColorGradient", &layerCreator::changeFontColorGradientByName,
                 {"direction", "c1", "c2", "c3", "c4"})
      .operation("resetSeperateTextColor", &layerCreator::resetSeperateTextColor, {"colorList"});
}

}  // namespace letrova
