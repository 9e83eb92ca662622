/*
 * Registers the row's two own switches by name, after inheriting the fields and applyLayout that
 * LayoutGroup registers.
 */
#include "platform/controls/HorizontalLayoutGroup.h"

namespace letrova {

void HorizontalLayoutGroup::bind(ClassBuilder<HorizontalLayoutGroup>& b) {
  b.inherit<LayoutGroup>();
  b.field("controlChildHeight", &HorizontalLayoutGroup::controlChildHeight);
  b.field("fitContentWidth", &HorizontalLayoutGroup::fitContentWidth);
}

}  // namespace letrova
