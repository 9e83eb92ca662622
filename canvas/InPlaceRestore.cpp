#include "canvas/InPlaceRestore.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "canvas/LayerStateText.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/NodeProperties.h"
#include "platform/scene/Scene.h"
#include "platform/views/AssetFields.h"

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

// Only what differs is set, so an equal value counts no change.
void applyNode(Node& to, const Node& from) {
  if (to.name() != from.name()) to.setName(from.name());
  for (const NodeProperty& property : nodeProperties()) property.copy(from, to);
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

namespace {

// The textures and fonts the live nodes show, by name: what a texture or font field may be set to.
struct ShownAssets {
  std::map<std::string, gfx::TexturePtr> textures;
  std::map<std::string, gfx::FontPtr> fonts;

  explicit ShownAssets(const std::vector<TrackedNode>& nodes) {
    for (const TrackedNode& item : nodes)
      for (std::size_t k = 0; k < item.components.size(); ++k)
        for (const FieldInfo& field : item.types[k]->fields()) {
          if (field.typeName() == FieldTraits<gfx::TexturePtr>::kTypeName) {
            if (gfx::TexturePtr t = field.get<gfx::TexturePtr>(*item.components[k])) textures.emplace(t->name(), t);
          } else if (field.typeName() == FieldTraits<gfx::FontPtr>::kTypeName) {
            if (gfx::FontPtr f = field.get<gfx::FontPtr>(*item.components[k])) fonts.emplace(f->name(), f);
          }
        }
  }

  // Sets an asset field to the shown asset of that name (none for ""); true when the field is an asset field.
  bool set(const FieldInfo& field, Component& component, const std::string& name) const {
    if (field.typeName() == FieldTraits<gfx::TexturePtr>::kTypeName) {
      const auto it = textures.find(name);
      if (name.empty()) field.set<gfx::TexturePtr>(component, nullptr);
      if (it != textures.end()) field.set(component, it->second);
      return true;
    }
    if (field.typeName() == FieldTraits<gfx::FontPtr>::kTypeName) {
      const auto it = fonts.find(name);
      if (name.empty()) field.set<gfx::FontPtr>(component, nullptr);
      if (it != fonts.end()) field.set(component, it->second);
      return true;
    }
    return false;
  }
};

}  // namespace

bool restoreFromStateText(Node& live, std::string_view state, const ComponentRegistry& registry) {
  std::vector<TrackedNode> nodes = trackedNodes(live, registry);
  std::vector<StateLine> lines;
  for (const std::string_view text : splitLines(state)) {
    std::optional<StateLine> line = readStateLine(text);
    if (!line) return false;
    lines.push_back(std::move(*line));
  }
  // The saved lines of each live node: the nodes must be the same (by depth and name, the first one's name aside);
  // the components may differ, since styling adds some only when first used (a gradient on a shadow copy).
  struct Saved {
    const StateLine* node;
    std::vector<std::pair<const StateLine*, const ComponentType*>> components;
  };
  std::vector<Saved> saved;
  std::size_t at = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (at >= lines.size() || !lines[at].isNode || lines[at].depth != nodes[i].depth ||
        lines[at].values.size() != nodeProperties().size() || (i > 0 && lines[at].name != nodes[i].node->name()))
      return false;
    Saved item{&lines[at++], {}};
    for (; at < lines.size() && !lines[at].isNode; ++at) {
      const ComponentType* type = registry.find(lines[at].name);
      if (!type) return false;
      std::size_t count = 0;
      for (const FieldInfo& field : type->fields()) count += inStateText(field) ? 1 : 0;
      if (lines[at].values.size() != count) return false;
      item.components.emplace_back(&lines[at], type);
    }
    saved.push_back(std::move(item));
  }
  if (at != lines.size()) return false;

  const ShownAssets assets(nodes);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    Node& node = *nodes[i].node;
    const StateLine& nodeLine = *saved[i].node;
    if (node.name() != nodeLine.name) node.setName(nodeLine.name);
    for (std::size_t p = 0; p < nodeProperties().size(); ++p) {
      const NodeProperty& property = nodeProperties()[p];
      if (property.text(node) != nodeLine.values[p]) setNodeProperty(node, property.name, nodeLine.values[p]);
    }
    // Each saved component takes the next live one of its type; a live one it passes over was not there when the
    // state was written (it goes, drawing nothing meanwhile), and one the live node lacks is added.
    std::vector<Component*>& live = nodes[i].components;
    std::size_t next = 0;
    for (const auto& [line, type] : saved[i].components) {
      std::size_t match = next;
      while (match < live.size() && nodes[i].types[match] != type) ++match;
      Component* component = nullptr;
      if (match < live.size()) {
        for (std::size_t skipped = next; skipped < match; ++skipped) {
          live[skipped]->setEnabled(false);
          node.scene().destroy(*live[skipped]);
        }
        component = live[match];
        next = match + 1;
      } else {
        component = &registry.addComponent(node, type->name());
      }
      std::size_t f = 0;
      for (const FieldInfo& field : type->fields()) {
        if (!inStateText(field)) continue;
        const std::string& value = line->values[f++];
        if (field.text(*component) == value || assets.set(field, *component, value)) continue;
        try {
          field.setText(*component, value);
        } catch (const SceneError& e) {
          throw SceneError("node '" + node.path() + "': " + type->name() + "." + field.name() + ": " + e.what());
        }
      }
    }
    for (; next < live.size(); ++next) {
      live[next]->setEnabled(false);
      node.scene().destroy(*live[next]);
    }
  }
  return true;
}

}  // namespace letrova
