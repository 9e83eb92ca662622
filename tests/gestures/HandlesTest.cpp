// The rotate and resize handles of a selected layer, and the self-scaling handle.

#include <gtest/gtest.h>

#include "gestures/DragNMove.h"
#include "gestures/HandleDrag.h"
#include "gestures/ScaleExample.h"
#include "gestures/ZoomButton.h"
#include "platform/scene/PointerHandlers.h"
#include "tests/gestures/EditorApp.h"

namespace letrova::test {
namespace {

Node& handle(Node& layer, const char* name) { return *layer.find(std::string("Handles/") + name); }

TEST(HandlesTest, TheRotateHandleTurnsTheLayerHalfADegreePerPixelAndLeavesItInPlace) {
  struct Case {
    float dx;
    float degrees;
  };
  // Right turns counterclockwise (a growing angle on the y-up canvas), left clockwise; up and down do nothing.
  for (const Case& c : {Case{10.0f, 5.0f}, Case{-60.0f, -30.0f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx);
    EditorApp editor;
    Node& layer = editor.typeLayer("Sophia");
    const Vec2 at = layer.anchoredPosition();
    editor.drag(handle(layer, "Rotate"), {c.dx, 40.0f}, 20);
    EXPECT_NEAR(layer.localEulerAngles().z, c.degrees, 1e-3f);
    EXPECT_EQ(layer.anchoredPosition(), at) << "a handle drag does not move the layer";
    EXPECT_FALSE(DragNMove::handleFlags(editor.app.scene()).isRotate) << "the flag lasts for the drag only";
    EXPECT_FALSE(editor.editor->editPopup->activeSelf()) << "a drag is no tap: the edit popup stays closed";
  }
}

TEST(HandlesTest, ARotatedLayerTurnsOnTheScreenCounterclockwise) {
  EditorApp editor;
  Node& layer = editor.typeLayer("Sophia");
  const Vec2 rightEdge = layer.worldTransform().apply({layer.rect().max().x, 0.0f});
  editor.drag(handle(layer, "Rotate"), {180.0f, 0.0f}, 18);  // 90 degrees
  const Vec2 turned = layer.worldTransform().apply({layer.rect().max().x, 0.0f});
  const Vec2 centre = EditorApp::centreOf(layer);
  // The right end of the layer's middle line now points up the screen (y grows upwards).
  EXPECT_NEAR(turned.x, centre.x, 0.5f);
  EXPECT_NEAR(turned.y - centre.y, rightEdge.x - centre.x, 0.5f);
}

TEST(HandlesTest, TheResizeHandleStartsFromTheSizeTheLayerHas) {
  EditorApp editor;
  Node& sticker = editor.addSticker(0.0f, 0.0f);
  editor.tap(sticker);
  ASSERT_TRUE(EditorApp::handlesShown(sticker));
  ZoomButton& zoom = *handle(sticker, "Resize").getComponent<ZoomButton>();
  const Vec2 at = sticker.anchoredPosition();

  // Drive the handle event by event: the first drag event reports the way to the drag threshold.
  PointerEvent begin;
  begin.delta = {12.0f, -3.0f};
  static_cast<BeginDragHandler&>(zoom).onBeginDrag(begin);
  EXPECT_TRUE(DragNMove::handleFlags(editor.app.scene()).isScaling);
  PointerEvent move;
  move.delta = begin.delta;
  static_cast<DragHandler&>(zoom).onDrag(move);
  EXPECT_EQ(sticker.size(), (Vec2{200.0f, 200.0f})) << "the first drag event keeps the size the drag began with";
  move.delta = {50.0f, 7.0f};
  static_cast<DragHandler&>(zoom).onDrag(move);
  EXPECT_NEAR(sticker.size().x, 300.0f, 1e-3f) << "each pixel right adds a hundredth; only x counts";
  EXPECT_NEAR(sticker.size().y, 300.0f, 1e-3f);
  move.delta = {-140.0f, 0.0f};
  static_cast<DragHandler&>(zoom).onDrag(move);
  EXPECT_NEAR(sticker.size().x, 20.0f, 1e-3f) << "never below a tenth: the layer cannot vanish";
  static_cast<EndDragHandler&>(zoom).onEndDrag(move);
  EXPECT_FALSE(DragNMove::handleFlags(editor.app.scene()).isScaling);

  // Through touches: a drag right by 100 pixels makes it twice its size, and the layer stays where it was.
  editor.drag(handle(sticker, "Resize"), {100.0f, 30.0f}, 10);
  EXPECT_NEAR(sticker.size().x, 20.0f * (1.0f + 0.9f), 1e-3f) << "100 pixels less the 10 to the threshold";
  EXPECT_EQ(sticker.anchoredPosition(), at);
}

// A handle hidden in the middle of its drag gets no end of it: hiding lets go of the flag it holds, and hiding
// another layer's handle of the same kind leaves the flag of the drag still going.
TEST(HandlesTest, AHandleHiddenInTheMiddleOfItsDragLetsGoOfItsFlag) {
  struct Case {
    const char* handle;
    bool DragNMove::HandleFlags::*flag;
  };
  for (const Case& c :
       {Case{"Rotate", &DragNMove::HandleFlags::isRotate}, Case{"Resize", &DragNMove::HandleFlags::isScaling}}) {
    SCOPED_TRACE(c.handle);
    EditorApp editor;
    const bool& flag = DragNMove::handleFlags(editor.app.scene()).*c.flag;
    Node& dragged = editor.addSticker(-200.0f, 0.0f);
    Node& other = editor.addSticker(200.0f, 0.0f);
    Node& handleNode = handle(dragged, c.handle);
    HandleDrag* drag = handleNode.getComponent<HandleDrag>();
    ASSERT_NE(drag, nullptr);
    static_cast<BeginDragHandler&>(*drag).onBeginDrag(PointerEvent{});
    ASSERT_TRUE(flag);
    handle(other, c.handle).setActive(false);
    EXPECT_TRUE(flag) << "the other layer's handle was not being dragged";
    handleNode.setActive(false);
    EXPECT_FALSE(flag);
  }
}

TEST(HandlesTest, TheSelfScalingHandleScalesOnlyDuringItsFirstDrag) {
  App app;
  app.registry().registerComponent<ScaleExample>("ScaleExample");
  Node& node = app.root().createChild("handle");
  node.setSizeDelta({100.0f, 100.0f});
  node.setRaycastTarget(true);
  auto& scaler = node.addComponent<ScaleExample>();
  const auto dragBy = [&](Vec2 delta) {
    app.input().pointerDown(0, {540.0f, 960.0f});
    app.step();
    app.input().pointerMove(0, Vec2{540.0f, 960.0f} + delta);
    app.step();
    app.input().pointerUp(0, Vec2{540.0f, 960.0f} + delta);
    app.step();
  };
  dragBy({-200.0f, 50.0f});
  EXPECT_NEAR(node.localScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(node.localScale().y, 0.5f, 1e-5f);
  EXPECT_NEAR(node.localScale().z, 0.01f, 1e-6f);
  EXPECT_TRUE(scaler.isObjectAlreadyScaled);
  dragBy({300.0f, 300.0f});
  EXPECT_NEAR(node.localScale().x, 2.0f, 1e-5f) << "a second drag does nothing";
}

}  // namespace
}  // namespace letrova::test
