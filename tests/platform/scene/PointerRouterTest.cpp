/*
 * Feeds an App with made-up pointer input and checks which components hear of it and in what
 * order. Each test lays out boxes in screen pixels, attaches components that write to one shared
 * journal, sends input, steps the app, and compares the journal with the expected lines. Reading
 * the journal also empties it, so each comparison covers only what happened since the last one.
 * Between them the tests cover hit order, bubbling, click against drag, group hooks, rotated
 * nodes, throwing handlers and receivers that disappear.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/PointerRouter.h"

namespace letrova {
namespace {

using Journal = std::vector<std::string>;

// Receives every pointer event and notes it as "label:event" (drags with their delta).
class Pad : public Component,
            public PointerDownHandler,
            public PointerUpHandler,
            public ClickHandler,
            public BeginDragHandler,
            public DragHandler,
            public EndDragHandler,
            public ScrollHandler {
 public:
  Journal* journal = nullptr;
  std::string label;
  bool throwOnDown = false;

  void onPointerDown(const PointerEvent& e) override {
    // The hit node need not be the one that carries this pad: when an event bubbles, the journal
    // reads "top:down leaf".
    note("down " + (e.hit ? e.hit->name() : std::string("-")));
    // Thrown only after the note, so a failing pad still shows its press in the journal.
    if (throwOnDown) throw std::runtime_error("pad jammed");
  }
  void onPointerUp(const PointerEvent&) override { note("up"); }
  void onPointerClick(const PointerEvent&) override { note("click"); }
  void onBeginDrag(const PointerEvent& e) override { note("begin " + text(e.delta)); }
  void onDrag(const PointerEvent& e) override { note("drag " + text(e.delta)); }
  void onEndDrag(const PointerEvent&) override { note("end"); }
  void onScroll(const PointerEvent& e) override { note("scroll " + text(e.scrollDelta)); }

 private:
  // The casts cut fractions off toward zero, so tests should use whole-pixel movements to get
  // exact text such as "28,-10".
  static std::string text(Vec2 v) { return std::to_string(int(v.x)) + "," + std::to_string(int(v.y)); }
  void note(const std::string& what) { journal->push_back(label + ":" + what); }
};

// Only clicks.
class Clicker : public Component, public ClickHandler {
 public:
  Journal* journal = nullptr;
  void onPointerClick(const PointerEvent&) override { journal->push_back("clicker:click"); }
};

// A group with the three pointer hooks.
class Group : public Component {
 public:
  // Plain fields, so that a test can switch one hook at a time on a live group. Passing through
  // skips the children as well and lets nodes behind be hit; blocking swallows the event for both.
  bool passThrough = false;
  bool block = false;
  bool clip = false;
  bool passesPointerThrough() const override { return passThrough; }
  bool blocksPointerEvents() const override { return block; }
  bool clipsPointerToRect() const override { return clip; }
};

class PointerRouterTest : public ::testing::Test {
 protected:
  // A hit-testable node covering [x, x + w] x [y, y + h] screen pixels (the app's scale is 1).
  Node& box(Node& parent, const std::string& name, float x, float y, float w, float h) {
    Node& n = parent.createChild(name);
    n.setAnchorMin({0, 0});
    n.setAnchorMax({0, 0});
    n.setPivot({0, 0});
    // The anchored position counts from the parent's lower corner, while x and y are screen
    // pixels. Under a parent at (100, 100), x = 300 becomes 200. This holds for parents whose
    // pivot is at that corner, as box() leaves it.
    const Vec2 origin = parent.isRoot() ? Vec2{} : parent.worldPosition();
    n.setAnchoredPosition(Vec2{x, y} - origin);
    n.setSizeDelta({w, h});
    n.setRaycastTarget(true);
    return n;
  }
  // Sets the journal before any input arrives, because note() dereferences the pointer without a
  // check.
  Pad& pad(Node& n, std::string label) {
    Pad& p = n.addComponent<Pad>();
    p.journal = &journal;
    p.label = std::move(label);
    return p;
  }
  Journal take() {
    // Swapping empties the member in place, so the pointers held by the pads stay valid.
    Journal out;
    out.swap(journal);
    return out;
  }
  // Press and release fall in separate frames at the same point, so no drag can start and a click
  // is due.
  void tap(Vec2 at) {
    app.input().pointerDown(0, at);
    app.step();
    app.input().pointerUp(0, at);
    app.step();
  }

  // Declared before the app, and so destroyed after it, because the components in the app's tree
  // point here.
  Journal journal;
  App app;
};

TEST_F(PointerRouterTest, TopmostNodeUnderThePointerGetsTheEvent) {
  Node& back = box(app.root(), "back", 0, 0, 400, 400);
  Node& front = box(app.root(), "front", 100, 100, 200, 200);  // a later sibling: drawn over "back"
  // "front" ends at 300 on both axes, so the point (320, 320) lies only in "back" and "child".
  Node& child = box(back, "child", 300, 300, 50, 50);          // beside "front", over its own parent
  pad(back, "back");
  pad(front, "front");
  pad(child, "child");

  struct Case {
    Vec2 at;
    Node* expected;
  };
  const Case cases[] = {
      {{150, 150}, &front},  // where back and front overlap: the later sibling
      {{50, 50}, &back},
      {{320, 320}, &child},  // a child is drawn over its parent
      {{600, 600}, nullptr},
  };
  for (const Case& c : cases) {
    // Each pad's label equals its node's name, so one string gives both the expected receiver and
    // the expected hit.
    const std::string l = c.expected ? c.expected->name() : "nothing";
    SCOPED_TRACE(l);
    EXPECT_EQ(app.pointerRouter().hitTest(c.at), c.expected);
    tap(c.at);
    EXPECT_EQ(take(), c.expected ? (Journal{l + ":down " + l, l + ":up", l + ":click"}) : Journal{});
  }

  front.setActive(false);
  tap({150, 150});
  EXPECT_EQ(take(), (Journal{"back:down back", "back:up", "back:click"})) << "inactive nodes are not hit";
  back.setRaycastTarget(false);
  tap({150, 150});
  EXPECT_EQ(take(), Journal{}) << "a node without raycastTarget is not hit";
}

TEST_F(PointerRouterTest, EventsBubbleToTheNearestHandler) {
  Node& top = box(app.root(), "top", 0, 0, 500, 500);
  Node& mid = box(top, "mid", 0, 0, 300, 300);
  // The leaf has no component at all, and "mid" handles clicks only, so the receiver is looked up
  // separately for each kind of event.
  Node& leaf = box(mid, "leaf", 0, 0, 100, 100);
  leaf.setRaycastTarget(true);
  pad(top, "top");
  auto& clicker = mid.addComponent<Clicker>();
  clicker.journal = &journal;
  tap({50, 50});
  EXPECT_EQ(take(), (Journal{"top:down leaf", "top:up", "clicker:click"}))
      << "the click stops at the nearer clicker; down and up go on to the pad";
}

TEST_F(PointerRouterTest, ClickOrDragByThreshold) {
  pad(box(app.root(), "pad", 0, 0, 500, 500), "p");
  // Under the threshold: still a click.
  app.input().pointerDown(0, {100, 100});
  app.step();
  // A move of (5, 4) is about 6.4 pixels long and stays a click, while 12 pixels below start a
  // drag; the default threshold lies between the two.
  app.input().pointerMove(0, {105, 104});
  app.step();
  app.input().pointerUp(0, {105, 104});
  app.step();
  EXPECT_EQ(take(), (Journal{"p:down pad", "p:up", "p:click"}));

  // Past it: a drag whose deltas add up to the whole movement, and no click.
  app.input().pointerDown(0, {100, 100});
  app.step();
  // Six pixels are still too few and produce no event, but they are not lost: begin and the first
  // drag both report the full 12 since the press.
  app.input().pointerMove(0, {106, 100});
  app.step();
  app.input().pointerMove(0, {112, 100});
  app.step();
  // Move and release in one frame are not merged: the move gives 28,-10, and the release, 10
  // pixels further on, gives its own drag before up and end. The drags sum to (50, -10), the whole
  // way from (100, 100) to (150, 90).
  app.input().pointerMove(0, {140, 90});
  app.input().pointerUp(0, {150, 90});
  app.step();
  EXPECT_EQ(take(),
            (Journal{"p:down pad", "p:begin 12,0", "p:drag 12,0", "p:drag 28,-10", "p:drag 10,0", "p:up", "p:end"}));

  // A cancelled drag ends without a click.
  app.input().pointerDown(0, {100, 100});
  app.input().pointerMove(0, {100, 200});
  app.input().pointerCancel(0);
  app.step();
  EXPECT_EQ(take(), (Journal{"p:down pad", "p:begin 0,100", "p:drag 0,100", "p:up", "p:end"}));
}

TEST_F(PointerRouterTest, ClickNeedsTheReleaseOverTheSameReceiver) {
  // Keeps the 200-pixel move from becoming a drag, so the missing click can only come from the
  // release point.
  app.pointerRouter().setDragThreshold(1000);
  pad(box(app.root(), "a", 0, 0, 100, 100), "a");
  pad(box(app.root(), "b", 200, 0, 100, 100), "b");
  app.input().pointerDown(0, {50, 50});
  app.input().pointerUp(0, {250, 50});
  app.step();
  EXPECT_EQ(take(), (Journal{"a:down a", "a:up"})) << "pointer-up goes where the press went; no click";
}

TEST_F(PointerRouterTest, GroupHooks) {
  Node& below = box(app.root(), "below", 0, 0, 500, 500);
  pad(below, "below");
  Node& group = box(app.root(), "group", 0, 0, 500, 500);
  // The group itself cannot be hit now, so without hooks only its children compete with "below".
  group.setRaycastTarget(false);
  Group& hooks = group.addComponent<Group>();
  pad(box(group, "inside", 0, 0, 200, 200), "inside");
  pad(box(group, "outside", 600, 600, 100, 100), "outside");  // beyond the group's rect

  tap({50, 50});
  EXPECT_EQ(take(), (Journal{"inside:down inside", "inside:up", "inside:click"}));
  hooks.passThrough = true;
  tap({50, 50});
  EXPECT_EQ(take(), (Journal{"below:down below", "below:up", "below:click"})) << "passes through to what is below";
  hooks.passThrough = false;
  hooks.block = true;
  tap({50, 50});
  EXPECT_EQ(take(), Journal{}) << "caught by the group and delivered to nobody";
  hooks.block = false;
  // (650, 650) is outside "below" too, so once clipping is on nothing else can take the tap.
  tap({650, 650});
  EXPECT_EQ(take(), (Journal{"outside:down outside", "outside:up", "outside:click"}));
  hooks.clip = true;
  tap({650, 650});
  EXPECT_EQ(take(), Journal{}) << "clipped to the group's rect";
  // Clip is still set here; only the disabling brings back the down, up and click.
  hooks.setEnabled(false);
  tap({650, 650});
  EXPECT_EQ(take().size(), 3u) << "a disabled component's hooks do not apply";
}

TEST_F(PointerRouterTest, HitTestingUsesTheWorldTransform) {
  Node& diamond = box(app.root(), "diamond", 450, 450, 100, 100);
  // Moves the pivot from the corner to the centre, so that the square turns about (500, 500).
  diamond.setPivot({0.5f, 0.5f});
  diamond.setAnchoredPosition({500, 500});
  diamond.setLocalEulerAngles({0, 0, 45});
  pad(diamond, "d");
  // Half the diagonal is 50 * 1.414, about 70.7. A point 65 straight above the centre is inside;
  // at (545, 545) the offsets add up to 90, which is outside.
  EXPECT_EQ(app.pointerRouter().hitTest({500, 565}), &diamond) << "inside the turned square, beyond the upright one";
  EXPECT_EQ(app.pointerRouter().hitTest({545, 545}), nullptr) << "a corner of the upright square is outside";
  diamond.setLocalEulerAngles({0, 90, 0});
  EXPECT_EQ(app.pointerRouter().hitTest({500, 500}), nullptr) << "seen edge-on";
}

TEST_F(PointerRouterTest, ScrollAndFailingHandlers) {
  Node& n = box(app.root(), "n", 0, 0, 100, 100);
  Pad& jammed = pad(n, "jammed");
  jammed.throwOnDown = true;
  pad(n, "second");
  std::vector<std::string> errors;
  // Collects messages of every level, so the count of one below also shows that nothing else was
  // logged.
  app.log().setSink([&](LogLevel, std::string_view m) { errors.emplace_back(m); });
  // Not stepped by itself: the first step in tap() delivers it, ahead of the press.
  app.input().scroll(50, 50, 3);
  tap({50, 50});
  EXPECT_EQ(take(), (Journal{"jammed:scroll 0,3", "second:scroll 0,3", "jammed:down n", "second:down n", "jammed:up",
                             "second:up", "jammed:click", "second:click"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("on 'n': onPointerDown failed: pad jammed"), std::string::npos) << errors[0];
}

TEST_F(PointerRouterTest, AReceiverDestroyedDuringADragIsSkipped) {
  Node& n = box(app.root(), "n", 0, 0, 100, 100);
  pad(n, "p");
  app.input().pointerDown(0, {50, 50});
  app.input().pointerMove(0, {80, 50});
  app.step();
  // The pointer is still down and dragging here. The step after it lets the destruction take
  // effect, and then the move and release reach nobody, not even as up or end.
  destroy(n);
  app.step();
  app.input().pointerMove(0, {90, 50});
  app.input().pointerUp(0, {90, 50});
  app.step();
  EXPECT_EQ(take(), (Journal{"p:down n", "p:begin 30,0", "p:drag 30,0"}));
}

}  // namespace
}  // namespace letrova
