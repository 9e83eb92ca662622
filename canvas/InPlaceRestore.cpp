#include "canvas/InPlaceRestore.h"

#include <vector>

#include "canvas/LayerStateText.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace letrova {

namespace {

// The same nodes (by depth and name; the layer's own name may differ) with the same components, in the same order.
bool sameShape(const std::vector<TrackedNode>& a, const std::vector<TrackedNode>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].depth != b[i].depth || a[i].types != b[i].types) return false;
    if (i > 0 && a[i].node->name() != b[i].node->name()) return false;
  }
  return true;
}

// The setters change nothing (and count no change) where the values are equal already.
void applyNode(Node& to, const Node& from) {
  if (to.name() != from.name()) to.setName(from.name());
  if (to.activeSelf() != from.activeSelf()) to.setActive(from.activeSelf());
  to.setRaycastTarget(from.raycastTarget());
  to.setAnchorMin(from.anchorMin());
  to.setAnchorMax(from.anchorMax());
  to.setAnchoredPosition(from.anchoredPosition());
  to.setSizeDelta(from.sizeDelta());
  to.setPivot(from.pivot());
  to.setLocalScale(from.localScale());
  to.setLocalEulerAngles(from.localEulerAngles());
}

struct FieldCopy {
  const FieldInfo* field;
  const Component* from;
  Component* to;
};

void applyAll(const std::vector<std::pair<Node*, const Node*>>& nodes, const std::vector<FieldCopy>& fields) {
  for (const auto& [to, from] : nodes) applyNode(*to, *from);
  // No reference is copied, so nothing needs redirecting.
  const ReferenceMap none;
  for (const FieldCopy& f : fields) f.field->copy(*f.from, *f.to, none);
}

}  // namespace

bool restoreLayerInPlace(Node& live, const Node& copy, LayerStateView now, LayerStateView then,
                         const ComponentRegistry& registry) {
  // The same text below the layer's own line: the same nodes, components and values (a move, a turn, a pinch).
  if (now.body == then.body) {
    if (now.own != then.own) applyNode(live, copy);
    return true;
  }
  const std::vector<TrackedNode> liveNodes = trackedNodes(live, registry);
  const std::vector<TrackedNode> copyNodes = trackedNodes(copy, registry);
  if (!sameShape(liveNodes, copyNodes)) return false;
  const std::vector<std::string_view> nowLines = splitLines(now.body);
  const std::vector<std::string_view> thenLines = splitLines(then.body);
  if (nowLines.size() != thenLines.size()) return false;

  // First what must change, so that a difference only a copy can bring back leaves the layer untouched.
  std::vector<std::pair<Node*, const Node*>> nodes;
  std::vector<FieldCopy> fields;
  if (now.own != then.own) nodes.emplace_back(&live, &copy);
  std::size_t line = 0;
  for (std::size_t i = 0; i < liveNodes.size(); ++i) {
    const TrackedNode& item = liveNodes[i];
    if (item.depth > 0) {
      if (line >= nowLines.size()) return false;
      if (nowLines[line] != thenLines[line]) nodes.emplace_back(item.node, copyNodes[i].node);
      ++line;
    }
    for (std::size_t k = 0; k < item.components.size(); ++k, ++line) {
      if (line >= nowLines.size()) return false;
      if (nowLines[line] == thenLines[line]) continue;
      const std::vector<std::string_view> nowFields = splitFields(nowLines[line]);
      const std::vector<std::string_view> thenFields = splitFields(thenLines[line]);
      std::vector<const FieldInfo*> declared;
      for (const FieldInfo& field : item.types[k]->fields())
        if (inStateText(field)) declared.push_back(&field);
      if (nowFields.size() != declared.size() || thenFields.size() != declared.size()) return false;
      for (std::size_t f = 0; f < declared.size(); ++f)
        if (nowFields[f] != thenFields[f])
          fields.push_back({declared[f], copyNodes[i].components[k], item.components[k]});
    }
  }
  if (line != nowLines.size()) return false;
  applyAll(nodes, fields);
  return true;
}

bool restoreRowInPlace(Node& live, const Node& copy, const ComponentRegistry& registry) {
  const std::vector<TrackedNode> liveNodes = trackedNodes(live, registry);
  const std::vector<TrackedNode> copyNodes = trackedNodes(copy, registry);
  if (!sameShape(liveNodes, copyNodes)) return false;
  std::vector<std::pair<Node*, const Node*>> nodes;
  std::vector<FieldCopy> fields;
  for (std::size_t i = 0; i < liveNodes.size(); ++i) {
    nodes.emplace_back(liveNodes[i].node, copyNodes[i].node);
    for (std::size_t k = 0; k < liveNodes[i].components.size(); ++k) {
      const Component& from = *copyNodes[i].components[k];
      Component& to = *liveNodes[i].components[k];
      // The row's links (to its layer, to its own views) stay as they are.
      for (const FieldInfo& field : liveNodes[i].types[k]->fields())
        if (inStateText(field) && field.text(from) != field.text(to)) fields.push_back({&field, &from, &to});
    }
  }
  applyAll(nodes, fields);
  return true;
}

}  // namespace letrova
