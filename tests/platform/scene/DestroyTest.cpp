/*
 * Checks that destroying a node or component first just marks it, and that
 * Scene::processDestroyed() then removes what is marked, hiding it all before destroying it. The
 * tests build a small tree and attach recorders that write "label:event" lines to one shared
 * journal. take() returns the lines gathered since the previous take(), so a bare take() after the
 * setup drops the created and shown lines. Handles made before the removal show when a reference
 * turns null.
 */
#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneError.h"
#include "tests/platform/scene/Recorder.h"

namespace letrova {
namespace {

using test::addRecorder;
using test::Journal;
using test::Recorder;

class DestroyTest : public test::RecordingSceneTest {};

TEST_F(DestroyTest, TakesEffectAtTheEndOfTheFrameAllTogether) {
  Node& list = scene.root().createChild("list");
  Node& a = list.createChild("a");
  Node& b = list.createChild("b");
  Node& keep = list.createChild("keep");
  Node& inner = a.createChild("inner");
  Recorder& ra = addRecorder(a, "a", journal);
  addRecorder(inner, "inner", journal);
  addRecorder(b, "b", journal);
  addRecorder(keep, "keep", journal);
  // This has to run before runFrame(), because a component gets no frame call until its
  // first-frame call has been made.
  scene.runBeforeFirstFrame();
  take();
  // The handles are made while the objects still live. After processDestroyed() the plain
  // references a, b, inner and ra must not be used, so the later checks go through these.
  const NodeRef refA = a, refInner = inner, refB = b;
  const Ref<Recorder> refRa = ra;

  destroy(a);
  destroy(b);
  destroy(a);  // twice is harmless
  EXPECT_TRUE(inner.destroyRequested()) << "the subtree goes with its root";
  EXPECT_FALSE(keep.destroyRequested());
  // Until the end of the frame everything stays in place and keeps running.
  EXPECT_EQ(list.childCount(), 3);
  EXPECT_EQ(refA.get(), &a);
  EXPECT_EQ(refRa.get(), &ra);
  // Running a frame removes nothing by itself: the marked nodes still get their frame call, each
  // parent before its child.
  scene.runFrame();
  EXPECT_EQ(take(), (Journal{"a:frame", "inner:frame", "b:frame", "keep:frame"}));

  scene.processDestroyed();
  EXPECT_EQ(take(), (Journal{"a:hidden", "inner:hidden", "b:hidden", "a:destroyed", "inner:destroyed", "b:destroyed"}))
      << "every component of the frame's removals is hidden before any is destroyed";
  EXPECT_EQ(list.childCount(), 1);
  EXPECT_EQ(&list.child(0), &keep);
  EXPECT_TRUE(refA == nullptr);
  EXPECT_TRUE(!refInner);
  EXPECT_EQ(refB.get(), nullptr);
  EXPECT_EQ(refRa, nullptr);
  // Member access through an emptied Ref throws instead of dereferencing null.
  EXPECT_THROW(refRa->label, SceneError);
}

TEST_F(DestroyTest, OneComponentAlone) {
  Node& n = scene.root().createChild("n");
  Recorder& first = addRecorder(n, "first", journal);
  Recorder& second = addRecorder(n, "second", journal);
  take();
  const Ref<Component> gone = first;
  destroy(first);
  EXPECT_EQ(n.getComponent<Recorder>(), &first) << "still there until the end of the frame";
  scene.processDestroyed();
  EXPECT_EQ(take(), (Journal{"first:hidden", "first:destroyed"}));
  EXPECT_EQ(gone, nullptr);
  // Lookup by type gives the first match in the order of adding, so it falls to the second
  // recorder once the first is gone.
  EXPECT_EQ(n.getComponent<Recorder>(), &second);
  EXPECT_EQ(n.componentCount(), 1);
}

TEST_F(DestroyTest, InactiveNodesAndDestroysRequestedByDestroyCallbacks) {
  Node& hidden = scene.root().createChild("hidden");
  hidden.setActive(false);
  addRecorder(hidden, "hidden", journal);
  Node& other = scene.root().createChild("other");
  addRecorder(other, "other", journal);
  take();
  // Removing "hidden" removes "other" too, in the same end-of-frame step.
  struct Chain : Component {
    // Must be set before the removal runs, since onDestroyed() dereferences it without a check.
    Node* next = nullptr;
    // The request is made while processDestroyed() is already at work. The new target still passes
    // through both steps, hidden and then destroyed, before that call returns.
    void onDestroyed() override { destroy(*next); }
  };
  hidden.addComponent<Chain>().next = &other;
  destroy(hidden);
  scene.processDestroyed();
  EXPECT_EQ(take(), (Journal{"hidden:destroyed", "other:hidden", "other:destroyed"}))
      << "a component that was never shown is not hidden";
  EXPECT_EQ(scene.root().childCount(), 0);
  EXPECT_THROW(destroy(scene.root()), SceneError);
}

TEST_F(DestroyTest, ChildThenParentInOneFrame) {
  Node& parent = scene.root().createChild("parent");
  Node& child = parent.createChild("child");
  addRecorder(child, "child", journal);
  addRecorder(parent, "parent", journal);
  take();
  // The child is reported once although the parent's subtree includes it, and the lines follow the
  // order of the requests, not parent before child.
  destroy(child);
  destroy(parent);
  scene.processDestroyed();
  EXPECT_EQ(take(), (Journal{"child:hidden", "parent:hidden", "child:destroyed", "parent:destroyed"}));
  EXPECT_EQ(scene.root().childCount(), 0);
}

TEST_F(DestroyTest, ReferencesCompareAndConvert) {
  Node& n = scene.root().createChild("n");
  Recorder& r = addRecorder(n, "r", journal);
  const Ref<Recorder> typed = r;
  const Ref<Component> base = typed;  // derived to base converts implicitly
  EXPECT_TRUE(base == typed.as<Component>());
  EXPECT_EQ(base.as<Recorder>().get(), &r);
  struct Other : Component {};
  // Asking for a type the object does not have gives a null reference, not an error.
  EXPECT_EQ(base.as<Other>(), nullptr);
  EXPECT_EQ(Ref<Recorder>(), nullptr);
  EXPECT_THROW(*NodeRef(), SceneError);
  NodeRef copy = n;
  // Resetting the copy leaves the node alone, so n can still be used below.
  copy.reset();
  EXPECT_FALSE(copy);
  EXPECT_EQ(NodeRef(n)->name(), "n");
}

}  // namespace
}  // namespace letrova
