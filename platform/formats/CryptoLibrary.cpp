#include "platform/formats/CryptoLibrary.h"

#include "platform/formats/RuntimeLibrary.h"

namespace letrova {

namespace {

CryptoApi load() {
  const RuntimeLibrary library("libcrypto.so.3");
  CryptoApi api;
#define LETROVA_RUNTIME_RESOLVE(name) library.resolve(api.name, #name);
  LETROVA_CRYPTO_FUNCTIONS(LETROVA_RUNTIME_RESOLVE)
#undef LETROVA_RUNTIME_RESOLVE
  return api;
}

}  // namespace

const CryptoApi& crypto() {
  // Loaded once and never changed: the table mirrors the one library the process has.
  static const CryptoApi api = load();
  return api;
}

}  // namespace letrova
