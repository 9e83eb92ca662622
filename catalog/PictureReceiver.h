#pragma once

#include <string>

#include "platform/gfx/Texture.h"

namespace letrova {

// What the image cache hands a picture to when a request names a node: a component on that node that shows
// catalog pictures (the catalog item buttons, the pattern list items). Found on the node by dynamic type, so a
// component takes pictures by deriving from this as well as from Component.
class PictureReceiver {
 public:
  virtual ~PictureReceiver() = default;
  // texture was loaded from the cache file fileName (the last segment of the address it was asked for). A
  // receiver that meanwhile stands for another address drops it, so a recycled item never shows a late picture.
  virtual void setImageTexture(gfx::TexturePtr texture, const std::string& fileName) = 0;
};

}  // namespace letrova
