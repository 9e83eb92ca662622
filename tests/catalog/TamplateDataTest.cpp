// The home catalog controller's start-up: the list variant shown and the splash hidden after five seconds.

#include "catalog/TamplateData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scene/App.h"
#include "platform/scene/Node.h"
#include "platform/screen/ScreenLoader.h"

namespace letrova {
namespace {

constexpr const char* kScene = R"(
<screen>
  <node name="mainScreenCanvas">
    <node name="androidScroll" active="false"/>
    <node name="iosScroll"/>
    <node name="splashScreen"/>
    <TamplateData splashScreen="splashScreen" androidScroll="androidScroll" iosScroll="iosScroll"/>
  </node>
</screen>)";

class TamplateDataTest : public ::testing::Test {
 protected:
  TamplateDataTest() {
    app.registry().registerComponent<TamplateData>("TamplateData");
    ScreenLoader(app.scene(), std::filesystem::temp_directory_path()).loadText(kScene, app.root(), "home.xml");
  }

  Node& at(const char* path) { return *app.scene().find(path); }
  // Steps whole frames of 1/60 s for about this long, as the driver's "seconds" does.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) app.step(1.0 / 60.0);
  }

  App app;
};

TEST_F(TamplateDataTest, ShowsTheFirstListVariantAndHidesTheSplashAfterFiveSeconds) {
  EXPECT_TRUE(at("mainScreenCanvas/androidScroll").activeSelf());
  EXPECT_FALSE(at("mainScreenCanvas/iosScroll").activeSelf());
  run(4.9);
  EXPECT_TRUE(at("mainScreenCanvas/splashScreen").activeSelf()) << "at 4.9 s";
  run(0.2);
  EXPECT_FALSE(at("mainScreenCanvas/splashScreen").activeSelf()) << "at 5.1 s";
}

// The splash goes even when the controller's node is hidden meanwhile: the timer belongs to the component.
TEST_F(TamplateDataTest, TheSplashGoesWhileTheHomeScreenIsHidden) {
  run(1.0);
  at("mainScreenCanvas").setActive(false);
  run(4.2);
  EXPECT_FALSE(at("mainScreenCanvas/splashScreen").activeSelf());
}

TEST_F(TamplateDataTest, TheFirstControllerStaysTheSharedOne) {
  TamplateData* first = at("mainScreenCanvas").getComponent<TamplateData>();
  EXPECT_EQ(TamplateData::_instance.get(), first);
  at("mainScreenCanvas").addComponent<TamplateData>();
  EXPECT_EQ(TamplateData::_instance.get(), first);
  destroy(*first);
  app.step();
  EXPECT_FALSE(TamplateData::_instance);
}

}  // namespace
}  // namespace letrova
