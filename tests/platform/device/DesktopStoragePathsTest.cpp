/*
 * Checks where the desktop storage paths point, with a temporary home folder and adjusted
 * environment variables in place of the user's own. The paths object looks at the environment and
 * at user-dirs.dirs when it is queried, not when it is built: tests change both afterwards and
 * expect new answers. A scripted counterpart, which can be told to fail, is checked at the end.
 */
#include "platform/device/DesktopStoragePaths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device/DeviceError.h"
#include "platform/device/ScriptedStoragePaths.h"
#include "platform/formats/FileIo.h"
#include "tests/platform/device/EnvironmentGuard.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova {
namespace {

class DesktopStoragePathsTest : public ::testing::Test {
 protected:
  // The XDG variables are unset because values from the machine running the tests would move the
  // folders away from the temporary home.
  void SetUp() override {
    m_environment.set("HOME", m_home.path().string());
    m_environment.unset("XDG_DATA_HOME");
    m_environment.unset("XDG_CONFIG_HOME");
  }
  std::string home() const { return m_home.path().string(); }
  // One test calls this repeatedly for the same folder and relies on the earlier content being
  // gone, or an old entry would answer for a case that expects the default.
  void writeUserDirs(const std::string& folder, const std::string& content) {
    std::filesystem::create_directories(folder);
    writeWholeFile(folder + "/user-dirs.dirs", asBytes(content));
  }

  // Members are destroyed in reverse order, so the environment guard goes before the folder that
  // HOME names.
  testing::TempFolder m_home;
  testing::EnvironmentGuard m_environment;
};

TEST_F(DesktopStoragePathsTest, DefaultsFollowTheXdgConventions) {
  const DesktopStoragePaths paths("/opt/letrova/assets");
  EXPECT_EQ(paths.persistentDataPath(), home() + "/.local/share/letrova");
  EXPECT_EQ(paths.privateDataFolder(), home() + "/.local/share/letrova/cacheFile");
  EXPECT_EQ(paths.applicationDataPath(), home() + "/.local/share/letrova/app");
  EXPECT_EQ(paths.publicPicturesFolder(), home() + "/Pictures");
  EXPECT_EQ(paths.packagedAssetsFolder(), "/opt/letrova/assets");

  // The private folder is created on request, private to the user; the pictures folder is not created.
  EXPECT_EQ(std::filesystem::status(home() + "/.local/share/letrova/cacheFile").permissions(),
            std::filesystem::perms(0700));
  EXPECT_FALSE(std::filesystem::exists(home() + "/Pictures"));
  // applicationDataPath() was queried above too, but it only names its folder and does not create
  // it.
  EXPECT_FALSE(std::filesystem::exists(home() + "/.local/share/letrova/app"));
}

TEST_F(DesktopStoragePathsTest, XdgVariablesMoveTheRootsWhenAbsolute) {
  m_environment.set("XDG_DATA_HOME", home() + "/data/");
  const DesktopStoragePaths paths("");
  // The slash at the end of the variable's value is not doubled in the result.
  EXPECT_EQ(paths.privateDataFolder(), home() + "/data/letrova/cacheFile");

  m_environment.set("XDG_DATA_HOME", "relative/data");  // ignored, as the convention says
  EXPECT_EQ(paths.persistentDataPath(), home() + "/.local/share/letrova");

  EXPECT_THROW(paths.packagedAssetsFolder(), DeviceError);
}

TEST_F(DesktopStoragePathsTest, PicturesFolderComesFromUserDirs) {
  // An entry that cannot be used leads to the default, Pictures under home. Leading spaces are
  // accepted and backslash escapes are removed, so My \"Pics\" becomes My "Pics". The variable
  // name must end after $HOME, which is why $HOMEWORK/x is not read as home plus a rest. With two
  // entries the later one counts.
  const struct {
    std::string content;
    std::string expected;  // relative to home when it does not start with "/"
  } cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/shared pictures/\"\n", "/srv/shared pictures"},
      {"  XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "My \"Pics\""},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", "Pictures"},  // switched off: the home folder itself
      {"XDG_PICTURES_DIR=\"relative\"\n", "Pictures"},
      {"#XDG_PICTURES_DIR=\"$HOME/Commented\"\n", "Pictures"},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", "Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/First\"\nXDG_PICTURES_DIR=\"$HOME/Second\"\n", "Second"},
  };
  const DesktopStoragePaths paths("");
  for (const auto& c : cases) {
    writeUserDirs(home() + "/.config", c.content);
    // front() needs a non-empty text, so a new case must not leave expected blank. "Bilder"
    // becomes home/Bilder, while "/srv/shared pictures" is compared as it stands.
    const std::string expected = c.expected.front() == '/' ? c.expected : home() + "/" + c.expected;
    EXPECT_EQ(paths.publicPicturesFolder(), expected) << c.content;
  }

  // XDG_CONFIG_HOME moves the file.
  m_environment.set("XDG_CONFIG_HOME", home() + "/elsewhere");
  writeUserDirs(home() + "/elsewhere", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  // The file under .config still names Second, so this answer shows that the moved file is read
  // instead of it.
  EXPECT_EQ(paths.publicPicturesFolder(), home() + "/Fotos");
}

TEST(ScriptedStoragePathsTest, UsesItsLayoutAndFailsOnDemand) {
  testing::TempFolder root;
  ScriptedStoragePaths paths(StorageLayout::under(root.path().string(), "/assets"));
  EXPECT_EQ(paths.privateDataFolder(), root.path().string() + "/data/letrova/cacheFile");
  EXPECT_TRUE(std::filesystem::is_directory(paths.privateDataFolder()));
  EXPECT_EQ(paths.publicPicturesFolder(), root.path().string() + "/Pictures");
  EXPECT_EQ(paths.packagedAssetsFolder(), "/assets");

  // Each switch affects its own query: persistentDataPath() still answers although the private
  // folder lies below the path it returns.
  paths.setPrivateDataQueryFails(true);
  paths.setPublicPicturesQueryFails(true);
  EXPECT_THROW(paths.privateDataFolder(), DeviceError);
  EXPECT_THROW(paths.publicPicturesFolder(), DeviceError);
  EXPECT_EQ(paths.persistentDataPath(), root.path().string() + "/data/letrova");  // the fallback still answers
}

}  // namespace
}  // namespace letrova
