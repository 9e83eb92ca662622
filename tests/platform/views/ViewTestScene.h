#pragma once

// A small scene for view and renderer tests: a registry with the views (and, when asked, the render components), a
// log that keeps its messages, and helpers that place nodes by their rect in the parent (y up, from the parent's
// lower-left corner).

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/views/ViewRegistration.h"

namespace letrova::test {

class ViewTestScene {
 public:
  explicit ViewTestScene(Vec2 canvasSize = {200.0f, 200.0f}, float scaleFactor = 1.0f,
                         void (*registerMore)(ComponentRegistry&) = nullptr) {
    registerViewComponents(registry);
    if (registerMore) registerMore(registry);
    log.setSink([this](LogLevel, std::string_view message) { messages.emplace_back(message); });
    scene = std::make_unique<Scene>(registry, log, canvasSize, scaleFactor);
  }

  Node& root() const { return scene->root(); }

  // A child of parent whose rect is rectInParent (x, y: lower-left corner in the parent's rect), pivot at its centre.
  static Node& place(Node& parent, const std::string& name, Rect rectInParent) {
    Node& node = parent.createChild(name);
    node.setAnchorMin({0.0f, 0.0f});
    node.setAnchorMax({0.0f, 0.0f});
    node.setPivot({0.5f, 0.5f});
    node.setSizeDelta(rectInParent.size());
    node.setAnchoredPosition(rectInParent.center());
    return node;
  }
  // A child that covers its parent's rect.
  static Node& stretch(Node& parent, const std::string& name) {
    Node& node = parent.createChild(name);
    node.setAnchorMin({0.0f, 0.0f});
    node.setAnchorMax({1.0f, 1.0f});
    node.setSizeDelta({0.0f, 0.0f});
    return node;
  }

  ComponentRegistry registry;
  Log log;
  std::vector<std::string> messages;
  std::unique_ptr<Scene> scene;
};

}  // namespace letrova::test
