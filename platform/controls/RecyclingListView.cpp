/*
 * Turns the scroll position into a range of row indexes and keeps row nodes for that range.
 * measure caches each row's size and start offset from the delegate; refresh compares them with
 * the viewport window, recycles rows outside it and asks the delegate, which can call getCellView,
 * for missing ones. Nodes move between m_active, keyed by data index, and m_free, while m_made
 * remembers the prototype of each clone. Offsets must be measured before refresh can show rows, so
 * changed data needs reloadData or reloadFrom. Scrolling arrives through the ScrollView's
 * onValueChanged event.
 */
#include "platform/controls/RecyclingListView.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/controls/ScrollView.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"

namespace letrova {

void RecyclingListView::setDelegate(RecyclingListDelegate* delegate) {
  m_delegate = delegate;
  // A null delegate or one that is not a component gives null here, which also clears the owner
  // and the flag left by an earlier delegate.
  auto* owner = dynamic_cast<Component*>(delegate);
  m_delegateOwner = owner;
  m_delegateIsComponent = owner != nullptr;
}

RecyclingListDelegate* RecyclingListView::getDelegate() const {
  if (m_delegateIsComponent && !m_delegateOwner) return nullptr;
  return m_delegate;
}

void RecyclingListView::reloadData() {
  for (auto& [index, cell] : m_active) {
    if (Node* n = cell.get()) recycle(*n);
  }
  m_active.clear();
  measure();
  // Set on the node directly, not through setContentPosition, so onValueChanged does not fire and
  // refresh has to be called here.
  if (Node* content = contentNode()) content->setAnchoredPosition({0.0f, 0.0f});
  refresh();
}

void RecyclingListView::reloadFrom(int dataIndex) {
  for (auto it = m_active.begin(); it != m_active.end();) {
    Node* cell = it->second.get();
    // Entries whose node was destroyed go too, whatever their index, so that refresh asks for
    // those rows again. Kept rows are not placed again.
    if (!cell || it->first >= dataIndex) {
      if (cell) recycle(*cell);
      it = m_active.erase(it);
    } else {
      ++it;
    }
  }
  measure();
  refresh();
}

void RecyclingListView::measure() {
  RecyclingListDelegate* d = getDelegate();
  const int count = d ? std::max(0, d->GetNumberOfCells(*this)) : 0;
  m_sizes.assign(static_cast<std::size_t>(count), 0.0f);
  m_offsets.assign(static_cast<std::size_t>(count), 0.0f);
  // With paddingStart 20, paddingEnd 5, spacing 10 and three rows of 100, the offsets are 20, 130
  // and 240 and the length is 345: no spacing follows the last row.
  float at = paddingStart;
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    m_sizes[k] = std::max(0.0f, d->GetCellViewSize(*this, i));
    m_offsets[k] = at;
    at += m_sizes[k] + (i + 1 < count ? spacing : 0.0f);
  }
  m_length = at + paddingEnd;

  // The content starts at the viewport's start edge and is as long as the rows.
  if (Node* content = contentNode()) {
    if (vertical) {
      content->setAnchorMin({0.0f, 1.0f});
      content->setAnchorMax({1.0f, 1.0f});
      content->setPivot({0.5f, 1.0f});
      content->setSizeDelta({0.0f, m_length});
    } else {
      content->setAnchorMin({0.0f, 0.0f});
      content->setAnchorMax({0.0f, 1.0f});
      content->setPivot({0.0f, 0.5f});
      content->setSizeDelta({m_length, 0.0f});
    }
  }
}

Node& RecyclingListView::getCellView(const Node& prototype) {
  Node* content = contentNode();
  if (!content) throw SceneError("recycling list view on '" + node().path() + "' has no content node to put rows in");
  for (auto it = m_free.begin(); it != m_free.end(); ++it) {
    Node* cell = it->cell.get();
    if (cell && it->prototype.get() == &prototype) {
      m_free.erase(it);
      cell->setParent(*content);
      cell->setActive(true);
      return *cell;
    }
  }
  Node& cell = clone(prototype, *content);
  cell.setActive(true);
  // Drops entries of destroyed clones before adding one, so the list does not grow with dead rows.
  std::erase_if(m_made, [](const Cell& c) { return !c.cell; });
  m_made.push_back({NodeRef(cell), NodeRef(const_cast<Node*>(&prototype))});
  return cell;
}

// ---- Position ----

float RecyclingListView::scrollPosition() const {
  Node* content = contentNode();
  if (!content) return 0.0f;
  // Scrolling down moves the content up (y grows), scrolling right moves it left (x falls), hence
  // the sign change for horizontal lists.
  return vertical ? content->anchoredPosition().y : -content->anchoredPosition().x;
}

void RecyclingListView::setScrollPosition(float distance) {
  ScrollView* sv = scroller();
  Node* content = contentNode();
  if (!sv || !content) return;
  distance = std::clamp(distance, 0.0f, maxScroll());
  const Vec2 now = content->anchoredPosition();
  sv->setContentPosition(vertical ? Vec2{now.x, distance} : Vec2{-distance, now.y});
  refresh();  // also when the position did not change, so that the rows are there after a reload
}

void RecyclingListView::jumpToDataIndex(int dataIndex) {
  // With no rows the clamp below would get an upper bound of -1, under its lower bound.
  if (m_offsets.empty()) return;
  dataIndex = std::clamp(dataIndex, 0, numberOfCells() - 1);
  setScrollPosition(m_offsets[static_cast<std::size_t>(dataIndex)]);
}

float RecyclingListView::maxScroll() const {
  const auto [from, to] = window();
  // A list of 1000 in a viewport of 300 scrolls up to 700. A list shorter than the viewport gives
  // 0, which also keeps the clamp range in setScrollPosition valid.
  return std::max(0.0f, m_length - (to - from));
}

// ---- Rows ----

Node* RecyclingListView::visibleCell(int dataIndex) const {
  const auto it = m_active.find(dataIndex);
  return it == m_active.end() ? nullptr : it->second.get();
}

std::vector<int> RecyclingListView::visibleIndexes() const {
  std::vector<int> out;
  for (const auto& [index, cell] : m_active) {
    if (cell) out.push_back(index);
  }
  return out;
}

// Throws std::out_of_range for an index outside the list; a negative one becomes a huge unsigned
// value and throws too.
float RecyclingListView::cellOffset(int dataIndex) const { return m_offsets.at(static_cast<std::size_t>(dataIndex)); }

void RecyclingListView::refresh() {
  Node* content = contentNode();
  RecyclingListDelegate* d = getDelegate();
  // The delegate may move nodes while it fills a row; a scroll event from that must not start a second refresh.
  if (m_refreshing || !content) return;
  m_refreshing = true;

  auto [from, to] = window();
  from -= margin;
  to += margin;
  // Rows are in order along the list, so the window is a range of indexes.
  int first = 0;
  int last = -1;
  if (!m_offsets.empty()) {
    // Finds the last row starting at or before from, then skips it if it ends there or earlier.
    // With rows of 100 at 0, 110 and 220 and a window of 105 to 220, first goes from 0 to 1, and
    // last is 1 because row 2 starts exactly at the end.
    first = static_cast<int>(std::upper_bound(m_offsets.begin(), m_offsets.end(), from) - m_offsets.begin()) - 1;
    first = std::max(first, 0);
    if (m_offsets[static_cast<std::size_t>(first)] + m_sizes[static_cast<std::size_t>(first)] <= from) ++first;
    last = static_cast<int>(std::lower_bound(m_offsets.begin(), m_offsets.end(), to) - m_offsets.begin()) - 1;
  }

  // Recycling comes before asking, so that rows leaving the window can be reused for those
  // entering it in the same pass.
  for (auto it = m_active.begin(); it != m_active.end();) {
    Node* cell = it->second.get();
    if (!cell || it->first < first || it->first > last) {
      if (cell) recycle(*cell);
      it = m_active.erase(it);
    } else {
      ++it;
    }
  }
  if (d) {
    for (int i = first; i <= last; ++i) {
      if (m_active.count(i)) continue;
      Node& cell = d->GetCellView(*this, i, i);
      place(cell, i);
      m_active[i] = NodeRef(cell);
    }
  }
  // Child order follows the data order, which the dump and the drawing order show: the shown rows last, in order.
  // Moved only when they are not so already, since a move is a change of the tree that asks for another frame.
  std::vector<Node*> shown;
  for (auto& [index, cell] : m_active) {
    if (Node* n = cell.get(); n && n->parent() == content) shown.push_back(n);
  }
  const std::vector<Node*> children = content->children();
  const auto tail = children.end() - static_cast<std::ptrdiff_t>(shown.size());  // shown rows are children
  // Scrolling back from rows 4 and 5 to 3, 4 and 5 leaves the children as 4, 5, 3, since a new row
  // is added last. Moving each shown row to the end in turn restores 3, 4, 5, after any other
  // children of the content.
  if (!std::equal(shown.begin(), shown.end(), tail)) {
    for (Node* n : shown) n->setAsLastSibling();
  }
  m_refreshing = false;
}

void RecyclingListView::onCreated() {
  if (!scrollView) scrollView = node().getComponent<ScrollView>();
  if (ScrollView* sv = scrollView.get()) {
    // The direction is handed to the scroll view only here, so vertical has to be set before
    // creation for both to agree.
    sv->vertical = vertical;
    sv->horizontal = !vertical;
    m_scrollConnection = sv->onValueChanged.subscribe(*this, [this](Vec2) { refresh(); });
  }
}

ScrollView* RecyclingListView::scroller() const { return scrollView.get(); }

Node* RecyclingListView::contentNode() const {
  ScrollView* sv = scroller();
  return sv ? sv->content.get() : nullptr;
}

std::pair<float, float> RecyclingListView::window() const {
  ScrollView* sv = scroller();
  Node* content = contentNode();
  if (!sv || !content) return {0.0f, 0.0f};
  Node& view = sv->viewport ? *sv->viewport : sv->node();
  float lo = 0.0f, hi = 0.0f;
  bool firstPoint = true;
  // The corners are taken into the content's own space, so the scroll position is already included
  // in the result.
  for (const Vec2& corner : view.worldCorners()) {
    const auto local = content->worldToLocal(corner);
    if (!local) return {0.0f, 0.0f};
    const float v = vertical ? local->y : local->x;
    lo = firstPoint ? v : std::min(lo, v);
    hi = firstPoint ? v : std::max(hi, v);
    firstPoint = false;
  }
  const Rect r = content->rect();
  if (vertical) {
    // Local y grows upwards while list distances grow downwards. With the content's top at 0 and
    // viewport corners at -200 and -500, the window is 200 to 500.
    const float top = r.y + r.height;
    return {top - hi, top - lo};
  }
  return {lo - r.x, hi - r.x};
}

// Leaves m_active alone: callers erase the entry themselves. A node not found in m_made gets an
// empty prototype, which getCellView never matches.
void RecyclingListView::recycle(Node& cell) {
  NodeRef prototype;
  for (const Cell& c : m_made) {
    if (c.cell.get() == &cell) prototype = c.prototype;
  }
  cell.setParent(recycledContainer());
  m_free.push_back({NodeRef(cell), prototype});
}

void RecyclingListView::place(Node& cell, int dataIndex) {
  const auto k = static_cast<std::size_t>(dataIndex);
  const float offset = m_offsets[k];
  const float size = m_sizes[k];
  const Vec2 pivot = cell.pivot();
  if (vertical) {
    cell.setAnchorMin({0.0f, 1.0f});
    cell.setAnchorMax({1.0f, 1.0f});
    cell.setSizeDelta({0.0f, size});
    // The anchored position refers to the pivot, so the distance from the row's top edge to its
    // pivot is added. A row of 100 at offset 110 with pivot.y 0.5 lands at -160.
    cell.setAnchoredPosition({0.0f, -(offset + size * (1.0f - pivot.y))});
  } else {
    cell.setAnchorMin({0.0f, 0.0f});
    cell.setAnchorMax({0.0f, 1.0f});
    cell.setSizeDelta({size, 0.0f});
    cell.setAnchoredPosition({offset + size * pivot.x, 0.0f});
  }
}

Node& RecyclingListView::recycledContainer() {
  // Made on first use, and again if the node was destroyed. Being inactive, it hides the rows
  // parked under it without changing their own active flag.
  if (Node* c = m_container.get()) return *c;
  Node& c = node().createChild("(recycled rows)");
  c.setActive(false);
  m_container = c;
  return c;
}

// The strings are separate from the C++ names, so renaming a member does not rename what is bound.
void RecyclingListView::bind(ClassBuilder<RecyclingListView>& b) {
  b.field("scrollView", &RecyclingListView::scrollView);
  b.field("vertical", &RecyclingListView::vertical);
  b.field("spacing", &RecyclingListView::spacing);
  b.field("paddingStart", &RecyclingListView::paddingStart);
  b.field("paddingEnd", &RecyclingListView::paddingEnd);
  b.field("margin", &RecyclingListView::margin);
  b.operation("reloadData", &RecyclingListView::reloadData);
  b.operation("reloadFrom", &RecyclingListView::reloadFrom, {"dataIndex"});
  b.operation("setScrollPosition", &RecyclingListView::setScrollPosition, {"distance"});
  b.operation("jumpToDataIndex", &RecyclingListView::jumpToDataIndex, {"dataIndex"});
}

}  // namespace letrova
