/*
 * Defines crypto() for libcrypto.so.3 from the header's function list.
 */
#include "platform/formats/CryptoLibrary.h"

#include "platform/formats/RuntimeLibrary.h"

namespace letrova {

LETROVA_RUNTIME_TABLE(CryptoApi, crypto, "libcrypto.so.3", "", LETROVA_CRYPTO_FUNCTIONS)

}  // namespace letrova
