#include "gestures/DragNMove.h"

#include <algorithm>

#include "hub/HubPart.h"
#include "canvas/LayerSelection.h"
#include "canvas/objectEdit.h"
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

namespace letrova {

DragNMove::HandleFlags& DragNMove::handleFlags(const Scene& scene) { return scene.context().get<HandleFlags>(); }

void DragNMove::onCreated() {
  if (ImageView* background = ImgBackgroundImg.get()) bgColor = background->color();
}

void DragNMove::beforeFirstFrame() {
  // A layer gets its UI root when it is made (objectEdit.setText), after the prototype's fields were copied.
  if (auto* edit = node().getComponent<objectEdit>(); edit && edit->canvas) canvas = edit->canvas;
}

float DragNMove::scaleFactor() const {
  const float f = canvas ? canvas->scaleFactor() : scene().scaleFactor();
  return f > 0.0f ? f : 1.0f;
}

void DragNMove::highlight(float alpha) {
  bgColor.a = alpha;
  if (ImageView* background = ImgBackgroundImg.get()) background->setColor(bgColor);
}

void DragNMove::selectLayer() {
  if (!isWatermark) return;
  LayerSelection* selection = hubPart<LayerSelection>(scene());
  if (!selection) return;
  const auto* edit = node().getComponent<objectEdit>();
  const bool noText = !edit || edit->editText.empty();
  selection->resetBoxLayer(node().siblingIndex(), noText, noText, noText);
}

void DragNMove::onBeginDrag(const PointerEvent& /*event*/) {
  highlight(0.5f);
  selectLayer();
}

void DragNMove::onDrag(const PointerEvent& event) {
  if (const HandleFlags& handles = handleFlags(scene()); handles.isScaling || handles.isRotate) return;
  Node* moved = movableUi.get();
  if (!moved) return;
  moved->setAnchoredPosition(moved->anchoredPosition() + event.delta / scaleFactor());
}

void DragNMove::onEndDrag(const PointerEvent& /*event*/) { highlight(0.0f); }

void DragNMove::onPointerClick(const PointerEvent& /*event*/) { selectLayer(); }

void DragNMove::onFrame() {
  keepHandleSize();
  if (!movableUi) return;
  const Input* input = scene().services().find<Input>();
  if (!input || input->touchCount() != 2) return;
  layerCreator* editor = layerCreator::_instance(scene());
  if (!editor) return;
  // A pinch on the photo crop screen is the crop's own, not the hidden editor's.
  if (editor->cropScreen && editor->cropScreen->activeInHierarchy()) return;
  objectEdit* selected = editor->selectedObjectEdit.get();
  if (!selected) return;
  pinch(selected->node(), input->touches());
}

void DragNMove::pinch(Node& target, const std::vector<Touch>& touches) {
  if (touches.size() != 2) return;
  t1 = touches[0];
  t2 = touches[1];
  const float distance = Vec2::distance(t1.position, t2.position);
  if (t1.phase == TouchPhase::Began || t2.phase == TouchPhase::Began) {
    initialFingersDistance = distance;
    initialScale = target.localScale();
    return;
  }
  if (t1.phase != TouchPhase::Moved && t2.phase != TouchPhase::Moved) return;
  // Two fingers that went down on one spot give no ratio to scale by.
  if (!(initialFingersDistance > 0.0f)) return;
  const float ratio = distance / initialFingersDistance;
  const auto clamped = [ratio](float start) { return std::clamp(start * ratio, kMinScale, kMaxScale); };
  target.setLocalScale({clamped(initialScale.x), clamped(initialScale.y), clamped(initialScale.z)});
}

void DragNMove::bind(ClassBuilder<DragNMove>& b) {
  b.inherit<LayerHandles>();
  b.field("movableUi", &DragNMove::movableUi)
      .field("canvas", &DragNMove::canvas)
      .field("ImgBackgroundImg", &DragNMove::ImgBackgroundImg)
      .field("bgColor", &DragNMove::bgColor)
      .field("isWatermark", &DragNMove::isWatermark)
      .field("initialFingersDistance", &DragNMove::initialFingersDistance)
      .field("initialScale", &DragNMove::initialScale);
}

}  // namespace letrova
