// The painter over a PDF page: the same calls as on a screen image, with text kept as text in the font it was laid
// out in, a picture kept at its own size, and a blurred shadow (no vector form) as a picture. Read back with
// poppler's pdftotext, pdffonts and pdfimages (poppler-utils, tools/debian-packages.txt).
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>

#include "platform/gfx/FontCache.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/GfxError.h"
#include "tests/platform/formats/TempFolder.h"

namespace letrova::gfx {
namespace {

std::string outputOf(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << command << " (poppler-utils is in tools/debian-packages.txt)";
  return out;
}

// A page of 400 x 200 units, drawn by draw, written to file.
void writePage(const std::filesystem::path& file, const std::function<void(Painter&)>& draw) {
  cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), 400 * 0.24, 200 * 0.24);
  cairo_surface_set_device_scale(surface, 0.24, 0.24);
  {
    const std::unique_ptr<Painter> painter = Painter::onVectorSurface(surface, 400, 200);
    EXPECT_TRUE(painter->isVector());
    draw(*painter);
  }
  cairo_surface_finish(surface);
  ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
}

TextGeometry hello() {
  TextSettings settings;
  settings.font = FontCache::shared().defaultFont();
  settings.fontSize = 60;
  settings.color = Color{0.8f, 0.1f, 0.2f, 1.0f};
  return TextLayout::build("Hello Zo\xC3\xAB", settings, Rect{0, 0, 400, 200});
}

TEST(VectorPainterTest, TextStaysTextInItsEmbeddedFontAndABlurredShadowIsAPicture) {
  testing::TempFolder folder;
  const auto file = folder / "page.pdf";
  writePage(file, [](Painter& page) {
    DropShadow glow;
    glow.blur = 4.0f;
    glow.color = Color{0.0f, 0.6f, 1.0f, 1.0f};
    page.drawText(hello(), Affine2D::identity(), &glow);
  });
  EXPECT_NE(outputOf("pdftotext '" + file.string() + "' -").find("Hello Zo\xC3\xAB"), std::string::npos);
  const std::string fonts = outputOf("pdffonts '" + file.string() + "'");
  EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(DejaVuSans\S*\s.*\byes\s+yes\b)"))) << fonts;
  // The glow, and only the glow, is a picture: one pixel per unit over the text's box and its spread.
  const std::string images = outputOf("pdfimages -list '" + file.string() + "'");
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2 + 2) << images;  // two heading lines, image and mask
}

// Letters from fallback fonts stay text in their own embedded fonts, and a colour emoji keeps its colours.
TEST(VectorPainterTest, FallbackLettersAreTextInTheirFontsAndAnEmojiKeepsItsColours) {
  testing::TempFolder folder;
  const auto file = folder / "names.pdf";
  writePage(file, [](Painter& page) {
    TextSettings settings;
    settings.font = FontCache::shared().defaultFont();
    settings.fallback = FontCache::shared().fallback();
    settings.fontSize = 50;
    settings.color = Color{0.1f, 0.2f, 0.8f, 1.0f};
    page.drawText(TextLayout::build("Mia \u738B\u82B3 \U0001F389", settings, Rect{0, 0, 400, 200}),
                  Affine2D::identity());
  });
  EXPECT_NE(outputOf("pdftotext '" + file.string() + "' -").find("Mia \u738B\u82B3"), std::string::npos);
  const std::string fonts = outputOf("pdffonts '" + file.string() + "'");
  EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("NotoSansCJK"), std::string::npos) << fonts;
  // The page drawn again by poppler: the emoji in its own colours (the party popper's yellow), not the text's blue.
  outputOf("pdftoppm -png -r 300 -singlefile '" + file.string() + "' '" + (folder / "names").string() + "'");
  const TexturePtr shown = Texture::loadFile(folder / "names.png");
  long warm = 0;
  for (int y = 0; y < shown->height(); ++y) {
    for (int x = 0; x < shown->width(); ++x) {
      const Rgba8 p = shown->getPixel(x, y);
      if (p.r > 200 && p.g > 150 && p.b < 90) ++warm;
    }
  }
  EXPECT_GT(warm, 100);
}

TEST(VectorPainterTest, APictureIsKeptAtItsOwnSizeWhateverItIsDrawnAt) {
  testing::TempFolder folder;
  const auto file = folder / "page.pdf";
  auto picture = Texture::create(640, 480, "photo");
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) picture->setPixel(x, y, Rgba8{static_cast<std::uint8_t>(x), 90, 200, 255});
  // Drawn at a tenth of its size: a screen image would shrink it; the page keeps every pixel for the printer.
  writePage(file, [&](Painter& page) { page.drawTexture(*picture, Rect{10, 10, 64, 48}, Affine2D::identity()); });
  const std::string images = outputOf("pdfimages -list '" + file.string() + "'");
  EXPECT_TRUE(std::regex_search(images, std::regex(R"(\bimage\s+640\s+480\b)"))) << images;
  EXPECT_EQ(outputOf("pdftotext '" + file.string() + "' -").find_first_not_of("\f\n "), std::string::npos);
}

TEST(VectorPainterTest, PixelsCannotBeReadBack) {
  cairo_surface_t* surface = cairo_pdf_surface_create(nullptr, 10, 10);
  const std::unique_ptr<Painter> page = Painter::onVectorSurface(surface, 10, 10);
  cairo_surface_destroy(surface);
  EXPECT_THROW((void)page->readRect({0, 0, 1, 1}), GfxError);
}

}  // namespace
}  // namespace letrova::gfx
