// Every run of the executable in these tests sees a home folder of its own: HOME and the XDG folders point at a
// temporary folder for the whole test program, so nothing the app creates at start lands in the real home.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace letrova {
namespace {

namespace fs = std::filesystem;

class TemporaryHome : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "letrova-app-home-XXXXXX").string();
    m_home = ::mkdtemp(pattern.data());
    ::setenv("HOME", m_home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_home / ".local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_home / ".config").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(m_home); }

 private:
  fs::path m_home;
};

[[maybe_unused]] ::testing::Environment* const kTemporaryHome =
    ::testing::AddGlobalTestEnvironment(new TemporaryHome);

}  // namespace
}  // namespace letrova
