/*
 * Checks when components get their created, shown, first-frame, frame and hidden calls as nodes
 * are activated, moved, reordered and destroyed. Recorder components write "label:event" entries
 * into a shared journal, and take() hands over what was written since it was last called, so a
 * bare take() clears the setup's entries. The tests run the phases by hand: runBeforeFirstFrame()
 * has to come before runFrame() for a new component to get frame calls, and processDestroyed()
 * completes what destroy() began.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "tests/platform/scene/Recorder.h"

namespace letrova {
namespace {

using test::addRecorder;
using test::Journal;
using test::Recorder;

class LifecycleTest : public test::RecordingSceneTest {};

TEST_F(LifecycleTest, AddedToActiveNodeIsCreatedAndShown) {
  Node& n = scene.root().createChild("n");
  addRecorder(n, "a", journal);
  EXPECT_EQ(take(), (Journal{"a:created", "a:shown"}));
}

TEST_F(LifecycleTest, InactiveNodeCreatesAtOnceAndShowsOnActivation) {
  Node& parent = scene.root().createChild("parent");
  parent.setActive(false);
  Node& n = parent.createChild("n");
  Recorder& r = addRecorder(n, "a", journal);
  EXPECT_EQ(take(), (Journal{"a:created"}));
  EXPECT_FALSE(r.isShown());

  // With its own flag off as well, n needs two changes to be shown: activating the parent alone
  // must give no call.
  n.setActive(false);
  parent.setActive(true);  // n itself is still inactive
  EXPECT_EQ(take(), Journal{});
  n.setActive(true);
  EXPECT_EQ(take(), (Journal{"a:shown"}));
}

TEST_F(LifecycleTest, ActivationReachesTheSubtreeParentsFirst) {
  Node& top = scene.root().createChild("top");
  Node& mid = top.createChild("mid");
  Node& leaf = mid.createChild("leaf");
  Node& off = mid.createChild("off");
  // Recorders are added to leaf before mid, so the expected order top, mid, leaf can only come
  // from the tree and not from the order of adding.
  addRecorder(top, "top", journal);
  addRecorder(leaf, "leaf", journal);
  addRecorder(mid, "mid", journal);
  addRecorder(off, "off", journal);
  // Switched off on its own before the journal is cleared, so "off" must stay silent through every
  // change of its ancestors.
  off.setActive(false);
  take();

  top.setActive(false);
  EXPECT_EQ(take(), (Journal{"top:hidden", "mid:hidden", "leaf:hidden"}));
  top.setActive(false);
  EXPECT_EQ(take(), Journal{}) << "no calls when nothing changes";
  top.setActive(true);
  EXPECT_EQ(take(), (Journal{"top:shown", "mid:shown", "leaf:shown"}));
}

TEST_F(LifecycleTest, EnabledFlagAndMovesUnderInactiveParents) {
  Node& shown = scene.root().createChild("shown");
  Node& hidden = scene.root().createChild("hidden");
  hidden.setActive(false);
  Node& n = shown.createChild("n");
  Recorder& r = addRecorder(n, "a", journal);
  take();

  // Disabling the component hides it although its node stays active. Moving the node under an
  // inactive parent has the same effect, and each way gives exactly one call.
  r.setEnabled(false);
  EXPECT_EQ(take(), (Journal{"a:hidden"}));
  r.setEnabled(true);
  EXPECT_EQ(take(), (Journal{"a:shown"}));
  n.setParent(hidden);
  EXPECT_EQ(take(), (Journal{"a:hidden"}));
  n.setParent(shown);
  EXPECT_EQ(take(), (Journal{"a:shown"}));
}

TEST_F(LifecycleTest, HoldCreatesTheWholeBatchBeforeShowingIt) {
  Node& a = scene.root().createChild("a");
  Node& b = a.createChild("b");
  {
    // The hold lasts as long as the returned object, so the inner block ends one hold while the
    // outer one still keeps the calls back. On release, all the created calls come before the
    // first shown call.
    auto hold = scene.holdLifecycle();
    addRecorder(a, "a", journal);
    {
      auto inner = scene.holdLifecycle();
      addRecorder(b, "b", journal);
    }
    EXPECT_EQ(take(), Journal{}) << "nested holds wait for the outermost";
  }
  EXPECT_EQ(take(), (Journal{"a:created", "b:created", "a:shown", "b:shown"}));
}

TEST_F(LifecycleTest, FirstFrameOnceAndFrameCallsOnlyWhileShown) {
  Node& n = scene.root().createChild("n");
  Recorder& r = addRecorder(n, "a", journal);
  take();
  scene.runBeforeFirstFrame();
  scene.runFrame();
  // The second round shows that the first-frame call isn't repeated: only a second "a:frame" is
  // added.
  scene.runBeforeFirstFrame();
  scene.runFrame();
  EXPECT_EQ(take(), (Journal{"a:first", "a:frame", "a:frame"}));

  n.setActive(false);
  scene.runBeforeFirstFrame();
  scene.runFrame();
  EXPECT_EQ(take(), (Journal{"a:hidden"}));
  n.setActive(true);
  scene.runBeforeFirstFrame();
  scene.runFrame();
  EXPECT_EQ(take(), (Journal{"a:shown", "a:frame"})) << "beforeFirstFrame runs once";
  (void)r;
}

TEST_F(LifecycleTest, FirstFrameWaitsWhileHiddenAndComesBeforeFrameCalls) {
  Node& n = scene.root().createChild("n");
  Recorder& r = addRecorder(n, "a", journal);
  // Disabled before any frame has run, so the first-frame call is still owed when the component is
  // enabled again.
  r.setEnabled(false);
  take();
  scene.runBeforeFirstFrame();
  scene.runFrame();
  EXPECT_EQ(take(), Journal{}) << "hidden before its first frame: nothing runs";
  r.setEnabled(true);
  scene.runFrame();
  EXPECT_EQ(take(), (Journal{"a:shown"})) << "no frame call before beforeFirstFrame";
  scene.runBeforeFirstFrame();
  scene.runFrame();
  EXPECT_EQ(take(), (Journal{"a:first", "a:frame"}));
}

TEST_F(LifecycleTest, ChangingTheTreeWhileItIsWalked) {
  Node& top = scene.root().createChild("top");
  Node& first = top.createChild("first");
  Node& second = top.createChild("second");
  Recorder& r1 = addRecorder(first, "1", journal);
  addRecorder(second, "2", journal);
  // Both recorders get their first-frame call here, so without the change made during the walk "2"
  // would be due a frame call too.
  scene.runBeforeFirstFrame();
  take();

  // While the frame walk is at "first", it deactivates its sibling and adds a new node with a recorder.
  r1.whenFrame = [&](Recorder&) {
    // The walk hasn't reached "second" yet, so hiding it now must already take effect in this same
    // frame.
    second.setActive(false);
    addRecorder(top.createChild("third"), "3", journal);
    r1.whenFrame = nullptr;
  };
  scene.runFrame();
  EXPECT_EQ(take(), (Journal{"1:frame", "2:hidden", "3:created", "3:shown"}))
      << "the hidden sibling gets no frame call; the new one starts next frame";

  // While activation walks the subtree, a shown call deactivates a later node of the same walk.
  top.setActive(false);
  take();
  // "second" is still inactive by its own flag, so "third" is the only later node that could be
  // shown, and it is switched off before the walk gets there.
  r1.whenShown = [&](Recorder&) { top.find("third")->setActive(false); };
  top.setActive(true);
  EXPECT_EQ(take(), (Journal{"1:shown"}));
  EXPECT_FALSE(top.find("third")->getComponent<Recorder>()->isShown());
}

// The components a frame visits are kept between frames: every change of order, activation, parent or components
// shows in the next frame's visits, in tree order, and a component with no per-frame work of its own is no reason
// to miss one.
TEST_F(LifecycleTest, FrameCallsFollowTheTreeAsItChanges) {
  Node& top = scene.root().createChild("top");
  Node& a = top.createChild("a");
  Node& b = top.createChild("b");
  Node& away = scene.root().createChild("away");
  addRecorder(a, "a", journal);
  a.addComponent<Component>();  // no onFrame of its own
  addRecorder(b, "b", journal);
  // Runs both phases, so a component added by a step gets its first-frame call and then a frame
  // call in the same round.
  auto frame = [&] {
    scene.runBeforeFirstFrame();
    scene.runFrame();
  };
  // The second round repeats the visit with nothing changed, so the steps begin with a kept list
  // in place.
  frame();
  frame();
  take();
  // The steps build on each other. For example, b is put before a and then moved under "away";
  // since "away" comes after "top" in the tree, the expected order turns back to a, b.
  const struct Step {
    const char* what;
    std::function<void()> change;
    Journal frame;
  } steps[] = {
      {"nothing changed", [] {}, {"a:frame", "b:frame"}},
      {"reordered", [&] { b.setSiblingIndex(0); }, {"b:frame", "a:frame"}},
      {"moved under another parent", [&] { b.setParent(away); }, {"a:frame", "b:frame"}},
      {"moved back, last", [&] { b.setParent(top); }, {"a:frame", "b:frame"}},
      {"parent deactivated", [&] { top.setActive(false); }, {}},
      {"parent active again", [&] { top.setActive(true); }, {"a:frame", "b:frame"}},
      {"a component added", [&] { addRecorder(top.createChild("c"), "c", journal); }, {"a:frame", "b:frame", "c:frame"}},
      {"a component added first", [&] { addRecorder(top.createChild("d"), "d", journal).node().setSiblingIndex(0); },
       {"d:frame", "a:frame", "b:frame", "c:frame"}},
      {"one destroyed", [&] { destroy(a); }, {"d:frame", "b:frame", "c:frame"}},
  };
  for (const Step& step : steps) {
    step.change();
    // Makes destroy(a) take effect before the frame is run. The take() after it discards the
    // created, shown and hidden entries that the change itself caused.
    scene.processDestroyed();
    take();
    frame();
    Journal frames;
    for (const std::string& entry : take()) {
      // A newly added component also writes a ":first" entry, which is left out because only the
      // frame visits and their order are compared.
      if (entry.ends_with(":frame")) frames.push_back(entry);
    }
    EXPECT_EQ(frames, step.frame) << step.what;
  }
}

class FailingOnStart : public Component {
 protected:
  // Throws a plain standard exception and not a SceneError, so the test covers callbacks that fail
  // with errors foreign to the scene.
  void onCreated() override { throw std::runtime_error("broken on purpose"); }
};

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedWithNodeAndType) {
  std::vector<std::string> errors;
  // Only errors are collected, so a message of a lower level can't upset the count of exactly one.
  log.setSink([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  Node& n = scene.root().createChild("screen").createChild("bad");
  n.addComponent<FailingOnStart>();
  // Added to the same node after the failure, to show that the node still accepts components and
  // gives them their calls.
  addRecorder(n, "after", journal);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'screen/bad'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("FailingOnStart"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("onCreated failed: broken on purpose"), std::string::npos) << errors[0];
  EXPECT_EQ(take(), (Journal{"after:created", "after:shown"})) << "the scene goes on";
}

}  // namespace
}  // namespace letrova
