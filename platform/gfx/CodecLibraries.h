#pragma once

// The picture codecs' libraries (libspng, libjpeg-turbo, libdeflate) reached through tables of the functions the
// codecs call, each loaded at its first use rather than linked: a start that decodes and saves no picture needs none
// of them (platform/formats/RuntimeLibrary.h).

#include <libdeflate.h>
#include <spng.h>
#include <turbojpeg.h>

namespace letrova::gfx {

#define LETROVA_SPNG_FUNCTIONS(X) \
  X(spng_ctx_free) \
  X(spng_ctx_new) \
  X(spng_decode_chunks) \
  X(spng_decode_image) \
  X(spng_decode_row) \
  X(spng_decoded_image_size) \
  X(spng_get_ihdr) \
  X(spng_set_chunk_limits) \
  X(spng_set_png_buffer) \
  X(spng_strerror)

#define LETROVA_TURBOJPEG_FUNCTIONS(X) \
  X(tjDecompress2) \
  X(tjDecompressHeader3) \
  X(tjDestroy) \
  X(tjGetErrorCode) \
  X(tjGetErrorStr2) \
  X(tjGetScalingFactors) \
  X(tjInitDecompress)

#define LETROVA_DEFLATE_FUNCTIONS(X) \
  X(libdeflate_alloc_compressor) \
  X(libdeflate_deflate_compress) \
  X(libdeflate_deflate_compress_bound) \
  X(libdeflate_free_compressor) \
  X(libdeflate_crc32) \
  X(libdeflate_adler32)

#define LETROVA_CODEC_MEMBER(name) decltype(&::name) name = nullptr;
struct SpngApi {
  LETROVA_SPNG_FUNCTIONS(LETROVA_CODEC_MEMBER)
};
struct TurboJpegApi {
  LETROVA_TURBOJPEG_FUNCTIONS(LETROVA_CODEC_MEMBER)
};
struct DeflateApi {
  LETROVA_DEFLATE_FUNCTIONS(LETROVA_CODEC_MEMBER)
};
#undef LETROVA_CODEC_MEMBER

// Each loads its library at the first call, on whichever thread makes it. Throws std::runtime_error naming the
// library when it cannot be loaded or lacks a function.
const SpngApi& spng();
const TurboJpegApi& turboJpeg();
const DeflateApi& deflate();

}  // namespace letrova::gfx
