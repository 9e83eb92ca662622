#pragma once
// Text colour styles on the selected layer (nothing happens before a layer was selected): a solid colour, a
// four-colour gradient and per-letter colours. Each hides the layer's pattern fill.

#include <string>
#include <vector>

#include "hub/HubPart.h"
#include "platform/geometry/Color.h"
#include "platform/scene/Ref.h"

namespace letrova {

class GradientEffect;
class TextView;

class ColorStyles : public HubPart {
 public:
  std::string newText;           // the last tagged string built by resetSeperateTextColor
  Ref<GradientEffect> gradient;  // the gradient effect a colour operation configured last

  // Solid colour c on every text view that is not fully transparent; gradients white, tags stripped.
  void changeFontColor(Color c);
  // Gradient on every text view that is not fully transparent (tags stripped on all): the template's direction
  // and colours, or without one the direction name ("Horizontal", "Vertical", "Angle", "Diagonal"; any other name
  // throws SceneError at the first view it would recolour) and the colour texts RRGGBB[AA] (white when unreadable).
  void changeFontColorGradient(const GradientEffect* gradientTemplate, const std::string& direction,
                               const std::string& c1, const std::string& c2, const std::string& c3,
                               const std::string& c4);
  // The same without a template (the form the screen description binds).
  void changeFontColorGradientByName(const std::string& direction, const std::string& c1, const std::string& c2,
                                     const std::string& c3, const std::string& c4);
  // Per-letter colours: every character of the plain reference text in its own colour run, the colours repeating;
  // gradients white, view colours white at their own opacity, pattern hidden. Throws std::invalid_argument for an empty
  // list.
  void resetSeperateTextColor(const std::vector<Color>& colorList);

  // Disables the soft masks over the selected layer's pattern pictures and hides the pictures.
  void hidePattern();

  static void bind(PartBuilder<layerCreator, ColorStyles>& b);

 private:
  // The selected text views that still exist.
  std::vector<TextView*> selectedViews() const;
  // The view's gradient effect, added when it has none; remembered as the last configured one.
  GradientEffect& gradientOf(TextView& view);
};

}  // namespace letrova
