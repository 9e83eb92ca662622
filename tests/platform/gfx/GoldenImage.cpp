/*
 * Compares drawn pictures with stored PNG files and reports the outcome as a googletest result. A
 * comparison either rewrites the stored file, or loads it, checks the size and then counts the
 * pixels that are too far off. When loading or comparing fails, the drawn picture is written under
 * the build folder before the failure is returned.
 */
#include "tests/platform/gfx/GoldenImage.h"

#include "platform/gfx/GfxError.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace letrova::gfx::test {

namespace {

// Both roots are fixed when the tests are built, so the working directory of a run does not
// matter.
const std::filesystem::path kGoldenFolder = std::filesystem::path(LETROVA_SOURCE_DIR) / "tests/platform/gfx/golden";
const std::filesystem::path kActualFolder = std::filesystem::path(LETROVA_BINARY_DIR) / "golden-actual";

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Only the exact value 1 switches updating on; an unset variable, 0 or true leaves the comparison
// in force.
bool updating() {
  const char* value = std::getenv("LETROVA_UPDATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

}  // namespace

int maxChannelDifference(const Texture& a, const Texture& b) {
  int worst = 0;
  const auto pa = a.pixels();
  const auto pb = b.pixels();
  // Bytes are paired by index up to the shorter buffer, so with different widths the pairs would
  // belong to different places.
  for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
    worst = std::max(worst, std::abs(static_cast<int>(pa[i]) - static_cast<int>(pb[i])));
  }
  return worst;
}

::testing::AssertionResult matchesGolden(const Texture& actual, const std::string& name, int channelTolerance,
                                         double maxOffFraction) {
  const auto goldenPath = kGoldenFolder / (name + ".png");
  // This comes before loading, so a golden picture that does not exist yet can be created.
  if (updating()) {
    writeFile(goldenPath, actual.encodePng());
    return ::testing::AssertionSuccess() << "wrote " << goldenPath;
  }
  std::shared_ptr<Texture> golden;
  try {
    golden = Texture::loadFile(goldenPath);
  } catch (const GfxError& error) {
    writeFile(kActualFolder / (name + ".png"), actual.encodePng());
    return ::testing::AssertionFailure() << error.what() << "; run with LETROVA_UPDATE_GOLDEN=1 to create it";
  }
  // The sizes must agree before the loop below, which indexes the golden pixels by the length of
  // the drawn ones.
  if (golden->width() != actual.width() || golden->height() != actual.height()) {
    writeFile(kActualFolder / (name + ".png"), actual.encodePng());
    return ::testing::AssertionFailure() << name << ": size " << actual.width() << " x " << actual.height()
                                         << " but the golden picture is " << golden->width() << " x "
                                         << golden->height();
  }
  std::size_t off = 0;
  int worst = 0;
  const auto pa = actual.pixels();
  const auto pg = golden->pixels();
  // A pixel counts once, by its worst channel: differences of 2, 0, 7 and 0 give 7, one pixel off
  // at a tolerance of 3.
  for (std::size_t i = 0; i < pa.size(); i += 4) {
    int pixelWorst = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      pixelWorst = std::max(pixelWorst, std::abs(static_cast<int>(pa[i + c]) - static_cast<int>(pg[i + c])));
    }
    worst = std::max(worst, pixelWorst);
    if (pixelWorst > channelTolerance) {
      ++off;
    }
  }
  const std::size_t pixels = pa.size() / 4;
  // The limit itself still passes. With 1600 pixels and a fraction of 0.005, 8 pixels may be off
  // and the ninth fails.
  if (static_cast<double>(off) > maxOffFraction * static_cast<double>(pixels)) {
    writeFile(kActualFolder / (name + ".png"), actual.encodePng());
    return ::testing::AssertionFailure() << name << ": " << off << " of " << pixels << " pixels differ by more than "
                                         << channelTolerance << " (worst " << worst << "); the picture drawn is in "
                                         << (kActualFolder / (name + ".png"));
  }
  return ::testing::AssertionSuccess();
}

}  // namespace letrova::gfx::test
