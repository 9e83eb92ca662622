#pragma once

// Reorders a few sibling nodes: setAnim(count) moves item count to the end and lets the spacer take its place;
// resetAnim() restores item 0, item 1, spacer. With two items and the spacer as the only children: from the
// starting order, setAnim(1) gives item 0, spacer, item 1 and setAnim(0) gives spacer, item 1, item 0.

#include <vector>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class ArtMovingAnim : public Component {
 public:
  // The items (at least two), siblings of the spacer under one parent.
  std::vector<NodeRef> animNodes;
  NodeRef spacer;

  // Moves animNodes[count] to sibling position 2, then the spacer to position count. Throws SceneError for a
  // count that names no item.
  void setAnim(int count);
  // Item 0 to position 0, item 1 to position 1, the spacer to position 2.
  void resetAnim();

  static void bind(ClassBuilder<ArtMovingAnim>& b);
};

}  // namespace letrova
