#pragma once
// The house-advertisement feed: a row of cards on the home screen that promote the maker's other apps.
//
//   before first frame  resolve the data root if no one has, create "/AdsData", run a connectivity probe of its own
//                       (the shared online flag is not touched); online: GetCustomNativeAdData(Const::custom_ads()),
//                       offline: setOfflineData(adPath)
//   GetCustomNativeAdData  frame task: the feed through the download service (a Feed download, within the feed's
//                       body limit) into the offline copy "/AdsData/adfile.json": written beside it and moved into
//                       place only once whole and parsed, so a crash, a refused body or a feed that does not parse
//                       never leaves half a feed; on any error the offline copy's cards show (setOfflineData), as
//                       they would offline; else select the entries
//   setOfflineData      the offline copy, when there is one, parsed and selected the same way
//   selecting           the first member of customads[0] whose name contains the app's package identifier decides;
//                       its entries with platform exactly "android" whose url does not contain that name (the app's
//                       own store page) are kept; a deciding name that contains "disable" shows no card
//   setNativeCustomAdData  one clone of AdScrollerButtonPrototype per kept entry, last child of the parent, in order
//
// Cards are only ever added: the feed is read once per start of the component.

#include <string>

#include "platform/formats/JsonReader.h"
#include "platform/scene/ClassBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Task.h"
#include "promo/customNativeAdData.h"

namespace letrova {

class CustomAds : public Component {
 public:
  // ---- State ----

  customNativeAdData customNative_Ads;  // the accepted entries
  std::string currentAd;                // the feed member chosen for this app, "" until one is
  std::string adPath;                   // the offline copy of the feed

  // ---- Set by the screen description ----

  NodeRef AdScrollerButtonPrototype;  // one card, carrying a NativeAdsOpen
  NodeRef AdScrollerButtonParent;     // the cards' parent, in display order

  // What selecting entries from a feed gives (see the top of this file).
  struct Selection {
    std::string member;        // the deciding member's name, "" when none names the app
    customNativeAdData cards;  // the accepted entries, even when the member switches the cards off
    bool shown = false;        // a member was found and it does not contain "disable"
  };
  // Selects the entries of feed for the app with packageIdentifier. A feed without customads[0] selects nothing;
  // entries that are not objects, or whose fields are not strings, are skipped.
  static Selection selectEntries(const Json& feed, const std::string& packageIdentifier);

  // Frame task: downloads the feed at URL, stores the offline copy and builds the cards.
  Task GetCustomNativeAdData(std::string URL);
  // Builds the cards from the offline copy at jsonFile; a missing file shows no card.
  void setOfflineData(const std::string& jsonFile);
  // One card per accepted entry.
  void setNativeCustomAdData();

  static void bind(ClassBuilder<CustomAds>& b);

 protected:
  void beforeFirstFrame() override;

 private:
  // Selects the entries of feed and builds the cards when the member shows them.
  void useFeed(const Json& feed);
};

}  // namespace letrova
