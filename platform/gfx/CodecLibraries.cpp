/*
 * Defines spng(), turboJpeg() and deflate() as separate tables, so that using one codec does not
 * require the others' libraries.
 */
#include "platform/gfx/CodecLibraries.h"

#include "platform/formats/RuntimeLibrary.h"

namespace letrova::gfx {

LETROVA_RUNTIME_TABLE(SpngApi, spng, "libspng.so.0", "", LETROVA_SPNG_FUNCTIONS)
LETROVA_RUNTIME_TABLE(TurboJpegApi, turboJpeg, "libturbojpeg.so.0", "", LETROVA_TURBOJPEG_FUNCTIONS)
LETROVA_RUNTIME_TABLE(DeflateApi, deflate, "libdeflate.so.0", "", LETROVA_DEFLATE_FUNCTIONS)

}  // namespace letrova::gfx
