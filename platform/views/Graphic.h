#pragma once

// The base of the views that draw something: image and text views. A graphic has a colour (multiplied into what it
// shows) and decides whether the pointer hits its node. The renderer draws a node's first enabled graphic, then the
// node's children; a soft mask on the node uses the graphic's shape instead (see SoftMask.h).

#include <cstdint>
#include <optional>

#include "platform/geometry/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/gfx/Painter.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class Graphic : public Component {
 public:
  // ---- Look ----

  // The colour multiplied into the graphic (straight alpha); opaque white by default.
  Color color() const { return m_color; }
  void setColor(Color color);

  // ---- Pointer ----

  // Whether the pointer can hit this node while the graphic is shown (on by default). While shown, the graphic sets
  // its node's pointer flag from this field (so a description writes it on the view, not on the node); hidden or
  // disabled, it clears the flag.
  bool raycastTarget() const { return m_raycastTarget; }
  void setRaycastTarget(bool on);

  // ---- Drawing (called by the renderer) ----

  // Brings generated geometry up to date; the layout pass calls it, and drawing calls it again when needed.
  virtual void updateGeometry() {}
  // Draws the graphic; toScreen maps the node's local space to screen pixels, alpha fades it (canvas groups).
  virtual void draw(gfx::Painter& painter, const Affine2D& toScreen, float alpha) = 0;
  // Draws the graphic's shape for a soft mask: its coverage (picture alpha, glyph shapes) in opaque white; the
  // graphic's colour does not change the shape.
  virtual void drawMaskShape(gfx::Painter& painter, const Affine2D& toScreen) = 0;
  // The screen-space box that draw() may touch, or nothing when it draws nothing.
  virtual std::optional<Rect> screenBounds(const Affine2D& toScreen) = 0;

  // ---- Keeping what was drawn (the renderer keeps rasters of graphics between frames) ----

  // What decides the pixels besides the node's drawing revision, rect, world transform and alpha (a texture's
  // generation, which moves when its pixels are written); 0 when nothing else does.
  virtual std::uint64_t contentStamp() const { return 0; }
  // True when draw() with this alpha would leave every pixel as it was (a fully transparent colour).
  virtual bool drawsNothing(float alpha) const { return !(alpha > 0.0f); }
  // Screen pixels (y up) that draw() with this map and alpha paints over completely with an opaque colour, so that
  // whatever was drawn there before it does not show; nothing when unsure (the default).
  virtual std::optional<gfx::PixelRect> opaquePixels(const Affine2D& toScreen, float alpha) const;

  static void bind(ClassBuilder<Graphic>& b);

 protected:
  void onShown() override;
  void onHidden() override;
  // Called when the colour changes (text views rebuild their vertex colours).
  virtual void colorChanged() {}

 private:
  Color m_color = Color::white();
  bool m_raycastTarget = true;
};

}  // namespace letrova
