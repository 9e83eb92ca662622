#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/gfx/TextGeometry.h"
#include "platform/gfx/TextLayout.h"

#include <string_view>

namespace letrova::gfx {

// Text laid out once for every text view that shows the same string with the same settings in a rect of the same
// size: an editor layer's text stack holds the same text in several views (the face, the glow, the mask copies, the
// 3D shadow copies), and they share one layout and one glyph atlas (so one coverage, TextCoverage.h). A small cache
// of the layouts asked for last, shared by all views.
class SharedTextLayouts {
 public:
  // The same as TextLayout::build(text, settings, rect), from the cache when the same layout was built lately.
  static TextGeometry build(std::string_view text, const TextSettings& settings, const Rect& rect);
  // Drops every kept layout.
  static void clear();
};

}  // namespace letrova::gfx
