#pragma once

// An image view: a texture stretched over the node's rect and tinted by the colour, or, without a texture, the rect
// filled with the colour. The fill amount shows only the left part of the picture (progress bars); the picture is
// not squeezed. With preserveAspect the picture keeps its proportions, centred in the rect.

#include "platform/gfx/Texture.h"
#include "platform/views/AssetFields.h"
#include "platform/views/Graphic.h"

namespace letrova {

class ImageView : public Graphic {
 public:
  // The picture shown, or null (then the rect is filled with the colour).
  const gfx::TexturePtr& texture() const { return m_texture; }
  void setTexture(gfx::TexturePtr texture);

  // 0..1: the shown part of the picture from the left edge (clamped when drawn); 1 by default.
  float fillAmount() const { return m_fillAmount; }
  void setFillAmount(float amount);

  // Keep the picture's proportions inside the rect (off by default).
  bool preserveAspect() const { return m_preserveAspect; }
  void setPreserveAspect(bool on);

  // The local rect the picture covers: the node's rect, or with preserveAspect the centred part of it that has
  // the texture's proportions (before the fill amount cuts it).
  Rect pictureRect() const;

  void draw(gfx::Painter& painter, const Affine2D& toScreen, float alpha) override;
  void drawMaskShape(gfx::Painter& painter, const Affine2D& toScreen) override;
  std::optional<Rect> screenBounds(const Affine2D& toScreen) override;
  std::uint64_t contentStamp() const override;
  bool drawsNothing(float alpha) const override;
  // A plain colour (no texture) that is opaque, under a map that keeps the rect upright: the pixels wholly inside.
  std::optional<gfx::PixelRect> opaquePixels(const Affine2D& toScreen, float alpha) const override;

  static void bind(ClassBuilder<ImageView>& b);

 private:
  void paint(gfx::Painter& painter, const Affine2D& toScreen, Color tint);

  gfx::TexturePtr m_texture;
  float m_fillAmount = 1.0f;
  bool m_preserveAspect = false;
};

}  // namespace letrova
