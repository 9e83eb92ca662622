#pragma once
// The menu's link to the maker's account in the social app, on the controller.

#include "hub/HubPart.h"

namespace letrova {

class AccountLink : public HubPart {
 public:
  // Opens "instagram://user?username=" + Const::instagramAccount with the system.
  void openInstaAccount();

  static void bind(PartBuilder<layerCreator, AccountLink>& b);
};

}  // namespace letrova
