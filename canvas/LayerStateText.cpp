/*
 * Turns a layer's node tree into text that can be compared line by line. trackedNodes decides in
 * one walk which nodes and components count, and bodyText writes its lines from that same walk, so
 * the lines follow the list's order while the tree is unchanged. Node names and field values are
 * escaped, which lets splitLines and splitFields cut on bare separators.
 */
#include "canvas/LayerStateText.h"

#include <charconv>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace letrova {

namespace {

bool tracked(const Node& child) { return !child.destroyRequested() && child.name() != "Handles"; }

// tracked() is asked only of children, so the node passed in is listed whatever its name or state.
// A component without a registered type is left out.
void collect(const Node& node, int depth, const ComponentRegistry& registry, std::vector<TrackedNode>& out) {
  TrackedNode item{const_cast<Node*>(&node), depth, {}, {}};
  for (Component* c : node.components()) {
    const ComponentType* type = registry.typeOf(*c);
    // A text view's binding to the colour pickers follows the selection; it is not part of the look.
    if (!type || type->name() == "ColorPickerBinding") continue;
    item.components.push_back(c);
    item.types.push_back(type);
  }
  out.push_back(std::move(item));
  for (const Node* child : node.children())
    if (tracked(*child)) collect(*child, depth + 1, registry, out);
}

// Line ends and separators inside a value would make two different states read alike.
void appendEscaped(std::string& out, std::string_view text) {
  // The backslash is doubled so that a typed backslash and n (written as two backslashes and n)
  // cannot read like an escaped line end.
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == kFieldSeparator) {
      out += "\\s";
    } else {
      out += c;
    }
  }
}

void appendFloat(std::string& out, float value) {
  char buffer[32];
  // With no precision given, to_chars writes the shortest text that reads back as the same float:
  // 0.1f becomes 0.1, whatever the locale.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ec == std::errc() ? end : buffer);
  out += kFieldSeparator;
}

void appendNodeLine(std::string& out, const Node& node, int depth) {
  out += 'N';
  out += std::to_string(depth);
  out += ' ';
  appendEscaped(out, node.name());
  out += kFieldSeparator;
  out += node.activeSelf() ? '1' : '0';
  out += node.raycastTarget() ? '1' : '0';
  out += kFieldSeparator;
  for (const Vec2 v : {node.anchorMin(), node.anchorMax(), node.anchoredPosition(), node.sizeDelta(), node.pivot()}) {
    appendFloat(out, v.x);
    appendFloat(out, v.y);
  }
  for (const Vec3 v : {node.localScale(), node.localEulerAngles()}) {
    appendFloat(out, v.x);
    appendFloat(out, v.y);
    appendFloat(out, v.z);
  }
  out += '\n';
}

void appendComponentLine(std::string& out, const Component& component, const ComponentType& type) {
  out += 'C';
  out += type.name();
  for (const FieldInfo& field : type.fields()) {
    if (!inStateText(field)) continue;
    out += kFieldSeparator;
    appendEscaped(out, field.text(component));
  }
  out += '\n';
}

}  // namespace

bool inStateText(const FieldInfo& field) { return !field.isReference() && !field.isEvent(); }

std::vector<TrackedNode> trackedNodes(const Node& layer, const ComponentRegistry& registry) {
  std::vector<TrackedNode> out;
  collect(layer, 0, registry, out);
  return out;
}

std::string ownLine(const Node& layer) {
  std::string out;
  appendNodeLine(out, layer, 0);
  return out;
}

std::string bodyText(const Node& layer, const ComponentRegistry& registry) {
  std::string out;
  out.reserve(4096);
  for (const TrackedNode& item : trackedNodes(layer, registry)) {
    // Only the layer's node line is skipped, not its components: component lines before the first
    // N line belong to the layer.
    if (item.depth > 0) appendNodeLine(out, *item.node, item.depth);
    for (std::size_t i = 0; i < item.components.size(); ++i)
      appendComponentLine(out, *item.components[i], *item.types[i]);
  }
  return out;
}

// The views point into text, which must outlive them. A closing line end adds no empty line: "a",
// line end, "b", line end gives two entries.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// Drops everything up to the first separator, so a line without fields gives an empty list. An
// empty value stays as an empty view, which keeps each position matched to its field.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = line.find(kFieldSeparator);
  while (at != std::string_view::npos) {
    line.remove_prefix(at + 1);
    at = line.find(kFieldSeparator);
    out.push_back(line.substr(0, at));
  }
  return out;
}

}  // namespace letrova
