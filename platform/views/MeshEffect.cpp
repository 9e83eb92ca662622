/*
 * Looks up the text view on its own node at each call instead of keeping a pointer, so there is
 * none to go stale.
 */
#include "platform/views/MeshEffect.h"

#include "platform/scene/Node.h"
#include "platform/views/TextView.h"

namespace letrova {

TextView* MeshEffect::textView() const { return node().getComponent<TextView>(); }

void MeshEffect::setVerticesDirty() {
  if (TextView* text = textView()) text->setVerticesDirty();
}

void MeshEffect::bind(ClassBuilder<MeshEffect>& b) {
  b.property("enabled", &Component::enabled, &Component::setEnabled);
}

}  // namespace letrova
