/*
 * Composites masked pieces from transparent rasters kept under the piece's identity, a current one
 * and a spare. A draw tries the current raster, then the spare, and draws anew only when neither
 * fits. It also marks the entry used; dropUnused erases unmarked entries and resets the marks, so
 * it has to run after a frame's draws.
 */
#include "platform/render/RasterCache.h"

#include "platform/gfx/Painter.h"
#include "platform/render/SubtreePainter.h"
#include "platform/scene/Node.h"

namespace letrova {

RasterCache::RasterCache() = default;
RasterCache::~RasterCache() = default;

namespace {

// Frames a spare raster is kept without serving.
constexpr int kSpareFrames = 3;

}  // namespace

// A match by whole-pixel move also rewrites the raster's area and stamp, so the caller must
// composite it afterwards at the new place.
bool RasterCache::fits(Raster& raster, const Piece& piece) {
  if (!raster.pixels || !raster.complete) return false;
  if (raster.stamp == piece.stamp) return contains(raster.area, piece.box);
  const std::optional<Vec2> by = piece.stamp.wholePixelMoveFrom(raster.stamp);
  if (!by) return false;
  // A raster at x 10, 50 wide, moved by 3 spans 13 to 63; a box that ends at 64 is refused.
  const gfx::PixelRect moved{raster.area.x + static_cast<int>(by->x), raster.area.y + static_cast<int>(by->y),
                             raster.area.width, raster.area.height};
  // Parts the raster left out (off the screen when it was drawn) must not come into view.
  if (!contains(moved, piece.box)) return false;
  raster.area = moved;
  raster.stamp = piece.stamp;
  return true;
}

void RasterCache::draw(const Piece& piece, gfx::Painter& screen, RenderStats& stats) {
  if (piece.box.width <= 0 || piece.box.height <= 0) return;
  Entry& entry = m_entries[piece.identity()];
  entry.used = true;
  if (fits(entry.current, piece)) {
    ++stats.rastersReused;
  } else if (fits(entry.spare, piece)) {
    std::swap(entry.current, entry.spare);
    entry.spareIdle = 0;
    ++stats.rastersReused;
  } else {
    // The current raster becomes the spare; the old spare's pixels are drawn over.
    std::swap(entry.current, entry.spare);
    entry.spareIdle = 0;
    render(piece, entry.current);
    ++stats.rastersDrawn;
  }
  screen.drawLayer(*entry.current.pixels, entry.current.area.x, entry.current.area.y);
}

void RasterCache::render(const Piece& piece, Raster& raster) {
  const gfx::PixelRect area = piece.box;
  if (raster.pixels && raster.pixels->width() == area.width && raster.pixels->height() == area.height) {
    raster.pixels->clearTransparent();
  } else {
    raster.pixels = std::make_unique<gfx::Painter>(area.width, area.height);
  }
  raster.area = area;
  // Stays false if drawing throws, so fits refuses the half-drawn pixels.
  raster.complete = false;
  // Brings the area's corner to the raster's origin: an area at x 120 gives an offset of -120.
  const Vec2 offset{-static_cast<float>(area.x), -static_cast<float>(area.y)};
  SubtreePainter(*raster.pixels, *piece.drawing, offset).drawMasked(*piece.node, piece.stamp.alpha);
  raster.stamp = piece.stamp;
  raster.complete = true;
}

void RasterCache::dropUnused() {
  std::erase_if(m_entries, [](const auto& item) { return !item.second.used; });
  for (auto& [identity, entry] : m_entries) {
    entry.used = false;
    // The count also rises in the frame that reset it, so a spare goes at the fourth call without
    // a swap.
    if (entry.spare.pixels && ++entry.spareIdle > kSpareFrames) entry.spare = Raster{};
  }
}

long long RasterCache::pixels() const {
  long long total = 0;
  for (const auto& [identity, entry] : m_entries) {
    for (const Raster* raster : {&entry.current, &entry.spare}) {
      // Widened before multiplying, so the product cannot overflow int.
      if (raster->pixels) total += static_cast<long long>(raster->pixels->width()) * raster->pixels->height();
    }
  }
  return total;
}

}  // namespace letrova
