#pragma once

// One frame's drawing as a flat list of pieces in drawing order, and the damage against the previous frame's list.
//
// A piece is the screen cleared to a colour (by a camera), one graphic (an image or text view with its node's world
// transform), or a masked subtree (a node with an enabled soft mask and everything below it, drawn as one piece).
// A piece below a node with a rect clip (RectClip.h) carries the clip's screen box and is drawn inside it.
// Each carries a stamp of what decides its pixels and the box of screen pixels it may touch. Comparing two lists
// gives the damage: the boxes of pieces that came, went, changed their stamp or their place in the order. The
// renderer draws only the damage again, and composites unchanged pieces from the rasters it keeps.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/gfx/PixelRect.h"

namespace letrova {

class Camera;
class Node;
class Scene;
class UiRoot;

// What decides a piece's pixels; two equal stamps draw the same pixels.
struct PieceStamp {
  std::uint64_t revision = 0;  // the node's drawing revision (a graphic) or subtree revision (a masked subtree)
  std::uint64_t content = 0;   // the graphic's own content stamp (a texture's generation)
  Rect rect;                   // the node's rect
  Affine2D world;              // the node's world transform
  float alpha = 1.0f;          // what canvas groups multiply in
  Color color;                 // the clear colour
  Rect clip = kNoClip;         // the screen box the piece is cut to (RectClip), in screen pixels with y up

  static constexpr float kFar = 1.0e9f;
  static constexpr Rect kNoClip{-kFar, -kFar, 2.0f * kFar, 2.0f * kFar};

  friend bool operator==(const PieceStamp&, const PieceStamp&) = default;
  // The whole-pixel move from other to this when the two differ only by one (a layer dragged), or nothing.
  std::optional<Vec2> wholePixelMoveFrom(const PieceStamp& other) const;
};

struct Piece {
  enum class Kind { Clear, Graphic, Masked };
  Kind kind = Kind::Clear;
  // The node drawn (none for a clear).
  Node* node = nullptr;
  // Names the piece from frame to frame: the node's id, or the clearing camera's node id (0: the black start).
  std::uint64_t key = 0;
  // The UI root being drawn (masked subtrees leave out the roots below it).
  const UiRoot* drawing = nullptr;
  PieceStamp stamp;
  // Where it may draw, in screen pixels with y up, not clipped to the screen.
  Rect bounds;
  // bounds in whole pixels, a pixel more around, clipped to the screen and to stamp.clip; empty when it draws nothing
  // there.
  gfx::PixelRect box;

  std::uint64_t identity() const { return key * 4u + static_cast<std::uint64_t>(kind); }
  friend bool operator==(const Piece&, const Piece&) = default;
};

class DisplayList {
 public:
  // What a frame draws on a screen of width x height pixels: the shown cameras in depth order (ties in tree order),
  // each clearing when it clears and then drawing its roots, then the roots without a camera; when no camera clears
  // first, the screen starts opaque black. previous (may be null) lends the bounds of pieces whose stamps did not
  // change, so that unchanged masked subtrees are not walked again.
  static DisplayList forFrame(Scene& scene, int width, int height, const DisplayList* previous);
  // What one camera draws now (Camera::renderNow): its clear, then its roots.
  static DisplayList forCamera(const Camera& camera, int width, int height, const DisplayList* previous);

  const std::vector<Piece>& pieces() const { return m_pieces; }

  // The screen rects (whole pixels, y up) whose pixels differ between previous and this list; few and merged, empty
  // when nothing changed.
  std::vector<gfx::PixelRect> damageSince(const DisplayList& previous) const;
  // How many pieces this list starts with that previous starts with too, in the same order and alike in every way.
  std::size_t sharedStart(const DisplayList& previous) const;

  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  class Builder;
  std::vector<Piece> m_pieces;
  int m_width = 0;
  int m_height = 0;
};

// True when a and b share a pixel.
bool overlaps(const gfx::PixelRect& a, const gfx::PixelRect& b);
// True when every pixel of inner is in outer.
bool contains(const gfx::PixelRect& outer, const gfx::PixelRect& inner);
// The smallest rect around all of rects (empty for none).
gfx::PixelRect boxAround(const std::vector<gfx::PixelRect>& rects);

}  // namespace letrova
