/*
 * Registers the two layout switches by name, on top of what LayoutGroup binds.
 */
#include "platform/controls/VerticalLayoutGroup.h"

namespace letrova {

void VerticalLayoutGroup::bind(ClassBuilder<VerticalLayoutGroup>& b) {
  b.inherit<LayoutGroup>();
  b.field("controlChildWidth", &VerticalLayoutGroup::controlChildWidth);
  b.field("fitContentHeight", &VerticalLayoutGroup::fitContentHeight);
}

}  // namespace letrova
