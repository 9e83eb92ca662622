/*
 * Turns pointer drags into moves of movableUi and two-finger touches into a new scale for the
 * editor's selected layer. A drag runs through callbacks that share state: its begin records the
 * starting position and the snap targets, each step adds to that position and tries to snap, and
 * its end clears guides and targets. The pinch runs from onFrame instead and measures against
 * values stored when a touch begins. Pointer movement and snap shifts are in screen pixels, so
 * they are divided by scaleFactor() before they change a canvas position.
 */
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
  // Callers divide by this, so a factor that is zero, negative or NaN gives 1 instead.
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
  // A layer without an objectEdit counts as having no text, like one whose editText is empty.
  const bool noText = !edit || edit->editText.empty();
  selection->resetBoxLayer(node().siblingIndex(), noText, noText, noText);
}

bool DragNMove::locked() const {
  const auto* edit = node().getComponent<objectEdit>();
  return edit && edit->isLocked;
}

void DragNMove::onBeginDrag(const PointerEvent& /*event*/) {
  highlight(0.5f);
  selectLayer();
  m_snapOff = snappingHeldOff(scene());
  if (Node* moved = movableUi.get()) {
    m_unsnapped = moved->anchoredPosition();
    // Empty targets are enough when snapping starts off, because m_snapOff is not cleared again
    // before the next drag begins.
    m_targets = m_snapOff ? SnapTargets{} : SnapTargets::around(*moved);
  }
}

void DragNMove::onDrag(const PointerEvent& event) {
  // Movement made while a handle is dragged is dropped, not saved up, so the layer does not jump
  // once the flags clear.
  if (const HandleFlags& handles = handleFlags(scene()); handles.isScaling || handles.isRotate) return;
  Node* moved = movableUi.get();
  if (!moved) return;
  const float scale = scaleFactor();
  // Movement adds to the unsnapped position, not the shown one: starting each step from a snapped
  // position could pull slow movement back every time, and the layer would stick. At scale 2, a
  // move of 10 pixels adds 5 units.
  m_unsnapped += event.delta / scale;
  moved->setAnchoredPosition(m_unsnapped);
  // Alt pressed at any time turns snapping off for the rest of this drag.
  if (!m_snapOff && snappingHeldOff(scene())) m_snapOff = true;
  if (m_snapOff) {
    showGuides({});
    return;
  }
  // The box is measured after the unsnapped position is set, so the shift counts from there and
  // not from the previous snap.
  const SnapResult snap = snapBox(screenBox(*moved), m_targets);
  if (snap.shift != Vec2{}) moved->setAnchoredPosition(m_unsnapped + snap.shift / scale);
  showGuides(snap);
}

void DragNMove::showGuides(const SnapResult& result) {
  const float scale = scaleFactor();
  const auto show = [scale](const NodeRef& guide, const std::optional<SnapGuide>& at, bool vertical) {
    Node* line = guide.get();
    ImageView* view = line ? line->getComponent<ImageView>() : nullptr;
    if (!view) return;
    // Shown and hidden by its colour's alpha, not its active flag: a change of activation has the scene list its
    // per-frame components again, in every frame the guide comes or goes.
    Color colour = view->color();
    if (const float alpha = at ? 1.0f : 0.0f; colour.a != alpha) {
      colour.a = alpha;
      view->setColor(colour);
    }
    if (!at) return;
    // The span is in screen pixels: from 100 to 500 at scale 2, the line becomes 200 units long,
    // centred on pixel 300.
    const float length = (at->to - at->from) / scale;
    const Vec2 thickness = line->sizeDelta();
    line->setSizeDelta(vertical ? Vec2{thickness.x, length} : Vec2{length, thickness.y});
    const float middle = (at->from + at->to) * 0.5f;
    line->setWorldPosition(vertical ? Vec2{at->at, middle} : Vec2{middle, at->at});
  };
  show(snapGuideX, result.guideX, true);
  show(snapGuideY, result.guideY, false);
}

bool DragNMove::guideShown(const Node& guide) {
  const ImageView* view = guide.getComponent<ImageView>();
  // Alpha alone is not enough, since it stays at 1 when a parent of the guide is deactivated.
  return view && guide.activeInHierarchy() && view->color().a > 0.0f;
}

void DragNMove::onEndDrag(const PointerEvent& /*event*/) {
  highlight(0.0f);
  showGuides({});
  m_targets = {};
}

void DragNMove::onPointerClick(const PointerEvent& /*event*/) { selectLayer(); }

void DragNMove::onFrame() {
  // Comes before the early returns, so the handles are kept in size on frames without a pinch too.
  keepHandleSize();
  if (!movableUi) return;
  const Input* input = scene().services().find<Input>();
  if (!input || input->touchCount() != 2) return;
  layerCreator* editor = layerCreator::_instance(scene());
  if (!editor) return;
  // A pinch on the photo crop screen is the crop's own, not the hidden editor's.
  if (editor->cropScreen && editor->cropScreen->activeInHierarchy()) return;
  objectEdit* selected = editor->selectedObjectEdit.get();
  if (!selected || selected->isLocked) return;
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
  // Scaling from the stored start, not the current scale, lets several handlers repeat this in one
  // frame without compounding. Fingers going from 100 to 150 apart give 1.5: a start of 1 becomes
  // 1.5, and 2.5 would be 3.75 but stops at 3.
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
      .field("snapGuideX", &DragNMove::snapGuideX)
      .field("snapGuideY", &DragNMove::snapGuideY)
      .field("initialFingersDistance", &DragNMove::initialFingersDistance)
      .field("initialScale", &DragNMove::initialScale);
}

}  // namespace letrova
