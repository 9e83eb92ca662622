#pragma once

// Draws a node and its subtree straight into a painter: the node's graphic, then its children in order, each with
// its world transform; canvas group alphas multiply down; a soft mask draws its node's children through a mask as
// large as their bounds (clipped to the painter), never the whole picture (see SoftMask.h for what a mask does).
// The renderer uses it for what it keeps in rasters and for the pieces it draws directly.
//
// The painter may hold only part of the screen: offset is added to every screen position (a raster whose lower-left
// corner sits at screen pixel (x, y) is drawn with offset (-x, -y)).

#include <optional>

#include "platform/geometry/Geometry.h"

namespace letrova {

namespace gfx {
class Painter;
}
class Node;
class UiRoot;

class SubtreePainter {
 public:
  // drawing is the UI root being drawn: roots below it are left out (their own cameras draw them).
  SubtreePainter(gfx::Painter& target, const UiRoot& drawing, Vec2 offset = {});

  // Draws node and its subtree; alpha is what the canvas groups above it multiply in. Inactive nodes, nodes faded to
  // nothing and other roots draw nothing.
  void drawNode(Node& node, float alpha);
  // Draws a node that has an enabled soft mask, and its subtree (the caller has applied the node's own groups).
  void drawMasked(Node& node, float alpha);

  // Where a node with a soft mask may draw, in screen pixels, clipped to `clip`; nothing when it draws nothing.
  static std::optional<Rect> maskedBounds(Node& node, const UiRoot& drawing, const Rect& clip);

 private:
  Affine2D place(const Node& node) const;

  gfx::Painter& m_target;
  const UiRoot& m_drawing;
  Vec2 m_offset;
  Rect m_clip;  // the target's own area, in screen pixels
};

}  // namespace letrova
