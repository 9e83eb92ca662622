/*
 * Builds one table of accessors from pairs of Node getters and setters, and serves by-name writes,
 * text reads and a JSON dump from it. Each row wraps its pair in closures that convert through
 * FieldTraits, so the functions below never deal with value types. The table is built on first use
 * and then shared. By-name access searches it linearly, and the dump walks it in row order.
 */
#include "platform/scene/NodeProperties.h"

#include <nlohmann/json.hpp>

#include <type_traits>

#include "platform/scene/Node.h"
#include "platform/scene/ValueText.h"

namespace letrova {

namespace {

using Property = NodeProperty;

// V is both the getter's return type and the setter's parameter type, so a pair that disagrees
// does not compile.
template <class V>
Property property(std::string_view name, V (Node::*get)() const, void (Node::*set)(V)) {
  using Traits = FieldTraits<V>;
  return {name, [get](const Node& n) { return Traits::toText((n.*get)()); },
          [get](const Node& n, std::string& out) {
            const V value = (n.*get)();
            // Vectors go straight into out as floats; other types still pass through a temporary
            // string.
            if constexpr (std::is_same_v<V, Vec2>) {
              appendFloatList(out, {value.x, value.y});
            } else if constexpr (std::is_same_v<V, Vec3>) {
              appendFloatList(out, {value.x, value.y, value.z});
            } else {
              out += Traits::toText(value);
            }
          },
          [get](const Node& n, Json& out) { Traits::toJson((n.*get)(), out); },
          [set](Node& n, std::string_view text) { (n.*set)(Traits::fromText(text, TextContext{})); },
          [get, set](const Node& from, Node& to) {
            const V value = (from.*get)();
            if (!((to.*get)() == value)) (to.*set)(value);
          }};
}

// The table: a new node property is one row here.
const std::vector<Property>& properties() {
  static const std::vector<Property> kAll = {
      property<bool>("active", &Node::activeSelf, &Node::setActive),
      property<bool>("raycastTarget", &Node::raycastTarget, &Node::setRaycastTarget),
      property<Vec2>("anchorMin", &Node::anchorMin, &Node::setAnchorMin),
      property<Vec2>("anchorMax", &Node::anchorMax, &Node::setAnchorMax),
      property<Vec2>("anchoredPosition", &Node::anchoredPosition, &Node::setAnchoredPosition),
      property<Vec2>("sizeDelta", &Node::sizeDelta, &Node::setSizeDelta),
      property<Vec2>("pivot", &Node::pivot, &Node::setPivot),
      property<Vec3>("localScale", &Node::localScale, &Node::setLocalScale),
      property<Vec3>("localEulerAngles", &Node::localEulerAngles, &Node::setLocalEulerAngles),
  };
  return kAll;
}

const Property& require(const Node& node, std::string_view name) {
  for (const Property& p : properties()) {
    if (p.name == name) return p;
  }
  throw SceneError("node '" + node.path() + "': unknown node property '" + std::string(name) + "'");
}

}  // namespace

const std::vector<NodeProperty>& nodeProperties() { return properties(); }

const std::vector<std::string_view>& nodePropertyNames() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> out;
    for (const Property& p : properties()) out.push_back(p.name);
    return out;
  }();
  return kNames;
}

void setNodeProperty(Node& node, std::string_view name, std::string_view text) {
  // Looked up outside the try, because the error for an unknown name already carries the node's
  // path and would otherwise be prefixed twice.
  const Property& p = require(node, name);
  try {
    p.set(node, text);
  } catch (const SceneError& e) {
    throw SceneError("node '" + node.path() + "': property '" + std::string(name) + "': " + e.what());
  }
}

std::string nodePropertyText(const Node& node, std::string_view name) { return require(node, name).text(node); }

Json nodePropertiesJson(const Node& node) {
  Json out = Json::object();
  out["name"] = node.name();
  for (const Property& p : properties()) p.json(node, out[std::string(p.name)]);
  // Computed from the layout, so it has no row and cannot be set by name. With the default
  // anchors, sizeDelta 100,100 and pivot 0.5,0.5 it is [-50, -50, 100, 100].
  const Rect r = node.rect();
  out["rect"] = Json::array({r.x, r.y, r.width, r.height});
  Json corners = Json::array();
  for (const Vec2& c : node.worldCorners()) corners.push_back(Json::array({c.x, c.y}));
  out["worldCorners"] = std::move(corners);
  return out;
}

}  // namespace letrova
