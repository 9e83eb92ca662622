#pragma once

// Keeps a text layer's rect, and with it its selection frame and the area a touch finds it in, as large as its
// text: the reference text view's preferred size plus padding, never smaller than minimumSize. It fits when told
// (a layer made or its text edited) and whenever the text's preferred size changes later (a font or a font size),
// so a size given afterwards (a document's layer size, a resize handle) stays until the text changes again.
// The followers (the text stack's copies, centred in the layer) get the same width; their height stays, since the
// text stack overlaps them by their height.

#include <optional>
#include <string>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/views/TextView.h"

namespace letrova {

class FitToText : public Component {
 public:
  // The view whose text the layer fits.
  Ref<TextView> text;
  // Nodes that take the layer's width.
  std::vector<NodeRef> followers;
  // Added to the text's size on each axis.
  Vec2 padding{80.0f, 60.0f};
  Vec2 minimumSize{200.0f, 160.0f};

  // Sizes the layer (and the followers) to the text now.
  void fitNow();
  // Keeps the size the layer has now until its text changes again: the text as it shows now counts as seen, so a
  // font or font size given before this (as a document's are, ahead of its layer size) refits nothing.
  void keepSize();
  // The text's font named fontName is still on its way (a document's font being downloaded): when the text changes
  // to it, the size the layer has then stands, as if the font had been there when the size was given. A refit
  // before that (the user edited the text) or another font forgets it. Nothing when the text has that font already.
  void keepSizeThroughFont(const std::string& fontName);

  static void bind(ClassBuilder<FitToText>& b);

 protected:
  void onFrame() override;

 private:
  // The text's preferred size, or nothing without a text view.
  std::optional<Vec2> preferred() const;

  // The name of the text's font, or empty without one.
  std::string fontNameOf() const;

  std::optional<Vec2> m_seen;
  std::string m_awaitedFont;
};

}  // namespace letrova
