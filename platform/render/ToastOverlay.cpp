#include "platform/render/ToastOverlay.h"

#include <algorithm>

#include "platform/gfx/TextLayout.h"
#include "platform/views/ViewAssets.h"

namespace letrova {

namespace {

constexpr Color kBoxColor{0.15f, 0.15f, 0.15f, 0.88f};
constexpr Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
// Text size and padding as fractions of the screen's height; the box's bottom edge sits at a tenth of it.
constexpr float kTextSize = 1.0f / 45.0f;
constexpr float kPadding = 1.0f / 90.0f;
constexpr float kBottom = 0.1f;

}  // namespace

ToastOverlay::ToastOverlay(TextSource currentText) : m_currentText(std::move(currentText)) {}

void ToastOverlay::draw(gfx::Painter& screen) {
  const std::string text = m_currentText ? m_currentText() : std::string();
  if (text.empty()) return;
  const float height = static_cast<float>(screen.height());
  const float width = static_cast<float>(screen.width());
  const float lineWidth = width * 0.8f;
  if (text != m_text || screen.width() != m_width || screen.height() != m_height) {
    gfx::TextSettings settings;
    settings.font = ViewAssets::defaultFont();
    settings.fontSize = std::max(8.0f, height * kTextSize);
    settings.alignment = gfx::TextAlignment::MiddleCenter;
    settings.color = kTextColor;
    settings.richText = false;
    settings.wrap = true;
    settings.fallback = ViewAssets::fontFallback();  // a toast may quote a name in any script
    // Laid out around the origin; placed on the screen by the drawing map below.
    m_geometry = gfx::TextLayout::build(text, settings, {-lineWidth * 0.5f, -height * 0.25f, lineWidth, height * 0.5f});
    m_text = text;
    m_width = screen.width();
    m_height = screen.height();
  }
  const float padding = height * kPadding;
  const float boxWidth = m_geometry.preferredWidth + 2.0f * padding;
  const float boxHeight = m_geometry.preferredHeight + 2.0f * padding;
  const Affine2D place = Affine2D::translation({width * 0.5f, height * kBottom + boxHeight * 0.5f});
  screen.fillRect({-boxWidth * 0.5f, -boxHeight * 0.5f, boxWidth, boxHeight}, place, kBoxColor);
  screen.drawText(m_geometry, place);
}

}  // namespace letrova
