/*
 * Rewrites colour, gradient and text of the selected text views so that one style replaces
 * another. The styles share these three means, so each operation neutralises the ones it does not
 * use: white gradient corners, tags stripped from the text, or a white view colour. Pattern
 * pictures are hidden as well. The selection is read from the hub on each call, while newText and
 * gradient keep the latest results.
 */
#include "text/ColorStyles.h"

#include "canvas/TextTags.h"
#include "canvas/objectEdit.h"
#include "document/ValueText.h"
#include "platform/scene/Node.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"

namespace letrova {

namespace {

void setGradientColors(GradientEffect& effect, const Color& c1, const Color& c2, const Color& c3, const Color& c4) {
  effect.setColor1(c1);
  effect.setColor2(c2);
  effect.setColor3(c3);
  effect.setColor4(c4);
}

void whitenGradient(GradientEffect& effect) {
  const Color w = Color::white();
  setGradientColors(effect, w, w, w, w);
}

// A colour text without "#"; one that does not parse gives white, which leaves its part of a gradient neutral.
Color colorFromText(const std::string& text) { return parseColorText(text).value_or(Color::white()); }

}  // namespace

std::vector<TextView*> ColorStyles::selectedViews() const {
  std::vector<TextView*> views;
  for (const Ref<TextView>& view : hub().selectedText) {
    // Empty references are dropped, so positions here need not match those in selectedText.
    if (TextView* v = view.get()) views.push_back(v);
  }
  return views;
}

GradientEffect& ColorStyles::gradientOf(TextView& view) {
  GradientEffect* effect = view.node().getComponent<GradientEffect>();
  if (!effect) effect = &view.node().addComponent<GradientEffect>();
  // Called once per view in a loop, so the field ends up at the last view that was recoloured.
  gradient = effect;
  return *effect;
}

void ColorStyles::hidePattern() {
  objectEdit* layer = hub().selectedObjectEdit.get();
  if (!layer) return;
  for (const Ref<ImageView>& pattern : layer->maskingImg) {
    if (!pattern) continue;
    // The mask sits on the picture's parent, not on the picture, and is switched off along with
    // it.
    if (Node* parent = pattern->node().parent()) {
      if (auto* mask = parent->getComponent<SoftMask>()) mask->setEnabled(false);
    }
    pattern->node().setActive(false);
  }
}

void ColorStyles::changeFontColor(Color c) {
  hidePattern();
  for (TextView* view : selectedViews()) {
    // A fully transparent view is left wholly alone here, tags included; recolouring it with c
    // would bring it into sight.
    if (view->color().a == 0.0f) continue;
    whitenGradient(gradientOf(*view));
    view->setText(stripHtmlTags(view->text()));
    // Replaces the alpha too: a view at 0.4 given a colour with alpha 1 becomes opaque.
    view->setColor(c);
  }
}

void ColorStyles::changeFontColorGradient(const GradientEffect* gradientTemplate, const std::string& direction,
                                          const std::string& c1, const std::string& c2, const std::string& c3,
                                          const std::string& c4) {
  // Comes before the direction name is checked, so the pattern stays hidden even when an unknown
  // name throws.
  hidePattern();
  for (TextView* view : selectedViews()) {
    // Stripped before the transparency check, so hidden copies keep the same plain text as the
    // visible view.
    view->setText(stripHtmlTags(view->text()));
    if (view->color().a == 0.0f) continue;
    view->setColor(Color::white());
    GradientEffect& effect = gradientOf(*view);
    if (gradientTemplate) {
      effect.setDirection(gradientTemplate->direction());
      setGradientColors(effect, gradientTemplate->color1(), gradientTemplate->color2(), gradientTemplate->color3(),
                        gradientTemplate->color4());
    } else {
      // An unknown direction name fails here, at the first view that would be recoloured.
      effect.setDirectionName(direction);
      setGradientColors(effect, colorFromText(c1), colorFromText(c2), colorFromText(c3), colorFromText(c4));
    }
  }
}

void ColorStyles::changeFontColorGradientByName(const std::string& direction, const std::string& c1,
                                                const std::string& c2, const std::string& c3, const std::string& c4) {
  changeFontColorGradient(nullptr, direction, c1, c2, c3, c4);
}

void ColorStyles::resetSeperateTextColor(const std::vector<Color>& colorList) {
  layerCreator& editor = hub();
  objectEdit* layer = editor.selectedObjectEdit.get();
  if (!layer || editor.selectedText.empty()) return;
  TextView* reference = editor.selectedText.front().get();
  if (!reference) return;
  // Old tags must go first, or their own characters would be coloured one by one.
  // "<color=#FF0000FF>A</color>b" becomes "Ab", which gives two runs.
  const std::string plain = stripHtmlTags(reference->text());
  // An empty list throws here, before newText or a view has changed.
  newText = perLetterColorTags(plain, colorList);
  // Loops by index rather than through selectedViews, because maskSelectedText is matched by
  // position.
  for (std::size_t j = 0; j < editor.selectedText.size(); ++j) {
    TextView* view = editor.selectedText[j].get();
    if (!view) continue;
    // Only an existing gradient is whitened; none is added, and the gradient field is not updated.
    if (auto* effect = view->node().getComponent<GradientEffect>()) whitenGradient(*effect);
    if (auto* ownMask = view->node().getComponent<SoftMask>()) ownMask->setEnabled(false);
    view->setText(newText);
    // The mask copy gets the text without tags, and the bound check allows for a shorter mask
    // list.
    if (j < editor.maskSelectedText.size() && editor.maskSelectedText[j]) editor.maskSelectedText[j]->setText(plain);
    // White under the letters' own colours, at the view's own opacity: a copy kept transparent (the glow) stays
    // out of sight, and the opacity the slider set stays; opaque white would cover the text with a copy that
    // the slider does not fade.
    view->setColor(Color{1.0f, 1.0f, 1.0f, view->color().a});
  }
  for (const Ref<ImageView>& pattern : layer->maskingImg) {
    if (pattern) pattern->node().setActive(false);
  }
}

void ColorStyles::bind(PartBuilder<layerCreator, ColorStyles>& b) {
  b.field("newText", &ColorStyles::newText).field("gradient", &ColorStyles::gradient);
  // Callers by name reach the template-free form under the name changeFontColorGradient, passing
  // five texts.
  b.operation("changeFontColor", &ColorStyles::changeFontColor, {"c"})
      .operation("changeFontColorGradient", &ColorStyles::changeFontColorGradientByName,
                 {"direction", "c1", "c2", "c3", "c4"})
      .operation("resetSeperateTextColor", &ColorStyles::resetSeperateTextColor, {"colorList"});
}

}  // namespace letrova
