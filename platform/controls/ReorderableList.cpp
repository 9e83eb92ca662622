#include "platform/controls/ReorderableList.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

namespace {

Vec2 worldCentre(const Node& n) { return n.worldTransform().apply(n.rect().center()); }

}  // namespace

Node& ReorderableList::contentNode() const {
  if (Node* c = content.get()) return *c;
  return node();
}

void ReorderableList::onBeginDrag(const PointerEvent& event) {
  if (!isDraggable || !isShown() || m_row) return;
  Node& list = contentNode();
  // The row is the child of the content at or above the node the finger went down on.
  Node* row = event.hit.get();
  while (row && row->parent() != &list) row = row->parent();
  if (!row) {
    for (Node* child : list.children()) {
      if (child->activeInHierarchy() && child->containsWorldPoint(event.pressPosition)) row = child;
    }
  }
  if (!row) return;

  m_row = row;
  m_fromIndex = row->siblingIndex();
  m_anchorMin = row->anchorMin();
  m_anchorMax = row->anchorMax();
  m_anchoredPosition = row->anchoredPosition();
  m_sizeDelta = row->sizeDelta();
  m_pivot = row->pivot();
  m_grab = row->worldPosition() - event.pressPosition;

  Node& layer = dragLayer ? *dragLayer : (list.parent() ? *list.parent() : list);
  Node& place = list.createChild("placeholder");
  place.setAnchorMin(m_anchorMin);
  place.setAnchorMax(m_anchorMax);
  place.setAnchoredPosition(m_anchoredPosition);
  place.setSizeDelta(m_sizeDelta);
  place.setPivot(m_pivot);
  m_placeholder = place;
  row->setParent(layer, true);
  place.setSiblingIndex(m_fromIndex);
}

void ReorderableList::onDrag(const PointerEvent& event) {
  Node* row = m_row.get();
  Node* place = m_placeholder.get();
  if (!row || !place) return;
  // The row follows the finger along the list only.
  Vec2 target = event.position + m_grab;
  const Vec2 now = row->worldPosition();
  if (horizontal) {
    target.y = now.y;
  } else {
    target.x = now.x;
  }
  row->setWorldPosition(target);
  place->setSiblingIndex(dropIndex());
}

void ReorderableList::onEndDrag(const PointerEvent&) {
  if (!m_placeholder) {
    m_row.reset();
    return;
  }
  NodeRef row = m_row;
  const int from = m_fromIndex;
  const int to = putBack();
  if (!row) return;  // the row was destroyed while it was dragged
  const ListDrop drop{row, from, to};
  onElementDropped.fireWith({Argument(to)}, drop);
}

void ReorderableList::onHidden() {
  // A list closed in the middle of a drag keeps its rows, and reports nothing. A list being destroyed leaves
  // its nodes to the destruction.
  if (destroyRequested() || node().destroyRequested()) {
    m_row.reset();
    m_placeholder.reset();
    return;
  }
  if (m_placeholder) putBack();
}

int ReorderableList::dropIndex() const {
  const Vec2 centre = worldCentre(*m_row);
  int index = 0;
  for (Node* child : contentNode().children()) {
    if (child == m_placeholder.get() || !child->activeSelf()) continue;
    const Vec2 c = worldCentre(*child);
    if (horizontal ? c.x < centre.x : c.y > centre.y) ++index;
  }
  return index;
}

int ReorderableList::putBack() {
  Node& list = contentNode();
  int index = m_fromIndex;
  if (Node* place = m_placeholder.get()) {
    index = place->siblingIndex();
    // Out of the rows at once: its destruction waits for the end of the frame, and the rows must be counted
    // without it from now on.
    place->setActive(false);
    place->setParent(dragLayer ? *dragLayer : (list.parent() ? *list.parent() : list));
    destroy(*place);
  }
  if (Node* row = m_row.get()) {
    row->setParent(list);
    row->setAnchorMin(m_anchorMin);
    row->setAnchorMax(m_anchorMax);
    row->setAnchoredPosition(m_anchoredPosition);
    row->setSizeDelta(m_sizeDelta);
    row->setPivot(m_pivot);
    row->setSiblingIndex(index);
  }
  m_row.reset();
  m_placeholder.reset();
  return index;
}

void ReorderableList::bind(ClassBuilder<ReorderableList>& b) {
  b.field("content", &ReorderableList::content);
  b.field("dragLayer", &ReorderableList::dragLayer);
  b.field("horizontal", &ReorderableList::horizontal);
  b.field("isDraggable", &ReorderableList::isDraggable);
  b.field("onElementDropped", &ReorderableList::onElementDropped);
}

}  // namespace letrova
