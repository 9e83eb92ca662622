/*
 * Draws shapes through Cairo and text through the app's own painter, and joins the two in one
 * pixel surface. paintText() lays text out and draws it on a separate transparent painter of the
 * same pixel size, following the current Cairo matrix. text() then lays that image over the
 * picture, while textFilledWith() uses it as a mask for a pattern. toTexture() finally converts
 * the surface to straight-alpha bytes.
 */
#include "tools/demo-content/ArtCanvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/gfx/Painter.h"

namespace letrova {
namespace {

// Shared by drawing and measuring, so both read colour tags and spacing alike. A style without a
// font throws.
gfx::TextSettings settingsOf(const ArtText& style, double rasterScale) {
  if (!style.font) throw std::invalid_argument("demo text drawn without a font");
  gfx::TextSettings settings;
  settings.font = style.font;
  settings.fontSize = static_cast<float>(style.size);
  settings.style = style.style;
  settings.alignment = style.alignment;
  settings.lineSpacing = static_cast<float>(style.lineSpacing);
  settings.color = style.color;
  settings.richText = true;
  settings.rasterScale = static_cast<float>(rasterScale);
  return settings;
}

}  // namespace

ArtCanvas::ArtCanvas(int pixelWidth, int pixelHeight, double designWidth, double designHeight)
    : m_pixelWidth(pixelWidth), m_pixelHeight(pixelHeight), m_designWidth(designWidth), m_designHeight(designHeight) {
  // Checked before anything is created: a throwing constructor doesn't run the destructor, so a
  // surface made earlier would leak. It also keeps the divisions below away from zero.
  if (pixelWidth <= 0 || pixelHeight <= 0 || designWidth <= 0.0 || designHeight <= 0.0) {
    throw std::invalid_argument("a demo picture needs a positive size");
  }
  m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
  m_cr = cairo_create(m_surface);
  // A 600-unit design on 300 pixels gets a scale of 0.5. The axes scale separately, so differing
  // proportions stretch the picture.
  cairo_scale(m_cr, pixelWidth / designWidth, pixelHeight / designHeight);
}

ArtCanvas::~ArtCanvas() {
  // The context holds its own reference to the surface, so both have to be released.
  cairo_destroy(m_cr);
  cairo_surface_destroy(m_surface);
}

std::unique_ptr<gfx::Painter> ArtCanvas::paintText(std::string_view text, const ArtText& style, double x, double y,
                                                   double width, double height) const {
  cairo_matrix_t m;
  cairo_get_matrix(m_cr, &m);
  // The square root of the determinant is the mean scale of the matrix: factors 4 and 9 give 6.
  // The absolute value keeps it real when the matrix mirrors.
  const double rasterScale = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
  gfx::TextGeometry geometry = gfx::TextLayout::build(
      text, settingsOf(style, rasterScale), Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
  if (geometry.empty()) return nullptr;
  // Moves the middle of the glyph bounds to the middle of the box: in a box 160 wide, ink centred
  // at x = 70 shifts by 10. This comes before the gradient, which therefore sees the final
  // positions.
  if (style.centreInk) {
    const Rect ink = geometry.bounds();
    const float dx = static_cast<float>(width / 2.0) - ink.center().x;
    const float dy = static_cast<float>(height / 2.0) - ink.center().y;
    for (gfx::TextVertex& vertex : geometry.vertices) {
      vertex.x += dx;
      vertex.y += dy;
    }
  }
  if (style.gradient) style.gradient->apply(geometry);

  // The text's local space is the box with y up; the painter's screen has its origin at the bottom-left corner.
  // Compose box -> design units (y down) -> pixels (Cairo's matrix) -> painter screen (y up).
  const double top = y + height;
  // Flipping y at both ends keeps the yy term positive and negates the mixed terms. At scale 1 on
  // a canvas 300 pixels high, a box with y = 70 and height 160 has top = 230, so its bottom edge
  // lands at 300 - 230 = 70 above the painter's bottom and its upper edge at 230, which is 70
  // below the top.
  const Affine2D toScreen{static_cast<float>(m.xx),
                          static_cast<float>(-m.yx),
                          static_cast<float>(-m.xy),
                          static_cast<float>(m.yy),
                          static_cast<float>(m.xx * x + m.xy * top + m.x0),
                          static_cast<float>(m_pixelHeight - (m.yx * x + m.yy * top + m.y0))};
  auto painter = std::make_unique<gfx::Painter>(m_pixelWidth, m_pixelHeight);
  painter->drawText(geometry, toScreen, style.shadow ? &*style.shadow : nullptr);
  return painter;
}

namespace {

// The painter's image is premultiplied ARGB32, the format of our surfaces; this wraps it without a copy.
cairo_surface_t* surfaceOver(const gfx::Painter& painter) {
  // The surface borrows the painter's pixels, so it must be destroyed before the painter. Callers
  // only read from it, which is why the const can be cast away.
  return cairo_image_surface_create_for_data(const_cast<unsigned char*>(painter.premultipliedData()),
                                             CAIRO_FORMAT_ARGB32, painter.width(), painter.height(), painter.stride());
}

}  // namespace

void ArtCanvas::text(std::string_view text, const ArtText& style, double x, double y, double width, double height) {
  std::unique_ptr<gfx::Painter> painter = paintText(text, style, x, y, width, height);
  if (!painter) return;
  cairo_surface_t* layer = surfaceOver(*painter);
  cairo_save(m_cr);
  // The layer is already in canvas pixels with the transformation applied; without the reset it
  // would be applied twice.
  cairo_identity_matrix(m_cr);
  cairo_set_source_surface(m_cr, layer, 0.0, 0.0);
  cairo_paint(m_cr);
  cairo_restore(m_cr);
  cairo_surface_destroy(layer);
}

void ArtCanvas::textFilledWith(std::string_view text, const ArtText& style, double x, double y, double width,
                               double height, const std::function<void()>& fill) {
  ArtText plain = style;
  // Only the mask's alpha counts. Opaque white makes that the glyph coverage, and a shadow left in
  // would let the pattern show outside the glyphs.
  plain.color = Color::white();
  plain.gradient.reset();
  plain.shadow.reset();
  std::unique_ptr<gfx::Painter> painter = paintText(text, plain, x, y, width, height);
  // With nothing to show, fill is not called at all.
  if (!painter) return;
  cairo_surface_t* mask = surfaceOver(*painter);
  // The group catches what fill() draws on a temporary surface, so none of it reaches the picture
  // except through the mask.
  cairo_push_group(m_cr);
  fill();
  // Set before the save, so the group is still the source of cr() on return; a caller sets its own
  // source before it draws again. text() restores the earlier one.
  cairo_pop_group_to_source(m_cr);
  cairo_save(m_cr);
  cairo_identity_matrix(m_cr);  // the source keeps the placement it was made with
  cairo_mask_surface(m_cr, mask, 0.0, 0.0);
  cairo_restore(m_cr);
  cairo_surface_destroy(mask);
}

std::pair<double, double> ArtCanvas::measure(std::string_view text, const ArtText& style) {
  const gfx::TextGeometry geometry =
      gfx::TextLayout::build(text, settingsOf(style, 1.0), Rect{0.0f, 0.0f, 100000.0f, 100000.0f});
  return {geometry.preferredWidth, geometry.preferredHeight};
}

gfx::TexturePtr ArtCanvas::toTexture(std::string name) const {
  // Cairo requires a flush before its pixels are read directly, or pending drawing could be
  // missed.
  cairo_surface_flush(m_surface);
  const unsigned char* data = cairo_image_surface_get_data(m_surface);
  const int stride = cairo_image_surface_get_stride(m_surface);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(m_pixelWidth) * m_pixelHeight * 4u, 0);
  for (int row = 0; row < m_pixelHeight; ++row) {
    // Rows are found by stride, which may exceed the width in bytes. Pixels are read as whole
    // 32-bit words because Cairo stores ARGB32 in native byte order, so the shifts below work on
    // either kind of machine.
    const auto* words = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
    for (int column = 0; column < m_pixelWidth; ++column) {
      const std::uint32_t p = words[column];
      const std::uint32_t a = p >> 24;
      // Skips a division by zero; the output was filled with zeros and is already transparent.
      if (a == 0) continue;
      // Back to straight alpha, rounding to the nearest byte.
      auto unpremultiply = [a](std::uint32_t c) {
        // With alpha 128, a stored 64 becomes (64 * 255 + 64) / 128 = 128. The cap handles a
        // colour value larger than its alpha, which would otherwise wrap in the byte.
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255u, (c * 255u + a / 2u) / a));
      };
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(row) * m_pixelWidth + column) * 4u];
      out[0] = unpremultiply((p >> 16) & 0xFFu);
      out[1] = unpremultiply((p >> 8) & 0xFFu);
      out[2] = unpremultiply(p & 0xFFu);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return gfx::Texture::fromPixels(m_pixelWidth, m_pixelHeight, std::move(rgba), std::move(name));
}

}  // namespace letrova
