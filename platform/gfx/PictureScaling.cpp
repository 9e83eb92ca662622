/*
 * Picks a size that fits a limit, then shrinks a picture to it by area averaging without holding
 * the source. The constructor works out once, per source column and row, which target pixels it
 * covers and by how much. Each added row is first squeezed across, then spread down over two rows
 * of running sums, and a finished target row is turned into bytes as soon as a later source row
 * starts beyond it. Rows must come in order and in full before the result is taken.
 */
#include "platform/gfx/PictureScaling.h"

#include "platform/gfx/GfxError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace letrova::gfx {

PictureSize fitWithin(int width, int height, int maxSide) {
  if (maxSide <= 0 || (width <= maxSide && height <= maxSide)) {
    return {width, height};
  }
  // The longer side sets the scale: 4000 x 3000 with a limit of 1000 gives 0.25, so 1000 x 750.
  // The lower clamp matters for thin pictures: 10000 x 2 with a limit of 100 would round its
  // height to 0.
  const double scale = static_cast<double>(maxSide) / static_cast<double>(std::max(width, height));
  return {std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxSide),
          std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxSide)};
}

RowDownscaler::RowDownscaler(PictureSize source, PictureSize target) : m_source(source), m_target(target) {
  // The shares rely on a source pixel being no longer than a target pixel; enlarging would spread
  // it over more than two.
  if (target.width <= 0 || target.height <= 0 || target.width > source.width || target.height > source.height) {
    throw GfxError("scaling " + std::to_string(source.width) + " x " + std::to_string(source.height) + " to " +
                   std::to_string(target.width) + " x " + std::to_string(target.height) + ": only down");
  }
  m_columns = shares(source.width, target.width);
  m_rows = shares(source.height, target.height);
  const auto rowFloats = static_cast<std::size_t>(target.width) * 4;
  m_line.assign(rowFloats, 0.0f);
  m_current.assign(rowFloats, 0.0f);
  m_next.assign(rowFloats, 0.0f);
  m_out.reserve(rowFloats * static_cast<std::size_t>(target.height));
}

std::vector<RowDownscaler::Share> RowDownscaler::shares(int sourceLength, int targetLength) {
  // Source pixel i covers [i, i + 1), which is [i * t / s, (i + 1) * t / s) in target pixels: at most one target
  // pixel long, so it falls into one target pixel or two neighbours.
  std::vector<Share> result(static_cast<std::size_t>(sourceLength));
  // For 3 pixels onto 2 the ratio is 2/3: pixel 0 gives 0.667 to column 0, pixel 1 gives 0.333
  // each to columns 0 and 1, pixel 2 gives 0.667 to column 1.
  const double ratio = static_cast<double>(targetLength) / static_cast<double>(sourceLength);
  for (int i = 0; i < sourceLength; ++i) {
    const double start = i * ratio;
    const double end = (i + 1) * ratio;
    const int column = std::min(static_cast<int>(start), targetLength - 1);
    const double split = column + 1.0;
    Share& share = result[static_cast<std::size_t>(i)];
    share.column = column;
    // The last column has no neighbour, so a rounding excess stays in it.
    if (end <= split || column + 1 >= targetLength) {
      share.first = static_cast<float>(end - start);
      share.second = 0.0f;
    } else {
      share.first = static_cast<float>(split - start);
      share.second = static_cast<float>(end - split);
    }
  }
  return result;
}

void RowDownscaler::addRow(const std::uint8_t* rgba) {
  if (m_nextRow >= m_source.height) {
    throw GfxError("scaling: more rows than the " + std::to_string(m_source.height) + " of the source");
  }
  std::fill(m_line.begin(), m_line.end(), 0.0f);
  for (int x = 0; x < m_source.width; ++x) {
    const std::uint8_t* pixel = rgba + static_cast<std::size_t>(x) * 4;
    const float alpha = pixel[3] * (1.0f / 255.0f);
    const float values[4] = {pixel[0] * alpha, pixel[1] * alpha, pixel[2] * alpha, alpha};
    const Share& share = m_columns[static_cast<std::size_t>(x)];
    float* first = m_line.data() + static_cast<std::size_t>(share.column) * 4;
    for (int c = 0; c < 4; ++c) {
      first[c] += values[c] * share.first;
    }
    // In the last column the second share is 0, and the write would land past the end of m_line.
    if (share.second > 0.0f) {
      for (int c = 0; c < 4; ++c) {
        first[4 + c] += values[c] * share.second;
      }
    }
  }
  const Share& share = m_rows[static_cast<std::size_t>(m_nextRow)];
  // Rows already written out, which is also the index of the target row m_current is summing.
  const int filled = static_cast<int>(m_out.size() / (static_cast<std::size_t>(m_target.width) * 4));
  if (share.column > filled) {
    // The row being filled is complete: the next one takes its place.
    emitRow(m_current);
    std::swap(m_current, m_next);
    std::fill(m_next.begin(), m_next.end(), 0.0f);
  }
  for (std::size_t i = 0; i < m_line.size(); ++i) {
    m_current[i] += m_line[i] * share.first;
    m_next[i] += m_line[i] * share.second;
  }
  ++m_nextRow;
}

void RowDownscaler::emitRow(const std::vector<float>& sums) {
  // The shares of a target pixel add up to one in each direction, so the sums are already means.
  for (int x = 0; x < m_target.width; ++x) {
    const float* sum = sums.data() + static_cast<std::size_t>(x) * 4;
    const float alpha = sum[3];
    // Such an alpha would round to 0 anyway, and leaving here keeps the division below away from
    // zero.
    if (alpha <= 0.5f / 255.0f) {
      m_out.insert(m_out.end(), {0, 0, 0, 0});
      continue;
    }
    // The premultiplied sums over the alpha sum give the straight colour.
    for (int c = 0; c < 3; ++c) {
      // Opaque red 200 and a transparent pixel, half each, sum to 100 with alpha 0.5, giving back
      // 200 at alpha 128.
      m_out.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L)));
    }
    m_out.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(alpha * 255.0f), 0L, 255L)));
  }
}

std::vector<std::uint8_t> RowDownscaler::finish() {
  if (m_nextRow != m_source.height) {
    throw GfxError("scaling: " + std::to_string(m_nextRow) + " of " + std::to_string(m_source.height) +
                   " source rows given");
  }
  // The last target row has no later source row to push it out.
  emitRow(m_current);
  return std::move(m_out);
}

}  // namespace letrova::gfx
