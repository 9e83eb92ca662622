#pragma once

// A small scene for the control tests: the controls registered, a 1000 x 1000 canvas at one pixel per unit (the
// root's centre is the world point 500, 500), and a CallLog component whose operations write what bound calls
// pass them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/ControlRegistration.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Event.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ValueText.h"

namespace letrova::test {

class CallLog : public Component {
 public:
  std::vector<std::string> calls;

  void note(std::string text) { calls.push_back(std::move(text)); }
  void noteFloat(float v) { calls.push_back(formatFloat(v)); }
  void noteBool(bool v) { calls.push_back(v ? "true" : "false"); }
  void noteColor(Color c) { calls.push_back(c.toHex()); }
  // The calls since the last take.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  static void bind(ClassBuilder<CallLog>& b) {
    b.operation("note", &CallLog::note, {"text"});
    b.operation("noteFloat", &CallLog::noteFloat, {"value"});
    b.operation("noteBool", &CallLog::noteBool, {"value"});
    b.operation("noteColor", &CallLog::noteColor, {"value"});
  }
};

class ControlFixture : public ::testing::Test {
 protected:
  ControlFixture() {
    registerControlComponents(registry);
    registry.registerComponent<CallLog>("CallLog");
    calls = &scene.root().createChild("calls").addComponent<CallLog>();
  }

  // A node under parent with its centre at offset from the parent's centre, of the given size.
  static Node& box(Node& parent, std::string name, Vec2 offset, Vec2 size) {
    Node& n = parent.createChild(std::move(name));
    n.setAnchoredPosition(offset);
    n.setSizeDelta(size);
    return n;
  }

  // A bound call to a CallLog operation that receives the event's arguments.
  Listener passTo(std::string operation) const {
    Listener l;
    l.target = Ref<Component>(calls);
    l.operation = std::move(operation);
    l.passEventArguments = true;
    return l;
  }

  ComponentRegistry registry;
  Log log;
  Scene scene{registry, log, {1000.0f, 1000.0f}, 1.0f};
  CallLog* calls = nullptr;
};

}  // namespace letrova::test
