/*
 * Turns a layer's subtree into text and reads such text back. The writers share one walk, collect,
 * which lists nodes with their components; each node and each component then becomes a line of its
 * own, built by appending to one string. Values are escaped on the way in, so the readers can cut
 * at raw line ends and separators first and unescape the pieces afterwards.
 */
#include "canvas/LayerStateText.h"

#include <algorithm>
#include <charconv>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/NodeProperties.h"

namespace letrova {

namespace {

// Asked of children only: the starting layer is listed whatever its name or state, and a child
// refused here takes its whole subtree with it.
bool tracked(const Node& child) { return !child.destroyRequested() && child.name() != "Handles"; }

// Adds the node before its children, so a parent's lines precede those of its descendants.
void collect(const Node& node, int depth, const ComponentRegistry& registry, std::vector<TrackedNode>& out) {
  TrackedNode item{const_cast<Node*>(&node), depth, {}, {}};
  for (Component* c : node.components()) {
    if (c->destroyRequested()) continue;
    const ComponentType* type = registry.typeOf(*c);
    // A text view's binding to the colour pickers follows the selection; it is not part of the look.
    if (!type || type->name() == "ColorPickerBinding") continue;
    // Pushed in pairs: bodyText relies on components[i] and types[i] belonging together.
    item.components.push_back(c);
    item.types.push_back(type);
  }
  out.push_back(std::move(item));
  for (const Node* child : node.children())
    if (tracked(*child)) collect(*child, depth + 1, registry, out);
}

// Line ends and separators inside a value would make two different states read alike.
bool isEscaped(char c) { return c == '\\' || c == '\n' || c == kFieldSeparator; }

bool needsEscaping(std::string_view text) { return std::find_if(text.begin(), text.end(), isEscaped) != text.end(); }

void appendEscaped(std::string& out, std::string_view text) {
  // Most values hold none of the three characters: they go in whole.
  if (!needsEscaping(text)) {
    out += text;
    return;
  }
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

// A node "Title" at depth 2 starts as "N2 Title", followed by a separator and a value for each
// entry of nodeProperties().
void appendNodeLine(std::string& out, const Node& node, int depth) {
  out += 'N';
  out += std::to_string(depth);
  out += ' ';
  appendEscaped(out, node.name());
  for (const NodeProperty& property : nodeProperties()) {
    out += kFieldSeparator;
    // Written in place (no string per value); a value that needs escaping is taken back and written escaped.
    const std::size_t start = out.size();
    property.appendText(node, out);
    if (needsEscaping(std::string_view(out).substr(start))) {
      // The value must be copied before the resize, which cuts off the very characters it is read
      // from.
      const std::string value = out.substr(start);
      out.resize(start);
      appendEscaped(out, value);
    }
  }
  out += '\n';
}

// Reverses appendEscaped: the two characters \n become a line end, \s becomes the separator, and a
// doubled backslash becomes one. A lone backslash at the very end has nothing to pair with and is
// kept.
std::string unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 'n' ? '\n' : next == 's' ? kFieldSeparator : next;
  }
  return out;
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

void appendOwnLine(std::string& out, const Node& layer) { appendNodeLine(out, layer, 0); }

std::string bodyText(const Node& layer, const ComponentRegistry& registry) {
  std::string out;
  out.reserve(4096);
  for (const TrackedNode& item : trackedNodes(layer, registry)) {
    // Depth 0 is the layer itself: its node line is skipped because ownLine supplies it, but its
    // components are still written below.
    if (item.depth > 0) appendNodeLine(out, *item.node, item.depth);
    for (std::size_t i = 0; i < item.components.size(); ++i)
      appendComponentLine(out, *item.components[i], *item.types[i]);
  }
  return out;
}

// The line end closes a line rather than separating two: "a\nb\n" gives "a" and "b" with no empty
// third entry, and an empty text gives no lines. The views point into text, which must outlive
// them.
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

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = line.find(kFieldSeparator);
  while (at != std::string_view::npos) {
    line.remove_prefix(at + 1);
    // The position is relative to the shortened line. At the last field find returns npos, and
    // substr then takes everything that is left.
    at = line.find(kFieldSeparator);
    out.push_back(line.substr(0, at));
  }
  return out;
}

std::optional<StateLine> readStateLine(std::string_view line) {
  if (line.empty() || (line[0] != 'N' && line[0] != 'C')) return std::nullopt;
  StateLine out;
  out.isNode = line[0] == 'N';
  const std::size_t head = line.find(kFieldSeparator);
  // Takes the part between the kind letter and the first separator; with a separator at index 8,
  // that is the 7 characters from index 1.
  std::string_view title = line.substr(1, head == std::string_view::npos ? line.size() - 1 : head - 1);
  if (out.isNode) {
    const std::size_t space = title.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    // The whole stretch before the space must be a number, so "N2x Title" is refused.
    const auto [end, ec] = std::from_chars(title.data(), title.data() + space, out.depth);
    if (ec != std::errc() || end != title.data() + space || out.depth < 0) return std::nullopt;
    // Only the first space divides depth from name: "N2 My Title" gives depth 2 and the name "My
    // Title".
    title.remove_prefix(space + 1);
  }
  out.name = unescaped(title);
  if (head != std::string_view::npos)
    for (const std::string_view value : splitFields(line)) out.values.push_back(unescaped(value));
  return out;
}

}  // namespace letrova
