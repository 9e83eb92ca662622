/*
 * Compares a drawn picture with a stored PNG and allows small differences, so that slight
 * variations in drawing do not fail a test. A picture passes when few enough pixels are off by
 * more than a tolerance. On failure the drawn picture is written under the build folder, to be
 * looked at beside the golden one. In update mode nothing is compared and the drawn picture
 * becomes the new golden file in the source tree.
 */
#include "tests/platform/render/GoldenScreen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/gfx/GfxError.h"

namespace letrova::test {

namespace {

void writePng(const std::filesystem::path& path, const gfx::Texture& picture) {
  std::filesystem::create_directories(path.parent_path());
  const std::vector<std::uint8_t> bytes = picture.encodePng();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool updating() {
  // Only the exact value "1" turns updating on; unset, empty or "true" all leave the comparison in
  // force.
  const char* value = std::getenv("LETROVA_UPDATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

}  // namespace

::testing::AssertionResult matchesGoldenScreen(const gfx::Texture& actual, const std::string& name,
                                               int channelTolerance, double maxOffFraction) {
  return matchesGoldenScreenIn("tests/platform/render/golden", actual, name, channelTolerance, maxOffFraction);
}

::testing::AssertionResult matchesGoldenScreenIn(const std::string& folder, const gfx::Texture& actual,
                                                 const std::string& name, int channelTolerance, double maxOffFraction) {
  const std::filesystem::path goldenPath = std::filesystem::path(LETROVA_SOURCE_DIR) / folder / (name + ".png");
  // The last part of the folder is dropped and the name before it kept:
  // "tests/platform/render/golden" gives golden-actual/render/, which keeps equal names from
  // different test folders apart.
  const std::filesystem::path actualPath = std::filesystem::path(LETROVA_BINARY_DIR) / "golden-actual" /
                                           std::filesystem::path(folder).parent_path().filename() / (name + ".png");
  if (updating()) {
    writePng(goldenPath, actual);
    return ::testing::AssertionSuccess() << "wrote " << goldenPath;
  }
  gfx::TexturePtr golden;
  try {
    // A golden file that cannot be loaded is a failure, not a reason to create it; the drawn
    // picture is kept for inspection.
    golden = gfx::Texture::loadFile(goldenPath);
  } catch (const gfx::GfxError& error) {
    writePng(actualPath, actual);
    return ::testing::AssertionFailure() << error.what() << "; run with LETROVA_UPDATE_GOLDEN=1 to create it";
  }
  // Sizes must match before the loop below, which uses one index for both pixel arrays.
  if (golden->width() != actual.width() || golden->height() != actual.height()) {
    writePng(actualPath, actual);
    return ::testing::AssertionFailure() << name << ": drawn " << actual.width() << " x " << actual.height()
                                         << ", golden " << golden->width() << " x " << golden->height();
  }
  std::size_t off = 0;
  int worst = 0;
  const auto a = actual.pixels();
  const auto g = golden->pixels();
  for (std::size_t i = 0; i < a.size(); i += 4) {
    // A pixel is judged by its worst channel and counted once. With tolerance 4, differences of 0,
    // 3, 9 and 0 make one pixel off; a difference of exactly 4 still passes.
    int pixelWorst = 0;
    for (std::size_t c = 0; c < 4; ++c) pixelWorst = std::max(pixelWorst, std::abs(int(a[i + c]) - int(g[i + c])));
    worst = std::max(worst, pixelWorst);
    if (pixelWorst > channelTolerance) ++off;
  }
  const std::size_t pixels = a.size() / 4;
  // For a 200 x 300 picture and a fraction of 0.001, 60 pixels may be off and the 61st fails. A
  // fraction of 0 allows none.
  if (static_cast<double>(off) > maxOffFraction * static_cast<double>(pixels)) {
    writePng(actualPath, actual);
    return ::testing::AssertionFailure() << name << ": " << off << " of " << pixels << " pixels differ by more than "
                                         << channelTolerance << " (worst " << worst << "); the picture drawn is "
                                         << actualPath;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace letrova::test
