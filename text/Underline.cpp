/*
 * Uses the bar node's own active flag as the only record of whether the underline is on, so no
 * second flag can disagree with it.
 */
#include "text/Underline.h"

#include "platform/scene/Node.h"

namespace letrova {

bool Underline::isShown() const { return uderline && uderline->node().activeSelf(); }

void Underline::SetUnderline(Color color) {
  ImageView* bar = uderline.get();
  if (!bar) return;
  // The hiding branch returns before the colour is used.
  if (bar->node().activeSelf()) {
    bar->node().setActive(false);
    return;
  }
  bar->setColor(color);
  bar->node().setActive(true);
}

void Underline::bind(ClassBuilder<Underline>& b) {
  b.field("uderline", &Underline::uderline);
  b.operation("SetUnderline", &Underline::SetUnderline, {"color"});
}

}  // namespace letrova
