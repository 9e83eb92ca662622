#pragma once

// A small app for the control tests: the controls registered and their layout pass installed, a 1000 x 1000
// screen at one pixel per canvas unit (the root's centre is the world point 500, 500), touches fed through the
// app's Input (so routing is exercised), and a CallLog component whose operations write what bound calls pass
// them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/ControlRegistration.h"
#include "platform/scene/App.h"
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
  void noteInt(int v) { calls.push_back(std::to_string(v)); }
  void noteBool(bool v) { calls.push_back(v ? "true" : "false"); }
  void noteColor(Color c) { calls.push_back(c.toHex()); }
  void notePair(float x, float y) { calls.push_back(formatFloat(x) + "," + formatFloat(y)); }
  // The calls since the last take.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  static void bind(ClassBuilder<CallLog>& b) {
    b.operation("note", &CallLog::note, {"text"});
    b.operation("noteFloat", &CallLog::noteFloat, {"value"});
    b.operation("noteInt", &CallLog::noteInt, {"value"});
    b.operation("noteBool", &CallLog::noteBool, {"value"});
    b.operation("noteColor", &CallLog::noteColor, {"value"});
    b.operation("notePair", &CallLog::notePair, {"x", "y"});
  }
};

class ControlFixture : public ::testing::Test {
 protected:
  ControlFixture() {
    registerControlComponents(registry);
    registry.registerComponent<CallLog>("CallLog");
    addControlLayoutPass(app);
    calls = &scene.root().createChild("calls").addComponent<CallLog>();
  }

  // A hit-testable node under parent with its centre at offset from the parent's centre, of the given size.
  static Node& box(Node& parent, std::string name, Vec2 offset, Vec2 size) {
    Node& n = parent.createChild(std::move(name));
    n.setAnchoredPosition(offset);
    n.setSizeDelta(size);
    n.setRaycastTarget(true);
    return n;
  }

  // Press and release at a screen point, one frame each.
  void tap(Vec2 at) {
    app.input().pointerDown(0, at);
    app.step();
    app.input().pointerUp(0, at);
    app.step();
  }
  // Press at from, move to to in steps frames, release there.
  void drag(Vec2 from, Vec2 to, int steps = 5) {
    app.input().pointerDown(0, from);
    app.step();
    for (int i = 1; i <= steps; ++i) {
      app.input().pointerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      app.step();
    }
    app.input().pointerUp(0, to);
    app.step();
  }

  // A bound call to a CallLog operation that receives the event's arguments.
  Listener passTo(std::string operation) const {
    Listener l;
    l.target = Ref<Component>(calls);
    l.operation = std::move(operation);
    l.passEventArguments = true;
    return l;
  }

  App app{AppConfig{{1000.0f, 1000.0f}, {1000.0f, 1000.0f}}};
  ComponentRegistry& registry = app.registry();
  Scene& scene = app.scene();
  CallLog* calls = nullptr;
};

}  // namespace letrova::test
