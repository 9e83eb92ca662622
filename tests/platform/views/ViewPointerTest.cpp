// The views' part in pointer routing, through the app's input and router: graphics make their nodes targets,
// canvas groups let the pointer through or swallow it, a soft mask with a graphic keeps its children's hits inside
// its rect.

#include <gtest/gtest.h>

#include "platform/scene/App.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/views/CanvasGroup.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"
#include "tests/platform/views/ViewTestScene.h"

namespace letrova {
namespace {

using test::ViewTestScene;

class ClickCounter : public Component, public ClickHandler {
 public:
  void onPointerClick(const PointerEvent&) override { ++clicks; }
  int clicks = 0;
};

class ViewPointerTest : public ::testing::Test {
 protected:
  ViewPointerTest() : app(AppConfig{{200.0f, 100.0f}, {200.0f, 100.0f}}) {}

  // An image view with a click counter over rect of parent.
  ClickCounter& button(Node& parent, const char* name, Rect rect) {
    Node& node = ViewTestScene::place(parent, name, rect);
    node.addComponent<ImageView>();
    return node.addComponent<ClickCounter>();
  }
  void click(Vec2 at) {
    app.input().pointerDown(0, at);
    app.step();
    app.input().pointerUp(0, at);
    app.step();
  }

  App app;
};

TEST_F(ViewPointerTest, CanvasGroupsPassOrSwallowThePointer) {
  ClickCounter& below = button(app.root(), "below", {0, 0, 200, 100});
  Node& groupNode = ViewTestScene::place(app.root(), "group", {0, 0, 200, 100});
  auto& group = groupNode.addComponent<CanvasGroup>();
  ClickCounter& above = button(groupNode, "above", {0, 0, 100, 100});

  click({50, 50});
  EXPECT_EQ(above.clicks, 1);
  EXPECT_EQ(below.clicks, 0);

  group.setBlocksRaycasts(false);  // the pointer falls through to what lies below
  click({50, 50});
  EXPECT_EQ(above.clicks, 1);
  EXPECT_EQ(below.clicks, 1);

  group.setEnabled(false);  // a disabled group changes nothing
  click({50, 50});
  EXPECT_EQ(above.clicks, 2);
  group.setEnabled(true);

  group.setBlocksRaycasts(true);
  group.setInteractable(false);  // caught, but nobody hears it
  click({50, 50});
  EXPECT_EQ(above.clicks, 2);
  EXPECT_EQ(below.clicks, 1);

  // A graphic that is no raycast target lets its node be passed over.
  group.setInteractable(true);
  above.node().getComponent<ImageView>()->setRaycastTarget(false);
  click({50, 50});
  EXPECT_EQ(above.clicks, 2);
  EXPECT_EQ(below.clicks, 2);
}

TEST_F(ViewPointerTest, ASoftMaskWithAGraphicKeepsHitsInsideItsRect) {
  Node& maskNode = ViewTestScene::place(app.root(), "mask", {0, 0, 100, 100});
  auto& shape = maskNode.addComponent<TextView>();
  shape.setText("Mask");
  shape.setRaycastTarget(false);
  auto& mask = maskNode.addComponent<SoftMask>();
  ClickCounter& wide = button(maskNode, "wide", {0, 0, 200, 100});

  click({150, 50});  // on the child, outside the mask's rect
  EXPECT_EQ(wide.clicks, 0);
  click({50, 50});
  EXPECT_EQ(wide.clicks, 1);
  mask.setEnabled(false);
  click({150, 50});
  EXPECT_EQ(wide.clicks, 2);
}

}  // namespace
}  // namespace letrova
