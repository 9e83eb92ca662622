// Names in every script: fallback fonts found through fontconfig, the bidirectional order, letters as grapheme
// clusters and colour emoji. The fonts come from the Debian packages in tools/debian-packages.txt
// (fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji).

#include "platform/gfx/FontCache.h"
#include "platform/gfx/FontFallback.h"
#include "platform/gfx/Graphemes.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextRuns.h"
#include "tests/platform/gfx/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace letrova::gfx {
namespace {

TextSettings settingsWith(std::shared_ptr<FontFallback> fallback, float size = 40.0f) {
  TextSettings s;
  s.font = FontCache::shared().defaultFont();
  s.fontSize = size;
  s.fallback = std::move(fallback);
  return s;
}

constexpr Rect kRect{-300.0f, -40.0f, 600.0f, 80.0f};

// The quads' letters from left to right (the quads of one letter once).
std::vector<std::uint32_t> lettersLeftToRight(const TextGeometry& g) {
  std::vector<std::pair<float, std::uint32_t>> byX;
  for (std::size_t q = 0; q < g.quadCount(); ++q) {
    byX.emplace_back(g.vertices[q * TextGeometry::kVerticesPerQuad].x, g.quadLetters[q]);
  }
  std::stable_sort(byX.begin(), byX.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::uint32_t> out;
  for (const auto& [x, letter] : byX) {
    if (std::find(out.begin(), out.end(), letter) == out.end()) out.push_back(letter);
  }
  return out;
}

struct NameCase {
  const char* script;
  const char* name;
  std::size_t letters;     // grapheme clusters
  const char* familyPart;  // part of the family of the font that serves its first letter
  bool color;              // drawn from colour glyphs
};

// Each name shapes with a real glyph for every letter from a font made for its script, and has the letters a reader
// counts.
TEST(TextScriptsTest, NamesInEveryScriptShapeWithoutAMissingGlyph) {
  const NameCase cases[] = {
      {"Latin with marks", "Nguy\u1EC5n Zo\u00EB A\u030Asa", 14, "DejaVu", false},
      {"Greek", "\u0391\u03BB\u03AD\u03BE\u03B1\u03BD\u03B4\u03C1\u03BF\u03C2", 10, "DejaVu", false},
      {"Cyrillic", "\u0410\u043D\u0430\u0441\u0442\u0430\u0441\u0438\u044F", 9, "DejaVu", false},
      {"Arabic", "\u0645\u062D\u0645\u062F", 4, "DejaVu", false},
      {"Hebrew", "\u05D3\u05D5\u05D3", 3, "DejaVu", false},
      {"Devanagari", "\u092A\u094D\u0930\u093F\u092F\u093E", 2, "Devanagari", false},
      {"Bengali", "\u09B8\u09CC\u09AE\u09BF\u09A4\u09CD\u09B0", 3, "Bengali", false},
      {"Tamil", "\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD", 3, "Tamil", false},
      {"Thai", "\u0E2A\u0E21\u0E0A\u0E32\u0E22", 5, "Thai", false},
      {"Chinese", "\u738B\u82B3", 2, "CJK", false},
      {"Japanese", "\u3055\u304F\u3089", 3, "CJK JP", false},
      {"Korean", "\uC9C0\uBBFC", 2, "CJK KR", false},
      {"flag", "\U0001F1EF\U0001F1F5", 1, "Color Emoji", true},
      {"skin-tone modifier", "\U0001F44B\U0001F3FD", 1, "Color Emoji", true},
      {"family sequence", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 1, "Color Emoji", true},
      {"name and emoji", "Mia \U0001F389", 5, "DejaVu", false},
  };
  auto fallback = std::make_shared<FontFallback>();
  const FontPtr font = FontCache::shared().defaultFont();
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string name = c.name;
    EXPECT_EQ(letterBoundaries(name).size(), c.letters + 1);
    const std::vector<RunGlyph> glyphs = shapeParagraph(name, 0, name.size(), font, fallback.get());
    ASSERT_FALSE(glyphs.empty());
    ASSERT_NE(glyphs.front().font, nullptr);
    EXPECT_NE(glyphs.front().font->familyName().find(c.familyPart), std::string::npos)
        << "served by " << glyphs.front().font->familyName() << " (is the font package installed?)";
    bool anyColor = false;
    for (const RunGlyph& g : glyphs) {
      EXPECT_NE(g.glyphId, 0u) << "a missing glyph at byte " << g.cluster << " from " << g.font->familyName();
      if (name[g.cluster] == ' ') continue;
      const auto bitmap = g.font->glyphBitmap(g.glyphId, 40.0f, FontStyle::Normal);
      EXPECT_FALSE(bitmap->empty()) << "no ink at byte " << g.cluster;
      anyColor = anyColor || bitmap->isColor();
    }
    EXPECT_EQ(anyColor, c.color || std::string(c.script) == "name and emoji");
    if (c.color) {
      EXPECT_EQ(glyphs.size(), 1u) << "an emoji sequence is one picture";
    }
  }
  const std::vector<std::string> used = fallback->familiesUsed();
  EXPECT_GE(used.size(), 5u);
}

TEST(TextScriptsTest, LettersAreGraphemeClustersWithConjuncts) {
  struct Case {
    const char* text;
    std::vector<std::size_t> bounds;
  };
  const Case cases[] = {
      {"", {0}},
      {"ab", {0, 1, 2}},
      {"a\r\nb", {0, 1, 3, 4}},
      {"e\u0301x", {0, 3, 4}},                                   // a letter with its combining mark
      {"\u0915\u094D\u0937\u093E", {0, 12}},                     // a Devanagari conjunct with its vowel sign
      {"\u0BA4\u0BCD\u0BA4", {0, 6, 9}},                         // Tamil's visible pulli does not join
      {"\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7", {0, 8, 16}},  // two flags
      {"\xff"
       "a",
       {0, 1, 2}},  // a byte that is not UTF-8 is a letter of its own
  };
  for (const Case& c : cases) {
    EXPECT_EQ(letterBoundaries(c.text), c.bounds) << c.text;
  }
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467!";
  EXPECT_EQ(previousLetter(family, family.size() - 1), 0u);
  EXPECT_EQ(nextLetter(family, 0), family.size() - 1);
  EXPECT_EQ(nextLetter(family, 5), family.size() - 1) << "from inside a letter to its end";
}

// A name mixing directions reads in visual order: the Latin letters left to right, the Arabic ones right to left.
TEST(TextScriptsTest, MixedDirectionsAreInVisualOrder) {
  auto fallback = std::make_shared<FontFallback>();
  struct Case {
    const char* text;
    std::vector<std::uint32_t> leftToRight;
  };
  const Case cases[] = {
      {"Mia \u0645\u062D\u0645\u062F", {0, 1, 2, 7, 6, 5, 4}},
      {"\u05D3\u05D5\u05D3 2", {4, 2, 1, 0}},  // a right-to-left paragraph: the number stands at its left end
      {"\u0645\u062D\u0645\u062F Mia", {5, 6, 7, 3, 2, 1, 0}},
      {"Mia", {0, 1, 2}},
  };
  for (const Case& c : cases) {
    const TextGeometry g = TextLayout::build(c.text, settingsWith(fallback), kRect);
    EXPECT_EQ(lettersLeftToRight(g), c.leftToRight) << c.text;
  }
}

// Text from outside may hold anything: bytes that are not UTF-8, directional overrides and isolates, a lone mark.
TEST(TextScriptsTest, MalformedTextAndDirectionalControlsLayOutEveryLetter) {
  auto fallback = std::make_shared<FontFallback>();
  struct Case {
    std::string text;
    std::vector<std::uint32_t> leftToRight;
  };
  const Case cases[] = {
      {"a\xff\xc3" "b", {0, 1, 2, 3}},  // each stray byte a letter with its box
      {"\u202Eabc\u202C", {3, 2, 1}},                 // a right-to-left override reverses Latin letters
      {"\u0645\u2066ab\u2069\u062F", {5, 2, 3, 0}},  // a left-to-right isolate inside Arabic
      {"\u0301x", {0, 1}},                            // a mark with nothing before it
  };
  for (const Case& c : cases) {
    const TextGeometry g = TextLayout::build(c.text, settingsWith(fallback), kRect);
    EXPECT_EQ(lettersLeftToRight(g), c.leftToRight) << c.text;
  }
}

TEST(TextScriptsTest, CaretStandsAtTheLeadingEdgeOfALetterInEitherDirection) {
  auto fallback = std::make_shared<FontFallback>();
  TextSettings s = settingsWith(fallback);
  s.alignment = TextAlignment::MiddleLeft;
  const std::string arabic = "\u0645\u062D\u0645\u062F";
  const float start = TextLayout::caretX(arabic, s, kRect, 0);
  const float second = TextLayout::caretX(arabic, s, kRect, 2);
  const float end = TextLayout::caretX(arabic, s, kRect, arabic.size());
  EXPECT_GT(start, second) << "right to left: the caret before the first letter is at the right end";
  EXPECT_GT(second, end);
  EXPECT_NEAR(end, kRect.x, 0.5f);
  const float latinEnd = TextLayout::caretX("Mia", s, kRect, 3);
  EXPECT_GT(latinEnd, TextLayout::caretX("Mia", s, kRect, 0));
}

// Per-letter colours do not break the joins: the letters are shaped as one word, whatever their colours.
TEST(TextScriptsTest, ArabicKeepsItsJoinsWithPerLetterColours) {
  auto fallback = std::make_shared<FontFallback>();
  const TextGeometry plain = TextLayout::build("\u0645\u062D\u0645\u062F", settingsWith(fallback), kRect);
  const TextGeometry tagged = TextLayout::build(
      "<color=#FF0000>\u0645</color><color=#00C000>\u062D</color><color=#0000FF>\u0645</color>"
      "<color=#FFA000>\u062F</color>",
      settingsWith(fallback), kRect);
  ASSERT_EQ(plain.quadCount(), tagged.quadCount());
  for (std::size_t i = 0; i < plain.vertices.size(); ++i) {
    EXPECT_FLOAT_EQ(plain.vertices[i].x, tagged.vertices[i].x) << "vertex " << i;
    EXPECT_FLOAT_EQ(plain.vertices[i].u, tagged.vertices[i].u) << "vertex " << i;
  }
  // Each letter in its own colour: the rightmost quad is the first letter's, in red.
  const auto order = lettersLeftToRight(tagged);
  ASSERT_EQ(order.size(), 4u);
  for (std::size_t q = 0; q < tagged.quadCount(); ++q) {
    const Color c = tagged.vertices[q * TextGeometry::kVerticesPerQuad].color;
    if (tagged.quadLetters[q] == 0) {
      EXPECT_EQ(c, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    }
    if (tagged.quadLetters[q] == 3) {
      EXPECT_GT(c.r, 0.9f);
    }
  }
}

TEST(TextScriptsTest, ALetterNoFontHasShowsABox) {
  auto fallback = std::make_shared<FontFallback>();
  // A private-use character of the last plane: no installed font has one.
  const TextGeometry g = TextLayout::build("a\U0010FFFDb", settingsWith(fallback), kRect);
  ASSERT_EQ(g.quadCount(), 3u) << "the missing letter has a quad of its own";
  const TextGeometry noFallback = TextLayout::build("\u738B", settingsWith(nullptr), kRect);
  EXPECT_EQ(noFallback.quadCount(), 1u) << "without a fallback a letter the font lacks shows its box";
}

TEST(TextScriptsTest, FontconfigStartsOnlyForALetterTheFontLacksAndAnswersOnce) {
  auto fallback = std::make_shared<FontFallback>();
  TextLayout::build("Plain Latin, \u00E9 and \u00DF", settingsWith(fallback), kRect);
  EXPECT_FALSE(fallback->started()) << "text the font shows needs no fallback";
  const FontPtr font = FontCache::shared().defaultFont();
  const FontPtr first = fallback->fontFor(font->familyName(), U"\u738B", "zh-cn", false);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(fallback->started());
  EXPECT_EQ(fallback->fontFor(font->familyName(), U"\u738B", "zh-cn", false), first) << "kept for the run";
  EXPECT_EQ(fallback->fontFor(font->familyName(), U"\U0010FFFD", "", false), nullptr);
  const std::vector<std::string> used = fallback->familiesUsed();
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(fallback->findFamily(used.front())->familyName(), used.front()) << "a draft's family found again";
  EXPECT_EQ(fallback->findFamily("No Such Family Anywhere"), nullptr);
}

// Editors on several threads share one fallback: each gets the same fonts and the same layout.
TEST(TextScriptsTest, OneFallbackServesLayoutsOnSeveralThreads) {
  auto fallback = std::make_shared<FontFallback>();
  const std::vector<std::string> names = {"\u738B\u82B3", "\u0645\u062D\u0645\u062F", "\u092A\u094D\u0930\u093F",
                                          "\U0001F44B\U0001F3FD Mia", "\u0E2A\u0E21\u0E0A\u0E32\u0E22"};
  const TextSettings settings = settingsWith(fallback);
  std::vector<std::vector<std::size_t>> counts(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < counts.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round) {
        for (const std::string& name : names) counts[t].push_back(TextLayout::build(name, settings, kRect).quadCount());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 1; t < counts.size(); ++t) EXPECT_EQ(counts[t], counts[0]);
  EXPECT_GE(fallback->familiesUsed().size(), 4u);
}

// Colour emoji keep their own colours under a blue text colour; the shadow follows their shape.
TEST(TextScriptsTest, ColourEmojiAreNotTintedAndCastAShadow) {
  auto fallback = std::make_shared<FontFallback>();
  TextSettings s = settingsWith(fallback, 60.0f);
  s.color = {0.0f, 0.0f, 1.0f, 1.0f};
  const TextGeometry g = TextLayout::build("\U0001F389", s, {-40.0f, -40.0f, 80.0f, 80.0f});
  ASSERT_EQ(g.quadCount(), 1u);
  ASSERT_EQ(g.colorQuads, std::vector<bool>{true});
  Painter painter(160, 100);
  painter.clear(Color::white());
  DropShadow shadow;
  shadow.enabled = true;
  shadow.color = {0.0f, 0.0f, 0.0f, 1.0f};
  shadow.offsetX = 60.0f;
  painter.drawText(g, Affine2D::translation({45.0f, 50.0f}), &shadow);
  const TexturePtr picture = painter.toTexture();
  int warm = 0;
  int shadowInk = 0;
  int blue = 0;
  for (int y = 0; y < picture->height(); ++y) {
    for (int x = 0; x < picture->width(); ++x) {
      const Rgba8 p = picture->getPixel(x, y);
      if (x < 80 && p.r > 180 && p.b < 100) ++warm;             // the party popper's reds and yellows
      if (x < 80 && p.b > 200 && p.r < 60 && p.g < 60) ++blue;  // the text colour, which must not show
      if (x >= 90 && p.r < 60 && p.g < 60 && p.b < 60) ++shadowInk;
    }
  }
  EXPECT_GT(warm, 100);
  EXPECT_EQ(blue, 0);
  EXPECT_GT(shadowInk, 300) << "the shadow has the emoji's shape, moved by its offset";
}

TEST(TextScriptsTest, NamesInManyScriptsLookRight) {
  auto fallback = std::make_shared<FontFallback>();
  Painter painter(420, 330);
  painter.clear({0.96f, 0.95f, 0.9f, 1.0f});
  TextSettings s = settingsWith(fallback, 30.0f);
  s.color = {0.1f, 0.1f, 0.15f, 1.0f};
  const Rect row{-200.0f, -20.0f, 400.0f, 40.0f};
  const char* rows[] = {
      "Mia \u0645\u062D\u0645\u062F",
      "<color=#E02020>\u0645</color><color=#10A010>\u062D</color><color=#2040F0>\u0645</color>"
      "<color=#E09000>\u062F</color><color=#1A1A26> \u05D3\u05D5\u05D3 2</color>",
      "\u092A\u094D\u0930\u093F\u092F\u093E \u09B8\u09CC\u09AE\u09BF\u09A4\u09CD\u09B0 \u0BA4\u0BAE\u0BBF\u0BB4\u0BCD",
      "\u738B\u82B3 \u3055\u304F\u3089 \uC9C0\uBBFC \u0E2A\u0E21\u0E0A\u0E32\u0E22",
      "Nguy\u1EC5n \u0391\u03BB\u03AD\u03BE\u03B7 \u0410\u043D\u044F",
  };
  float y = 300.0f;
  for (const char* text : rows) {
    // The tags' colours multiply the text colour: the row with per-letter colours is set in white.
    TextSettings own = s;
    if (std::string_view(text).find("<color") != std::string_view::npos) own.color = Color::white();
    painter.drawText(TextLayout::build(text, own, row), Affine2D::translation({210.0f, y}));
    y -= 50.0f;
  }
  TextSettings emoji = s;
  emoji.outlineWidth = 2.0f;
  DropShadow shadow;
  shadow.enabled = true;
  shadow.color = {0.0f, 0.0f, 0.0f, 0.5f};
  shadow.offsetX = 3.0f;
  shadow.offsetY = -3.0f;
  const Color outline{1.0f, 0.2f, 0.6f, 1.0f};
  painter.drawText(TextLayout::build("Zoe \U0001F1EF\U0001F1F5\U0001F44B\U0001F3FD\U0001F468\u200D\U0001F469\u200D"
                                     "\U0001F467\U0001F389",
                                     emoji, row),
                   Affine2D::translation({210.0f, y}), &shadow, &outline);
  EXPECT_TRUE(test::matchesGolden(*painter.toTexture(), "names_in_many_scripts"));
}

}  // namespace
}  // namespace letrova::gfx
