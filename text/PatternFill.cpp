/*
 * Switches the selected layer to a picture fill, working first on the hub's selected text views
 * and then on the layer's own pattern views.
 */
#include "text/PatternFill.h"

#include "canvas/TextTags.h"
#include "canvas/objectEdit.h"
#include "platform/scene/Node.h"
#include "platform/views/GradientEffect.h"
#include "platform/views/ImageView.h"
#include "platform/views/SoftMask.h"
#include "platform/views/TextView.h"

namespace letrova {

void PatternFill::setMaskingImage(gfx::TexturePtr texture) {
  objectEdit* layer = hub().selectedObjectEdit.get();
  if (!layer) return;
  for (const Ref<TextView>& ref : hub().selectedText) {
    TextView* view = ref.get();
    if (!view) continue;
    // Transparent views too: under a pattern every visible letter is plain white.
    view->setText(stripHtmlTags(view->text()));
    view->setColor(Color::white());
    if (auto* gradient = view->node().getComponent<GradientEffect>()) {
      // The gradient component stays in place; four equal white colours leave it nothing to blend.
      const Color w = Color::white();
      gradient->setColor1(w);
      gradient->setColor2(w);
      gradient->setColor3(w);
      gradient->setColor4(w);
    }
  }
  for (const Ref<ImageView>& ref : layer->maskingImg) {
    ImageView* pattern = ref.get();
    if (!pattern) continue;
    // A pattern view whose parent is missing or has no soft mask is still activated and given the
    // texture.
    if (Node* parent = pattern->node().parent()) {
      if (auto* mask = parent->getComponent<SoftMask>()) mask->setEnabled(true);
    }
    pattern->node().setActive(true);
    pattern->setTexture(texture);
  }
}

void PatternFill::bind(PartBuilder<layerCreator, PatternFill>&) {}

}  // namespace letrova
