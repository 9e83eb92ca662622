#include "platform/render/NodeLook.h"

#include "platform/render/UiRoot.h"
#include "platform/scene/Node.h"
#include "platform/views/CanvasGroup.h"
#include "platform/views/Graphic.h"
#include "platform/views/RectClip.h"
#include "platform/views/SoftMask.h"

namespace letrova {

namespace {

// The first enabled T of the node. Most nodes have none, and the node keeps that answer (Node::getComponent); the
// list is walked only when the first one is disabled.
template <class T>
T* firstEnabled(const Node& node) {
  T* first = node.getComponent<T>();
  if (!first || first->enabled()) return first;
  for (T* other : node.getComponents<T>()) {
    if (other->enabled()) return other;
  }
  return nullptr;
}

}  // namespace

Graphic* graphicOf(const Node& node) { return firstEnabled<Graphic>(node); }

SoftMask* softMaskOf(const Node& node) { return firstEnabled<SoftMask>(node); }

RectClip* rectClipOf(const Node& node) { return firstEnabled<RectClip>(node); }

float groupAlphaOf(const Node& node) {
  if (!node.getComponent<CanvasGroup>()) return 1.0f;
  float alpha = 1.0f;
  for (const CanvasGroup* group : node.getComponents<CanvasGroup>()) alpha *= group->effectiveAlpha();
  return alpha;
}

bool isOtherRoot(const Node& node, const UiRoot& drawing) {
  // The root being drawn must not count as another, or its walk would stop at once.
  if (&node == &drawing.node()) return false;
  const UiRoot* root = node.getComponent<UiRoot>();
  return root && root->isShown();
}

}  // namespace letrova
