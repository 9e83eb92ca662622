#pragma once

// The rasters the renderer keeps between frames: a masked subtree (an editor layer's text stack with its masks and
// copies) drawn once into a transparent picture of its screen box, then composited while its stamp stays the same. A
// piece moved by whole pixels (a dragged layer) is composited at its new place without being drawn again; any other
// change draws it anew; the raster it had before is kept a few frames more, for a piece that goes back and forth
// between two places a fraction of a pixel apart (held to a snap line, then free). Rasters of pieces that a frame no
// longer draws are dropped after it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/gfx/PixelRect.h"
#include "platform/render/DisplayList.h"

namespace letrova {

namespace gfx {
class Painter;
}

// What the last frame (or capture) cost, for tests and benchmarks.
struct RenderStats {
  int pieces = 0;           // pieces in the display list
  int piecesDrawn = 0;      // pieces drawn in the damage
  int piecesCovered = 0;    // pieces in the damage left out because later ones paint over them opaquely there
  int piecesClipped = 0;    // pieces drawn only where later ones do not paint over them opaquely
  int rastersDrawn = 0;     // rasters drawn anew
  int rastersReused = 0;    // rasters composited as they were (moved or not)
  int underlaysReused = 0;  // 1 when the frame started from the pixels kept under a dragged piece
  int underlaysKept = 0;    // 1 when the frame kept them
  long long damagedPixels = 0;
};

class RasterCache {
 public:
  RasterCache();
  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  // Composites the piece into screen from its raster, drawing the raster first when there is none that fits.
  void draw(const Piece& piece, gfx::Painter& screen, RenderStats& stats);
  // Drops the rasters not used since the last call.
  void dropUnused();
  // Drops every raster.
  void clear() { m_entries.clear(); }
  // How many rasters are kept, and their pixels.
  std::size_t size() const { return m_entries.size(); }
  long long pixels() const;

 private:
  struct Raster {
    std::unique_ptr<gfx::Painter> pixels;
    gfx::PixelRect area;  // where the raster sits on the screen, y up
    PieceStamp stamp;
    bool complete = false;  // drawn to its end (a draw that threw leaves it unusable)
  };
  struct Entry {
    Raster current;
    // The raster drawn before the current one, kept a few frames: a layer that goes back and forth between two places
    // a fraction of a pixel apart (held to a snap line, then free) is composited from the one that fits.
    Raster spare;
    int spareIdle = 0;  // frames since the spare last served
    bool used = false;
  };

  // Whether raster can show the piece: the same stamp, or moved by whole pixels (then it is moved along).
  static bool fits(Raster& raster, const Piece& piece);
  void render(const Piece& piece, Raster& raster);

  std::unordered_map<std::uint64_t, Entry> m_entries;
};

}  // namespace letrova
