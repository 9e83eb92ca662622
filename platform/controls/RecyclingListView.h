#pragma once

// A long list that makes nodes only for the rows in view. It asks a delegate for the number of rows, the size of
// each row along the list and the node of a row; the delegate gets that node from getCellView(prototype), which
// hands out a row that has left the view (when one made from that prototype is free) or a new clone. Rows run top
// to bottom (vertical) or left to right inside the content node of the ScrollView on the same node, spacing apart
// inside the padding; the content gets the length of all rows, and each row is stretched across the content.
//
// Rows are kept from margin before the viewport to margin after it. Every scroll movement recycles the rows that
// left that window and asks the delegate for those that entered it, so a list of thousands of rows holds a
// screenful of nodes. Recycled rows wait, inactive, under a hidden child of this node.

#include <map>
#include <utility>
#include <vector>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace letrova {

class Node;
class RecyclingListView;
class ScrollView;

// What a recycling list asks of the code that feeds it.
class RecyclingListDelegate {
 public:
  virtual ~RecyclingListDelegate() = default;
  // The number of rows.
  virtual int GetNumberOfCells(RecyclingListView& scroller) = 0;
  // The size of row dataIndex along the list (canvas units).
  virtual float GetCellViewSize(RecyclingListView& scroller, int dataIndex) = 0;
  // The node showing row dataIndex, normally from scroller.getCellView(prototype), filled for that row. cellIndex
  // is the row's place in the list (the same as dataIndex: the list does not loop).
  virtual Node& GetCellView(RecyclingListView& scroller, int dataIndex, int cellIndex) = 0;
};

class RecyclingListView : public Component {
 public:
  // The scroll view that moves the rows; none means the one on this node.
  Ref<ScrollView> scrollView;
  // Rows run top to bottom when set, left to right when clear; the scroll view is set to scroll that way only.
  bool vertical = true;
  // The gap between rows.
  float spacing = 0.0f;
  // Room before the first row and after the last.
  float paddingStart = 0.0f;
  float paddingEnd = 0.0f;
  // How far beyond each end of the viewport rows are kept ready.
  float margin = 0.0f;

  // Sets the delegate (a component keeps being used only while it lives). Nothing is asked until reloadData.
  void setDelegate(RecyclingListDelegate* delegate);
  RecyclingListDelegate* getDelegate() const;

  // Asks the delegate again for the count and the sizes, recycles every row, scrolls back to the start and asks
  // for the rows in view.
  void reloadData();
  // For a list that grew at its end: asks the delegate again for the count and the sizes, but keeps the scroll
  // position and the row nodes before dataIndex as they are (the delegate vouches that those rows and their sizes
  // did not change); the rows in view from dataIndex on are asked for again.
  void reloadFrom(int dataIndex);
  // A row node of prototype for the delegate: a free recycled one made from the same prototype, or a new clone
  // under the content. Either way it is active and the last child of the content.
  Node& getCellView(const Node& prototype);

  // ---- Position ----

  // How far the list is scrolled from its start (canvas units, 0 at the start).
  float scrollPosition() const;
  // Scrolls to a distance from the start (clamped to the list) and updates the rows.
  void setScrollPosition(float distance);
  // Scrolls so that row dataIndex starts at the viewport's start (as far as the list allows).
  void jumpToDataIndex(int dataIndex);
  // The length of the whole list with padding and spacing.
  float contentLength() const { return m_length; }

  // ---- Rows ----

  int numberOfCells() const { return static_cast<int>(m_sizes.size()); }
  // The live row node of dataIndex, or nullptr when it is not in the window.
  Node* visibleCell(int dataIndex) const;
  // The data indexes that have row nodes, in order.
  std::vector<int> visibleIndexes() const;
  // Where row dataIndex starts, from the start of the content.
  float cellOffset(int dataIndex) const;
  // Recycles and asks for rows so that the window around the viewport is covered (scrolling calls this).
  void refresh();

  static void bind(ClassBuilder<RecyclingListView>& b);

 protected:
  void onCreated() override;

 private:
  ScrollView* scroller() const;
  Node* contentNode() const;
  // The part of the list shown in the viewport, as distances from the start of the content.
  std::pair<float, float> window() const;
  void recycle(Node& cell);
  // Asks the delegate for the count and the sizes and gives the content the length of all rows.
  void measure();
  void place(Node& cell, int dataIndex);
  Node& recycledContainer();
  // The longest distance the list can be scrolled.
  float maxScroll() const;

  RecyclingListDelegate* m_delegate = nullptr;
  // Set when the delegate is a component, so that a destroyed one is never called.
  Ref<Component> m_delegateOwner;
  bool m_delegateIsComponent = false;

  std::vector<float> m_sizes;
  std::vector<float> m_offsets;
  float m_length = 0.0f;
  // Live rows by data index.
  std::map<int, NodeRef> m_active;
  // A row node and the prototype it was cloned from (none for a node the delegate made itself).
  struct Cell {
    NodeRef cell;
    NodeRef prototype;
  };
  // Recycled rows, free for reuse.
  std::vector<Cell> m_free;
  // Every row made by getCellView.
  std::vector<Cell> m_made;
  NodeRef m_container;
  bool m_refreshing = false;
  EventConnection m_scrollConnection = 0;
};

}  // namespace letrova
