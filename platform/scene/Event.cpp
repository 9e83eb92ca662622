/*
 * Fires an event's listeners through the registry and converts them to and from JSON. Firing looks
 * up each operation by name on the live target, while reading resolves node, component and
 * operation up front, so a wrong name is reported when the text is read.
 */
#include "platform/scene/Event.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

void EventListeners::callListeners(const std::vector<Argument>& eventArguments) const {
  // A copy, so that a listener may change this event while it fires.
  const std::vector<Listener> listeners = m_listeners;
  // Works from the snapshot, so a listener removed during the loop is still called this time and
  // an added one waits. The target is checked just before its own call because an earlier listener
  // may have destroyed it.
  for (const Listener& l : listeners) {
    Component* target = l.target.get();
    if (!target) continue;
    const ComponentRegistry& registry = target->scene().registry();
    if (l.passEventArguments) {
      registry.invoke(*target, l.operation, eventArguments);
    } else {
      registry.invokeText(*target, l.operation, l.arguments);
    }
  }
}

std::string EventTraits::toText(const EventListeners& v) {
  Json json;
  toJson(v, json);
  return jsonText(json);
}

void EventTraits::toJson(const EventListeners& v, Json& out) {
  out = Json::array();
  for (const Listener& l : v.listeners()) {
    Json item = Json::object();
    Component* target = l.target.get();
    // A listener whose target is gone is still listed, with null for node and component, so the
    // array keeps one item per listener.
    item["target"] = target ? Json(target->node().path()) : Json(nullptr);
    item["component"] = target ? Json(target->scene().registry().nameOf(*target)) : Json(nullptr);
    item["operation"] = l.operation;
    item["arguments"] = l.arguments;
    item["passEventArguments"] = l.passEventArguments;
    out.push_back(std::move(item));
  }
}

void EventTraits::fromText(std::string_view text, const TextContext& context, EventListeners& out) {
  static constexpr std::string_view kExpected =
      "a JSON array of {\"target\", \"component\", \"operation\", \"arguments\"} listeners";
  // The last argument turns off parse exceptions; malformed text yields a discarded value, which
  // is reported below as a SceneError.
  const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array()) {
    throw SceneError("expected " + std::string(kExpected) + ", got '" + std::string(text) + "'");
  }
  // Cleared only once the text is known to be an array. A bad third item still leaves the first
  // two in out, but FieldTraits reads into a fresh event, so a component's field is not assigned
  // until every item has passed.
  out.listeners().clear();
  for (const Json& item : parsed) {
    // Each contains test must come before its lookup, because operator[] on a const JSON object
    // requires the key to exist.
    if (!item.is_object() || !item.contains("target") || !item["target"].is_string() || !item.contains("component") ||
        !item["component"].is_string() || !item.contains("operation") || !item["operation"].is_string()) {
      throw SceneError("expected " + std::string(kExpected) + ", got " + item.dump());
    }
    Listener l;
    Node& node = resolveNodeText(item["target"].get<std::string>(), context);
    const std::string typeName = item["component"].get<std::string>();
    if (!context.registry) throw SceneError("listener component '" + typeName + "' cannot be found: no registry");
    // componentOn returns null both for an unknown type and for a node without that component;
    // calling require first gives the two cases different errors.
    const ComponentType& type = context.registry->require(typeName);
    l.target = context.registry->componentOn(node, typeName);
    if (!l.target) throw SceneError("node '" + node.path() + "' has no " + typeName);
    l.operation = item["operation"].get<std::string>();
    if (!type.operation(l.operation)) {
      throw SceneError(typeName + " has no operation '" + l.operation + "'");
    }
    if (item.contains("arguments")) {
      if (!item["arguments"].is_array()) throw SceneError("listener arguments must be an array of strings");
      for (const Json& a : item["arguments"]) {
        if (!a.is_string()) throw SceneError("listener arguments must be an array of strings");
        l.arguments.push_back(a.get<std::string>());
      }
    }
    if (item.contains("passEventArguments")) {
      if (!item["passEventArguments"].is_boolean()) throw SceneError("passEventArguments must be true or false");
      l.passEventArguments = item["passEventArguments"].get<bool>();
    }
    out.addListener(std::move(l));
  }
}

void EventTraits::remap(EventListeners& v, const ReferenceMap& map) {
  // Only the target is redirected; the operation name and fixed arguments stay as copied.
  for (Listener& l : v.listeners()) ReferenceTraits<Component>::remap(l.target, map);
}

}  // namespace letrova
