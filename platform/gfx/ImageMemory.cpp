#include "platform/gfx/ImageMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it and the pages come by faults as before
#endif

namespace letrova::gfx {

cairo_surface_t* createImageSurface(cairo_format_t format, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
  const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                            static_cast<std::size_t>(cairo_image_surface_get_height(surface));
  if (bytes < kPrefaultedImageBytes) return surface;
  // The whole pages inside the pixels: the partial ones at the ends are shared with the allocator's other blocks.
  const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t data = reinterpret_cast<std::uintptr_t>(cairo_image_surface_get_data(surface));
  const std::uintptr_t begin = (data + page - 1) / page * page;
  const std::uintptr_t end = (data + bytes) / page * page;
  // Making a page changes no byte of it, so this holds for memory the allocator had handed out before too.
  // Advice only: where the kernel refuses it, the pages come by faults.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
  return surface;
}

}  // namespace letrova::gfx
