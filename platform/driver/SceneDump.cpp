#include "platform/driver/SceneDump.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

namespace {

Json vec(Vec2 v) { return Json::array({v.x, v.y}); }
Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

Json worldBox(const Node& node) {
  const std::array<Vec2, 4> corners = node.worldCorners();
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

Json rectOf(const Node& node) {
  Json out = Json::object();
  out["anchorMin"] = vec(node.anchorMin());
  out["anchorMax"] = vec(node.anchorMax());
  out["anchoredPosition"] = vec(node.anchoredPosition());
  out["sizeDelta"] = vec(node.sizeDelta());
  out["pivot"] = vec(node.pivot());
  out["localScale"] = vec(node.localScale());
  out["localEulerAngles"] = vec(node.localEulerAngles());
  out["size"] = vec(node.size());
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
  out["name"] = node.name();
  out["path"] = node.path();
  out["activeSelf"] = node.activeSelf();
  out["activeInHierarchy"] = node.activeInHierarchy();
  out["rect"] = rectOf(node);
  Json components = Json::array();
  for (const Component* c : node.components()) components.push_back(componentOf(*c, registry));
  out["components"] = std::move(components);
  Json children = Json::array();
  for (const Node* child : node.children()) children.push_back(dumpSubtree(*child));
  out["children"] = std::move(children);
  return out;
}

}  // namespace letrova
