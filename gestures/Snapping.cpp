/*
 * Works out where a dragged box or a turned angle snaps, without moving any node itself.
 * SnapTargets::around collects lines from the canvas and the neighbouring layers through
 * screenBox, and snapBox compares a box with them to give a shift and guides. The box passed in
 * must be in screen pixels too, or the distances mean nothing.
 */
#include "gestures/Snapping.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

namespace letrova {

namespace {

// The smallest move (within `within`) that puts one of the three lines on a target; nothing when none is near.
std::optional<std::pair<float, float>> nearest(const std::vector<float>& targets, const float (&lines)[3],
                                               float within) {
  std::optional<std::pair<float, float>> best;  // (move, target)
  for (const float target : targets) {
    for (const float line : lines) {
      const float move = target - line;
      if (std::abs(move) > within) continue;
      // On a tie the target added first stays, which puts the canvas before the layers. For a box
      // at 93, 40 wide, the lines are 93, 113 and 133; a target at 100 within 8 gives the move 7.
      if (!best || std::abs(move) < std::abs(best->first)) best = std::pair{move, target};
    }
  }
  return best;
}

}  // namespace

void SnapTargets::addBox(const Rect& box) {
  xs.insert(xs.end(), {box.x, box.x + box.width * 0.5f, box.x + box.width});
  ys.insert(ys.end(), {box.y, box.y + box.height * 0.5f, box.y + box.height});
}

SnapTargets SnapTargets::around(const Node& layer) {
  SnapTargets targets;
  const Node* canvas = layer.parent();
  if (!canvas) return targets;
  targets.addBox(screenBox(*canvas));
  const std::vector<Node*> siblings = canvas->children();
  targets.xs.reserve(3 * siblings.size() + 3);
  targets.ys.reserve(3 * siblings.size() + 3);
  // Child 0 of the layer area is its base node, as large as the canvas itself.
  for (std::size_t i = 1; i < siblings.size(); ++i) {
    const Node* other = siblings[i];
    // The layer's own lines would hold it to the place it is being dragged from, and a hidden
    // layer's would snap it to something nobody sees.
    if (other == &layer || !other->activeSelf() || other->destroyRequested()) continue;
    targets.addBox(screenBox(*other));
  }
  return targets;
}

SnapResult snapBox(const Rect& box, const SnapTargets& targets, float within) {
  SnapResult result;
  const float xLines[3] = {box.x, box.x + box.width * 0.5f, box.x + box.width};
  const float yLines[3] = {box.y, box.y + box.height * 0.5f, box.y + box.height};
  const auto x = nearest(targets.xs, xLines, within);
  const auto y = nearest(targets.ys, yLines, within);
  if (x) result.shift.x = x->first;
  if (y) result.shift.y = y->first;
  // Along the snapped box: a vertical guide spans its height, a horizontal one its width.
  const Rect at{box.x + result.shift.x, box.y + result.shift.y, box.width, box.height};
  if (x) result.guideX = SnapGuide{x->second, at.y - kGuideMargin, at.y + at.height + kGuideMargin};
  if (y) result.guideY = SnapGuide{y->second, at.x - kGuideMargin, at.x + at.width + kGuideMargin};
  return result;
}

float snapAngle(float degrees, float step, float within) {
  // With step 15 and within 3, 43 rounds to 45, 2 away, and snaps; 40 also rounds to 45 but is 5
  // away and stays 40. The step must not be 0.
  const float snapped = std::round(degrees / step) * step;
  return std::abs(snapped - degrees) <= within ? snapped : degrees;
}

bool snappingHeldOff(const Scene& scene) {
  const Input* input = scene.services().find<Input>();
  // Without an Input service snapping stays on.
  return input && (input->heldModifiers() & kAltModifier) != 0;
}

Rect screenBox(const Node& node) {
  const std::array<Vec2, 4> corners = node.worldCorners();
  Vec2 lo = corners[0];
  Vec2 hi = corners[0];
  // Taking the extremes of all four corners keeps the box right for a turned node, whose first
  // corner need not be the lowest or leftmost.
  for (const Vec2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace letrova
