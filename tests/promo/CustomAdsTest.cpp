// The house-advertisement feed: which entries a feed gives (a table of feeds), and the component at work in a real
// frame loop against the content server on loopback: online start, shared card pictures, offline start from the
// copy, a feed that fails to download, and a tap on a card.

#include "promo/CustomAds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/controls/ControlRegistration.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ScriptedUrlOpener.h"
#include "platform/device/StorageLayout.h"
#include "platform/formats/FileIo.h"
#include "platform/gfx/Texture.h"
#include "platform/net/DownloadService.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/screen/ScreenLoader.h"
#include "platform/views/ImageView.h"
#include "platform/views/ViewRegistration.h"
#include "promo/NativeAdsOpen.h"
#include "promo/PromoRegistration.h"
#include "shell/Const.h"
#include "tests/platform/net/ContentServerProcess.h"
#include "tests/shell/LoopbackPorts.h"

namespace letrova {
namespace {

namespace fs = std::filesystem;

// The table passes this identifier to selectEntries, and the online test expects it back as
// currentAd, so the matching member of kFeed must be spelled the same way.
constexpr const char* kApp = "com.letrova.app";

// The two lists are paired by position: address i and picture i come from the same feed entry, so
// both must have the same length.
customNativeAdData cards(std::vector<std::string> urls, std::vector<std::string> images) {
  return {std::move(urls), std::move(images)};
}

// Each row is a whole feed with the selection it must give. In the first row "com.other" does not
// contain the identifier and is passed over; the next member gives b and then a, in the order of
// the feed and not sorted.
TEST(CustomAdsSelection, TheFirstMemberNamingTheAppDecidesAndOnlyItsOtherAndroidEntriesCount) {
  // The picture of a keeps its folder, "up/a.png", in the expected selections: shortening to the
  // last segment belongs to the picture cache, not to the selection.
  const std::string a = R"({"platform": "android", "url": "market://details?id=com.a", "image": "up/a.png"})";
  const std::string b = R"({"platform": "android", "url": "market://details?id=com.b", "image": "b.png"})";
  const std::string self = R"({"platform": "android", "url": "market://details?id=com.letrova.app", "image": "s.png"})";
  // Members are written in the order of the text, and that order matters. In the second row a
  // sorted lookup would meet "com.letrova.app disable" before "x.com.letrova.app.v2" and switch
  // the cards off, so the row fails if document order is lost.
  const auto feed = [](const std::string& members) { return Json::parse(R"({"customads": [{)" + members + "}]}"); };
  struct Case {
    const char* what;
    Json feed;
    // A disabled member still gives its cards, with shown false, so a caller has to look at shown
    // and cannot conclude from a filled list that the cards are on.
    CustomAds::Selection expected;
  };
  const Case cases[] = {
      {"another app's member first, then this app's",
       feed(R"("com.other": [)" + a + R"(], "com.letrova.app": [)" + b + "," + a + "]"),
       {kApp, cards({"market://details?id=com.b", "market://details?id=com.a"}, {"b.png", "up/a.png"}), true}},
      {"a name that contains the identifier counts; the disabled one after it does not",
       feed(R"("x.com.letrova.app.v2": [)" + a + R"(], "com.letrova.app disable": [)" + b + "]"),
       {"x.com.letrova.app.v2", cards({"market://details?id=com.a"}, {"up/a.png"}), true}},
      {"a disabled member first switches the cards off, though its entries were read",
       feed(R"("com.letrova.app disable": [)" + a + R"(], "com.letrova.app": [)" + b + "]"),
       {"com.letrova.app disable", cards({"market://details?id=com.a"}, {"up/a.png"}), false}},
      {"only \"android\" exactly",
       feed(R"("com.letrova.app": [{"platform": "ios", "url": "u1", "image": "1.png"},
                                   {"platform": "Android", "url": "u2", "image": "2.png"},
                                   {"platform": "android ", "url": "u3", "image": "3.png"}, )" +
            b + "]"),
       {kApp, cards({"market://details?id=com.b"}, {"b.png"}), true}},
      {"the app's own store page is left out",
       feed(R"("com.letrova.app": [)" + self + "," + b + "]"),
       {kApp, cards({"market://details?id=com.b"}, {"b.png"}), true}},
      {"entries that are no objects or lack a text field are skipped",
       feed(R"("com.letrova.app": [7, {"platform": "android", "url": 5, "image": "x.png"},
                                   {"platform": "android", "url": "u"}, )" +
            b + "]"),
       {kApp, cards({"market://details?id=com.b"}, {"b.png"}), true}},
      {"no member names the app", feed(R"("com.other": [)" + a + "]"), {"", {}, false}},
      {"no customads list", Json::parse(R"({"ads": []})"), {"", {}, false}},
      {"customads[0] is no object", Json::parse(R"({"customads": [[1]]})"), {"", {}, false}},
  };
  // The three parts are checked apart and without stopping, so one run reports each row that
  // differs, named by its what text.
  for (const Case& c : cases) {
    const CustomAds::Selection got = CustomAds::selectEntries(c.feed, kApp);
    EXPECT_EQ(got.member, c.expected.member) << c.what;
    EXPECT_EQ(got.cards, c.expected.cards) << c.what;
    EXPECT_EQ(got.shown, c.expected.shown) << c.what;
  }
}

// The prototype lies beside "Cards" and not in it, so the children of "Cards" are just the cards
// that were made. Its ImageView names no picture, which is why a card without a download has no
// texture and counts as width 0.
constexpr const char* kScene = R"(
<screen>
  <node name="Home">
    <CustomAds AdScrollerButtonPrototype="AdCard" AdScrollerButtonParent="Cards"/>
    <node name="Cards"/>
    <node name="AdCard" active="false">
      <ImageView color="#FFFFFFFF"/>
      <NativeAdsOpen selectedImgs="."/>
    </node>
  </node>
</screen>)";

// The served folder: the feed and the card pictures under adserver/, a page for the probe.
class ServedAds {
 public:
  // The folder set2 is there for the picture whose feed path has a folder of its own. The page
  // index.html is what the tests with a working connection give as probe address.
  explicit ServedAds(const fs::path& root) : m_root(root) {
    fs::create_directories(root / "adserver/json");
    fs::create_directories(root / "adserver/upload/set2");
    writeWholeFile(root / "index.html", asBytes("<html></html>"));
  }
  // The location must match the address that start() sets up: the server's base, "adserver/", then
  // "json/customad1.json". Calling it again replaces the feed, as the test of failing feeds does
  // between its rounds.
  void feed(const std::string& text) const { writeWholeFile(m_root / "adserver/json/customad1.json", asBytes(text)); }
  // A picture of a given width (the tests tell the pictures apart by it).
  void picture(const std::string& path, int width) const {
    // The path is the text of an entry's image field, any folder included.
    writeWholeFile(m_root / "adserver/upload" / path, gfx::Texture::create(width, 10)->encodePng());
  }

 private:
  fs::path m_root;
};

class CustomAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "letrova-ads-XXXXXX").string();
    m_folder = ::mkdtemp(pattern.data());
    served = std::make_unique<ServedAds>(m_folder / "served");
  }
  void TearDown() override {
    m_app.reset();
    Const::resetForTests();
    fs::remove_all(m_folder);
  }

  StorageLayout layout() const {
    // The layout depends on m_folder alone, so each start() within a test gets the same storage.
    // That is how a copy stored by one app is found by the next.
    return StorageLayout::under((m_folder / "device").string(), (m_folder / "assets").string());
  }
  fs::path dataRoot() const { return layout().privateDataFolder; }
  // Holds the feed's copy, adfile.json, next to the cached pictures. Tests of an offline start
  // fill it before they call start().
  fs::path adsFolder() const { return dataRoot() / "AdsData"; }

  // Starts the app on the scene with the advertisement server at adsBase and the probe at probeUrl, and steps it
  // until done() holds (at most about ten seconds), then a few frames more for the pictures' last steps.
  void start(const std::string& adsBase, const std::string& probeUrl, const std::function<bool()>& done) {
    Const::resetForTests();
    ConstOverrides overrides;
    overrides.adsServerUrl = adsBase + "/adserver/";
    overrides.probeUrl = probeUrl;
    Const::configure(overrides);

    m_app = std::make_unique<Running>();
    ScriptedDeviceOptions options;
    options.layout = layout();
    m_app->services = makeScriptedServices(std::move(options));
    registerViewComponents(m_app->app.registry());
    registerControlComponents(m_app->app.registry());
    registerPromoComponents(m_app->app.registry());
    m_app->app.scene().services().set<DeviceServices>(&m_app->services);
    m_app->app.scene().services().set<HttpClient>(&m_app->client);
    m_app->app.scene().services().set<DownloadService>(&m_app->downloads);
    m_app->app.addNetworkPump([this] { m_app->client.pump(); });
    ScreenLoader(m_app->app.scene(), m_folder).loadText(kScene, m_app->app.root(), "ads.xml");
    for (int i = 0; i < 2000 && !done(); ++i) step();
    for (int i = 0; i < 10; ++i) step();
  }
  void step() {
    m_app->app.step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  // Valid only after start(), since it follows m_app and expects the node and its component to
  // exist.
  CustomAds& ads() const { return *m_app->app.scene().find("/Home")->getComponent<CustomAds>(); }
  std::vector<Node*> shownCards() const { return m_app->app.scene().find("/Home/Cards")->children(); }
  static NativeAdsOpen& card(Node* node) { return *node->getComponent<NativeAdsOpen>(); }
  // The width of the picture a card shows, or 0 for the prototype's plain white.
  static int pictureWidth(Node* node) {
    // The texture is null until a picture has been set, and that is what the result 0 stands for.
    const auto& texture = card(node).selectedImgs->texture();
    return texture ? texture->width() : 0;
  }
  // True once every card shows a picture.
  std::function<bool()> picturesShown(std::size_t count) const {
    // The predicate is built as an argument, before start() has created the app; capturing this
    // lets it see the new app when it is called. The count is compared first, because an empty
    // list would otherwise pass as complete before the feed has arrived.
    return [this, count] {
      const auto all = shownCards();
      if (all.size() != count) return false;
      for (Node* n : all)
        if (pictureWidth(n) == 0) return false;
      return true;
    };
  }

  // Small limits for the feed and the pictures, so that a body over them is a few kilobytes.
  static DownloadLimits limits() {
    DownloadLimits l;
    l.feed = 8192;
    l.picture = 8192;
    return l;
  }

  struct Running {
    DeviceServices services;
    HttpClient client;
    DownloadService downloads{client, limits()};
    App app;
  };
  fs::path m_folder;
  std::unique_ptr<ServedAds> served;
  std::unique_ptr<Running> m_app;
};

// Three of the five entries under this app's member become cards: the "ios" entry and the app's
// own page drop out. The last two pictures, set2/shared.png and shared.png, end in the same
// segment and therefore share one cached file.
constexpr const char* kFeed = R"({"customads": [{
  "com.other": [{"platform": "android", "url": "market://details?id=com.other.x", "image": "other.png"}],
  "com.letrova.app": [
    {"platform": "android", "url": "market://details?id=com.frames", "image": "frames.png"},
    {"platform": "ios", "url": "market://details?id=com.puzzle", "image": "puzzle.png"},
    {"platform": "android", "url": "market://details?id=com.letrova.app", "image": "self.png"},
    {"platform": "android", "url": "market://details?id=com.cards", "image": "set2/shared.png"},
    {"platform": "android", "url": "market://details?id=com.cards.hd", "image": "shared.png"}
  ]}]})";

// Two cards whose pictures share a last segment ("set2/shared.png", "shared.png") show their own pictures and keep a
// cached file each.
TEST_F(CustomAdsTest, OnlineTheFeedIsStoredAndEachCardShowsItsPictureWhichIsCachedByItsWholePath) {
  served->feed(kFeed);
  served->picture("frames.png", 30);
  served->picture("set2/shared.png", 40);
  served->picture("shared.png", 45);
  ContentServerProcess server(
      {"--root", (m_folder / "served").string(), "--port", "0", "--log", (m_folder / "server.log").string()});
  start(server.baseUrl(), server.baseUrl() + "/index.html", picturesShown(3));

  ASSERT_EQ(shownCards().size(), 3u);
  EXPECT_EQ(card(shownCards()[0]).url, "market://details?id=com.frames");
  EXPECT_EQ(card(shownCards()[1]).url, "market://details?id=com.cards");
  EXPECT_EQ(card(shownCards()[2]).url, "market://details?id=com.cards.hd");
  EXPECT_EQ(pictureWidth(shownCards()[0]), 30);
  EXPECT_EQ(pictureWidth(shownCards()[1]), 40);
  EXPECT_EQ(pictureWidth(shownCards()[2]), 45);
  EXPECT_EQ(ads().currentAd, kApp);
  EXPECT_EQ(readWholeText(adsFolder() / "adfile.json"), kFeed) << "the offline copy is the feed byte for byte";
  std::vector<std::string> cached;
  for (const auto& item : fs::directory_iterator(adsFolder())) cached.push_back(item.path().filename().string());
  std::sort(cached.begin(), cached.end());
  EXPECT_EQ(cached, (std::vector<std::string>{"adfile.json", "frames.png", "set2%2Fshared.png", "shared.png"}));

  // Offline next time: the copy gives the same cards, and every picture comes from the cache.
  server.stop(SIGTERM);
  const std::string closed = "http://127.0.0.1:" + std::to_string(closedLoopbackPort());
  start(closed, closed + "/", picturesShown(3));
  ASSERT_EQ(shownCards().size(), 3u);
  EXPECT_EQ(card(shownCards()[1]).url, "market://details?id=com.cards");
  EXPECT_EQ(pictureWidth(shownCards()[1]), 40);
  EXPECT_EQ(pictureWidth(shownCards()[2]), 45);
}

// Offline, the copy decides; a picture that is not cached is still asked for (that does not depend on the probe),
// and a card whose picture cannot be had keeps its prototype's look.
TEST_F(CustomAdsTest, OfflineTheCopyGivesTheCardsAndUncachedPicturesAreStillFetched) {
  fs::create_directories(adsFolder());
  writeWholeFile(adsFolder() / "adfile.json", asBytes(kFeed));
  // The server has no frames.png, so a width of 31 can come only from this file.
  writeWholeFile(adsFolder() / "frames.png", gfx::Texture::create(31, 10)->encodePng());
  served->picture("shared.png", 40);  // the server has set2/shared.png missing: that card stays plain
  ContentServerProcess server(
      {"--root", (m_folder / "served").string(), "--port", "0", "--log", (m_folder / "server.log").string()});
  const std::string closed = "http://127.0.0.1:" + std::to_string(closedLoopbackPort());
  // Only the probe gets the closed port while the advertisement server is up, which separates
  // being offline from having no server. The predicate leaves out the second card, whose picture
  // never comes; waiting for all three would use up every step.
  start(server.baseUrl(), closed + "/", [&] {
    return shownCards().size() == 3 && pictureWidth(shownCards()[0]) == 31 && pictureWidth(shownCards()[2]) == 40;
  });
  ASSERT_EQ(shownCards().size(), 3u);
  EXPECT_EQ(pictureWidth(shownCards()[0]), 31) << "from the cache";
  EXPECT_EQ(pictureWidth(shownCards()[1]), 0) << "missing on the server: the prototype's picture";
  EXPECT_EQ(pictureWidth(shownCards()[2]), 40) << "fetched although the probe said offline";
  const std::string log = readWholeText(m_folder / "server.log");
  EXPECT_EQ(log.find("customad1.json"), std::string::npos) << "offline, the feed is not asked for";
  EXPECT_EQ(log.find("frames.png"), std::string::npos) << "a cached picture is not asked for";
}

// A feed that fails online (an error status, a body that does not parse, one over the limit) leaves the last good
// copy as it was, and that copy's cards show, as offline.
TEST_F(CustomAdsTest, AFeedThatFailsShowsTheLastGoodCopysCardsAndLeavesTheCopyAlone) {
  fs::create_directories(adsFolder());
  writeWholeFile(adsFolder() / "adfile.json", asBytes(kFeed));
  const std::string broken = R"({"customads": [{"com.letrova.app": [)";
  // A whole, valid feed over the feed's body limit: refused as its bytes arrive, neither parsed nor stored.
  const std::string huge = std::string(kFeed) + std::string(9000, ' ');
  for (const auto& [fault, body] :
       std::vector<std::pair<std::string, std::string>>{{"/adserver/json/customad1.json:status=500", kFeed},
                                                        {"/none:status=404", broken},
                                                        {"/adserver/json/customad1.json:noLength=true", huge}}) {
    served->feed(body);
    ContentServerProcess server({"--root", (m_folder / "served").string(), "--port", "0", "--fault", fault, "--log",
                                 (m_folder / "server.log").string()});
    start(server.baseUrl(), server.baseUrl() + "/index.html",
          [&] { return readWholeText(m_folder / "server.log").find("customad1.json") != std::string::npos; });
    for (int i = 0; i < 30; ++i) step();
    ASSERT_EQ(shownCards().size(), 3u) << fault;
    EXPECT_EQ(card(shownCards()[0]).url, "market://details?id=com.frames") << fault;
    EXPECT_EQ(readWholeText(adsFolder() / "adfile.json"), kFeed) << fault;
  }
}

// A card's picture comes from outside twice over: its path is the feed's, and its bytes the server's. The path stays
// below the pictures' address, and a picture over the picture limit is neither shown nor cached.
TEST_F(CustomAdsTest, ACardPictureStaysBelowThePicturesAddressAndWithinThePictureLimit) {
  served->feed(R"({"customads": [{"com.letrova.app": [
    {"platform": "android", "url": "market://details?id=com.big", "image": "big.png"},
    {"platform": "android", "url": "market://details?id=com.passwd", "image": "../../../../etc/passwd"},
    {"platform": "android", "url": "market://details?id=com.escaped", "image": "%2e%2e/%2e%2e/index.html"},
    {"platform": "android", "url": "market://details?id=com.frames", "image": "frames.png"}
  ]}]})");
  served->picture("frames.png", 30);
  // Noise does not compress: 64 x 64 pixels make a PNG of more than 8192 bytes.
  gfx::TexturePtr noise = gfx::Texture::create(64, 64);
  unsigned seed = 7;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      seed = seed * 1103515245u + 12345u;
      noise->setPixel(
          x, y,
          {static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 8), 255});
    }
  }
  const Bytes big = noise->encodePng();
  ASSERT_GT(big.size(), 8192u);
  writeWholeFile(m_folder / "served/adserver/upload/big.png", big);
  ContentServerProcess server(
      {"--root", (m_folder / "served").string(), "--port", "0", "--log", (m_folder / "server.log").string()});
  start(server.baseUrl(), server.baseUrl() + "/index.html", [&] {
    return shownCards().size() == 4 && pictureWidth(shownCards()[3]) == 30 &&
           readWholeText(m_folder / "server.log").find("big.png") != std::string::npos;
  });
  for (int i = 0; i < 30; ++i) step();
  ASSERT_EQ(shownCards().size(), 4u);
  EXPECT_EQ(pictureWidth(shownCards()[0]), 0) << "over the limit: the prototype's picture";
  EXPECT_FALSE(fs::exists(adsFolder() / "big.png"));
  EXPECT_EQ(pictureWidth(shownCards()[3]), 30);
  const std::string log = readWholeText(m_folder / "server.log");
  EXPECT_EQ(log.find("passwd"), std::string::npos) << log;
  EXPECT_EQ(log.find("%2e%2e"), std::string::npos) << "nor behind percent escapes\n" << log;
}

TEST_F(CustomAdsTest, ACardOpensItsAddressWithTheSystem) {
  fs::create_directories(adsFolder());
  writeWholeFile(adsFolder() / "adfile.json", asBytes(kFeed));
  const std::string closed = "http://127.0.0.1:" + std::to_string(closedLoopbackPort());
  // Waits for the cards alone: no picture is cached and nothing listens on the port, so waiting
  // for pictures would never succeed.
  start(closed, closed + "/", [&] { return shownCards().size() == 3; });
  ASSERT_EQ(shownCards().size(), 3u);
  card(shownCards()[1]).clickURL();
  // The scripted opener records addresses, and comparing the whole list also proves that one tap
  // opens exactly one address.
  EXPECT_EQ(m_app->services.scripted.urls->opened(), std::vector<std::string>{"market://details?id=com.cards"});
}

}  // namespace
}  // namespace letrova
