#include "canvas/TextElementLayer.h"

#include "hub/HubPart.h"
#include "canvas/LayerSelection.h"
#include "canvas/objectEdit.h"
#include "platform/scene/Node.h"

namespace letrova {

void TextElementLayer::setText(const std::string& text, Node* obj, gfx::TexturePtr texture) {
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
  LayerSelection* selection = hubPart<LayerSelection>(scene());
  if (!layer || !selection) return;
  const auto* edit = layer->getComponent<objectEdit>();
  const bool noText = !edit || edit->editText.empty();
  selection->resetBoxLayer(layer->siblingIndex(), noText, noText, false);
}

void TextElementLayer::onPointerClick(const PointerEvent& /*event*/) { selectLayer(); }

void TextElementLayer::bind(ClassBuilder<TextElementLayer>& b) {
  b.field("editText", &TextElementLayer::editText);
  b.field("img", &TextElementLayer::img);
  b.field("targetObject", &TextElementLayer::targetObject);
  b.field("selectedImg", &TextElementLayer::selectedImg);
  b.operation("changeIndex", &TextElementLayer::changeIndex, {"m_index"});
  b.operation("selectLayer", &TextElementLayer::selectLayer);
}

}  // namespace letrova
