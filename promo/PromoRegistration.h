#pragma once

namespace letrova {

class ComponentRegistry;

// Registers the house-advertisement components (CustomAds, NativeAdsOpen).
void registerPromoComponents(ComponentRegistry& registry);

}  // namespace letrova
