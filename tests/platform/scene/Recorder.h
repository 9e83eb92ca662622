#pragma once

// A test component that writes every lifecycle call it gets into a shared journal as "label:call".

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace letrova::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
 public:
  // Where calls are written and under which label; set right after adding (or through the field "label").
  Journal* journal = nullptr;
  std::string label;
  // Optional actions run inside a call, to change the tree while the scene walks it.
  std::function<void(Recorder&)> whenShown;
  std::function<void(Recorder&)> whenFrame;

  static void bind(ClassBuilder<Recorder>& b) { b.field("label", &Recorder::label); }

  // Journal entries are global to a test: Recorders made by the registry (clone, loader) find it here.
  static inline Journal* defaultJournal = nullptr;

 protected:
  void onCreated() override { note("created"); }
  void onShown() override {
    note("shown");
    if (whenShown) whenShown(*this);
  }
  void beforeFirstFrame() override { note("first"); }
  void onFrame() override {
    note("frame");
    if (whenFrame) whenFrame(*this);
  }
  void onHidden() override { note("hidden"); }
  void onDestroyed() override { note("destroyed"); }

 private:
  void note(const char* call) {
    Journal* j = journal ? journal : defaultJournal;
    if (j) j->push_back((label.empty() ? std::string("?") : label) + ":" + call);
  }
};

}  // namespace letrova::test

namespace letrova::test {

// Adds a Recorder under a lifecycle hold, so that its label is set before its created call.
inline Recorder& addRecorder(Node& node, std::string label, Journal& journal) {
  auto hold = node.scene().holdLifecycle();
  auto& r = node.addComponent<Recorder>();
  r.label = std::move(label);
  r.journal = &journal;
  return r;
}

}  // namespace letrova::test

namespace letrova::test {

// A scene with a journal that recorders write into; take() hands over what was written since the last call.
class RecordingSceneTest : public ::testing::Test {
 protected:
  Journal take() {
    Journal out;
    out.swap(journal);
    return out;
  }

  Journal journal;
  ComponentRegistry registry;
  Log log;
  Scene scene{registry, log};
};

}  // namespace letrova::test
