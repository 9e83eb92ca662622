#include "platform/gfx/CodecLibraries.h"

#include "platform/formats/RuntimeLibrary.h"

namespace letrova::gfx {

#define LETROVA_CODEC_RESOLVE(name) library.resolve(api.name, #name);

const SpngApi& spng() {
  // Each table is loaded once and never changed: it mirrors the one library the process has.
  static const SpngApi api = [] {
    const RuntimeLibrary library("libspng.so.0");
    SpngApi api;
    LETROVA_SPNG_FUNCTIONS(LETROVA_CODEC_RESOLVE)
    return api;
  }();
  return api;
}

const TurboJpegApi& turboJpeg() {
  static const TurboJpegApi api = [] {
    const RuntimeLibrary library("libturbojpeg.so.0");
    TurboJpegApi api;
    LETROVA_TURBOJPEG_FUNCTIONS(LETROVA_CODEC_RESOLVE)
    return api;
  }();
  return api;
}

const DeflateApi& deflate() {
  static const DeflateApi api = [] {
    const RuntimeLibrary library("libdeflate.so.0");
    DeflateApi api;
    LETROVA_DEFLATE_FUNCTIONS(LETROVA_CODEC_RESOLVE)
    return api;
  }();
  return api;
}

#undef LETROVA_CODEC_RESOLVE

}  // namespace letrova::gfx
