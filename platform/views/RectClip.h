#pragma once

// A rect clip shows the children of its node only inside the node's rect (its box on the screen), as the edge of a
// picture cuts what lies over it; the pointer reaches the children only there too. Nested clips cut down to the
// part they share. A clip under a soft mask is left to the mask's own shape. While disabled it has no effect.

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"

namespace letrova {

class RectClip : public Component {
 public:
  bool clipsPointerToRect() const override { return enabled(); }

  static void bind(ClassBuilder<RectClip>& b);
};

}  // namespace letrova
