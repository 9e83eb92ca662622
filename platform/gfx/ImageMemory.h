#pragma once

#include <cairo.h>

#include <cstddef>

namespace letrova::gfx {

// A new image surface of the given format and size, all pixels zero: Cairo's own, with its status to check.
//
// A large image (the screen, a page-sized render) is written whole by its first draw, so the pages under its pixels
// are made at once, in one call, instead of by a page fault at each 4 KB the first draw reaches: about two thousand
// faults for the screen, most of the first frame's fill. The memory and its place stay Cairo's (Pixman blends a few
// pixels a level apart on memory Cairo does not know to be clear, so the pixels stay as Cairo draws them). Huge pages
// would cut the faults further, but their allocation can stall on compaction for longer than the faults take.
cairo_surface_t* createImageSurface(cairo_format_t format, int width, int height);

// The size from which createImageSurface makes an image's pages at once.
inline constexpr std::size_t kPrefaultedImageBytes = std::size_t{4} << 20;

}  // namespace letrova::gfx
