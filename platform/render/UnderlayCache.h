#pragma once

// What the pieces under a piece that changes frame after frame (a dragged layer) composite to, kept for an area
// around it: each frame of the drag starts from these pixels instead of drawing the background and every layer under
// the dragged one again. The pixels are the screen image's own, read back in a frame that drew the whole area, so a
// frame that starts from them has the pixels of a frame drawn from scratch. Whatever is above the dragged piece is
// drawn over them in every frame as before (blending it as one layer would round differently).
//
// The pixels hold while a frame's list starts with the very pieces they were made from (same identity, stamp, box and
// order) and its damage lies inside the area: a change under the dragged piece (an undo, a font arriving) makes the
// next frame draw everything again.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/PixelRect.h"
#include "platform/render/DisplayList.h"

namespace letrova {

namespace gfx {
class Painter;
}

class UnderlayCache {
 public:
  UnderlayCache();
  ~UnderlayCache();
  UnderlayCache(const UnderlayCache&) = delete;
  UnderlayCache& operator=(const UnderlayCache&) = delete;

  // How many pieces at the start of list the kept pixels stand for, when some damage rect lies inside them; else 0.
  std::size_t usableFor(const DisplayList& list, const std::vector<gfx::PixelRect>& damage) const;
  // Whether the rect lies inside the kept pixels (it can start from them).
  bool covers(const gfx::PixelRect& rect) const;
  // Puts the kept pixels into screen (inside its current clip).
  void drawInto(gfx::Painter& screen) const;

  // The area worth keeping in a frame whose list starts with `shared` pieces of the last frame's, and whose first
  // changed piece changed in the last frame too (a drag; `moved` are the boxes of the changed pieces in both frames):
  // the box of the damage rects that touch them, with a margin. Nothing when there is nothing under the piece but the
  // first clear, or the area would be a big part of the screen.
  static std::optional<gfx::PixelRect> areaToKeep(const DisplayList& list, std::size_t shared,
                                                  const std::vector<gfx::PixelRect>& moved,
                                                  const std::vector<gfx::PixelRect>& damage, int width, int height);
  // Keeps area of screen as what the first `count` pieces of list composite to there.
  void keep(const gfx::Painter& screen, const gfx::PixelRect& area, const DisplayList& list, std::size_t count);

  void clear();

 private:
  std::unique_ptr<gfx::Painter> m_pixels;
  gfx::PixelRect m_area;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  std::vector<Piece> m_under;
};

}  // namespace letrova
