/*
 * Pins both anchors of a node to one fraction along an axis, reading them first so the other axis
 * is written back unchanged.
 */
#include "platform/controls/AnchorsAlong.h"

#include "platform/scene/Node.h"

namespace letrova {

void setAnchorsAlong(Node& node, bool horizontal, float fraction) {
  Vec2 lo = node.anchorMin();
  Vec2 hi = node.anchorMax();
  if (horizontal) {
    lo.x = hi.x = fraction;
  } else {
    lo.y = hi.y = fraction;
  }
  node.setAnchorMin(lo);
  node.setAnchorMax(hi);
}

}  // namespace letrova
