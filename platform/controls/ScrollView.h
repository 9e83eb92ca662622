#pragma once

// Moves a content node inside a viewport by dragging and by the scroll wheel. Along each enabled axis the content
// is kept covering the viewport (Clamped), pulled back after it was dragged past an end (Elastic), or left free
// (Unrestricted). Released after a drag it glides on and slows down (inertia). A wheel notch moves it by
// scrollSensitivity, glided in over a few frames and stopped at the ends (not pulled past them). Every movement of the content by the
// scroll view raises onValueChanged with the normalised position: 0 when the content's left (bottom) edge is at
// the viewport's left (bottom) edge, 1 when its right (top) edge is at the viewport's right (top) edge.
//
// Nested views: a view that scrolls one way only hands a drag or a wheel turn that runs mostly the other way to the
// nearest scroll view around it that scrolls that way (a row of pictures inside a page that scrolls up and down).
//
// Hit testing inside the view is limited to the viewport's rect, so rows scrolled out of it cannot be tapped.
// Handlers below that take no drag (buttons) pass their drags to the scroll view by bubbling.

#include <string>

#include "platform/geometry/Geometry.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"

namespace letrova {

class ScrollView : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  // The node that moves (through its anchored position).
  NodeRef content;
  // The visible window; none means this node.
  NodeRef viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  // Seconds an Elastic view takes (roughly) to pull its content back inside.
  float elasticity = 0.1f;
  // Whether the content glides on after a drag.
  bool inertia = true;
  // The share of its speed that gliding content keeps after one second.
  float decelerationRate = 0.135f;
  // Canvas units moved per unit of wheel movement (a notch): about three rows of a list's text.
  float scrollSensitivity = 140.0f;
  // A notch's movement glides in over the next frames: the part still to go shrinks by e every this many seconds.
  static constexpr float kWheelGlideSeconds = 0.04f;
  // Fired after every movement: the bound calls with the normalised x and y (two floats), then the code handlers
  // with the normalised position.
  Event<Vec2> onValueChanged;

  // The movement type by name ("Unrestricted", "Elastic", "Clamped"); the setter throws SceneError for others.
  std::string movementTypeName() const;
  void setMovementTypeName(std::string name);

  // ---- Position ----

  // See the top of this file; an axis whose content is not larger than the viewport reads 0 (or 1 when the
  // content sits past the start).
  Vec2 normalizedPosition() const;
  // Moves the content so that it reads the given position (each coordinate from 0 to 1 for a clamped view).
  void setNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setHorizontalNormalizedPosition(float x);
  void setVerticalNormalizedPosition(float y);

  // Moves the content to an anchored position along the enabled axes (no clamping); raises onValueChanged when
  // it moved.
  void setContentPosition(Vec2 anchoredPosition);
  // The content's speed in canvas units per second (gliding or dragging).
  Vec2 velocity() const { return m_velocity; }
  // Stops gliding (after a drag or a wheel turn).
  void stopMovement() {
    m_velocity = {};
    m_wheelLeft = {};
  }
  // True between begin drag and end drag.
  bool isDragging() const { return m_dragging; }

  // ---- The frame ----

  // Advances gliding and elastic pull-back by dt seconds. The layout pass calls this every frame.
  void advance(float dt);

  static void bind(ClassBuilder<ScrollView>& b);

  // PointerRouter hook: taps outside the viewport do not reach the rows.
  bool clipsPointerToRect() const override;

 protected:
  void onHidden() override;
  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  void onEndDrag(const PointerEvent& event) override;
  void onScroll(const PointerEvent& event) override;

 private:
  // The viewport's and the content's rects in the space of the content's parent (where anchoredPosition moves),
  // as axis-aligned bounds.
  Rect viewBounds() const;
  Rect contentBounds() const;
  Node& viewportNode() const;
  // One frame of the wheel's glide; true when the content moved.
  bool glideWheel(float dt);
  // How far the content, moved by delta, must move back to stay inside the view along the enabled axes.
  Vec2 calculateOffset(Vec2 delta) const;
  // The point in the content parent's space under a screen point, or nothing.
  std::optional<Vec2> toScrollSpace(Vec2 screen) const;
  Vec2 masked(Vec2 v) const;
  // The scroll view around this one that takes a movement across this one's only axis, or nullptr.
  ScrollView* outerFor(Vec2 movement) const;

  bool m_dragging = false;
  // The outer view the current drag was handed to.
  Ref<ScrollView> m_handedTo;
  Vec2 m_pointerStart;
  Vec2 m_contentStart;
  Vec2 m_velocity;
  // What the wheel turns so far still have to move the content.
  Vec2 m_wheelLeft;
  // The content position at the previous advance, for the speed while dragging.
  Vec2 m_lastPosition;
  bool m_hasLastPosition = false;
};

}  // namespace letrova
