/*
 * Ties cairo_save and cairo_restore to one scope, so nested guards unwind in reverse.
 */
#include "platform/gfx/CairoStateGuard.h"

#include <cairo.h>

namespace letrova::gfx {

CairoStateGuard::CairoStateGuard(cairo_t* cr) : m_cr(cr) { cairo_save(m_cr); }

CairoStateGuard::~CairoStateGuard() { cairo_restore(m_cr); }

}  // namespace letrova::gfx
