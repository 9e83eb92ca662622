#pragma once

// The dump of a subtree as JSON, for the driver's "dump" command and for tests. Each node is
//   {"name", "path", "activeSelf", "activeInHierarchy",
//    "rect": {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot", "localScale", "localEulerAngles",
//             "size", "world": {"x", "y", "width", "height"}},
//    "components": [{"type", "enabled", "fields": {name: value, ...}}, ...],
//    "children": [...]}
// Vectors are arrays of numbers; "path" is the path from the scene root as fields write references ("A/B", "" for
// the root); "world" is the axis-aligned bounding box of the node's rect on the screen, in pixels with the origin
// at the bottom-left; fields are in registration order, in the registry's JSON form (a component whose type is not
// registered shows its C++ type name and no fields).

#include "platform/scene/FieldTraits.h"

namespace letrova {

class Node;

// The dump of node and everything below it.
Json dumpSubtree(const Node& node);

}  // namespace letrova
