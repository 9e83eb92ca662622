/*
 * Renders a pixel rect of a camera's UI roots into a one-page PDF held in memory. The rect is
 * first converted from pixels to points and, for a paper size, shrunk to fit; a Cairo PDF surface
 * then carries that mapping, so the roots are drawn in plain pixel coordinates. Cairo streams its
 * output into a byte vector, which is complete only once the surface has been finished.
 */
#include "platform/render/VectorCapture.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "platform/gfx/GfxError.h"
#include "platform/gfx/Painter.h"
#include "platform/render/Camera.h"
#include "platform/render/NodeLook.h"
#include "platform/render/SubtreePainter.h"
#include "platform/render/UiRoot.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneError.h"

namespace letrova {

namespace {

constexpr double kPointsPerInch = 72.0;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Paper sizes in points.
void paperPoints(PaperSize paper, double& width, double& height) {
  // Every value other than A4 gets the Letter size, so the caller handles Canvas before calling.
  if (paper == PaperSize::A4) {
    width = 595.2756, height = 841.8898;
  } else {
    width = 612.0, height = 792.0;
  }
}

struct SurfaceHandle {
  cairo_surface_t* surface;
  ~SurfaceHandle() { cairo_surface_destroy(surface); }
};

std::string cairoStatus(cairo_status_t status) { return cairo_status_to_string(status); }

}  // namespace

bool paperSizeFromName(const std::string& name, PaperSize& paper) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "a4") {
    paper = PaperSize::A4;
  } else if (lower == "letter") {
    paper = PaperSize::Letter;
  } else {
    // Leaves paper unchanged; "canvas" ends up here too.
    return false;
  }
  return true;
}

std::vector<std::uint8_t> captureVector(const Camera& camera, const gfx::PixelRect& rect, const VectorPage& page) {
  if (rect.width <= 0 || rect.height <= 0) {
    throw SceneError("vector capture: the rect " + std::to_string(rect.width) + " x " + std::to_string(rect.height) +
                     " is empty");
  }
  // At 300 pixels per inch a pixel is 0.24 points, so 1080 pixels span 259.2 points.
  const double pointsPerPixel = kPointsPerInch / page.pixelsPerInch;
  double canvasWidth = rect.width * pointsPerPixel;
  double canvasHeight = rect.height * pointsPerPixel;
  double pageWidth = canvasWidth;
  double pageHeight = canvasHeight;
  double scale = pointsPerPixel;
  if (page.paper != PaperSize::Canvas) {
    paperPoints(page.paper, pageWidth, pageHeight);
    // The 1.0 keeps a small rect from being enlarged. At 72 pixels per inch, 1080 x 1920 on A4
    // gives min(1, 0.551, 0.438), so the height decides and the width shrinks to about 473.6
    // points.
    const double fit = std::min({1.0, pageWidth / canvasWidth, pageHeight / canvasHeight});
    scale *= fit;
    canvasWidth *= fit;
    canvasHeight *= fit;
  }

  // Declared before the surface so that it is destroyed after it: Cairo may still write to it
  // while the surface is destroyed on a throw.
  std::vector<std::uint8_t> bytes;
  SurfaceHandle pdf{cairo_pdf_surface_create_for_stream(appendBytes, &bytes, pageWidth, pageHeight)};
  if (cairo_surface_status(pdf.surface) != CAIRO_STATUS_SUCCESS) {
    throw gfx::GfxError("vector capture: cannot make a PDF page: " + cairoStatus(cairo_surface_status(pdf.surface)));
  }
  if (!page.title.empty()) cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_TITLE, page.title.c_str());
  cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_CREATOR, "Letrova");
  // The drawing space is screen pixels of the rect; the page maps them to points, centred on paper.
  cairo_surface_set_device_scale(pdf.surface, scale, scale);
  cairo_surface_set_device_offset(pdf.surface, (pageWidth - canvasWidth) / 2.0, (pageHeight - canvasHeight) / 2.0);
  // Whatever Cairo itself must turn into pixels gets the same resolution as the shadows.
  cairo_surface_set_fallback_resolution(pdf.surface, page.pixelsPerInch, page.pixelsPerInch);
  {
    const std::unique_ptr<gfx::Painter> painter = gfx::Painter::onVectorSurface(pdf.surface, rect.width, rect.height);
    painter->pushClip(std::vector<gfx::PixelRect>{{0, 0, rect.width, rect.height}});
    const Vec2 offset{-static_cast<float>(rect.x), -static_cast<float>(rect.y)};
    for (UiRoot* root : camera.roots()) {
      float alpha = 1.0f;
      // Drawing starts at the root's own node, so the group alphas above it are multiplied in
      // here: 0.5 and 0.8 give 0.4.
      for (const Node* above = root->node().parent(); above; above = above->parent()) alpha *= groupAlphaOf(*above);
      SubtreePainter(*painter, *root, offset).drawNode(root->node(), alpha);
    }
    painter->popClip();
  }
  // Writes out the rest of the document before bytes is returned. Cairo surface errors stick, so
  // the check below also catches earlier ones.
  cairo_surface_finish(pdf.surface);
  if (cairo_surface_status(pdf.surface) != CAIRO_STATUS_SUCCESS) {
    throw gfx::GfxError("vector capture: the PDF could not be written: " +
                        cairoStatus(cairo_surface_status(pdf.surface)));
  }
  return bytes;
}

}  // namespace letrova
