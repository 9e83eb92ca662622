/*
 * Turns addresses into file names and progress values into display text, without keeping any
 * state.
 */
#include "catalog/CatalogText.h"

#include <algorithm>
#include <cstdio>

namespace letrova {

std::string lastPathSegment(std::string_view address) {
  const std::size_t slash = address.rfind('/');
  return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

std::string percentText(float progress) {
  // Any comparison with NaN is false, so NaN takes the 0 branch and never reaches std::min.
  const float clamped = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(clamped) * 100.0);
  return text;
}

}  // namespace letrova
