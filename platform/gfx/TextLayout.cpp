#include "platform/gfx/TextLayout.h"

#include "platform/gfx/RichText.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace letrova::gfx {

namespace {

// Glyph images larger than this many pixels per em are not worth their memory; bigger text is drawn scaled up.
constexpr float kMaxPixelSize = 1024.0f;

struct PlacedGlyph {
  std::uint32_t glyphId = 0;
  std::size_t cluster = 0;
  float x = 0.0f;        // pen position from the line start, canvas units
  float advance = 0.0f;  // canvas units
  float xOffset = 0.0f;
  float yOffset = 0.0f;
  bool space = false;
};

struct Line {
  std::vector<PlacedGlyph> glyphs;
  float width = 0.0f;
};

bool isBreakableSpace(char c) { return c == ' ' || c == '\t'; }

// Restarts pen positions at 0 and measures the line without its trailing spaces.
Line makeLine(std::vector<PlacedGlyph> glyphs) {
  Line line;
  float pen = 0.0f;
  for (PlacedGlyph& glyph : glyphs) {
    glyph.x = pen;
    pen += glyph.advance;
    if (!glyph.space) {
      line.width = pen;
    }
  }
  line.glyphs = std::move(glyphs);
  return line;
}

// Greedy breaking: a line ends after the last space that still fits, or before the glyph that overflows.
void wrapParagraph(std::vector<PlacedGlyph> glyphs, float width, std::vector<Line>& lines) {
  std::size_t start = 0;
  std::size_t lastBreak = 0;  // index after the last space of the current line, 0 when none
  float pen = 0.0f;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const PlacedGlyph& glyph = glyphs[i];
    if (!glyph.space && i > start && pen + glyph.advance > width) {
      const std::size_t breakAt = lastBreak > start ? lastBreak : i;
      lines.push_back(makeLine({glyphs.begin() + static_cast<std::ptrdiff_t>(start),
                                glyphs.begin() + static_cast<std::ptrdiff_t>(breakAt)}));
      start = breakAt;
      lastBreak = 0;
      pen = 0.0f;
      for (std::size_t k = start; k < i; ++k) {
        pen += glyphs[k].advance;
      }
    }
    if (glyph.space) {
      lastBreak = i + 1;
    }
    pen += glyph.advance;
  }
  lines.push_back(makeLine({glyphs.begin() + static_cast<std::ptrdiff_t>(start), glyphs.end()}));
}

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
  const float boldExtra = font.boldExtraAdvance(settings.style) * scale;

  // Paragraphs (explicit lines), shaped one by one, then broken into lines.
  std::vector<Line> lines;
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
    std::vector<PlacedGlyph> glyphs;
    for (const ShapedGlyph& shaped : font.shape(plain, begin, shapedEnd)) {
      PlacedGlyph glyph;
      glyph.glyphId = shaped.glyphId;
      glyph.cluster = shaped.cluster;
      glyph.advance = shaped.xAdvance * scale + boldExtra;
      glyph.xOffset = shaped.xOffset * scale;
      glyph.yOffset = shaped.yOffset * scale;
      glyph.space = shaped.cluster < plain.size() && isBreakableSpace(plain[shaped.cluster]);
      glyphs.push_back(glyph);
    }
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
    std::uint32_t glyphId;
    std::size_t cluster;
  };
  std::vector<Pending> pending;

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
      auto bitmap = font.glyphBitmap(glyph.glyphId, pixelSize, settings.style);
      if (bitmap->empty()) {
        continue;  // no ink: spaces and the like have no quad
      }
      const std::size_t outline =
          outlined ? addBitmap(font.outlineBitmap(glyph.glyphId, pixelSize, settings.style, outlinePixels)) : 0;
      const Color tint = glyph.cluster < rich.tints.size() ? rich.tints[glyph.cluster] : Color::white();
      pending.push_back({addBitmap(bitmap), outline, lineX + glyph.x + glyph.xOffset, baseline + glyph.yOffset,
                         settings.color * tint, glyph.glyphId, glyph.cluster});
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
  auto glyphs = std::make_shared<std::vector<QuadGlyph>>();
  glyphs->reserve(pending.size());
  // Each quad's characters: from its cluster to the next cluster after it in the string.
  std::vector<std::size_t> clusterStarts;
  clusterStarts.reserve(pending.size());
  for (const Pending& quad : pending) clusterStarts.push_back(quad.cluster);
  std::sort(clusterStarts.begin(), clusterStarts.end());
  for (const Pending& quad : pending) {
    const GlyphBitmap& bitmap = *bitmaps[quad.bitmap];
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
    glyphs->push_back({settings.font, quad.glyphId, settings.style, pixelSize, bitmap.left, bitmap.top, bitmap.width,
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

float TextLayout::caretX(std::string_view text, const TextSettings& settings, const Rect& rect, std::size_t caret) {
  if (!settings.font || !(settings.fontSize > 0.0f) || !std::isfinite(settings.fontSize)) {
    return rect.x;
  }
  const Font& font = *settings.font;
  const RichText rich = settings.richText ? RichText::parse(text) : RichText::plainText(text);
  const std::string& plain = rich.plain;
  std::size_t end = std::min(plain.find('\n'), plain.size());
  if (end > 0 && plain[end - 1] == '\r') {
    --end;
  }
  const float scale = settings.fontSize / static_cast<float>(font.unitsPerEm());
  const float boldExtra = font.boldExtraAdvance(settings.style) * scale;
  std::vector<PlacedGlyph> glyphs;
  float before = 0.0f;
  for (const ShapedGlyph& shaped : font.shape(plain, 0, end)) {
    PlacedGlyph glyph;
    glyph.advance = shaped.xAdvance * scale + boldExtra;
    glyph.space = shaped.cluster < plain.size() && isBreakableSpace(plain[shaped.cluster]);
    // Offsets count in the string as given; with rich text they are offsets into the plain text.
    if (shaped.cluster < caret) {
      before += glyph.advance;
    }
    glyphs.push_back(glyph);
  }
  const Line line = makeLine(std::move(glyphs));
  switch (horizontalPart(settings.alignment)) {
    case 1:
      return rect.center().x - line.width * 0.5f + before;
    case 2:
      return rect.max().x - line.width + before;
    default:
      return rect.x + before;
  }
}

}  // namespace letrova::gfx
