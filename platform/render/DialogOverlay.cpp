/*
 * Draws a modal confirmation card over a finished frame. The card source is asked afresh for each
 * draw and each state text, and without a card nothing is drawn. One static calculation turns a
 * screen size into the rects of card, texts and buttons, so drawing and a hit test that asks it
 * agree on where the buttons are. The four texts are laid out again only when the card or the
 * screen size differs from the last draw.
 */
#include "platform/render/DialogOverlay.h"

#include <algorithm>

#include "platform/gfx/TextLayout.h"
#include "platform/views/ViewAssets.h"

namespace letrova {

namespace {

constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kCard{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kTitle{0.1f, 0.1f, 0.12f, 1.0f};
constexpr Color kMessage{0.3f, 0.3f, 0.33f, 1.0f};
constexpr Color kNoFill{0.92f, 0.92f, 0.94f, 1.0f};
constexpr Color kNoText{0.2f, 0.2f, 0.25f, 1.0f};
constexpr Color kYesFill{0.13f, 0.45f, 0.93f, 1.0f};
constexpr Color kYesText{1.0f, 1.0f, 1.0f, 1.0f};

// Sizes in units of the reference canvas (1080 x 1920), scaled to the screen like the screens themselves.
constexpr float kCardWidth = 900.0f;
constexpr float kCardHeight = 460.0f;
constexpr float kDialogPadding = 56.0f;
constexpr float kTitleHeight = 80.0f;
constexpr float kTitleSize = 54.0f;
constexpr float kMessageSize = 40.0f;
constexpr float kButtonWidth = 240.0f;
constexpr float kButtonHeight = 104.0f;
constexpr float kButtonGap = 28.0f;
constexpr float kButtonTextSize = 40.0f;

gfx::FontPtr fontNamed(const std::string& name) {
  if (!name.empty()) {
    try {
      // The overlay belongs to no registry: the face comes from the shared font cache.
      if (gfx::FontPtr font = ViewAssets::font(nullptr, name)) return font;
    } catch (const std::exception&) {
      // A missing face falls back to the default font: a confirmation must always be readable.
    }
  }
  // Reached for an empty name, a null font and a failed load alike.
  return ViewAssets::defaultFont();
}

gfx::TextGeometry laidOut(const std::string& text, const gfx::FontPtr& font, float size, gfx::TextAlignment alignment,
                          Color color, bool wrap, const Rect& rect) {
  gfx::TextSettings settings;
  settings.font = font;
  settings.fontSize = size;
  settings.alignment = alignment;
  settings.color = color;
  // Card texts are shown as typed, not read as markup.
  settings.richText = false;
  settings.wrap = wrap;
  return gfx::TextLayout::build(text, settings, rect);
}

}  // namespace

DialogOverlay::Layout DialogOverlay::layout(Vec2 screen) {
  Layout l;
  // The smaller ratio lets the whole reference canvas fit: 1920 x 1080 gives min(1.78, 0.5625) =
  // 0.5625, so the card is about 506 x 259 pixels.
  l.unit = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
  const float u = l.unit;
  const float width = std::min(kCardWidth * u, screen.x * 0.9f);
  const float height = kCardHeight * u;
  l.card = {(screen.x - width) * 0.5f, (screen.y - height) * 0.5f, width, height};
  const float pad = kDialogPadding * u;
  // y grows upwards: the title hangs from the card's top edge, the buttons stand on its bottom
  // edge. On 1080 x 1920 the card starts at (90, 730) and the title's lower edge is 1134 - 80 =
  // 1054.
  const float top = l.card.y + l.card.height - pad;
  l.title = {l.card.x + pad, top - kTitleHeight * u, width - 2.0f * pad, kTitleHeight * u};
  const float buttonBottom = l.card.y + pad * 0.7f;
  l.yes = {l.card.x + width - pad - kButtonWidth * u, buttonBottom, kButtonWidth * u, kButtonHeight * u};
  l.no = {l.yes.x - kButtonGap * u - kButtonWidth * u, buttonBottom, kButtonWidth * u, kButtonHeight * u};
  const float messageBottom = buttonBottom + kButtonHeight * u + pad * 0.5f;
  // The message gets what is left between buttons and title: on 1080 x 1920 from 901.2 up to 1054
  // - 16.8 = 1037.2, so 136 high. The bound of 0 keeps the height from going negative.
  l.message = {l.title.x, messageBottom, l.title.width, std::max(l.title.y - pad * 0.3f - messageBottom, 0.0f)};
  return l;
}

DialogOverlay::DialogOverlay(CardSource card, std::string titleFont, std::string bodyFont)
    : m_card(std::move(card)), m_titleFont(std::move(titleFont)), m_bodyFont(std::move(bodyFont)) {}

std::string DialogOverlay::state() const {
  const std::optional<DialogCard> card = m_card ? m_card() : std::nullopt;
  if (!card) return {};
  // Each part on a line of its own, so that two different cards never give the same text.
  return card->title + "\n" + card->message + "\n" + card->yesLabel + "\n" + card->noLabel;
}

void DialogOverlay::draw(gfx::Painter& screen) {
  const std::optional<DialogCard> card = m_card ? m_card() : std::nullopt;
  if (!card) return;
  const Vec2 size{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  const Layout l = layout(size);
  const float u = l.unit;
  // m_laidOut starts empty, so the first card is always laid out. The fonts need no part in this
  // test, as their names are set only at construction.
  if (m_laidOut != card || m_size != size) {
    // Laid out in screen pixels: the text sizes are the reference canvas's sizes times the screen's unit.
    const gfx::FontPtr titleFont = fontNamed(m_titleFont);
    const gfx::FontPtr bodyFont = fontNamed(m_bodyFont);
    m_title = laidOut(card->title, titleFont, kTitleSize * u, gfx::TextAlignment::MiddleLeft, kTitle, false, l.title);
    m_message =
        laidOut(card->message, bodyFont, kMessageSize * u, gfx::TextAlignment::UpperLeft, kMessage, true, l.message);
    m_yes = laidOut(card->yesLabel, titleFont, kButtonTextSize * u, gfx::TextAlignment::MiddleCenter, kYesText, false,
                    l.yes);
    m_no = laidOut(card->noLabel, titleFont, kButtonTextSize * u, gfx::TextAlignment::MiddleCenter, kNoText, false,
                   l.no);
    // Recorded after all four builds, so a build that throws is tried again at the next draw of
    // this card.
    m_laidOut = card;
    m_size = size;
  }
  const Affine2D identity;
  screen.fillRect({0.0f, 0.0f, size.x, size.y}, identity, kDim);
  screen.fillRect(l.card, identity, kCard);
  screen.fillRect(l.no, identity, kNoFill);
  screen.fillRect(l.yes, identity, kYesFill);
  screen.drawText(m_title, identity);
  screen.drawText(m_message, identity);
  screen.drawText(m_no, identity);
  screen.drawText(m_yes, identity);
}

}  // namespace letrova
