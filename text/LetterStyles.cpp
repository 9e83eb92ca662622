/*
 * Applies a command word to the text views the editor hub holds as selected, in two lists whose
 * elements belong together by index. Bold, italic and underline have helpers of their own because
 * there the mask copy takes its style or colour from the visible view, while case and alignment
 * are worked out for each view alone in one loop. The three flags only report the style seen
 * before the last toggle; no method here reads them.
 */
#include "text/LetterStyles.h"

#include "platform/controls/Toggle.h"
#include "platform/scene/Node.h"
#include "platform/views/TextView.h"
#include "text/LetterCase.h"
#include "text/Underline.h"

namespace letrova {

namespace {

// The match is exact, so "left" in lower case centres as well.
gfx::TextAlignment alignmentOf(const std::string& word) {
  if (word == "Left") return gfx::TextAlignment::MiddleLeft;
  if (word == "Right") return gfx::TextAlignment::MiddleRight;
  return gfx::TextAlignment::MiddleCenter;
}

// Upper case unless the text is upper case already, then lower case; a text without letters stays as it is.
std::string switchedCase(const std::string& text) {
  std::string upper = upperCaseText(text);
  // "Ab1" becomes "AB1"; "AB1" equals its own upper case and so becomes "ab1".
  return upper == text ? lowerCaseText(text) : upper;
}

}  // namespace

void LetterStyles::setAlignment(const std::string& alignMent) {
  layerCreator& editor = hub();
  if (Toggle* toggle = editor.layerToggle.get()) toggle->setIsOn(false);
  if (alignMent == "Bold") {
    toggleStyle(&afterBold);
    return;
  }
  if (alignMent == "Incline") {
    toggleStyle(&afterIncline);
    return;
  }
  if (alignMent == "Underline") {
    toggleUnderlines();
    return;
  }
  for (const auto* list : {&editor.selectedText, &editor.maskSelectedText}) {
    for (const Ref<TextView>& ref : *list) {
      TextView* view = ref.get();
      if (!view) continue;
      if (alignMent == "Caps") {
        view->setText(switchedCase(view->text()));
      } else {
        view->setAlignment(alignmentOf(alignMent));
      }
    }
  }
}

// next flips one bit of the style: afterBold turns 2 (italic) into 3 (both), and 3 back into 2. A
// missing visible view leaves its mask copy untouched too.
void LetterStyles::toggleStyle(int (*next)(int)) {
  layerCreator& editor = hub();
  for (std::size_t i = 0; i < editor.selectedText.size(); ++i) {
    TextView* view = editor.selectedText[i].get();
    if (!view) continue;
    const int style = view->fontStyle();
    // Exact comparisons: a bold italic view sets isBoth alone, not isBold or isIncline as well.
    isBold = style == 1;
    isIncline = style == 2;
    isBoth = style == 3;
    // The mask copy follows the visible view, whatever its own style was.
    const int changed = next(style);
    view->setFontStyle(changed);
    if (i < editor.maskSelectedText.size()) {
      if (TextView* mask = editor.maskSelectedText[i].get()) mask->setFontStyle(changed);
    }
  }
}

void LetterStyles::toggleUnderlines() {
  layerCreator& editor = hub();
  for (const Ref<TextView>& ref : editor.selectedText) {
    TextView* view = ref.get();
    if (!view) continue;
    if (Underline* underline = view->node().getComponent<Underline>()) underline->SetUnderline(view->color());
  }
  // A pass of its own, so a mask copy with a bar is handled even when its visible view is missing;
  // it then uses its own colour.
  for (std::size_t i = 0; i < editor.maskSelectedText.size(); ++i) {
    TextView* mask = editor.maskSelectedText[i].get();
    Underline* underline = mask ? mask->node().getComponent<Underline>() : nullptr;
    if (!underline) continue;
    // The bar takes the colour of the visible view of the same index.
    TextView* visible = i < editor.selectedText.size() ? editor.selectedText[i].get() : nullptr;
    underline->SetUnderline(visible ? visible->color() : mask->color());
  }
}

void LetterStyles::bind(PartBuilder<layerCreator, LetterStyles>& b) {
  b.field("isBold", &LetterStyles::isBold);
  b.field("isIncline", &LetterStyles::isIncline);
  b.field("isBoth", &LetterStyles::isBoth);
  b.operation("setAlignment", &LetterStyles::setAlignment, {"alignMent"});
}

}  // namespace letrova
