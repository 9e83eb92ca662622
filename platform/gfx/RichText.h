#pragma once

#include "platform/geometry/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace letrova::gfx {

// A string with its colour tags taken out. The tags understood are <color=#RRGGBBAA>, <color=#RRGGBB>
// (opaque) and </color>; they nest as a stack, so a closing tag returns to the colour of the enclosing tag.
// The tag name and hex digits may be upper or lower case. Anything else between "<" and ">" - other tags,
// a colour that is not 6 or 8 hex digits, a "</color>" with no open tag - is kept as text.
struct RichText {
  std::string plain;         // the text without tags, UTF-8
  std::vector<Color> tints;  // one per byte of plain: the colour of the innermost open tag, white outside tags

  // Parses the colour tags of text.
  static RichText parse(std::string_view text);
  // The text as it stands, every byte white (for views without rich text).
  static RichText plainText(std::string_view text);
};

}  // namespace letrova::gfx
