#include "platform/gfx/TextLayout.h"

#include "platform/gfx/Graphemes.h"
#include "platform/gfx/RichText.h"
#include "platform/gfx/TextRuns.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace letrova::gfx {

namespace {

// Glyph images larger than this many pixels per em are not worth their memory; bigger text is drawn scaled up.
constexpr float kMaxPixelSize = 1024.0f;

struct PlacedGlyph {
  FontPtr font;  // the font it is drawn from: the text's or a fallback
  std::uint32_t glyphId = 0;
  std::size_t cluster = 0;
  float x = 0.0f;        // pen position from the line start, canvas units
  float advance = 0.0f;  // canvas units
  float xOffset = 0.0f;
  float yOffset = 0.0f;
  bool space = false;
  std::uint8_t level = 0;
};

struct Line {
  std::vector<PlacedGlyph> glyphs;
  float width = 0.0f;
};

// Testing single bytes works in UTF-8, since multi-byte characters never contain these values. A
// no-break space therefore does not break.
bool isBreakableSpace(char c) { return c == ' ' || c == '\t'; }

// Takes one line's glyphs in logical order, leaves out its trailing spaces, puts the rest in visual order and
// places them from 0.
Line makeLine(std::vector<PlacedGlyph> glyphs) {
  while (!glyphs.empty() && glyphs.back().space) glyphs.pop_back();
  visualOrder(glyphs, [](const PlacedGlyph& g) { return g.level; });
  Line line;
  float pen = 0.0f;
  for (PlacedGlyph& glyph : glyphs) {
    glyph.x = pen;
    pen += glyph.advance;
  }
  line.width = pen;
  line.glyphs = std::move(glyphs);
  return line;
}

// The glyphs of one paragraph of plain, in logical order, in canvas units. runs keeps their fonts alive.
std::vector<PlacedGlyph> placeParagraph(const std::string& plain, std::size_t begin, std::size_t end,
                                        const TextSettings& settings, std::vector<RunGlyph>& runs) {
  runs = shapeParagraph(plain, begin, end, settings.font, settings.fallback.get());
  std::vector<PlacedGlyph> glyphs;
  glyphs.reserve(runs.size());
  for (const RunGlyph& shaped : runs) {
    const Font& font = *shaped.font;
    const float scale = settings.fontSize / static_cast<float>(font.unitsPerEm());
    PlacedGlyph glyph;
    glyph.font = shaped.font;
    glyph.glyphId = shaped.glyphId;
    glyph.cluster = shaped.cluster;
    glyph.advance = shaped.xAdvance * scale + font.boldExtraAdvance(settings.style) * scale;
    glyph.xOffset = shaped.xOffset * scale;
    glyph.yOffset = shaped.yOffset * scale;
    glyph.space = shaped.cluster < plain.size() && isBreakableSpace(plain[shaped.cluster]);
    glyph.level = shaped.level;
    glyphs.push_back(glyph);
  }
  return glyphs;
}

// A hollow box for a letter no font shows, where the font's own missing glyph has no ink: about the size of a
// capital letter, its border a tenth of its width.
std::shared_ptr<const GlyphBitmap> missingBox(const Font& font, float pixelSize) {
  auto box = std::make_shared<GlyphBitmap>();
  const float ascent = font.metrics().ascender / static_cast<float>(font.unitsPerEm()) * pixelSize;
  box->width = std::max(3, static_cast<int>(std::lround(pixelSize * 0.5f)));
  box->height = std::max(3, static_cast<int>(std::lround(ascent * 0.9f)));
  box->left = std::max(1, static_cast<int>(std::lround(pixelSize * 0.05f)));
  box->top = box->height;
  const int border = std::max(1, static_cast<int>(std::lround(static_cast<float>(box->width) * 0.1f)));
  box->alpha.assign(static_cast<std::size_t>(box->width) * static_cast<std::size_t>(box->height), 0);
  for (int y = 0; y < box->height; ++y) {
    for (int x = 0; x < box->width; ++x) {
      const bool edge = x < border || y < border || x >= box->width - border || y >= box->height - border;
      box->alpha[static_cast<std::size_t>(y) * box->width + x] = edge ? 255 : 0;
    }
  }
  return box;
}

// Greedy breaking: a line ends after the last space that still fits, or before the glyph that overflows.
void wrapParagraph(std::vector<PlacedGlyph> glyphs, float width, std::vector<Line>& lines) {
  std::size_t start = 0;
  std::size_t lastBreak = 0;  // index after the last space of the current line, 0 when none
  float pen = 0.0f;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const PlacedGlyph& glyph = glyphs[i];
    // A space never starts a new line, so spaces hang past the edge. Requiring i > start keeps at
    // least one glyph on each line, even when that glyph alone is wider than the width.
    if (!glyph.space && i > start && pen + glyph.advance > width) {
      const std::size_t breakAt = lastBreak > start ? lastBreak : i;
      lines.push_back(makeLine({glyphs.begin() + static_cast<std::ptrdiff_t>(start),
                                glyphs.begin() + static_cast<std::ptrdiff_t>(breakAt)}));
      start = breakAt;
      lastBreak = 0;
      pen = 0.0f;
      // Glyphs between the break and i move to the new line, so their advances are counted again.
      // With width 10 and advances of 3, "a bcd" overflows at c, breaks at index 2, and the pen
      // restarts at 3 for the b.
      for (std::size_t k = start; k < i; ++k) {
        pen += glyphs[k].advance;
      }
    }
    if (glyph.space) {
      lastBreak = i + 1;
    }
    pen += glyph.advance;
  }
  // Runs for an empty paragraph too, so a blank line still takes up height.
  lines.push_back(makeLine({glyphs.begin() + static_cast<std::ptrdiff_t>(start), glyphs.end()}));
}

// Both parts rely on TextAlignment listing three rows of left, centre, right: MiddleRight is 5,
// giving 5 % 3 = 2 and 5 / 3 = 1.
int horizontalPart(TextAlignment alignment) {
  return static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
}

int verticalPart(TextAlignment alignment) {
  return static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
}

}  // namespace

TextGeometry TextLayout::build(std::string_view text, const TextSettings& settings, const Rect& rect) {
  TextGeometry geometry;
  if (!settings.font || !(settings.fontSize > 0.0f) || !std::isfinite(settings.fontSize)) {
    return geometry;
  }
  const Font& font = *settings.font;
  const RichText rich = settings.richText ? RichText::parse(text) : RichText::plainText(text);
  const std::string& plain = rich.plain;

  const float scale = settings.fontSize / static_cast<float>(font.unitsPerEm());

  // Paragraphs (explicit lines), shaped one by one, then broken into lines.
  std::vector<Line> lines;
  std::vector<std::vector<RunGlyph>> runs;  // keeps the fonts of the glyphs alive until the images are made
  std::size_t begin = 0;
  while (begin <= plain.size()) {
    std::size_t end = plain.find('\n', begin);
    if (end == std::string::npos) {
      end = plain.size();
    }
    std::size_t shapedEnd = end;
    if (shapedEnd > begin && plain[shapedEnd - 1] == '\r') {
      --shapedEnd;
    }
    std::vector<PlacedGlyph> glyphs = placeParagraph(plain, begin, shapedEnd, settings, runs.emplace_back());
    if (settings.wrap && rect.width > 0.0f) {
      wrapParagraph(std::move(glyphs), rect.width, lines);
    } else {
      lines.push_back(makeLine(std::move(glyphs)));
    }
    begin = end + 1;
  }

  const FontMetrics metrics = font.metrics();
  const float ascender = metrics.ascender * scale;
  const float descender = metrics.descender * scale;
  const float lineHeight = (ascender - descender + metrics.lineGap * scale) * settings.lineSpacing;
  const float blockHeight = (ascender - descender) + static_cast<float>(lines.size() - 1) * lineHeight;
  float blockTop = rect.max().y;
  switch (verticalPart(settings.alignment)) {
    case 1:
      blockTop = rect.center().y + blockHeight * 0.5f;
      break;
    case 2:
      blockTop = rect.y + blockHeight;
      break;
    default:
      break;
  }
  geometry.lineCount = static_cast<int>(lines.size());
  geometry.preferredHeight = blockHeight;

  // Glyph images, each distinct one once in the atlas.
  const float pixelSize = std::min(settings.fontSize * std::max(settings.rasterScale, 1e-3f), kMaxPixelSize);
  const float unitsPerPixel = settings.fontSize / pixelSize;
  std::vector<std::shared_ptr<const GlyphBitmap>> bitmaps;
  std::unordered_map<const GlyphBitmap*, std::size_t> bitmapIndex;
  const bool outlined = settings.outlineWidth > 0.0f && std::isfinite(settings.outlineWidth);
  const float outlinePixels = outlined ? settings.outlineWidth / unitsPerPixel : 0.0f;
  auto addBitmap = [&](std::shared_ptr<const GlyphBitmap> bitmap) {
    auto [it, inserted] = bitmapIndex.emplace(bitmap.get(), bitmaps.size());
    if (inserted) {
      bitmaps.push_back(std::move(bitmap));
    }
    return it->second;
  };
  struct Pending {
    std::size_t bitmap;
    std::size_t outline;
    float penX;
    float baseline;
    Color color;
    std::uint32_t letter;
    std::uint32_t glyphId;
    std::size_t cluster;
    FontPtr font;
  };
  std::vector<Pending> pending;
  const std::vector<std::size_t> letterStarts = letterBoundaries(plain);
  auto letterOf = [&](std::size_t cluster) {
    const auto it = std::upper_bound(letterStarts.begin(), letterStarts.end(), cluster);
    return static_cast<std::uint32_t>(it == letterStarts.begin() ? 0 : it - letterStarts.begin() - 1);
  };
  std::shared_ptr<const GlyphBitmap> box;

  for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
    const Line& line = lines[lineIndex];
    geometry.preferredWidth = std::max(geometry.preferredWidth, line.width);
    float lineX = rect.x;
    switch (horizontalPart(settings.alignment)) {
      case 1:
        lineX = rect.center().x - line.width * 0.5f;
        break;
      case 2:
        lineX = rect.max().x - line.width;
        break;
      default:
        break;
    }
    const float baseline = blockTop - ascender - static_cast<float>(lineIndex) * lineHeight;
    for (const PlacedGlyph& glyph : line.glyphs) {
      const Font& from = *glyph.font;
      auto bitmap = from.glyphBitmap(glyph.glyphId, pixelSize, settings.style);
      std::shared_ptr<const GlyphBitmap> ring;
      if (bitmap->empty() && glyph.glyphId == 0 && !glyph.space) {
        // The font's missing glyph has no ink: a letter no font shows still shows as a box.
        if (!box) box = missingBox(font, pixelSize);
        bitmap = box;
        if (outlined) {
          GlyphBitmap grown = *box;
          ring = std::make_shared<GlyphBitmap>(std::move(grown));
        }
      }
      if (bitmap->empty()) {
        continue;  // no ink: spaces and the like have no quad
      }
      if (outlined && !ring) ring = from.outlineBitmap(glyph.glyphId, pixelSize, settings.style, outlinePixels);
      const std::size_t outline = outlined ? addBitmap(ring) : 0;
      const Color tint = glyph.cluster < rich.tints.size() ? rich.tints[glyph.cluster] : Color::white();
      pending.push_back({addBitmap(bitmap), outline, lineX + glyph.x + glyph.xOffset, baseline + glyph.yOffset,
                         settings.color * tint, letterOf(glyph.cluster), glyph.glyphId, glyph.cluster, glyph.font});
    }
  }
  if (pending.empty()) {
    return geometry;
  }

  std::vector<PixelRect> placements;
  geometry.atlas = GlyphAtlas::build(bitmaps, placements);
  const auto atlasWidth = static_cast<float>(geometry.atlas->width());
  const auto atlasHeight = static_cast<float>(geometry.atlas->height());
  geometry.vertices.reserve(pending.size() * TextGeometry::kVerticesPerQuad);
  geometry.quadLetters.reserve(pending.size());
  const bool anyColor = geometry.atlas->colorSurface() != nullptr;
  auto glyphs = std::make_shared<std::vector<QuadGlyph>>();
  glyphs->reserve(pending.size());
  // Each quad's characters: from its cluster to the next cluster after it in the string.
  std::vector<std::size_t> clusterStarts;
  clusterStarts.reserve(pending.size());
  for (const Pending& quad : pending) clusterStarts.push_back(quad.cluster);
  std::sort(clusterStarts.begin(), clusterStarts.end());
  for (const Pending& quad : pending) {
    const GlyphBitmap& bitmap = *bitmaps[quad.bitmap];
    geometry.quadLetters.push_back(quad.letter);
    if (anyColor) geometry.colorQuads.push_back(bitmap.isColor());
    const PixelRect& place = placements[quad.bitmap];
    const float left = quad.penX + static_cast<float>(bitmap.left) * unitsPerPixel;
    const float top = quad.baseline + static_cast<float>(bitmap.top) * unitsPerPixel;
    const float right = left + static_cast<float>(bitmap.width) * unitsPerPixel;
    const float bottom = top - static_cast<float>(bitmap.height) * unitsPerPixel;
    const float u0 = static_cast<float>(place.x) / atlasWidth;
    const float v0 = static_cast<float>(place.y) / atlasHeight;
    const float u1 = static_cast<float>(place.x + place.width) / atlasWidth;
    const float v1 = static_cast<float>(place.y + place.height) / atlasHeight;
    const TextVertex topLeft{left, top, 0.0f, quad.color, u0, v0};
    const TextVertex topRight{right, top, 0.0f, quad.color, u1, v0};
    const TextVertex bottomRight{right, bottom, 0.0f, quad.color, u1, v1};
    const TextVertex bottomLeft{left, bottom, 0.0f, quad.color, u0, v1};
    geometry.vertices.insert(geometry.vertices.end(),
                             {topLeft, topRight, bottomRight, bottomRight, bottomLeft, topLeft});
    const auto after = std::upper_bound(clusterStarts.begin(), clusterStarts.end(), quad.cluster);
    std::size_t clusterEnd = after == clusterStarts.end() ? plain.size() : *after;
    // A character without ink (a space) ends the cluster too, and a line break always does.
    clusterEnd = std::min(clusterEnd, plain.find_first_of(" \n\r\t", quad.cluster + 1));
    if (quad.cluster < plain.size()) clusterEnd = std::max(clusterEnd, quad.cluster + 1);
    glyphs->push_back({quad.font, quad.glyphId, settings.style, pixelSize, bitmap.left, bitmap.top, bitmap.width,
                       bitmap.height,
                       quad.cluster < plain.size() ? plain.substr(quad.cluster, clusterEnd - quad.cluster)
                                                   : std::string()});
    if (outlined) {
      const GlyphBitmap& ring = *bitmaps[quad.outline];
      geometry.outlines.push_back({placements[quad.outline], ring.left - bitmap.left, bitmap.top - ring.top});
    }
  }
  geometry.glyphs = std::move(glyphs);
  if (outlined) {
    geometry.outlinePixels = outlinePixels;
    // A pixel more than the width: the stroke's anti-aliased edge.
    geometry.outlineReach = settings.outlineWidth + unitsPerPixel;
  }
  return geometry;
}

std::vector<std::string> TextLayout::fallbackFamilies(std::string_view text, const TextSettings& settings) {
  std::vector<std::string> families;
  if (!settings.font || !settings.fallback) return families;
  const RichText rich = settings.richText ? RichText::parse(text) : RichText::plainText(text);
  const std::string& plain = rich.plain;
  std::size_t begin = 0;
  while (begin <= plain.size()) {
    const std::size_t end = std::min(plain.find('\n', begin), plain.size());
    for (const RunGlyph& glyph : shapeParagraph(plain, begin, end, settings.font, settings.fallback.get())) {
      if (glyph.font == settings.font) continue;
      std::string family = glyph.font->familyName();
      if (std::find(families.begin(), families.end(), family) == families.end()) families.push_back(std::move(family));
    }
    begin = end + 1;
  }
  return families;
}

float TextLayout::caretX(std::string_view text, const TextSettings& settings, const Rect& rect, std::size_t caret) {
  if (!settings.font || !(settings.fontSize > 0.0f) || !std::isfinite(settings.fontSize)) {
    return rect.x;
  }
  const RichText rich = settings.richText ? RichText::parse(text) : RichText::plainText(text);
  const std::string& plain = rich.plain;
  std::size_t end = std::min(plain.find('\n'), plain.size());
  if (end > 0 && plain[end - 1] == '\r') {
    --end;
  }
  // Offsets count in the string as given; with rich text they are offsets into the plain text.
  std::vector<RunGlyph> runs;
  std::vector<PlacedGlyph> logical = placeParagraph(plain, 0, end, settings, runs);
  // The letter the caret stands before (the end of the line when none), and whether it runs right to left.
  std::size_t target = std::string::npos;
  for (const PlacedGlyph& glyph : logical) {
    if (glyph.cluster >= caret) target = std::min(target, glyph.cluster);
  }
  const bool atEnd = target == std::string::npos;
  const std::uint8_t lastLevel = logical.empty() ? 0 : logical.back().level;
  const std::size_t lastCluster = logical.empty() ? 0 : logical.back().cluster;
  // Trailing spaces do not count in the line's width or placement, but a caret after them moves past them.
  float trailing = 0.0f;
  for (auto it = logical.rbegin(); it != logical.rend() && it->space; ++it) trailing += it->advance;
  const Line line = makeLine(logical);
  float x = 0.0f;
  if (line.glyphs.empty()) {
    x = atEnd ? trailing : 0.0f;
  } else if (atEnd && !logical.empty() && logical.back().space) {
    x = (lastLevel & 1) != 0 ? -trailing : line.width + trailing;
  } else {
    const std::size_t cluster = atEnd ? lastCluster : target;
    float left = line.width;
    float right = 0.0f;
    std::uint8_t level = 0;
    bool found = false;
    for (const PlacedGlyph& glyph : line.glyphs) {
      if (glyph.cluster != cluster) continue;
      left = std::min(left, glyph.x);
      right = std::max(right, glyph.x + glyph.advance);
      level = glyph.level;
      found = true;
    }
    const bool rightToLeft = (level & 1) != 0;
    // Before a letter: its leading edge; after the last one: its trailing edge.
    x = !found ? 0.0f : (rightToLeft != atEnd ? right : left);
  }
  switch (horizontalPart(settings.alignment)) {
    case 1:
      return rect.center().x - line.width * 0.5f + x;
    case 2:
      return rect.max().x - line.width + x;
    default:
      return rect.x + x;
  }
}

}  // namespace letrova::gfx
