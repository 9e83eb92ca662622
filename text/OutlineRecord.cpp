/*
 * Carries a text layer's outline into its record as text, and from the record back onto the views.
 */
#include "text/OutlineRecord.h"

#include "canvas/objectEdit.h"
#include "document/ValueText.h"

namespace letrova {

void writeOutline(const objectEdit& layer, TextDetails& details) {
  // Cleared before any return, so a record written again does not keep an earlier outline.
  details.outlineWidth.reset();
  details.outlineColor.reset();
  const TextView* reference = layer.editText.empty() ? nullptr : layer.editText.front().get();
  // The negated comparison also treats a NaN width as no outline.
  if (!reference || !(reference->outlineWidth() > 0.0f)) return;
  details.outlineWidth = numberText(reference->outlineWidth());
  details.outlineColor = colorText(reference->outlineColor());
}

void applyOutline(const TextDetails& details, objectEdit& layer) {
  if (!details.outlineWidth) return;
  const std::optional<float> width = parseNumberText(*details.outlineWidth);
  if (!width) return;
  // A colour that is absent or unreadable does not stop the width from being applied.
  const std::optional<Color> color = details.outlineColor ? parseColorText(*details.outlineColor) : std::nullopt;
  for (const Ref<TextView>& view : layer.editText) {
    if (!view) continue;
    view->setOutlineWidth(*width);
    if (color) view->setOutlineColor(*color);
  }
}

}  // namespace letrova
