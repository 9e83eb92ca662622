#pragma once

// Scaling a picture down by area averaging, row by row: a decoder hands rows over as it reads them and only the
// smaller picture is ever held, so a photo far larger than memory allows can still be loaded at a size the canvas
// shows. Colours are averaged weighted by their alpha (a transparent pixel's colour does not bleed into its
// neighbours), in straight-alpha RGBA.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace letrova::gfx {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The size of a width x height picture scaled down, its aspect kept, so that neither side exceeds maxSide (each side
// at least 1). The size itself when it already fits or maxSide <= 0.
PictureSize fitWithin(int width, int height, int maxSide);

// Takes the rows of a source picture top to bottom and averages them into a picture of the target size (at most the
// source's size in each direction).
class RowDownscaler {
 public:
  RowDownscaler(PictureSize source, PictureSize target);

  // The next source row: source.width RGBA pixels. Call it source.height times.
  void addRow(const std::uint8_t* rgba);
  // The target picture once every row has been added: target.width * target.height RGBA pixels.
  std::vector<std::uint8_t> finish();

 private:
  struct Share {
    int column;    // the target column (or row) a source pixel falls into
    float first;   // the part of it that falls there
    float second;  // the part that falls into the next one
  };
  static std::vector<Share> shares(int sourceLength, int targetLength);
  void emitRow(const std::vector<float>& sums);

  PictureSize m_source;
  PictureSize m_target;
  std::vector<Share> m_columns;
  std::vector<Share> m_rows;
  int m_nextRow = 0;
  std::vector<float> m_line;     // the current source row averaged across: premultiplied r, g, b and alpha
  std::vector<float> m_current;  // the sums of the target row being filled
  std::vector<float> m_next;     // and of the one after it
  std::vector<std::uint8_t> m_out;
};

}  // namespace letrova::gfx
