#pragma once

#include <string>

#include "catalog/PictureReceiver.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/PointerHandlers.h"
#include "platform/scene/Ref.h"

namespace letrova {

class ImageView;

// One item of the pattern list: shows its pattern picture, fetched through the image cache into
// "/PATTERN_IMAGES/", and a tap fills the selected text layer's letters with it.
class PatternItem : public Component, public PictureReceiver, public ClickHandler {
 public:
  Ref<ImageView> picture;  // where the picture shows
  std::string address;     // the picture's address

  // Shows the picture at url (asking the image cache for it).
  void setAddress(const std::string& url);
  // Shows texture when fileName is still the last segment of address; keeps it for the tap.
  void setImageTexture(gfx::TexturePtr texture, const std::string& fileName) override;
  // The texture shown, or none before it arrived.
  const gfx::TexturePtr& texture() const { return m_texture; }

  static void bind(ClassBuilder<PatternItem>& b);

 protected:
  void onPointerClick(const PointerEvent& event) override;

 private:
  gfx::TexturePtr m_texture;
};

}  // namespace letrova
