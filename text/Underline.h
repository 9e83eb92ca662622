#pragma once

// The underline of a text view: a bar (an image view under the text, set up by the screen description and hidden
// at first) that the underline command switches on and off.

#include "platform/geometry/Color.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/views/ImageView.h"

namespace letrova {

class Underline : public Component {
 public:
  // The bar.
  Ref<ImageView> uderline;

  // Hides the bar when it shows; otherwise gives it the colour and shows it. The bar keeps that colour until it
  // is shown again.
  void SetUnderline(Color color);
  // Whether the bar shows.
  bool isShown() const;

  static void bind(ClassBuilder<Underline>& b);
};

}  // namespace letrova
