#include "platform/render/RasterCache.h"

#include "platform/gfx/Painter.h"
#include "platform/render/SubtreePainter.h"
#include "platform/scene/Node.h"

namespace letrova {

RasterCache::RasterCache() = default;
RasterCache::~RasterCache() = default;

void RasterCache::draw(const Piece& piece, gfx::Painter& screen, RenderStats& stats) {
  if (piece.box.width <= 0 || piece.box.height <= 0) return;
  Entry& entry = m_entries[piece.identity()];
  entry.used = true;
  bool fits = false;
  if (entry.raster && entry.complete) {
    if (entry.stamp == piece.stamp) {
      fits = contains(entry.area, piece.box);
    } else if (const std::optional<Vec2> by = piece.stamp.wholePixelMoveFrom(entry.stamp)) {
      const gfx::PixelRect moved{entry.area.x + static_cast<int>(by->x), entry.area.y + static_cast<int>(by->y),
                                 entry.area.width, entry.area.height};
      // Parts the raster left out (off the screen when it was drawn) must not come into view.
      if (contains(moved, piece.box)) {
        entry.area = moved;
        entry.stamp = piece.stamp;
        fits = true;
      }
    }
  }
  if (fits) {
    ++stats.rastersReused;
  } else {
    render(piece, entry);
    ++stats.rastersDrawn;
  }
  screen.drawLayer(*entry.raster, entry.area.x, entry.area.y);
}

void RasterCache::render(const Piece& piece, Entry& entry) {
  const gfx::PixelRect area = piece.box;
  if (entry.raster && entry.raster->width() == area.width && entry.raster->height() == area.height) {
    entry.raster->clearTransparent();
  } else {
    entry.raster = std::make_unique<gfx::Painter>(area.width, area.height);
  }
  entry.area = area;
  entry.complete = false;
  const Vec2 offset{-static_cast<float>(area.x), -static_cast<float>(area.y)};
  SubtreePainter(*entry.raster, *piece.drawing, offset).drawMasked(*piece.node, piece.stamp.alpha);
  entry.stamp = piece.stamp;
  entry.complete = true;
}

void RasterCache::dropUnused() {
  std::erase_if(m_entries, [](const auto& item) { return !item.second.used; });
  for (auto& [identity, entry] : m_entries) entry.used = false;
}

long long RasterCache::pixels() const {
  long long total = 0;
  for (const auto& [identity, entry] : m_entries) {
    if (entry.raster) total += static_cast<long long>(entry.raster->width()) * entry.raster->height();
  }
  return total;
}

}  // namespace letrova
