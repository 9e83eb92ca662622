#pragma once

// Placing a control's handle: both of its anchors at one fraction of its parent along an axis, the other axis as
// it was. The slider's handle and the colour picker's value handle sit at their value this way.

namespace letrova {

class Node;

// Sets the x (horizontal) or y part of node's anchorMin and anchorMax to fraction.
void setAnchorsAlong(Node& node, bool horizontal, float fraction);

}  // namespace letrova
