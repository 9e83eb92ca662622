#pragma once
// One house-advertisement card: its picture and its click-through address. The picture comes from the cache
// "/AdsData/" + its whole path made one file name (cacheFileName: "cards/one.png" is "cards%2Fone.png"), or, the first time, from the advertisement server (then it is
// cached once it decodes; a picture that fails to download, is over the picture limit or does not decode leaves the
// card with its prototype's picture, and the next start tries again). The path comes from the feed: it is joined
// below the pictures' address with joinRelativeAddress, so a path with "..", a scheme or a leading "/" asks for
// nothing. Two cards whose pictures share a last segment keep a cached file each.

#include <string>

#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Task.h"

namespace letrova {

class ImageView;

class NativeAdsOpen : public Component {
 public:
  Ref<ImageView> selectedImgs;  // shows the card picture (set by the screen description)
  std::string url;              // the click-through address

  // Remembers url1 and starts fetchImageForCategory(imgPath).
  void setData(const std::string& imgPath, const std::string& url1);
  // Frame task: shows the cached picture for the path url, or starts LoadFromWeb when it is not cached.
  Task fetchImageForCategory(std::string url);
  // Frame task: downloads the picture at Const::custom_native_ad_img_path() joined with url through the download
  // service, shows it and caches it.
  Task LoadFromWeb(std::string url);
  // Opens url with the system (a tap on the card). A refused address is logged by the platform.
  void clickURL();

  // "/AdsData/" + the last path segment of picturePath under the data root. Throws FormatError when that segment
  // is no safe file name ("", "..").
  std::string cachedPicturePath(const std::string& picturePath) const;

  static void bind(ClassBuilder<NativeAdsOpen>& b);
};

}  // namespace letrova
