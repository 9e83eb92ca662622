#pragma once

typedef struct _cairo cairo_t;

namespace letrova::gfx {

// Saves the Cairo drawing state on construction and restores it on destruction, so that every early return
// of a drawing routine leaves the context as it found it.
class CairoStateGuard {
 public:
  explicit CairoStateGuard(cairo_t* cr);
  CairoStateGuard(const CairoStateGuard&) = delete;
  CairoStateGuard& operator=(const CairoStateGuard&) = delete;
  ~CairoStateGuard();

 private:
  cairo_t* m_cr;
};

}  // namespace letrova::gfx
