#pragma once

// What the renderer reads off a node to draw it: its graphic, its soft mask, the alpha of its canvas groups, and
// whether it starts a UI root of its own.

namespace letrova {

class Graphic;
class Node;
class SoftMask;
class RectClip;
class UiRoot;

// The node's first enabled graphic, or nullptr.
Graphic* graphicOf(const Node& node);
// The node's first enabled soft mask, or nullptr.
SoftMask* softMaskOf(const Node& node);
// The node's enabled rect clip, or nullptr.
RectClip* rectClipOf(const Node& node);
// The product of the effective alphas of the node's canvas groups.
float groupAlphaOf(const Node& node);
// True for a node below the root being drawn that is a shown UI root itself: it is drawn on its own, by its camera.
bool isOtherRoot(const Node& node, const UiRoot& drawing);

}  // namespace letrova
