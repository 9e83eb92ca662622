/*
 * Builds the house-advertisement pictures and the feed data that goes with them. Each Look holds
 * what differs between cards; card() wraps it in an Artwork whose drawing routine paints the
 * shared layout when it is called with a canvas and a random source. forThisApp() pairs each
 * picture with its platform and click-through address.
 */
#include "tools/demo-content/AdCards.h"

#include <cairo.h>

#include "tools/demo-content/ArtShapes.h"

namespace letrova {
namespace {

using S = ArtShapes;

// The two colours are 0xRRGGBB values. The text pointers are not owned, so they must outlive the
// drawing routine that copies them; string literals do.
struct Look {
  const char* file;
  const char* title;
  const char* tagline;
  const char* glyph;  // UTF-8 of the icon font code point
  std::uint32_t from;
  std::uint32_t to;
};

Artwork card(const Look& look, const DemoFonts& fonts) {
  gfx::FontPtr icons = fonts.icons();
  gfx::FontPtr sans = fonts.sans();
  gfx::FontPtr bold = fonts.sansBold();
  // The routine can run after card() has returned, so it captures the look and the font pointers
  // by value; references to these locals would dangle.
  return {look.file, static_cast<int>(AdCards::kWidth), static_cast<int>(AdCards::kHeight),
          [look, icons, sans, bold](ArtCanvas& canvas, DemoRandom& random) {
            cairo_t* cr = canvas.cr();
            const double w = AdCards::kWidth;
            const double h = AdCards::kHeight;
            S::roundedRect(cr, 0, 0, w, h, 34);
            // The gradient runs along the diagonal, from the top-left corner to the bottom-right
            // one.
            S::setLinear(cr, 0, 0, w, h, {{0.0, look.from}, {1.0, look.to}});
            cairo_fill(cr);
            // Faint white circles with centres from x = 270 (600 * 0.45) to the right edge, so
            // they gather away from the icon tile. Each takes four random numbers, so a change in
            // their count shifts whatever is drawn from the same source later.
            for (int i = 0; i < 6; ++i) {
              S::circle(cr, random.uniform(w * 0.45, w), random.uniform(0, h), random.uniform(30, 110));
              S::setColor(cr, 0xFFFFFF, random.uniform(0.06, 0.14));
              cairo_fill(cr);
            }
            S::roundedRect(cr, 36, 70, 160, 160, 40);
            S::setColor(cr, 0xFFFFFF, 0.95);
            cairo_fill(cr);
            ArtText icon;
            icon.font = icons;
            icon.size = 100;
            icon.centreInk = true;
            // The casts keep the low byte of each shift: 0x5B86E5 becomes 91, 134, 229. Using the
            // gradient's end colour ties the icon to its card.
            icon.color = Color::fromBytes(static_cast<std::uint8_t>(look.to >> 16),
                                          static_cast<std::uint8_t>(look.to >> 8), static_cast<std::uint8_t>(look.to));
            // The box is the white tile itself, which puts the middle of the glyph's ink at (116,
            // 150).
            canvas.text(look.glyph, icon, 36, 70, 160, 160);
            ArtText title;
            title.font = bold;
            // The size starts at 46 and drops in steps of 2 until the title is at most 350 units
            // wide, just inside its 360-unit box. It stops at 24, so a title still too wide there
            // overflows.
            title.size = 46;
            while (title.size > 24 && ArtCanvas::measure(look.title, title).first > 350) title.size -= 2;
            title.alignment = gfx::TextAlignment::MiddleLeft;
            // Offsets have y up, so this shadow falls 2 units to the right and 3 down.
            title.shadow = gfx::DropShadow{{0.0f, 0.0f, 0.0f, 0.25f}, 2.0f, -3.0f, true};
            canvas.text(look.title, title, 224, 70, 360, 70);
            ArtText tagline;
            tagline.font = sans;
            tagline.size = 25;
            tagline.alignment = gfx::TextAlignment::MiddleLeft;
            tagline.color = {1.0f, 1.0f, 1.0f, 0.9f};
            canvas.text(look.tagline, tagline, 226, 138, 360, 40);
            S::roundedRect(cr, 226, 194, 150, 50, 25);
            S::setColor(cr, 0xFFFFFF);
            cairo_fill(cr);
            ArtText button;
            button.font = bold;
            button.size = 24;
            button.color = icon.color;
            canvas.text("GET IT", button, 226, 194, 150, 50);
          }};
}

}  // namespace

std::vector<AdCards::Card> AdCards::forThisApp(const DemoFonts& fonts) {
  const Look frames{"ad_photo_frames.png", "Photo Frames", "Frame your best moments",
                    "\xEF\x80\xB0",        0x36D1DC,       0x5B86E5};
  const Look greetings{"ad_greeting_cards.png", "Greeting Cards", "Wishes for every day",
                       "\xEF\x83\xA0",          0xFF9A8B,         0xFF5E7E};
  const Look puzzles{"ad_puzzle_fun.png", "Puzzle Fun", "A new puzzle every day", "\xEF\x84\xAE", 0x56AB2F, 0x9CD65A};
  const Look self{"ad_letrova.png", "Letrova", "Your name, in art", "\xEF\x81\x80", 0xF7971E, 0xF5B700};
  const Look stickers{"ad_sticker_studio.png", "Sticker Studio", "Make your own stickers",
                      "\xEF\x80\x85",          0xB06AB3,         0x4568DC};
  // The order here is the feed order. The self-advertisement builds its address from kAppPackage,
  // so the two stay in step if the identifier changes.
  return {
      {card(frames, fonts), "android", "market://details?id=com.letrova.photoframes"},
      {card(greetings, fonts), "android", "market://details?id=com.letrova.greetings"},
      {card(puzzles, fonts), "ios", "market://details?id=com.letrova.puzzlefun"},
      {card(self, fonts), "android", std::string("market://details?id=") + kAppPackage},
      {card(stickers, fonts), "android", "market://details?id=com.letrova.stickerstudio"},
  };
}

}  // namespace letrova
