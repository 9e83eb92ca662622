/*
 * Compares the text's preferred size with the last one seen on each frame and refits the layer
 * only when they differ. m_seen carries this between calls: fitNow, keepSize and the first frame
 * write it, so a size set from outside lasts until the text's size changes.
 */
#include "canvas/FitToText.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace letrova {

std::optional<Vec2> FitToText::preferred() const {
  TextView* view = text.get();
  if (!view) return std::nullopt;
  return Vec2{view->preferredWidth(), view->preferredHeight()};
}

std::string FitToText::fontNameOf() const {
  const TextView* view = text.get();
  return view && view->font() ? view->font()->name() : std::string();
}

void FitToText::fitNow() {
  const std::optional<Vec2> size = preferred();
  if (!size) return;
  m_seen = size;
  m_awaitedFont.clear();
  // Each axis takes the larger of padded text and minimum: with the default padding and minimum, a
  // text of 100 by 120 gives 200 by 180.
  const Vec2 fitted{std::max(size->x + padding.x, minimumSize.x), std::max(size->y + padding.y, minimumSize.y)};
  node().setSize(fitted);
  for (const NodeRef& follower : followers) {
    if (Node* n = follower.get()) n->setSize({fitted.x, n->size().y});
  }
}

void FitToText::keepSize() {
  if (const std::optional<Vec2> size = preferred()) m_seen = size;
}

void FitToText::keepSizeThroughFont(const std::string& fontName) {
  m_awaitedFont = fontNameOf() == fontName ? std::string() : fontName;
}

void FitToText::onFrame() {
  const std::optional<Vec2> size = preferred();
  if (!size) return;
  // The first look only takes note: the size the layer was given when it was made stands.
  if (!m_seen) {
    m_seen = size;
    return;
  }
  if (*size == *m_seen) return;
  if (!m_awaitedFont.empty()) {
    const bool arrived = fontNameOf() == m_awaitedFont;
    // Cleared at the first change of size, whatever caused it, so one wait holds back one refit at
    // most.
    m_awaitedFont.clear();
    if (arrived) {
      m_seen = size;
      return;
    }
  }
  fitNow();
}

void FitToText::bind(ClassBuilder<FitToText>& b) {
  b.field("text", &FitToText::text)
      .field("followers", &FitToText::followers)
      .field("padding", &FitToText::padding)
      .field("minimumSize", &FitToText::minimumSize);
  b.operation("fitNow", &FitToText::fitNow);
}

}  // namespace letrova
