#include "platform/gfx/TextRuns.h"

#include "platform/gfx/Graphemes.h"

#include <fribidi.h>
#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>

namespace letrova::gfx {

namespace {

// The language fontconfig is asked for when a script needs a fallback: it picks the regional forms (Han in Chinese
// or Japanese) and the fonts made for that writing.
std::string_view languageOf(hb_script_t script, bool hasKana) {
  switch (script) {
    case HB_SCRIPT_ARABIC:
      return "ar";
    case HB_SCRIPT_HEBREW:
      return "he";
    case HB_SCRIPT_DEVANAGARI:
      return "hi";
    case HB_SCRIPT_BENGALI:
      return "bn";
    case HB_SCRIPT_TAMIL:
      return "ta";
    case HB_SCRIPT_TELUGU:
      return "te";
    case HB_SCRIPT_KANNADA:
      return "kn";
    case HB_SCRIPT_MALAYALAM:
      return "ml";
    case HB_SCRIPT_GUJARATI:
      return "gu";
    case HB_SCRIPT_GURMUKHI:
      return "pa";
    case HB_SCRIPT_THAI:
      return "th";
    case HB_SCRIPT_LAO:
      return "lo";
    case HB_SCRIPT_KHMER:
      return "km";
    case HB_SCRIPT_MYANMAR:
      return "my";
    case HB_SCRIPT_SINHALA:
      return "si";
    case HB_SCRIPT_ETHIOPIC:
      return "am";
    case HB_SCRIPT_GEORGIAN:
      return "ka";
    case HB_SCRIPT_ARMENIAN:
      return "hy";
    case HB_SCRIPT_GREEK:
      return "el";
    case HB_SCRIPT_CYRILLIC:
      return "ru";
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
      return "ja";
    case HB_SCRIPT_HANGUL:
      return "ko";
    case HB_SCRIPT_HAN:
      return hasKana ? "ja" : "zh-cn";
    default:
      return "";
  }
}

bool isRealScript(hb_script_t script) {
  return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
}

// Whether a letter reads as an emoji: a character shown as an emoji by default, or one asked to by the emoji
// variation selector (and not turned back into text by the text selector).
bool isEmoji(std::u32string_view letter) {
  bool emoji = false;
  for (char32_t c : letter) {
    if (c == 0xFE0E) return false;
    if (c == 0xFE0F || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_PRESENTATION)) emoji = true;
  }
  return emoji;
}

bool ignorable(char32_t c) {
  return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool fontShows(const Font& font, std::u32string_view letter) {
  return std::all_of(letter.begin(), letter.end(), [&](char32_t c) { return ignorable(c) || font.hasGlyph(c); });
}

struct Letter {
  std::size_t begin = 0;  // byte offsets in the text
  std::size_t end = 0;
  std::uint8_t level = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
  FontPtr font;
};

}  // namespace

std::vector<RunGlyph> shapeParagraph(std::string_view text, std::size_t begin, std::size_t end, const FontPtr& font,
                                     FontFallback* fallback) {
  std::vector<RunGlyph> glyphs;
  if (end <= begin || !font) return glyphs;
  const std::string_view paragraph = text.substr(begin, end - begin);

  // Code points with their byte offsets.
  std::u32string points;
  std::vector<std::size_t> offsets;
  bool mayBeRightToLeft = false;
  bool hasKana = false;
  for (std::size_t i = 0; i < paragraph.size();) {
    std::size_t length = 1;
    const char32_t c = decodeUtf8(paragraph, i, length);
    points.push_back(c);
    offsets.push_back(begin + i);
    // Below U+0590 nothing is right to left; the bidirectional pass is skipped for such text.
    mayBeRightToLeft = mayBeRightToLeft || c >= 0x0590;
    hasKana = hasKana || (c >= 0x3040 && c <= 0x30FF);
    i += length;
  }
  const auto count = static_cast<FriBidiStrIndex>(points.size());

  // Levels by the bidirectional algorithm, the paragraph's direction taken from its first strong character.
  std::vector<FriBidiLevel> levels(points.size(), 0);
  if (mayBeRightToLeft) {
    std::vector<FriBidiCharType> types(points.size());
    std::vector<FriBidiBracketType> brackets(points.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(points.data());
    fribidi_get_bidi_types(chars, count, types.data());
    fribidi_get_bracket_types(chars, count, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction, levels.data()) == 0) {
      std::fill(levels.begin(), levels.end(), 0);
    }
  }

  // Scripts: common and inherited characters (spaces, digits, marks) take the script of the text before them, or
  // at the start the first real script after them.
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(points.size(), HB_SCRIPT_COMMON);
  hb_script_t current = HB_SCRIPT_COMMON;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const hb_script_t script = hb_unicode_script(unicode, points[i]);
    if (isRealScript(script)) current = script;
    scripts[i] = current;
  }
  const auto firstReal = std::find_if(scripts.begin(), scripts.end(), isRealScript);
  const hb_script_t leading = firstReal != scripts.end() ? *firstReal : HB_SCRIPT_LATIN;
  for (auto it = scripts.begin(); it != scripts.end() && !isRealScript(*it); ++it) *it = leading;

  // Letters, each with the level and script of its first character and the font that shows it whole.
  std::vector<Letter> letters;
  const std::vector<std::size_t> bounds = letterBoundaries(paragraph);
  std::size_t point = 0;
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
    Letter letter{begin + bounds[k], begin + bounds[k + 1], 0, HB_SCRIPT_COMMON, font};
    const std::size_t first = point;
    while (point < offsets.size() && offsets[point] < letter.end) ++point;
    const std::u32string_view chars(points.data() + first, point - first);
    if (first < points.size()) {
      letter.level = levels[first];
      letter.script = scripts[first];
    }
    const bool emoji = isEmoji(chars);
    const bool neutral = std::none_of(chars.begin(), chars.end(),
                                      [&](char32_t c) { return isRealScript(hb_unicode_script(unicode, c)); });
    if (neutral && !emoji && !letters.empty() && letters.back().font != font &&
        fontShows(*letters.back().font, chars)) {
      // A space or a sign between letters of a fallback font stays in that font, so the run goes on unbroken.
      letter.font = letters.back().font;
    } else if (fallback != nullptr && (emoji || !fontShows(*font, chars))) {
      const std::string family = font->familyName();
      FontPtr other = fallback->fontFor(family, chars, languageOf(letter.script, hasKana), emoji);
      // An emoji that no colour font has may still be in the text's font, drawn as the font draws it.
      if (other && (other == font || !emoji || other->hasColorGlyphs() || !fontShows(*font, chars))) {
        letter.font = std::move(other);
      }
    }
    letters.push_back(std::move(letter));
  }

  // Runs of letters alike in level, script and font, shaped one by one; right-to-left runs come back from HarfBuzz
  // in visual order and are turned back to logical order here.
  for (std::size_t i = 0; i < letters.size();) {
    std::size_t j = i + 1;
    while (j < letters.size() && letters[j].level == letters[i].level && letters[j].script == letters[i].script &&
           letters[j].font == letters[i].font) {
      ++j;
    }
    const Letter& first = letters[i];
    const bool rightToLeft = (first.level & 1) != 0;
    const std::string_view language = languageOf(first.script, hasKana);
    const ShapeRun run{rightToLeft, static_cast<std::uint32_t>(first.script), language};
    std::vector<ShapedGlyph> shaped = first.font->shape(text, first.begin, letters[j - 1].end, run);
    if (rightToLeft) std::reverse(shaped.begin(), shaped.end());
    for (const ShapedGlyph& g : shaped) {
      glyphs.push_back({first.font, g.glyphId, g.cluster, g.xAdvance, g.xOffset, g.yOffset, first.level});
    }
    i = j;
  }
  return glyphs;
}

}  // namespace letrova::gfx
