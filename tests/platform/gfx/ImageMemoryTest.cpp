/*
 * Compares createImageSurface with cairo's own image surfaces: same format, size and stride,
 * zeroed pixels and identical drawing, with the pages of large images already in memory where the
 * kernel can do that. Each case makes one surface either way, inspects the untouched pixels, then
 * draws the same shape on both and compares the bytes. Residency has to be checked first, because
 * reading the pixels would itself bring pages in.
 */
#include "platform/gfx/ImageMemory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace letrova::gfx {
namespace {

// Owns one reference to the surface and gives it up on destruction, so pass it by reference: a
// copy would release it twice.
struct ImageSurface {
  cairo_surface_t* handle;
  ~ImageSurface() { cairo_surface_destroy(handle); }
  const unsigned char* data() const { return cairo_image_surface_get_data(handle); }
  std::size_t bytes() const {
    return static_cast<std::size_t>(cairo_image_surface_get_stride(handle)) *
           static_cast<std::size_t>(cairo_image_surface_get_height(handle));
  }
};

// Whether every whole page under the pixels is in memory now, before anything wrote to them.
bool allResident(const ImageSurface& surface) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t data = reinterpret_cast<std::uintptr_t>(surface.data());
  // Rounded up here and down for the end, since mincore needs an aligned start and the partial
  // pages may hold other data. With 4096-byte pages, data at 5000 begins at 8192. The image must
  // span whole pages, as the large cases do.
  const std::uintptr_t begin = (data + page - 1) / page * page;
  const std::uintptr_t end = (data + surface.bytes()) / page * page;
  std::vector<unsigned char> resident((end - begin) / page);
  if (::mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0) return false;
  for (const unsigned char flags : resident) {
    // Only the lowest bit tells residency.
    if ((flags & 1) == 0) return false;
  }
  return true;
}

// Whether this kernel makes pages on request (it is advice; older kernels refuse it).
bool kernelMakesPagesOnRequest() {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  void* probe = ::mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  // Tried on a throwaway page, so a refusal affects nothing else.
  const bool made = ::madvise(probe, page, 23 /* MADV_POPULATE_WRITE */) == 0;
  ::munmap(probe, page);
  return made;
}

struct SizeCase {
  cairo_format_t format;
  int width;
  int height;
  bool large;
};

TEST(ImageMemoryTest, ImagesOfEverySizeAreCairosOwnZeroedAndDrawTheSame) {
  // At four bytes a pixel, 1024 x 1024 takes 4,194,304 bytes and 1023 x 1024 takes 4,190,208, just
  // below the threshold.
  const SizeCase cases[] = {
      {CAIRO_FORMAT_ARGB32, 1080, 1920, true},  // the screen
      {CAIRO_FORMAT_ARGB32, 1024, 1024, true},  // exactly the threshold
      {CAIRO_FORMAT_ARGB32, 1023, 1024, false},
      {CAIRO_FORMAT_A8, 2053, 2049, true},      // a stride padded past the width
      {CAIRO_FORMAT_ARGB32, 17, 9, false},
  };
  for (const SizeCase& c : cases) {
    const std::string where = std::to_string(c.width) + " x " + std::to_string(c.height);
    ImageSurface made{createImageSurface(c.format, c.width, c.height)};
    ImageSurface plain{cairo_image_surface_create(c.format, c.width, c.height)};
    ASSERT_EQ(cairo_surface_status(made.handle), CAIRO_STATUS_SUCCESS) << where;
    EXPECT_EQ(cairo_image_surface_get_format(made.handle), c.format) << where;
    EXPECT_EQ(cairo_image_surface_get_width(made.handle), c.width) << where;
    EXPECT_EQ(cairo_image_surface_get_height(made.handle), c.height) << where;
    // Equal strides let the final memcmp compare the two row for row.
    ASSERT_EQ(cairo_image_surface_get_stride(made.handle), cairo_image_surface_get_stride(plain.handle)) << where;
    EXPECT_EQ(made.bytes() >= kPrefaultedImageBytes, c.large) << where;
    if (c.large && kernelMakesPagesOnRequest()) {
      EXPECT_TRUE(allResident(made)) << where << ": pages left to faults";
    }
    const std::vector<unsigned char> zeros(made.bytes(), 0);
    EXPECT_EQ(std::memcmp(made.data(), zeros.data(), zeros.size()), 0) << where << ": not all pixels zero";

    for (const ImageSurface* s : {&made, &plain}) {
      cairo_t* cr = cairo_create(s->handle);
      cairo_set_source_rgba(cr, 0.2, 0.6, 0.9, 0.7);
      cairo_arc(cr, c.width * 0.4, c.height * 0.6, c.height * 0.3, 0.0, 6.28);
      cairo_fill(cr);
      cairo_destroy(cr);
      // Finishes any pending drawing before the bytes are read directly.
      cairo_surface_flush(s->handle);
    }
    EXPECT_EQ(std::memcmp(made.data(), plain.data(), made.bytes()), 0) << where << ": drawn differently";
  }
}

TEST(ImageMemoryTest, AnImpossibleSizeGivesCairosErrorSurface) {
  // A negative width, a height of 65536 past cairo's limit of 32767, and two sides past it that
  // would need 6.4 billion bytes.
  for (const auto& [width, height] : {std::pair{-5, 10}, std::pair{10, 0x10000}, std::pair{40000, 40000}}) {
    ImageSurface made{createImageSurface(CAIRO_FORMAT_ARGB32, width, height)};
    EXPECT_NE(cairo_surface_status(made.handle), CAIRO_STATUS_SUCCESS) << width << " x " << height;
  }
}

}  // namespace
}  // namespace letrova::gfx
