#include "platform/scene/Event.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova {

int Event::addCallback(std::function<void()> callback) {
  const int id = m_nextCallbackId++;
  m_callbacks.emplace_back(id, std::move(callback));
  return id;
}

void Event::removeCallback(int id) {
  std::erase_if(m_callbacks, [id](const auto& entry) { return entry.first == id; });
}

void Event::fire(const std::vector<Argument>& eventArguments) const {
  // Copies, so that a listener may change this event while it fires.
  const std::vector<Listener> listeners = m_listeners;
  const auto callbacks = m_callbacks;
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
  for (const auto& [id, callback] : callbacks) callback();
}

std::string FieldTraits<Event>::toText(const Event& v) {
  Json json;
  toJson(v, json);
  return jsonText(json);
}

void FieldTraits<Event>::toJson(const Event& v, Json& out) {
  out = Json::array();
  for (const Listener& l : v.listeners()) {
    Json item = Json::object();
    Component* target = l.target.get();
    item["target"] = target ? Json(target->node().path()) : Json(nullptr);
    item["component"] = target ? Json(target->scene().registry().nameOf(*target)) : Json(nullptr);
    item["operation"] = l.operation;
    item["arguments"] = l.arguments;
    item["passEventArguments"] = l.passEventArguments;
    out.push_back(std::move(item));
  }
}

Event FieldTraits<Event>::fromText(std::string_view text, const TextContext& context) {
  static constexpr std::string_view kExpected =
      "a JSON array of {\"target\", \"component\", \"operation\", \"arguments\"} listeners";
  const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array()) {
    throw SceneError("expected " + std::string(kExpected) + ", got '" + std::string(text) + "'");
  }
  Event out;
  for (const Json& item : parsed) {
    if (!item.is_object() || !item.contains("target") || !item["target"].is_string() || !item.contains("component") ||
        !item["component"].is_string() || !item.contains("operation") || !item["operation"].is_string()) {
      throw SceneError("expected " + std::string(kExpected) + ", got " + item.dump());
    }
    Listener l;
    Node& node = resolveNodeText(item["target"].get<std::string>(), context);
    const std::string typeName = item["component"].get<std::string>();
    if (!context.registry) throw SceneError("listener component '" + typeName + "' cannot be found: no registry");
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
  return out;
}

void FieldTraits<Event>::remap(Event& v, const ReferenceMap& map) {
  for (Listener& l : v.listeners()) ReferenceTraits<Component>::remap(l.target, map);
}

}  // namespace letrova
