#pragma once

// Fonts for the characters a text's own font lacks, found through fontconfig: the installed fonts sorted by how well
// they match the text's font and the characters' language (FcFontSort), the first that has every character of a
// cluster serving it. Nothing is started before the first cluster that needs a fallback (start-up does not pay for
// fontconfig), and what was found once is kept for the life of the object: the sorted list per font family and
// language, the answer per cluster's first character, every font file loaded once.
//
// One object may serve several editors on several threads: every call takes its lock.

#include "platform/gfx/Font.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

typedef struct _FcConfig FcConfig;
typedef struct _FcFontSet FcFontSet;
typedef struct _FcCharSet FcCharSet;

namespace letrova::gfx {

class FontFallback {
 public:
  FontFallback() = default;
  FontFallback(const FontFallback&) = delete;
  FontFallback& operator=(const FontFallback&) = delete;
  ~FontFallback();

  // The font that shows every code point of a cluster (joiners and variation selectors, which a font may leave out,
  // do not count), for text set in family, in a language (a BCP 47 tag such as "ar", "zh-cn"; empty
  // when the script says none); emoji asks for a colour font first. Null when no installed font has them.
  FontPtr fontFor(std::string_view family, std::u32string_view cluster, std::string_view language, bool emoji);
  // A font of the family, found through fontconfig (an installed family a document names); null when fontconfig knows
  // no font of that family.
  FontPtr findFamily(std::string_view family);
  // The families of the fonts fontFor handed out, in the order first used.
  std::vector<std::string> familiesUsed() const;
  // Whether fontconfig was started (the first fallback or family search starts it).
  bool started() const;

 private:
  struct Candidate {
    std::string file;
    int index = 0;
    std::string family;
  };
  // Starts fontconfig if needed; false when it cannot be started. Called with the lock held.
  bool start();
  const std::vector<std::pair<Candidate, const FcCharSet*>>& sortedFor(const std::string& family,
                                                                       const std::string& language, bool emoji);
  FontPtr load(const Candidate& candidate);

  mutable std::mutex m_mutex;
  FcConfig* m_config = nullptr;
  bool m_failed = false;
  // The sorted candidates per (family, language, emoji), each with its character set (owned by m_sets).
  std::map<std::tuple<std::string, std::string, bool>, std::vector<std::pair<Candidate, const FcCharSet*>>> m_sorted;
  std::vector<FcFontSet*> m_sets;
  // Answers by (family, language, emoji, the cluster's characters).
  std::map<std::tuple<std::string, std::string, bool, std::u32string>, FontPtr> m_answers;
  std::map<std::pair<std::string, int>, FontPtr> m_fonts;
  std::vector<std::string> m_used;
};

}  // namespace letrova::gfx
