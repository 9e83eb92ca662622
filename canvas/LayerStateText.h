#pragma once

// A layer's state as text, for the undo history: equal for two layers exactly when they would draw the same (the
// selection aside). It is written as lines, one for each node (its name, active flag and layout) and one for each
// component (its registered value fields, separated by kFieldSeparator), in the order of trackedNodes(), so that two
// states of one layer can be compared node by node and field by field.
//
// References and events are left out: they link nodes (a layer to its row, a view to its mask copy, a handle to its
// operation) and never change with an edit; clone() and the undo history keep them right themselves.
//
// What follows the selection is left out: the handles (a child named "Handles" and everything below it) and the
// text views' bindings to the colour pickers (ColorPickerBinding). Nodes whose destroy is pending are left out too.
//
// The layer's own node line (ownLine) is kept apart from the rest (bodyText): a layer that is only moved, turned or
// scaled changes its own line alone, and the rest can be kept as long as the layer's subtree revision holds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace letrova {

class Component;
class ComponentRegistry;
class ComponentType;
class Node;

inline constexpr char kFieldSeparator = '\x1f';

// One node that the state text describes, with the components it describes, in order.
struct TrackedNode {
  Node* node;
  int depth;  // 0 for the layer itself
  std::vector<Component*> components;
  std::vector<const ComponentType*> types;
};

class FieldInfo;

// True for the fields that a state text holds (values, not references or events).
bool inStateText(const FieldInfo& field);

// The layer and every node below it that its state describes, depth first in child order.
std::vector<TrackedNode> trackedNodes(const Node& layer, const ComponentRegistry& registry);

// The layer node's own line: name, active flag, raycast target and layout.
std::string ownLine(const Node& layer);
// The same line appended to out.
void appendOwnLine(std::string& out, const Node& layer);
// Every other line: the layer's components, then each node below it with its components.
std::string bodyText(const Node& layer, const ComponentRegistry& registry);

// The lines of a text (without their line ends); a text written by bodyText splits into its lines.
std::vector<std::string_view> splitLines(std::string_view text);
// The fields of a component line (after its type name), still escaped; only equality is asked of them.
std::vector<std::string_view> splitFields(std::string_view line);

// One line of a state text read back: a node line (its depth and name) or a component line (its type name), with
// the values unescaped, in the order they were written. Nothing for a line of neither kind.
struct StateLine {
  bool isNode = false;
  int depth = 0;
  std::string name;
  std::vector<std::string> values;
};
std::optional<StateLine> readStateLine(std::string_view line);

}  // namespace letrova
