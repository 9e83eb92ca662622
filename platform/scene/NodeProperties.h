#pragma once

// The properties of a node itself (not of its components) by name, with the text forms of FieldTraits.h: one
// table that the screen loader reads, the dump writes, a layer's state text (canvas/LayerStateText.h) lists and
// undo copies back (canvas/InPlaceRestore.h), so a new node property is one row of it (NodeProperties.cpp):
//
//   active            bool    activeSelf
//   raycastTarget     bool
//   anchorMin         vec2    "x,y"
//   anchorMax         vec2
//   anchoredPosition  vec2
//   sizeDelta         vec2
//   pivot             vec2
//   localScale        vec3    "x,y,z"
//   localEulerAngles  vec3    degrees
//
// The dump also writes the computed "rect" ([x, y, width, height] in the node's own space) and "worldCorners"
// (four [x, y] points in screen pixels: bottom-left, top-left, top-right, bottom-right).

#include <functional>
#include <string_view>
#include <vector>

#include "platform/scene/FieldTraits.h"

namespace letrova {

class Node;

// One row of the table: its name and access to the property as text, JSON and between two nodes.
struct NodeProperty {
  std::string_view name;
  std::function<std::string(const Node&)> text;
  // The same text appended to out, without a string of its own (a layer's state text writes every row per save).
  std::function<void(const Node&, std::string& out)> appendText;
  std::function<void(const Node&, Json&)> json;
  // Throws SceneError for bad text (without naming the node; setNodeProperty adds that).
  std::function<void(Node&, std::string_view)> set;
  // Gives `to` the value of `from`, calling the setter only when they differ, so an equal value counts no change.
  std::function<void(const Node& from, Node& to)> copy;
};

// Every node property, in the order above.
const std::vector<NodeProperty>& nodeProperties();
// The settable property names, in the order above.
const std::vector<std::string_view>& nodePropertyNames();
// Sets a property from text; throws SceneError naming the node and the property for an unknown name or bad text.
void setNodeProperty(Node& node, std::string_view name, std::string_view text);
// One property as text; throws SceneError for an unknown name.
std::string nodePropertyText(const Node& node, std::string_view name);
// {"name", every property above, "rect", "worldCorners"} in that order.
Json nodePropertiesJson(const Node& node);

}  // namespace letrova
