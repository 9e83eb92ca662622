/*
 * Ties a row of the layer list to the canvas layer in targetObject, which setText stores and every
 * action looks up again when it runs. Taps go to the scene's LayerSelection and the lock and eye
 * buttons to the layer's own objectEdit; neither path writes the row's icons here. The icons are
 * read back from the layer on each frame, so a change made elsewhere shows as well.
 */
#include "canvas/TextElementLayer.h"

#include "hub/HubPart.h"
#include "canvas/LayerSelection.h"
#include "canvas/objectEdit.h"
#include "platform/scene/Node.h"

namespace letrova {

void TextElementLayer::setText(const std::string& text, Node* obj, gfx::TexturePtr texture) {
  // The empty string alone chooses the picture, so an image layer must come without text. With the
  // text "Hi" the texture is ignored, and the image view is switched off with whatever it held
  // before.
  const bool picture = text.empty();
  if (ImageView* view = img.get()) {
    view->node().setActive(picture);
    if (picture) view->setTexture(std::move(texture));
  }
  if (TextView* view = editText.get()) {
    view->node().setActive(!picture);
    if (!picture) view->setText(text);
  }
  targetObject = obj;
}

void TextElementLayer::changeIndex(int m_index) {
  if (Node* layer = targetObject.get()) layer->setSiblingIndex(m_index);
}

void TextElementLayer::markSelected(bool selected) {
  if (Node* mark = selectedImg.get()) mark->setActive(selected);
}

void TextElementLayer::selectLayer() {
  Node* layer = targetObject.get();
  // With no layer or no LayerSelection the tap does nothing.
  LayerSelection* selection = hubPart<LayerSelection>(scene());
  if (!layer || !selection) return;
  selection->selectAsTapped(*layer);
}

namespace {

// Font Awesome: lock, unlock, eye, eye-slash.
constexpr const char* kLocked = "\xEF\x80\xA3";
constexpr const char* kUnlocked = "\xEF\x82\x9C";
constexpr const char* kShown = "\xEF\x81\xAE";
constexpr const char* kHidden = "\xEF\x81\xB0";

// Reached on every frame through showLayerState, so each setter is called only when the value
// shown differs from the wanted one.
void showGlyph(TextView* view, bool on, const char* onGlyph, const char* offGlyph) {
  if (!view) return;
  const std::string glyph = on ? onGlyph : offGlyph;
  if (view->text() != glyph) view->setText(glyph);
  // A set state stands out; the unset one is dim.
  Color colour = view->color();
  const float alpha = on ? 1.0f : 0.45f;
  if (colour.a != alpha) {
    colour.a = alpha;
    view->setColor(colour);
  }
}

}  // namespace

void TextElementLayer::toggleLock() {
  if (Node* layer = targetObject.get())
    if (auto* edit = layer->getComponent<objectEdit>()) edit->toggleLock();
}

void TextElementLayer::toggleHidden() {
  if (Node* layer = targetObject.get())
    if (auto* edit = layer->getComponent<objectEdit>()) edit->toggleHidden();
}

void TextElementLayer::showLayerState() {
  const Node* layer = targetObject.get();
  const auto* edit = layer ? layer->getComponent<objectEdit>() : nullptr;
  if (!edit) return;
  showGlyph(lockIcon.get(), edit->isLocked, kLocked, kUnlocked);
  // Hidden is the set state here: a hidden layer gets the struck eye at full alpha, a visible one
  // the open eye at 0.45.
  showGlyph(hideIcon.get(), edit->isHidden(), kHidden, kShown);
}

void TextElementLayer::onFrame() { showLayerState(); }

void TextElementLayer::onPointerClick(const PointerEvent& /*event*/) { selectLayer(); }

void TextElementLayer::bind(ClassBuilder<TextElementLayer>& b) {
  b.field("editText", &TextElementLayer::editText);
  b.field("img", &TextElementLayer::img);
  b.field("targetObject", &TextElementLayer::targetObject);
  b.field("selectedImg", &TextElementLayer::selectedImg);
  b.field("lockIcon", &TextElementLayer::lockIcon);
  b.field("hideIcon", &TextElementLayer::hideIcon);
  b.operation("changeIndex", &TextElementLayer::changeIndex, {"m_index"});
  b.operation("selectLayer", &TextElementLayer::selectLayer);
  b.operation("toggleLock", &TextElementLayer::toggleLock);
  b.operation("toggleHidden", &TextElementLayer::toggleHidden);
}

}  // namespace letrova
