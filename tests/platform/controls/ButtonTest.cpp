#include <gtest/gtest.h>

#include "platform/controls/Button.h"
#include "platform/controls/ScrollView.h"
#include "tests/platform/controls/ControlFixture.h"

namespace letrova {
namespace {

using test::ControlFixture;
using Calls = std::vector<std::string>;

class ButtonTest : public ControlFixture {
 protected:
  // A 100 x 100 button centred on the world point (500 + offset.x, 500 + offset.y) whose click notes "bound" and
  // "code".
  Button& makeButton(Node& parent, Vec2 offset = {}) {
    Node& n = box(parent, "button", offset, {100, 100});
    box(n, "label", {0, 0}, {80, 40});  // a view on a child: taps on it bubble to the button
    Button& b = n.addComponent<Button>();
    Listener l = passTo("note");
    l.passEventArguments = false;
    l.arguments = {"bound"};
    b.onClick.addListener(l);
    b.onClick.subscribe([this] { calls->note("code"); });
    return b;
  }
};

TEST_F(ButtonTest, TapClicksUnlessDraggedOrNotInteractable) {
  Button& b = makeButton(scene.root());
  tap({500, 500});
  EXPECT_EQ(calls->take(), (Calls{"bound", "code"}));

  drag({500, 500}, {540, 500});
  EXPECT_EQ(calls->take(), Calls{}) << "a drag is no click";

  b.interactable = false;
  tap({500, 500});
  EXPECT_EQ(calls->take(), Calls{});
  b.interactable = true;

  tap({700, 500});
  EXPECT_EQ(calls->take(), Calls{}) << "a tap beside the button";

  app.registry().invoke(b, "click", {});
  EXPECT_EQ(calls->take(), (Calls{"bound", "code"})) << "the driver can click by name";
}

TEST_F(ButtonTest, DragOnAButtonInsideAScrollViewScrollsIt) {
  // A 300 x 300 view centred on the world point (500, 500), with content three times as tall.
  Node& view = box(scene.root(), "view", {0, 0}, {300, 300});
  Node& content = box(view, "content", {0, -300}, {300, 900});
  ScrollView& sv = view.addComponent<ScrollView>();
  sv.content = content;
  sv.inertia = false;
  makeButton(content, {0, 300});  // at the top of the content, centred on the world point (500, 500)

  drag({500, 500}, {500, 600});
  EXPECT_EQ(content.anchoredPosition().y, -200.0f) << "the drag bubbled from the button to the scroll view";
  EXPECT_EQ(calls->take(), Calls{});
  tap({500, 600});
  EXPECT_EQ(calls->take(), (Calls{"bound", "code"})) << "the button moved up with the content";
}

}  // namespace
}  // namespace letrova
