/*
 * Picks a substitute font for a cluster of characters, or a font by its family name. fontFor and
 * findFamily take the lock, start fontconfig on first need, get the ranked installed fonts from
 * sortedFor and open the chosen file through load. start, sortedFor and load rely on the caller's
 * lock, since the mutex is not recursive. Sorted lists, opened fonts and fontFor's answers are
 * kept, failures included, so a repeated question costs map lookups.
 */
#include "platform/gfx/FontFallback.h"

#include "platform/gfx/GfxError.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace letrova::gfx {

namespace {

// Characters that shape without a glyph of their own: joiners, variation selectors and emoji tag characters.
bool mayBeMissing(char32_t c) {
  return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
         (c >= 0xE0020 && c <= 0xE007F) || c == 0x20E3;
}

std::string stringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch && value != nullptr
             ? std::string(reinterpret_cast<const char*>(value))
             : std::string();
}

}  // namespace

FontFallback::~FontFallback() {
  for (FcFontSet* set : m_sets) FcFontSetDestroy(set);
  if (m_config != nullptr) FcConfigDestroy(m_config);
}

bool FontFallback::start() {
  if (m_config != nullptr) return true;
  // One failed start is final: later calls return false without loading the configuration again.
  if (m_failed) return false;
  // A configuration of our own (not fontconfig's process-wide current one), so that this object owns all it uses.
  m_config = FcInitLoadConfigAndFonts();
  m_failed = m_config == nullptr;
  return !m_failed;
}

bool FontFallback::started() const {
  std::lock_guard lock(m_mutex);
  return m_config != nullptr;
}

const std::vector<std::pair<FontFallback::Candidate, const FcCharSet*>>& FontFallback::sortedFor(
    const std::string& family, const std::string& language, bool emoji) {
  const auto key = std::make_tuple(family, language, emoji);
  if (auto it = m_sorted.find(key); it != m_sorted.end()) return it->second;
  // The entry exists before the search, so a sort that yields no set leaves an empty list for
  // later calls. Map entries do not move, so the returned reference survives later insertions.
  auto& list = m_sorted[key];
  FcPattern* pattern = FcPatternCreate();
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!language.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
  if (emoji) FcPatternAddBool(pattern, FC_COLOR, FcTrue);
  FcConfigSubstitute(m_config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcTrue trims the result: fonts that add no characters to those ranked before them are dropped.
  FcFontSet* set = FcFontSort(m_config, pattern, FcTrue, nullptr, &result);
  FcPatternDestroy(pattern);
  if (set == nullptr) return list;
  // Kept until the destructor, because the character sets stored in the list belong to this set's
  // patterns.
  m_sets.push_back(set);
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcCharSet* chars = nullptr;
    int index = 0;
    Candidate candidate{stringOf(font, FC_FILE), 0, stringOf(font, FC_FAMILY)};
    if (candidate.file.empty() || FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) continue;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) candidate.index = index;
    list.emplace_back(std::move(candidate), chars);
  }
  return list;
}

FontPtr FontFallback::load(const Candidate& candidate) {
  const auto key = std::make_pair(candidate.file, candidate.index);
  if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
  FontPtr font;
  try {
    font = Font::loadFile(candidate.file, candidate.index);
  } catch (const GfxError&) {
    // A file fontconfig lists but FreeType cannot read (a bitmap font without colour): not a candidate.
  }
  // A null font is stored too, so an unreadable file is tried only once.
  m_fonts.emplace(key, font);
  return font;
}

FontPtr FontFallback::fontFor(std::string_view family, std::u32string_view cluster, std::string_view language,
                              bool emoji) {
  std::lock_guard lock(m_mutex);
  auto key = std::make_tuple(std::string(family), std::string(language), emoji, std::u32string(cluster));
  if (auto it = m_answers.find(key); it != m_answers.end()) return it->second;
  FontPtr found;
  if (start()) {
    for (const auto& [candidate, chars] : sortedFor(std::get<0>(key), std::get<1>(key), emoji)) {
      bool covers = true;
      for (char32_t c : cluster) {
        // For U+0915 U+200D, only U+0915 has to be in the font's character set.
        if (!mayBeMissing(c) && !FcCharSetHasChar(chars, c)) {
          covers = false;
          break;
        }
      }
      if (!covers) continue;
      // When the file does not load, the search goes on to the next font that covers the cluster.
      if ((found = load(candidate))) break;
    }
  }
  if (found) {
    const std::string name = found->familyName();
    if (std::find(m_used.begin(), m_used.end(), name) == m_used.end()) m_used.push_back(name);
  }
  // Null is remembered as well, so a cluster without a font does not walk the list again.
  m_answers.emplace(std::move(key), found);
  return found;
}

FontPtr FontFallback::findFamily(std::string_view family) {
  std::lock_guard lock(m_mutex);
  if (family.empty() || !start()) return nullptr;
  for (const auto& [candidate, chars] : sortedFor(std::string(family), {}, false)) {
    // The sorted list also holds substitutes for the family, so only an exact, case-sensitive name
    // match counts.
    if (candidate.family == family) return load(candidate);
  }
  return nullptr;
}

std::vector<std::string> FontFallback::familiesUsed() const {
  std::lock_guard lock(m_mutex);
  return m_used;
}

}  // namespace letrova::gfx
