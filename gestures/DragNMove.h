#pragma once

// The drag handler on every layer node: a drag moves the layer, a tap or the start of a drag selects it, and two
// fingers pinch the selected layer. It carries the layer's handle group too (controlButtons, through
// LayerHandles), which the selection shows on the selected layer only.
//
// Frame by frame, for one pointer on the layer:
//   begin drag   the highlight background (if any) shows at half opacity; a canvas layer (isWatermark) is
//                selected through the editor's resetBoxLayer(its position, n == 0, n == 0, n == 0), n being the
//                number of text views of the layer: a text layer with its panels, an image layer quietly
//   drag         unless a handle is being dragged (isScaling, isRotate): movableUi moves by the pointer's movement
//                divided by the canvas's scale factor (screen pixels to canvas units), then snaps to the canvas
//                and the other layers (Snapping.h) while Alt has not been held during this drag; the guide lines
//                snapGuideX and snapGuideY show where it holds
//   end drag     the highlight and the guides disappear
//   tap          a canvas layer is selected as at the begin of a drag
// Each frame, while exactly two touches are down and a layer is selected, the pinch scales the selected layer
// (wherever the fingers are): when either touch begins, the distance between them and the layer's scale are
// taken as the start; when either moves, the scale is the start scale times the distance ratio, each axis clamped
// to kMinScale..kMaxScale. Every layer's handler runs the same pinch on the same layer, with the same result. No
// layer is pinched while the photo crop screen shows (the pinch is the crop's). Each frame the handles are kept at
// one size whatever the layer's scale (LayerHandles::keepHandleSize).
//
// A locked layer (objectEdit::isLocked) lets touches pass through to what lies below it, and is not pinched.

#include "canvas/LayerHandles.h"
#include "gestures/Snapping.h"
#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Touch.h"
#include "platform/views/ImageView.h"

namespace letrova {

class DragNMove : public LayerHandles,
                  public BeginDragHandler,
                  public DragHandler,
                  public EndDragHandler,
                  public ClickHandler {
 public:
  // The pinch keeps each axis of the layer's scale in this range.
  static constexpr float kMinScale = 0.25f;
  static constexpr float kMaxScale = 3.0f;

  // Shared by every handler of a scene: a resize handle or the rotate handle is being dragged, so layers do not
  // move. Kept in the scene's context.
  struct HandleFlags {
    bool isScaling = false;
    bool isRotate = false;
  };
  static HandleFlags& handleFlags(const Scene& scene);

  // ---- Set by the screen description ----

  // The node a drag moves, normally the layer itself.
  NodeRef movableUi;
  // The UI root whose scale factor turns screen pixels into canvas units; taken from the layer's objectEdit before
  // the first frame when it has one.
  Ref<UiRoot> canvas;
  // The layer's highlight background (optional); bgColor is its colour as found at creation.
  Ref<ImageView> ImgBackgroundImg;
  Color bgColor;
  // The node is a canvas layer: taps and drags select it.
  bool isWatermark = false;
  // The snapping guides (optional): a vertical line and a horizontal one over the canvas, shown while a drag holds
  // to a target along that axis.
  NodeRef snapGuideX;
  NodeRef snapGuideY;

  // ---- Pinch state ----

  // The two touches of the last pinch frame.
  Touch t1;
  Touch t2;
  // The distance between the touches and the layer's scale when the pinch started.
  float initialFingersDistance = 0.0f;
  Vec3 initialScale{1.0f, 1.0f, 1.0f};

  // Selects this layer as a tap or the start of a drag does (only for a canvas layer).
  void selectLayer();
  // One frame of the pinch on target, given the current touches (exactly two of them; otherwise nothing).
  void pinch(Node& target, const std::vector<Touch>& touches);
  // True for a locked layer.
  bool locked() const;
  // Whether a guide line (snapGuideX or snapGuideY) shows: it stays active and shows by its colour's alpha.
  static bool guideShown(const Node& guide);

  static void bind(ClassBuilder<DragNMove>& b);

 protected:
  void onCreated() override;
  void beforeFirstFrame() override;
  void onFrame() override;
  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  void onEndDrag(const PointerEvent& event) override;
  void onPointerClick(const PointerEvent& event) override;
  bool passesPointerThrough() const override { return locked(); }

 private:
  // Gives the highlight background bgColor at the given alpha.
  void highlight(float alpha);
  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // Shows the guides where result holds (or hides them).
  void showGuides(const SnapResult& result);

  // Where the drag alone would have put the layer (its anchored position), before snapping.
  Vec2 m_unsnapped;
  // What the layer may snap to, taken when the drag begins (nothing else moves while it lasts).
  SnapTargets m_targets;
  bool m_snapOff = false;
};

}  // namespace letrova
