/*
 * Turns raw input events into handler calls on scene nodes. A press hit-tests the tree, chooses
 * its receivers by walking up from the hit node, and stores them in m_pointers under the pointer
 * id; moves and releases then work from that record, while a scroll finds its receiver afresh and
 * stores nothing. Handlers run in the middle of this work and may route events themselves, so
 * state is updated before a call and map entries are not relied on after one.
 */
#include "platform/scene/PointerRouter.h"

#include <exception>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Scene.h"

namespace letrova {

namespace {

// Hidden components do not count, so a clip or a block ends as soon as its component is hidden.
template <class Predicate>
bool anyShown(const Node& node, Predicate predicate) {
  for (const Component* c : node.components()) {
    if (c->isShown() && predicate(*c)) return true;
  }
  return false;
}

Node* hitIn(Node& node, Vec2 point) {
  if (!node.activeSelf()) return nullptr;
  if (anyShown(node, [](const Component& c) { return c.passesPointerThrough(); })) return nullptr;
  if (anyShown(node, [](const Component& c) { return c.clipsPointerToRect(); }) && !node.containsWorldPoint(point)) {
    return nullptr;
  }
  // Drawn last is hit first: later children, then earlier ones, then the node itself.
  const std::vector<Node*> children = node.children();
  // Children are searched even when the point lies outside this node's rect, since only a clipping
  // component confines them to it.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Node* hit = hitIn(**it, point)) return hit;
  }
  return node.raycastTarget() && node.containsWorldPoint(point) ? &node : nullptr;
}

// One matching interface is enough: a node with only a DragHandler becomes the drag receiver, and
// an EndDragHandler on its parent is then not called for that drag.
template <class... Handlers>
Node* receiverOf(Node* from) {
  for (Node* n = from; n; n = n->parent()) {
    if (anyShown(*n, [](const Component& c) { return ((dynamic_cast<const Handlers*>(&c) != nullptr) || ...); })) {
      return n;
    }
  }
  return nullptr;
}

// Calls every shown component of receiver that implements H, logging what a handler throws.
template <class H, class Call>
void deliver(Scene& scene, const NodeRef& receiver, const char* what, Call call) {
  Node* node = receiver.get();
  if (!node) return;
  for (Component* c : node->components()) {
    auto* handler = dynamic_cast<H*>(c);
    // Shown state is read just before each call, so a component hidden by an earlier handler on
    // the same node is skipped.
    if (!handler || !c->isShown()) continue;
    try {
      call(*handler);
    } catch (const std::exception& e) {
      scene.log().error(scene.registry().nameOf(*c) + " on '" + node->path() + "': " + what + " failed: " + e.what());
    } catch (...) {
      scene.log().error(scene.registry().nameOf(*c) + " on '" + node->path() + "': " + what +
                        " failed with an unknown exception");
    }
  }
}

}  // namespace

Node* PointerRouter::hitTest(Vec2 screen) const { return hitIn(m_scene.root(), screen); }

bool PointerRouter::isBlocked(const Node& node) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (anyShown(*n, [](const Component& c) { return c.blocksPointerEvents(); })) return true;
  }
  return false;
}

bool PointerRouter::isDragging(int pointerId) const {
  const auto it = m_pointers.find(pointerId);
  return it != m_pointers.end() && it->second.dragging;
}

void PointerRouter::route(const Input::Event& event) {
  using Kind = Input::Event::Kind;
  switch (event.kind) {
    case Kind::Down:
      down(event);
      break;
    case Kind::Move:
      // Moves of a pointer that is not down are dropped.
      if (auto it = m_pointers.find(event.pointerId); it != m_pointers.end()) {
        move(it->second, event.pointerId, event.position);
      }
      break;
    case Kind::Up:
      release(event.pointerId, event.position, false);
      break;
    case Kind::Cancel:
      release(event.pointerId, {}, true);
      break;
    case Kind::Scroll:
      scroll(event);
      break;
    case Kind::Key:
      // Keys are not the pointer's: the App hands them to the key handlers (KeyRouter.h).
      break;
  }
}

PointerEvent PointerRouter::makeEvent(const Pointer& p, int id, Vec2 position, Node* hit) const {
  PointerEvent e;
  e.pointerId = id;
  e.position = position;
  e.pressPosition = p.pressPosition;
  e.hit = hit;
  return e;
}

void PointerRouter::down(const Input::Event& event) {
  // A press of a pointer that is already down ends the old press first.
  if (m_pointers.contains(event.pointerId)) release(event.pointerId, {}, true);
  Node* hit = hitTest(event.position);
  Pointer p;
  p.pressPosition = p.lastPosition = p.lastDragPosition = event.position;
  p.hit = hit;
  // A press on nothing or on a blocked node is still recorded, with no receivers: its drag state
  // advances, but nothing is delivered.
  if (hit && !isBlocked(*hit)) {
    p.downReceiver = receiverOf<PointerDownHandler>(hit);
    p.clickReceiver = receiverOf<ClickHandler>(hit);
    p.dragReceiver = receiverOf<BeginDragHandler, DragHandler, EndDragHandler>(hit);
  }
  const NodeRef downReceiver = p.downReceiver;
  // Stored before the handler runs, so that a handler which routes a further event for this
  // pointer finds the press.
  m_pointers[event.pointerId] = p;
  const PointerEvent e = makeEvent(p, event.pointerId, event.position, hit);
  deliver<PointerDownHandler>(m_scene, downReceiver, "onPointerDown", [&](auto& h) { h.onPointerDown(e); });
}

void PointerRouter::move(Pointer& p, int id, Vec2 position) {
  if (position == p.lastPosition) return;
  p.lastPosition = position;
  // Copied because p refers into the map, and a begin-drag handler may cause that entry to be
  // erased.
  const NodeRef dragReceiver = p.dragReceiver;
  // With a threshold of 10 and a press at (0,0), a move to (6,0) delivers nothing. A move to
  // (12,0) delivers begin drag and then drag, both with delta (12,0); a further move to (15,0)
  // drags by (3,0).
  if (!p.dragging && Vec2::distance(position, p.pressPosition) >= m_dragThreshold) {
    p.dragging = true;
    p.clickPossible = false;
    PointerEvent e = makeEvent(p, id, position, hitTest(position));
    e.delta = position - p.pressPosition;
    deliver<BeginDragHandler>(m_scene, dragReceiver, "onBeginDrag", [&](auto& h) { h.onBeginDrag(e); });
  }
  // The handlers above may have changed the pointer map: look the pointer up again.
  const auto it = m_pointers.find(id);
  if (it == m_pointers.end() || !it->second.dragging) return;
  Pointer& current = it->second;
  PointerEvent e = makeEvent(current, id, position, hitTest(position));
  e.delta = position - current.lastDragPosition;
  current.lastDragPosition = position;
  deliver<DragHandler>(m_scene, dragReceiver, "onDrag", [&](auto& h) { h.onDrag(e); });
}

void PointerRouter::release(int id, Vec2 position, bool cancelled) {
  auto it = m_pointers.find(id);
  if (it == m_pointers.end()) return;
  if (!cancelled) {
    // The final position counts as a move first, so a lift that jumps past the threshold becomes a
    // drag and not a click.
    move(it->second, id, position);
    it = m_pointers.find(id);
    if (it == m_pointers.end()) return;
  }
  // The record is copied and erased before any delivery, so the handlers below see the pointer as
  // no longer dragging, and a nested release of it does nothing.
  const Pointer p = it->second;
  m_pointers.erase(it);
  Node* hit = cancelled ? nullptr : hitTest(position);
  const PointerEvent e = makeEvent(p, id, cancelled ? p.lastPosition : position, hit);
  deliver<PointerUpHandler>(m_scene, p.downReceiver, "onPointerUp", [&](auto& h) { h.onPointerUp(e); });
  // Receivers are compared, not hit nodes: pressing one child of a button and lifting over another
  // still clicks. This is checked after onPointerUp, so a click component hidden there gets no
  // click.
  if (!cancelled && p.clickPossible && p.clickReceiver && hit && !isBlocked(*hit) &&
      receiverOf<ClickHandler>(hit) == p.clickReceiver.get()) {
    deliver<ClickHandler>(m_scene, p.clickReceiver, "onPointerClick", [&](auto& h) { h.onPointerClick(e); });
  }
  if (p.dragging) {
    deliver<EndDragHandler>(m_scene, p.dragReceiver, "onEndDrag", [&](auto& h) { h.onEndDrag(e); });
  }
}

void PointerRouter::scroll(const Input::Event& event) {
  Node* hit = hitTest(event.position);
  if (!hit || isBlocked(*hit)) return;
  PointerEvent e;
  e.pointerId = event.pointerId;
  e.position = e.pressPosition = event.position;
  e.scrollDelta = event.scrollDelta;
  e.hit = hit;
  deliver<ScrollHandler>(m_scene, NodeRef(receiverOf<ScrollHandler>(hit)), "onScroll", [&](auto& h) { h.onScroll(e); });
}

}  // namespace letrova
