/*
 * Blurs pixels in place by sliding a running sum along every row and then every column, three
 * times over. The cost per pixel therefore barely depends on the radius. One scratch buffer, sized
 * for the longer side, serves all lines in turn.
 */
#include "platform/gfx/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace letrova::gfx {

namespace {

constexpr int kPasses = 3;

// One box pass over count pixels of four channels, step bytes apart, through scratch (count * 4 entries).
void boxLine(std::uint8_t* first, int count, std::ptrdiff_t step, int radius, std::vector<std::uint32_t>& scratch) {
  // The sums read this copy, because pixels already overwritten are still needed when they leave
  // the window.
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* p = first + i * step;
    for (int c = 0; c < 4; ++c) scratch[static_cast<std::size_t>(i) * 4 + c] = p[c];
  }
  const std::uint32_t window = static_cast<std::uint32_t>(2 * radius + 1);
  std::uint32_t sum[4] = {0, 0, 0, 0};
  // The window around pixel 0 holds pixels 0..radius (the rest lies outside and counts as 0).
  for (int i = 0; i <= radius && i < count; ++i) {
    for (int c = 0; c < 4; ++c) sum[c] += scratch[static_cast<std::size_t>(i) * 4 + c];
  }
  for (int i = 0; i < count; ++i) {
    std::uint8_t* p = first + i * step;
    // Adding half the window rounds to nearest: with radius 1, a lone 255 gives (255 + 1) / 3 =
    // 85.
    for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>((sum[c] + window / 2) / window);
    const int enter = i + radius + 1;
    const int leave = i - radius;
    // Indices off the line are skipped, which amounts to counting them as 0.
    for (int c = 0; c < 4; ++c) {
      if (enter < count) sum[c] += scratch[static_cast<std::size_t>(enter) * 4 + c];
      if (leave >= 0) sum[c] -= scratch[static_cast<std::size_t>(leave) * 4 + c];
    }
  }
}

}  // namespace

void boxBlurPremultiplied(std::uint8_t* data, int width, int height, int stride, float radius) {
  // The negated comparison also sends NaN out here.
  if (data == nullptr || width <= 0 || height <= 0 || !(radius >= 0.5f) || !std::isfinite(radius)) {
    return;
  }
  const int r = std::min(static_cast<int>(std::lround(radius)), std::max(width, height));
  std::vector<std::uint32_t> scratch(static_cast<std::size_t>(std::max(width, height)) * 4);
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int y = 0; y < height; ++y) boxLine(data + static_cast<std::ptrdiff_t>(y) * stride, width, 4, r, scratch);
    for (int x = 0; x < width; ++x) boxLine(data + static_cast<std::ptrdiff_t>(x) * 4, height, stride, r, scratch);
  }
}

}  // namespace letrova::gfx
