#pragma once

// Snapping while a layer is dragged or turned, apart from the gestures that use it (DragNMove, RotateButton).
//
// A dragged layer's box (axis-aligned, on the screen) has three lines along each axis: its two edges and its
// centre. The targets are the canvas's edges and centre lines and the edges and centres of the other layers. Along
// each axis the box moves by the smallest distance that puts one of its lines on a target, when that distance is
// at most kSnapPixels screen pixels; the target line it lands on is where the guide is drawn. The two axes snap on
// their own. Distances are in screen pixels, so snapping feels the same at every zoom of the canvas.
//
// The guide is a segment along the target line over the dragged box, kGuideMargin pixels past its ends: the part of
// the screen it redraws stays about as large as the box itself (a line across the canvas or to a far layer would
// redraw everything between).
//
// A turn snaps to the nearest multiple of kAngleStep degrees when within kAngleWithin degrees of it.

#include <optional>
#include <vector>

#include "platform/geometry/Geometry.h"

namespace letrova {

class Node;
class Scene;

inline constexpr float kSnapPixels = 8.0f;
inline constexpr float kAngleStep = 15.0f;
inline constexpr float kAngleWithin = 3.0f;
inline constexpr float kGuideMargin = 24.0f;

// A guide to show: the line at `at`, drawn from `from` to `to` along it.
struct SnapGuide {
  float at;
  float from;
  float to;
  bool operator==(const SnapGuide&) const = default;
};

// The lines a box may snap to, in screen pixels: x of the vertical ones, y of the horizontal ones.
struct SnapTargets {
  std::vector<float> xs;
  std::vector<float> ys;

  // The box's edges and centre lines become targets.
  void addBox(const Rect& box);
  // The targets of a dragged layer: the canvas (the layer's parent) and every other shown layer beside it.
  static SnapTargets around(const Node& layer);
};

struct SnapResult {
  Vec2 shift;                       // screen pixels that put the box on its snapped place
  std::optional<SnapGuide> guideX;  // the vertical target line it holds to, if any, over the snapped box
  std::optional<SnapGuide> guideY;  // the horizontal one
};

// Where box snaps among targets within `within` screen pixels.
SnapResult snapBox(const Rect& box, const SnapTargets& targets, float within = kSnapPixels);

// The angle (degrees) snapped to a multiple of step when within `within` of it, else as it is.
float snapAngle(float degrees, float step = kAngleStep, float within = kAngleWithin);

// True while the key that turns snapping off (Alt) is held.
bool snappingHeldOff(const Scene& scene);

// The axis-aligned box of a node's rect on the screen.
Rect screenBox(const Node& node);

}  // namespace letrova
