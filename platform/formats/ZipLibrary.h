#pragma once

// libzip reached through a table of the functions the zip extractor calls, loaded at the first extraction rather
// than linked: only a template package needs it (RuntimeLibrary.h).

#include <zip.h>

namespace letrova {

#define LETROVA_ZIP_FUNCTIONS(X) \
  X(zip_discard) \
  X(zip_error_fini) \
  X(zip_error_init_with_code) \
  X(zip_error_strerror) \
  X(zip_fclose) \
  X(zip_file_get_external_attributes) \
  X(zip_file_strerror) \
  X(zip_fopen_index) \
  X(zip_fread) \
  X(zip_get_name) \
  X(zip_get_num_entries) \
  X(zip_open) \
  X(zip_stat_index) \
  X(zip_stat_init) \
  X(zip_strerror)

struct ZipApi {
#define LETROVA_RUNTIME_MEMBER(name) decltype(&::name) name = nullptr;
  LETROVA_ZIP_FUNCTIONS(LETROVA_RUNTIME_MEMBER)
#undef LETROVA_RUNTIME_MEMBER
};

// The functions, loading the library ("libzip.so.4") at the first call, on whichever thread makes it. Throws
// std::runtime_error naming the library when it cannot be loaded or lacks a function.
const ZipApi& zipLibrary();

}  // namespace letrova
