#pragma once

// The dump of a subtree as JSON, for the driver's "dump" command and for tests. Each node is
//   {"name", "path", "activeSelf", "activeInHierarchy", "raycastTarget",
//    "rect": {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot", "localScale", "localEulerAngles",
//             "rect", "worldCorners", "size", "world": {"x", "y", "width", "height"}},
//    "components": [{"type", "enabled", "fields": {name: value, ...}}, ...],
//    "children": [...]}
// The layout entries come from the scene's node properties (NodeProperties.h: the screen description's attribute
// names; "rect" is [x, y, width, height] in the node's own space, "worldCorners" four screen points). "size" is
// the computed size in canvas units and "world" the axis-aligned box of the node on the screen, in pixels with
// the origin at the bottom-left. "path" is written as reference fields are ("A/B", "" for the root). Fields are
// in registration order, in the registry's JSON form (a component whose type is not registered shows its C++
// type name and no fields).

#include "platform/scene/FieldTraits.h"

namespace letrova {

class Node;

// The dump of node and everything below it.
Json dumpSubtree(const Node& node);

}  // namespace letrova
