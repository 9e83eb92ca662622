#pragma once

#include <string>
#include <vector>

#include "tools/demo-content/Artwork.h"
#include "tools/demo-content/DemoFonts.h"

namespace letrova {

// The house-advertisement cards: one picture per promoted app, and the feed entry that shows it.
class AdCards {
 public:
  static constexpr double kWidth = 600.0;
  static constexpr double kHeight = 300.0;

  struct Card {
    Artwork picture;
    std::string platform;  // "android" for the cards the app shows
    std::string url;       // the click-through address
  };

  // The package identifier whose feed member lists the cards for this app.
  static constexpr const char* kAppPackage = "com.letrova.app";

  // The cards offered to this app, in feed order: some shown, one for another platform and one that points at
  // the app itself (neither of those two is shown).
  static std::vector<Card> forThisApp(const DemoFonts& fonts);
};

}  // namespace letrova
