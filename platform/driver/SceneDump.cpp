/*
 * Turns a node and its descendants into JSON by recursion: dumpSubtree writes the node's own
 * state, has rectOf add the layout and componentOf each component, then calls itself for the
 * children. Component names and fields come from the registry of the node's scene, so that
 * registry decides how much of a component a dump shows.
 */
#include "platform/driver/SceneDump.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/NodeProperties.h"
#include "platform/scene/Scene.h"

namespace letrova {

namespace {

Json worldBox(const Node& node) {
  const std::array<Vec2, 4> corners = node.worldCorners();
  // Starts from a real corner, not from zero, so that a box away from the origin is not stretched
  // to it. A turned node with corners (0,5), (5,0), (10,5), (5,10) gives x 0, y 0, width 10,
  // height 10.
  Vec2 lo = corners[0];
  Vec2 hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  Json out = Json::object();
  out["x"] = lo.x;
  out["y"] = lo.y;
  out["width"] = hi.x - lo.x;
  out["height"] = hi.y - lo.y;
  return out;
}

// The layout properties as the scene writes them (the screen description's attribute names), then the computed
// size and world box.
Json rectOf(const Node& node, const Json& properties) {
  Json out = Json::object();
  for (const auto& [key, value] : properties.items()) {
    // dumpSubtree writes these three beside "rect", so they are not repeated inside it.
    if (key != "name" && key != "active" && key != "raycastTarget") out[key] = value;
  }
  const Vec2 size = node.size();
  out["size"] = Json::array({size.x, size.y});
  out["world"] = worldBox(node);
  return out;
}

Json componentOf(const Component& component, const ComponentRegistry& registry) {
  Json out = Json::object();
  out["type"] = registry.nameOf(component);
  out["enabled"] = component.enabled();
  out["fields"] = registry.typeOf(component) ? registry.fieldsJson(component) : Json::object();
  return out;
}

}  // namespace

Json dumpSubtree(const Node& node) {
  const ComponentRegistry& registry = node.scene().registry();
  Json out = Json::object();
  const Json properties = nodePropertiesJson(node);
  out["name"] = node.name();
  out["path"] = node.path();
  out["activeSelf"] = node.activeSelf();
  out["activeInHierarchy"] = node.activeInHierarchy();
  out["raycastTarget"] = node.raycastTarget();
  out["rect"] = rectOf(node, properties);
  Json components = Json::array();
  for (const Component* c : node.components()) components.push_back(componentOf(*c, registry));
  out["components"] = std::move(components);
  Json children = Json::array();
  for (const Node* child : node.children()) children.push_back(dumpSubtree(*child));
  out["children"] = std::move(children);
  return out;
}

}  // namespace letrova
