#pragma once

#include <vector>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace letrova {

class ImageView;

// One page of the document writer's page registry, set by the screen description: the views and layer nodes
// whose values become one page (ItemEntry) of the creation document.
class getDataFromObject : public Component {
 public:
  Ref<ImageView> bgImage;            // the page's background
  Ref<ImageView> frameImage;         // the page's full-screen frame
  std::vector<NodeRef> stickerImgs;  // the page's image layers, in order
  std::vector<NodeRef> textArea;     // the page's text layers, in order
  // When set, the two lists are the editor's layers as they are at each write (image layers and text layers in
  // drawing order) instead of the nodes listed here, so that a page registry follows what the user made.
  bool followsCanvas = false;

  static void bind(ClassBuilder<getDataFromObject>& b);
};

}  // namespace letrova
