/*
 * Turns live scene nodes into the records of a creation document and passes a loaded document back
 * to the canvas builder. A save walks the page registry, builds one ItemEntry per page from the
 * nodes listed there or from the editor's canvas, and appends it to itemDatabase before the whole
 * is written. Both ways of building a page share the same two record functions, which throw when a
 * layer lacks a view they need. Loading replaces itemDatabase from the same file and hands it on.
 * The live instance is shared through the scene's context.
 */
#include "creation/XMLManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "canvas/CanvasBuilder.h"
#include "hub/HubPart.h"
#include "hub/layerCreator.h"
#include "canvas/objectEdit.h"
#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "document/ValueText.h"
#include "platform/controls/VerticalLayoutGroup.h"
#include "platform/device/DeviceServices.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/Services.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"
#include "text/OutlineRecord.h"

namespace letrova {

// Null until an XMLManager has been created in the scene, and again once the registered one is
// destroyed, so callers must check.
XMLManager* XMLManager::_instance(const Scene& scene) {
  return scene.context().get<SharedInstance<XMLManager>>().instance.get();
}

namespace {

[[noreturn]] void fail(const Node& node, const std::string& what) {
  throw SceneError("XMLManager: text layer '" + node.path() + "' " + what);
}

// The platform reports angles in 0 <= a < 360; the document stores them normalised from there.
std::string tiltText(float degrees) {
  // fmod keeps the sign of its argument, so a negative angle needs the added turn: -30 becomes 330
  // and -390 becomes -30, then 330, before normalisedAngle sees it.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return numberText(normalisedAngle(a));
}

// The comparison is exact, so a colour even slightly off white makes the text count as a gradient.
bool isOpaqueWhite(const Color& c) { return c == Color::white(); }

// The picture an image layer shows: its objectEdit's picture view, or as the registry describes a sticker node, the
// image view on the first child of its first child.
const ImageView* stickerPicture(const Node& node) {
  // An objectEdit whose rawImg is unset does not end the search; the child lookup below is tried
  // next.
  if (const objectEdit* edit = node.getComponent<objectEdit>())
    if (const ImageView* raw = edit->rawImg.get()) return raw;
  if (node.childCount() > 0 && node.child(0).childCount() > 0) return node.child(0).child(0).getComponent<ImageView>();
  return nullptr;
}

}  // namespace

// Only the x scale is recorded, so a layer scaled differently in x and y does not keep its y scale
// here.
StickersDetails XMLManager::stickerRecord(const Node& node) {
  StickersDetails d;
  const ImageView* picture = stickerPicture(node);
  if (!picture || !picture->texture())
    throw SceneError("XMLManager: image layer '" + node.path() + "' shows no picture");
  d.StickerUrl = XMLManager::pictureName(picture->texture()->name());
  d.stickerPosX = numberText(node.anchoredPosition().x);
  d.stickerPosY = numberText(node.anchoredPosition().y);
  d.stickerWidth = numberText(node.size().x);
  d.stickerHeight = numberText(node.size().y);
  d.scale = numberText(node.localScale().x);
  d.indexNo = 1;
  // An unturned layer leaves stickerRotateZ at the record's default instead of writing a zero.
  if (const float z = node.localEulerAngles().z; z != 0.0f) d.stickerRotateZ = numberText(z);
  return d;
}

// Every view is checked before the first value is read, so the code below can dereference them
// freely. Two different soft masks are involved: the first of shadowMasks gives the shadow's
// alpha, the one on the text stack's node gives the opacity of the text.
TextDetails XMLManager::textRecord(const Node& node) {
  const objectEdit* o = node.getComponent<objectEdit>();
  if (!o) fail(node, "has no objectEdit");
  const TextView* first = o->editText.empty() ? nullptr : o->editText.front().get();
  if (!first) fail(node, "has no text view");
  const SoftMask* mask = o->shadowMasks.empty() ? nullptr : o->shadowMasks.front().get();
  if (!mask) fail(node, "has no shadow mask");
  if (o->maskingImg.empty() || !o->maskingImg.front()) fail(node, "has no pattern image view");
  const GradientEffect* gradient = first->node().getComponent<GradientEffect>();
  if (!gradient) fail(node, "has a first text view without a gradient effect");
  const VerticalLayoutGroup* stack = o->verticalLayout.get();
  const SoftMask* opacity = stack ? stack->node().getComponent<SoftMask>() : nullptr;
  // This also covers a missing verticalLayout, because opacity is null whenever stack is; the
  // later uses of stack rely on it.
  if (!opacity) fail(node, "has a text stack without a soft mask");

  TextDetails d;
  const gfx::TexturePtr& pattern = o->maskingImg.front()->texture();
  // The pattern's name is stored as it is, without passing through pictureName, so no ".png" is
  // added.
  d.maskImg = pattern ? pattern->name() : std::string();
  d.fontName = first->font() ? first->font()->name() : std::string();
  d.isEnableShadow = numberText(mask->alpha());
  // Caps turns the colour tags upper case too; they still colour the letters, so they still mean style 3.
  const std::string& shown = first->text();
  constexpr std::string_view kEndTag = "</color>";
  const auto sameLowered = [](char c, char lower) { return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == lower; };
  // The order of the tests decides the style: colour tags win over the gradient, and the gradient
  // is looked at only when no closing tag is found. Letter case is ignored, so "</COLOR>" matches
  // as well.
  if (std::search(shown.begin(), shown.end(), kEndTag.begin(), kEndTag.end(), sameLowered) != shown.end()) {
    d.colorStyle = 3;
    d.shaderColor1 = "138808";
    d.shaderColor2 = "FFFFFF";
    d.shaderColor3 = "FF9933";
    d.direction = "none";
  } else if (isOpaqueWhite(gradient->color1()) && isOpaqueWhite(gradient->color2()) &&
             isOpaqueWhite(gradient->color3()) && isOpaqueWhite(gradient->color4())) {
    // All four gradient colours must be white to get here; a single other colour leads to style 2.
    // The visible colour is then taken from the text view itself.
    d.colorStyle = 1;
    d.shaderColor1 = colorText(first->color());
    d.shaderColor2 = d.shaderColor3 = d.shaderColor4 = "000000";
    d.direction = "none";
  } else {
    d.colorStyle = 2;
    d.shaderColor1 = colorText(gradient->color1());
    d.shaderColor2 = colorText(gradient->color2());
    d.shaderColor3 = colorText(gradient->color3());
    d.shaderColor4 = colorText(gradient->color4());
    d.direction = gradient->directionName();
  }
  // A shown pattern fills the letters; a colour style of 1 to 3 would hide it again when the document is read, so
  // the text keeps style 0, as in the templates (the colours stay written; style 0 reads none of them).
  if (pattern && o->maskingImg.front()->node().activeSelf()) d.colorStyle = 0;
  d.shadowGap = numberText(stack->spacing);
  d.shadowOpacity = numberText(mask->alpha());
  d.text = first->text();
  d.scale = numberText(node.localScale().x);
  d.textSize = integerText(first->fontSize());
  d.textOpacity = numberText(opacity->alpha());
  // The x and y tilts come from the text stack's node, while the turn about z further down comes
  // from the layer's own node.
  const Vec3 tilt = stack->node().localEulerAngles();
  d.textRotateX = tiltText(tilt.x);
  d.textRotateY = tiltText(tilt.y);
  d.textPosX = numberText(node.anchoredPosition().x);
  d.textPosY = numberText(node.anchoredPosition().y);
  d.textWidth = numberText(node.size().x);
  d.textHeight = numberText(node.size().y);
  d.indexNo = 1;
  if (const float z = node.localEulerAngles().z; z != 0.0f) d.textRotateZ = numberText(z);
  writeOutline(*o, d);
  return d;
}

namespace {

// Exactly one of the two fields is filled: a texture wins and the view's colour is then not
// recorded. Both are assigned each time, so a second call fully replaces what an earlier one
// wrote.
void writeBackground(ItemEntry& e, const ImageView& bg) {
  if (bg.texture()) {
    e.bgImage = XMLManager::pictureName(bg.texture()->name());
    e.bgColor = "";
  } else {
    e.bgImage = "";
    e.bgColor = colorText(bg.color());
  }
}

void writeFrame(ItemEntry& e, const ImageView& frame) {
  e.frameImg = frame.texture() ? XMLManager::pictureName(frame.texture()->name()) : std::string();
}

// An objectEdit without text views counts as an image layer. A list whose first entry is null
// still counts as text, and textRecord then throws.
bool isTextLayer(const Node& layer) {
  const objectEdit* edit = layer.getComponent<objectEdit>();
  return edit && !edit->editText.empty();
}

}  // namespace

std::string XMLManager::pictureName(const std::string& textureName) {
  constexpr std::string_view kPng = ".png";
  // The size test keeps the subtraction from wrapping on names shorter than four characters. The
  // match is case-sensitive: "cat" becomes "cat.png", "cat.png" stays, and "cat.PNG" becomes
  // "cat.PNG.png".
  if (textureName.size() >= kPng.size() &&
      textureName.compare(textureName.size() - kPng.size(), kPng.size(), kPng) == 0)
    return textureName;
  return textureName + std::string(kPng);
}

ItemEntry XMLManager::pageOf(const getDataFromObject& page) const {
  if (!page.bgImage || !page.frameImage)
    throw SceneError("XMLManager: page '" + page.node().path() + "' lacks its background or frame view");
  // Without an editor in the scene, a page that follows the canvas falls through to its own listed
  // nodes.
  if (page.followsCanvas) {
    if (layerCreator* editor = layerCreator::_instance(scene())) {
      ItemEntry e = canvasPage(*editor);
      // canvasPage has already filled in the editor's background and frame; the page's own views
      // overwrite them, so only the layers come from the canvas.
      writeBackground(e, *page.bgImage);
      writeFrame(e, *page.frameImage);
      return e;
    }
  }
  ItemEntry e;
  writeBackground(e, *page.bgImage);
  writeFrame(e, *page.frameImage);
  for (const NodeRef& n : page.stickerImgs) {
    if (!n) throw SceneError("XMLManager: page '" + page.node().path() + "' lists a sticker that is gone");
    e.stickerDetails.push_back(stickerRecord(*n));
  }
  for (const NodeRef& n : page.textArea) {
    if (!n) throw SceneError("XMLManager: page '" + page.node().path() + "' lists a text layer that is gone");
    e.textNameDetails.push_back(textRecord(*n));
  }
  return e;
}

ItemEntry XMLManager::canvasPage(const layerCreator& editor) {
  ItemEntry e;
  if (editor.bgParent) writeBackground(e, *editor.bgParent);
  if (editor.frameImg) writeFrame(e, *editor.frameImg);
  if (!editor.videoArea) return e;
  const auto& children = editor.videoArea->children();
  // The first child of videoArea is not treated as a layer, so four children give at most three
  // records. Starting at 1 also handles an empty list.
  for (std::size_t i = 1; i < children.size(); ++i) {
    const Node& layer = *children[i];
    // A node marked for destruction can still be among the children; without this test a layer
    // just deleted would be written.
    if (layer.destroyRequested()) continue;
    // Image and text layers go to separate lists, so drawing order survives within each list but
    // not between the two.
    if (isTextLayer(layer))
      e.textNameDetails.push_back(textRecord(layer));
    else
      e.stickerDetails.push_back(stickerRecord(layer));
  }
  return e;
}

std::filesystem::path XMLManager::documentFile() const {
  const DeviceServices& device = scene().services().require<DeviceServices>();
  return std::filesystem::path(device.storage->applicationDataPath()) / "SavingXML/GeneratedXML/item_data.xml";
}

// With no registry set, itemDatabase is written as it stands, for instance as last loaded.
void XMLManager::saveItems() {
  // Every page is built before the file is opened, so a page that fails leaves the file as it was.
  if (allAppData)
    for (const Ref<getDataFromObject>& page : allAppData->newList) {
      if (!page) throw SceneError("XMLManager: the page registry lists a page that is gone");
      itemDatabase.list.push_back(pageOf(*page));
    }
  const std::filesystem::path file = documentFile();
  // The folder may not exist before the first save; an existing one is no error.
  std::filesystem::create_directories(file.parent_path());
  saveItemDatabase(itemDatabase, file);
}

// The assignment happens only after a successful read, so a failed load keeps the former
// itemDatabase and never reaches the builder. With no builder in the scene the document is still
// loaded.
void XMLManager::LoadItems() {
  itemDatabase = loadItemDatabase(documentFile());
  if (auto* builder = hubPart<CanvasBuilder>(scene())) builder->setReadyTamplates(itemDatabase, "");
}

void XMLManager::onCreated() { scene().context().get<SharedInstance<XMLManager>>().instance = this; }

void XMLManager::onDestroyed() {
  // Only the registered instance clears the entry. If A and then B are created, destroying A
  // leaves B shared; destroying B leaves null, even if A is still alive.
  if (Ref<XMLManager>& shared = scene().context().get<SharedInstance<XMLManager>>().instance; shared.get() == this)
    shared = nullptr;
}

void XMLManager::bind(ClassBuilder<XMLManager>& b) {
  b.field("allAppData", &XMLManager::allAppData);
  b.operation("saveItems", &XMLManager::saveItems);
  b.operation("LoadItems", &XMLManager::LoadItems);
}

void listAllDetails::bind(ClassBuilder<listAllDetails>& b) { b.field("newList", &listAllDetails::newList); }

void getDataFromObject::bind(ClassBuilder<getDataFromObject>& b) {
  b.field("bgImage", &getDataFromObject::bgImage)
      .field("frameImage", &getDataFromObject::frameImage)
      .field("stickerImgs", &getDataFromObject::stickerImgs)
      .field("textArea", &getDataFromObject::textArea)
      .field("followsCanvas", &getDataFromObject::followsCanvas);
}

}  // namespace letrova
