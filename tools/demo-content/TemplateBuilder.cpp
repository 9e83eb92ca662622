/*
 * Turns a template design into its three products: the document that describes one page, the named
 * files of the package, and a preview texture. packageFiles calls document and adds the pictures
 * and fonts the design names; thumbnail paints the same layers itself in the order background,
 * frame, stickers, texts. The document and the preview share fittedSize, colourAt and
 * perLetterText, so both use the same letter size and colours. A design that cannot be met, such
 * as a text too large for its box, raises std::invalid_argument.
 */
#include "tools/demo-content/TemplateBuilder.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "document/DocumentWriter.h"
#include "document/ValueText.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/CairoStateGuard.h"
#include "platform/gfx/GradientEffect.h"
#include "tools/demo-content/ArtCanvas.h"
#include "tools/demo-content/ArtShapes.h"

namespace letrova {
namespace {

constexpr double kCanvas = 1080.0;
// How much of its box a text may fill; the rest is a margin for the glyphs' overhang.
constexpr double kFill = 0.92;

Color rgba(std::uint32_t rgb, float alpha = 1.0f) {
  return {((rgb >> 16) & 0xFFu) / 255.0f, ((rgb >> 8) & 0xFFu) / 255.0f, (rgb & 0xFFu) / 255.0f, alpha};
}

// A missing colour stops the build with the text's name and the count it needs: index 3 with three
// colours reports 4.
std::uint32_t colourAt(const Templates::Text& text, std::size_t index) {
  if (index >= text.colours.size()) {
    throw std::invalid_argument("template text \"" + text.text + "\" needs " + std::to_string(index + 1) + " colours");
  }
  return text.colours[index];
}

// The box of a layer in design units (top-left corner, y down) from its anchored position in the middle.
struct Box {
  double left, top, width, height;
};

// The design counts from the middle of the canvas to the middle of the layer, with y upwards. A
// 300 by 100 layer at (100, 200) gets left = 540 + 100 - 150 = 490 and top = 540 - 200 - 50 = 290.
Box boxOf(double x, double y, double width, double height) {
  return {kCanvas / 2 + x - width / 2, kCanvas / 2 - y - height / 2, width, height};
}

}  // namespace

TemplateBuilder::TemplateBuilder(const DemoFonts& fonts, ArtLibrary& art) : m_fonts(fonts), m_art(art) {}

// Wraps each character in its own colour tag and goes round the colours: "abc" with two colours
// takes the first, the second and the first again. Spaces use up a colour too. It goes byte by
// byte, so the text has to be ASCII. An empty list is refused, as the cycle divides by its length.
std::string TemplateBuilder::perLetterText(const std::string& plain, const std::vector<std::uint32_t>& colours) {
  if (colours.empty()) throw std::invalid_argument("per-letter colours need at least one colour");
  std::string tagged;
  std::size_t k = 0;
  for (char c : plain) {
    char tag[24];
    // The mask keeps the number to six digits, so the 14 characters fit the buffer.
    std::snprintf(tag, sizeof tag, "<color=#%06X", colours[k] & 0xFFFFFFu);
    tagged += tag;
    tagged += "FF>";
    tagged += c;
    tagged += "</color>";
    k = (k + 1) % colours.size();
  }
  return tagged;
}

// Tries the wanted size and goes down in steps of 2 until the measured text fills at most 92
// percent of the box both ways; a 500-wide box allows 460. Sizes of 20 and below are never tried,
// so a text that needs them throws. The plain text is measured, without colour tags.
int TemplateBuilder::fittedSize(const Templates::Text& text) const {
  ArtText style;
  style.font = m_fonts.package(text.font).font;
  for (int size = text.size; size > 20; size -= 2) {
    style.size = size;
    const auto [width, height] = ArtCanvas::measure(text.text, style);
    if (width <= text.width * kFill && height <= text.height * kFill) return size;
  }
  throw std::invalid_argument("template text \"" + text.text + "\" does not fit its box");
}

ItemDatabase TemplateBuilder::document(const Templates::Design& design) const {
  ItemEntry page;
  // Either the image or the colour is filled in, and the other is an empty string.
  if (design.background.empty()) {
    page.bgImage = "";
    page.bgColor = colorText(rgba(design.backgroundColour));
  } else {
    page.bgImage = design.background;
    page.bgColor = "";
  }
  page.frameImg = design.frame;
  for (const Templates::Sticker& s : design.stickers) {
    StickersDetails sticker;
    sticker.StickerUrl = s.file;
    sticker.stickerPosX = numberText(static_cast<float>(s.x));
    sticker.stickerPosY = numberText(static_cast<float>(s.y));
    sticker.scale = "1";
    sticker.indexNo = 1;
    sticker.stickerWidth = numberText(static_cast<float>(s.width));
    sticker.stickerHeight = numberText(static_cast<float>(s.height));
    page.stickerDetails.push_back(sticker);
  }
  for (const Templates::Text& t : design.texts) {
    TextDetails text;
    text.maskImg = t.pattern;
    text.fontName = t.font;
    // "1" switches the drop shadow off; otherwise the number is the shadow's opacity.
    text.isEnableShadow = t.shadow > 0.0 ? numberText(static_cast<float>(t.shadow)) : "1";
    // Defaults for the styles that use fewer colours; the switch below overwrites what its style
    // needs.
    text.shaderColor2 = "000000";
    text.shaderColor3 = "000000";
    text.shaderColor4 = "000000";
    text.direction = "none";
    text.text = t.text;
    switch (t.colour) {
      case Templates::Colour::Prototype:
        text.colorStyle = 0;
        text.shaderColor1 = "FFFFFFFF";
        break;
      case Templates::Colour::Solid:
        text.colorStyle = 1;
        text.shaderColor1 = colorText(rgba(colourAt(t, 0)));
        break;
      case Templates::Colour::Gradient:
        if (!gfx::gradientDirectionFromName(t.direction)) {
          throw std::invalid_argument("template text \"" + t.text + "\": no gradient direction " + t.direction);
        }
        text.colorStyle = 2;
        text.shaderColor1 = colorText(rgba(colourAt(t, 0)));
        text.shaderColor2 = colorText(rgba(colourAt(t, 1)));
        text.shaderColor3 = colorText(rgba(colourAt(t, 2)));
        text.shaderColor4 = colorText(rgba(colourAt(t, 3)));
        text.direction = t.direction;
        break;
      case Templates::Colour::PerLetter: {
        // The cycle is read back from the colour fields; a field left out ends it.
        text.colorStyle = 3;
        // With two colours, fields one and two are set and the last two are reset. Without the
        // reset their default of 000000 would stay and be read as two more colours in the cycle.
        std::optional<std::string>* fields[] = {&text.shaderColor1, &text.shaderColor2, &text.shaderColor3,
                                                &text.shaderColor4};
        if (t.colours.empty() || t.colours.size() > 4) {
          throw std::invalid_argument("template text \"" + t.text + "\": per-letter colours take 1 to 4 colours");
        }
        for (std::size_t i = 0; i < 4; ++i) {
          if (i < t.colours.size()) {
            *fields[i] = colorText(rgba(t.colours[i]));
          } else {
            fields[i]->reset();
          }
        }
        text.text = perLetterText(t.text, t.colours);
        break;
      }
    }
    text.shadowGap = "0";
    text.shadowOpacity = numberText(static_cast<float>(t.shadow));
    text.textSize = integerText(fittedSize(t));
    text.textHeight = numberText(static_cast<float>(t.height));
    text.textOpacity = "1";
    text.textRotateX = "0";
    text.textRotateY = "0";
    text.textPosX = numberText(static_cast<float>(t.x));
    text.textPosY = numberText(static_cast<float>(t.y));
    text.scale = "1";
    text.textWidth = numberText(static_cast<float>(t.width));
    text.indexNo = 1;
    page.textNameDetails.push_back(text);
  }
  ItemDatabase database;
  database.list.push_back(page);
  return database;
}

std::vector<std::pair<std::string, Bytes>> TemplateBuilder::packageFiles(const Templates::Design& design) const {
  std::vector<std::pair<std::string, Bytes>> files;
  const std::string xml = writeItemDatabaseXml(document(design));
  files.emplace_back(kDocumentName, Bytes(xml.begin(), xml.end()));
  // One set covers pictures and fonts, so a file goes in once, at its first use: a sticker placed
  // three times gives one entry.
  std::set<std::string> added;
  auto picture = [&](const std::string& file) {
    if (file.empty() || !added.insert(file).second) return;
    files.emplace_back(file, m_art.png(file));
  };
  picture(design.background);
  picture(design.frame);
  for (const Templates::Sticker& sticker : design.stickers) picture(sticker.file);
  for (const Templates::Text& text : design.texts) picture(text.pattern);
  for (const Templates::Text& text : design.texts) {
    const std::string name = text.font + kFontPackageSuffix;
    if (!added.insert(name).second) continue;
    files.emplace_back(name, readWholeFile(m_fonts.package(text.font).source));
  }
  return files;
}

gfx::TexturePtr TemplateBuilder::thumbnail(const Templates::Design& design) const {
  // The canvas has kThumbnailSize pixels but is addressed in the 1080 design units, so the layers'
  // numbers go in unscaled.
  ArtCanvas canvas(kThumbnailSize, kThumbnailSize, kCanvas, kCanvas);
  cairo_t* cr = canvas.cr();
  const std::uint64_t seed = m_art.seed();
  if (design.background.empty()) {
    ArtShapes::setColor(cr, design.backgroundColour);
    cairo_paint(cr);
  } else {
    m_art.find(design.background).drawInto(canvas, seed, 0, 0, kCanvas, kCanvas);
  }
  if (!design.frame.empty()) m_art.find(design.frame).drawInto(canvas, seed, 0, 0, kCanvas, kCanvas);
  for (const Templates::Sticker& s : design.stickers) {
    const Box box = boxOf(s.x, s.y, s.width, s.height);
    m_art.find(s.file).drawInto(canvas, seed, box.left, box.top, box.width, box.height);
  }
  for (const Templates::Text& t : design.texts) {
    const Box box = boxOf(t.x, t.y, t.width, t.height);
    ArtText style;
    style.font = m_fonts.package(t.font).font;
    style.size = fittedSize(t);
    if (t.shadow > 0.0) {
      style.shadow = gfx::DropShadow{{0.0f, 0.0f, 0.0f, static_cast<float>(t.shadow)}, 5.0f, -5.0f, true};
    }
    std::string shown = t.text;
    switch (t.colour) {
      case Templates::Colour::Prototype:
        break;
      case Templates::Colour::Solid:
        style.color = rgba(colourAt(t, 0));
        break;
      case Templates::Colour::Gradient:
        style.gradient = gfx::GradientEffect{*gfx::gradientDirectionFromName(t.direction), rgba(colourAt(t, 0)),
                                             rgba(colourAt(t, 1)), rgba(colourAt(t, 2)), rgba(colourAt(t, 3))};
        break;
      case Templates::Colour::PerLetter:
        shown = perLetterText(t.text, t.colours);
        break;
    }
    if (t.pattern.empty()) {
      canvas.text(shown, style, box.left, box.top, box.width, box.height);
      continue;
    }
    // A pattern fill: the shadow under the letters, then the pattern, as large as the box's longer side, through
    // the glyphs.
    if (style.shadow) {
      // The copy takes the shadow's colour as its text colour and drops its own shadow. The offset
      // counts upwards while canvas y runs down, hence the minus: -5 puts it 5 units lower.
      ArtText shadow = style;
      shadow.color = style.shadow->color;
      shadow.shadow.reset();
      canvas.text(shown, shadow, box.left + style.shadow->offsetX, box.top - style.shadow->offsetY, box.width,
                  box.height);
    }
    const Artwork& pattern = m_art.find(t.pattern);
    // A square on the longer side, centred, covers the box without distorting the pattern: for 900
    // by 300 the side is 900 and the top moves up by 300.
    const double side = std::max(box.width, box.height);
    canvas.textFilledWith(shown, style, box.left, box.top, box.width, box.height, [&] {
      pattern.drawInto(canvas, seed, box.left + (box.width - side) / 2, box.top + (box.height - side) / 2, side, side);
    });
  }
  return canvas.toTexture(design.name + ".png");
}

}  // namespace letrova
