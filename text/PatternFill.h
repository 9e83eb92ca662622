#pragma once
// Pattern fills, a part of the editor controller: a picture shown only inside the letters of the selected text
// layer. Each pattern image view of a layer (objectEdit::maskingImg) sits under a node whose soft mask takes its
// shape from the layer's mask text; showing the pattern enables those masks and activates the views. The colour
// styles (text/ColorStyles) hide it again; the texture stays on the views while hidden.

#include "hub/HubPart.h"
#include "platform/gfx/Texture.h"

namespace letrova {

class PatternFill : public HubPart {
 public:
  // Fills the selected layer's letters with texture: its text views lose their colour tags and turn opaque white
  // (gradients white too), then every pattern image view shows texture with its parent's soft mask enabled. Does
  // nothing while no layer is selected.
  void setMaskingImage(gfx::TexturePtr texture);

  static void bind(PartBuilder<layerCreator, PatternFill>& b);
};

}  // namespace letrova
