/*
 * Registers each advertisement component under its own class name, the string by which the
 * registry knows the type.
 */
#include "promo/PromoRegistration.h"

#include "platform/scene/ComponentRegistry.h"
#include "promo/CustomAds.h"
#include "promo/NativeAdsOpen.h"

namespace letrova {

void registerPromoComponents(ComponentRegistry& registry) {
  registry.registerComponent<CustomAds>("CustomAds");
  registry.registerComponent<NativeAdsOpen>("NativeAdsOpen");
}

}  // namespace letrova
