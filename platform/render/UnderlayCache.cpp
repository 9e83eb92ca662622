#include "platform/render/UnderlayCache.h"

#include <algorithm>

#include "platform/gfx/Painter.h"

namespace letrova {

namespace {

// The kept area reaches this far around the damage (a share of the screen's shorter side), so that a drag goes on
// from the same pixels for a few frames before they are read again.
constexpr int kMarginShare = 32;
constexpr int kLeastMargin = 8;
// Beyond this share of the screen, keeping the pixels under a piece costs more than it saves.
constexpr long long kMostScreenShare = 4;

}  // namespace

UnderlayCache::UnderlayCache() = default;
UnderlayCache::~UnderlayCache() = default;

std::size_t UnderlayCache::usableFor(const DisplayList& list, const std::vector<gfx::PixelRect>& damage) const {
  if (!m_pixels || m_under.size() > list.pieces().size() || list.width() != m_screenWidth ||
      list.height() != m_screenHeight) {
    return 0;
  }
  if (std::none_of(damage.begin(), damage.end(), [this](const gfx::PixelRect& r) { return covers(r); })) return 0;
  if (!std::equal(m_under.begin(), m_under.end(), list.pieces().begin())) return 0;
  return m_under.size();
}

bool UnderlayCache::covers(const gfx::PixelRect& rect) const { return m_pixels && contains(m_area, rect); }

void UnderlayCache::drawInto(gfx::Painter& screen) const {
  if (m_pixels) screen.copyLayer(*m_pixels, m_area.x, m_area.y);
}

std::optional<gfx::PixelRect> UnderlayCache::areaToKeep(const DisplayList& list, std::size_t shared,
                                                        const std::vector<gfx::PixelRect>& moved,
                                                        const std::vector<gfx::PixelRect>& damage, int width,
                                                        int height) {
  // The first piece must clear the whole screen, so that what the kept pieces draw does not depend on what the screen
  // held before; and there must be something under the changing piece besides it.
  if (shared < 2 || shared >= list.pieces().size()) return std::nullopt;
  const Piece& first = list.pieces().front();
  if (first.kind != Piece::Kind::Clear || first.box != gfx::PixelRect{0, 0, width, height}) return std::nullopt;
  // Only the damage around the piece: other changes of the frame (a guide line shown) are drawn as they come.
  std::vector<gfx::PixelRect> around;
  for (const gfx::PixelRect& r : damage) {
    if (std::any_of(moved.begin(), moved.end(), [&](const gfx::PixelRect& m) { return overlaps(r, m); })) {
      around.push_back(r);
    }
  }
  if (around.empty()) return std::nullopt;
  const gfx::PixelRect box = boxAround(around);
  int left = box.x;
  int bottom = box.y;
  int right = box.x + box.width;
  int top = box.y + box.height;
  const int margin = std::max(kLeastMargin, std::min(width, height) / kMarginShare);
  left = std::max(0, left - margin);
  bottom = std::max(0, bottom - margin);
  right = std::min(width, right + margin);
  top = std::min(height, top + margin);
  if (right <= left || top <= bottom) return std::nullopt;
  const gfx::PixelRect area{left, bottom, right - left, top - bottom};
  if (static_cast<long long>(area.width) * area.height * kMostScreenShare > static_cast<long long>(width) * height) {
    return std::nullopt;
  }
  return area;
}

void UnderlayCache::keep(const gfx::Painter& screen, const gfx::PixelRect& area, const DisplayList& list,
                         std::size_t count) {
  if (!m_pixels || m_pixels->width() != area.width || m_pixels->height() != area.height) {
    m_pixels = std::make_unique<gfx::Painter>(area.width, area.height);
  }
  m_pixels->copyLayer(screen, -area.x, -area.y);
  m_area = area;
  m_screenWidth = list.width();
  m_screenHeight = list.height();
  m_under.assign(list.pieces().begin(), list.pieces().begin() + static_cast<std::ptrdiff_t>(count));
}

void UnderlayCache::clear() {
  m_pixels.reset();
  m_under.clear();
}

}  // namespace letrova
