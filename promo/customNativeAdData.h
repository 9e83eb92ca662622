#pragma once

#include <string>
#include <vector>

namespace letrova {

// The house-advertisement cards accepted from the feed, as two parallel lists in feed order: element i of each is
// one card.
struct customNativeAdData {
  std::vector<std::string> nativead_url;  // click-through addresses
  std::vector<std::string> imgPath;       // picture paths below Const::custom_native_ad_img_path()

  bool operator==(const customNativeAdData&) const = default;
};

}  // namespace letrova
