#include "catalog/PatternItem.h"

#include "canvas/CanvasBuilder.h"
#include "catalog/ImageDownloader.h"
#include "platform/net/RelativeAddress.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/views/ImageView.h"
#include "shell/StorageFolders.h"

namespace letrova {

void PatternItem::setAddress(const std::string& url) {
  address = url;
  m_texture.reset();
  ImageDownloader* cache = ImageDownloader::Instance(scene());
  if (!cache) {
    scene().log().info("pattern list: no image cache for " + url);
    return;
  }
  cache->downloadImage(url, NodeRef(&node()), {}, std::string(StorageFolders::kPatternImages) + "/");
}

void PatternItem::setImageTexture(gfx::TexturePtr texture, const std::string& fileName) {
  if (fileName != lastPathSegment(address)) return;  // a late picture for an address this item no longer shows
  // Copied first, because the next line moves the parameter away.
  m_texture = texture;
  if (picture) picture->setTexture(std::move(texture));
}

void PatternItem::onPointerClick(const PointerEvent&) {
  if (!m_texture) return;
  // The pattern fill belongs to the text styles, above the catalog: through the hook they fill.
  layerCreator* hub = layerCreator::_instance(scene());
  if (!hub) return;
  if (const auto& apply = CanvasBuilder::hooks(scene().registry()).setMaskingImage) apply(*hub, m_texture);
}

void PatternItem::bind(ClassBuilder<PatternItem>& b) {
  b.field("picture", &PatternItem::picture);
  b.field("address", &PatternItem::address);
  b.operation("setAddress", &PatternItem::setAddress, {"url"});
}

}  // namespace letrova
