#include "platform/render/NodeLook.h"

#include "platform/render/UiRoot.h"
#include "platform/scene/Node.h"
#include "platform/views/CanvasGroup.h"
#include "platform/views/Graphic.h"
#include "platform/views/RectClip.h"
#include "platform/views/SoftMask.h"

namespace letrova {

Graphic* graphicOf(const Node& node) {
  for (Graphic* graphic : node.getComponents<Graphic>()) {
    if (graphic->enabled()) return graphic;
  }
  return nullptr;
}

SoftMask* softMaskOf(const Node& node) {
  for (SoftMask* mask : node.getComponents<SoftMask>()) {
    if (mask->enabled()) return mask;
  }
  return nullptr;
}

RectClip* rectClipOf(const Node& node) {
  for (RectClip* clip : node.getComponents<RectClip>()) {
    if (clip->enabled()) return clip;
  }
  return nullptr;
}

float groupAlphaOf(const Node& node) {
  float alpha = 1.0f;
  for (const CanvasGroup* group : node.getComponents<CanvasGroup>()) alpha *= group->effectiveAlpha();
  return alpha;
}

bool isOtherRoot(const Node& node, const UiRoot& drawing) {
  if (&node == &drawing.node()) return false;
  const UiRoot* root = node.getComponent<UiRoot>();
  return root && root->isShown();
}

}  // namespace letrova
