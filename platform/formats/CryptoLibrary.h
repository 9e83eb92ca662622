#pragma once

// OpenSSL's libcrypto reached through a table of the functions the format helpers call (AES-256-CBC, SHA-256, MD5,
// Base64), loaded at their first use rather than linked: a start that decrypts no catalog and names no thumbnail
// needs none of it (RuntimeLibrary.h).

#include <openssl/err.h>
#include <openssl/evp.h>

namespace letrova {

#define LETROVA_CRYPTO_FUNCTIONS(X) \
  X(ERR_clear_error) \
  X(ERR_get_error) \
  X(ERR_reason_error_string) \
  X(EVP_CIPHER_CTX_free) \
  X(EVP_CIPHER_CTX_new) \
  X(EVP_CIPHER_CTX_set_padding) \
  X(EVP_CipherFinal_ex) \
  X(EVP_CipherInit_ex) \
  X(EVP_CipherUpdate) \
  X(EVP_DecodeBlock) \
  X(EVP_Digest) \
  X(EVP_EncodeBlock) \
  X(EVP_aes_256_cbc) \
  X(EVP_md5) \
  X(EVP_sha256)

struct CryptoApi {
#define LETROVA_RUNTIME_MEMBER(name) decltype(&::name) name = nullptr;
  LETROVA_CRYPTO_FUNCTIONS(LETROVA_RUNTIME_MEMBER)
#undef LETROVA_RUNTIME_MEMBER
};

// The functions, loading the library ("libcrypto.so.3") at the first call, on whichever thread makes it. Throws
// std::runtime_error naming the library when it cannot be loaded or lacks a function.
const CryptoApi& crypto();

}  // namespace letrova
