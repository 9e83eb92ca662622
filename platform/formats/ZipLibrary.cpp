#include "platform/formats/ZipLibrary.h"

#include "platform/formats/RuntimeLibrary.h"

namespace letrova {

namespace {

ZipApi load() {
  const RuntimeLibrary library("libzip.so.4");
  ZipApi api;
#define LETROVA_RUNTIME_RESOLVE(name) library.resolve(api.name, #name);
  LETROVA_ZIP_FUNCTIONS(LETROVA_RUNTIME_RESOLVE)
#undef LETROVA_RUNTIME_RESOLVE
  return api;
}

}  // namespace

const ZipApi& zipLibrary() {
  // Loaded once and never changed: the table mirrors the one library the process has.
  static const ZipApi api = load();
  return api;
}

}  // namespace letrova
