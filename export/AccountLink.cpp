/*
 * Hands the system a link to an account in the social app, built from the user name in Const, and
 * exposes that as an operation of the layerCreator controller.
 */
#include "export/AccountLink.h"

#include "platform/device/DeviceServices.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "shell/Const.h"

namespace letrova {

void AccountLink::openInstaAccount() {
  hub().scene().services().require<DeviceServices>().urls->open(std::string("instagram://user?username=") +
                                                                Const::instagramAccount);
}

void AccountLink::bind(PartBuilder<layerCreator, AccountLink>& b) {
  b.operation("openInstaAccount", &AccountLink::openInstaAccount);
}

}  // namespace letrova
