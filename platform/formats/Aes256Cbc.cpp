/*
 * Encrypts or decrypts a whole buffer in one call. Both public methods only choose a direction and
 * hand over to run, which checks the length, sets up a cipher context, feeds it all the input in
 * one update and lets the final call deal with the last block. Bad lengths and OpenSSL failures
 * leave as a FormatError that starts with the caller's context.
 */
#include "platform/formats/Aes256Cbc.h"
#include "platform/formats/CryptoLibrary.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/formats/FormatError.h"

namespace letrova {

namespace {

// Lets the context be freed on the throwing paths of run as well.
struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { crypto().EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// The reason of the oldest queued OpenSSL error ("bad decrypt"); the queue is emptied so that a later call does not
// report a stale failure.
std::string takeOpenSslReason() {
  const unsigned long code = crypto().ERR_get_error();
  crypto().ERR_clear_error();
  if (code == 0) return "unknown OpenSSL failure";
  const char* reason = crypto().ERR_reason_error_string(code);
  return reason != nullptr ? reason : "OpenSSL error " + std::to_string(code);
}

enum class Direction { Encrypt, Decrypt };

Bytes run(Direction direction, ByteView input, const Aes256Cbc::Key& key, const Aes256Cbc::Iv& iv,
          std::string_view context, Aes256Cbc::Padding padding) {
  const std::string what = std::string(context) + ": AES-256-CBC " +
                           (direction == Direction::Encrypt ? "encryption" : "decryption") + " failed: ";
  const bool whole = input.size() % Aes256Cbc::kBlockSize == 0;
  // Only padded encryption takes any length, because the padding fills the last block: 20 bytes
  // become 32.
  if ((direction == Direction::Decrypt || padding == Aes256Cbc::Padding::None) && !whole) {
    throw FormatError(what + std::to_string(input.size()) + " bytes are not a whole number of 16-byte blocks");
  }
  // Zero passes the block check above, but padded cipher text has at least one block, even for an
  // empty plain text.
  if (direction == Direction::Decrypt && padding == Aes256Cbc::Padding::Pkcs7 && input.empty()) {
    throw FormatError(what + "the cipher text is empty");
  }
  // OpenSSL takes and returns lengths as int, and the output can be one block longer than the
  // input.
  if (input.size() > static_cast<std::size_t>(INT_MAX) - Aes256Cbc::kBlockSize) {
    throw FormatError(what + "the text is too long");
  }

  // An error left by an earlier call would otherwise be reported as the reason for this one.
  crypto().ERR_clear_error();
  CipherContext cipher(crypto().EVP_CIPHER_CTX_new());
  if (!cipher) throw FormatError(what + takeOpenSslReason());
  const int encrypt = direction == Direction::Encrypt ? 1 : 0;
  if (crypto().EVP_CipherInit_ex(cipher.get(), crypto().EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt) != 1 ||
      crypto().EVP_CIPHER_CTX_set_padding(cipher.get(), padding == Aes256Cbc::Padding::Pkcs7 ? 1 : 0) != 1) {
    throw FormatError(what + takeOpenSslReason());
  }

  Bytes output(input.size() + Aes256Cbc::kBlockSize);
  int written = 0;
  if (crypto().EVP_CipherUpdate(cipher.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    throw FormatError(what + takeOpenSslReason());
  }
  int last = 0;
  // The update may hold back the last block, so this writes behind what is already there. For 20
  // padded bytes the update gives 16 and this call 16 more.
  if (crypto().EVP_CipherFinal_ex(cipher.get(), output.data() + written, &last) != 1) {
    const std::string reason = takeOpenSslReason();
    // The hint depends on OpenSSL's exact reason text.
    const bool padFailure = direction == Direction::Decrypt && reason == "bad decrypt";
    throw FormatError(what + reason + (padFailure ? " (wrong key, or the data is damaged)" : ""));
  }
  output.resize(static_cast<std::size_t>(written + last));
  return output;
}

}  // namespace

Bytes Aes256Cbc::decrypt(ByteView cipherText, const Key& key, const Iv& iv, std::string_view context, Padding padding) {
  return run(Direction::Decrypt, cipherText, key, iv, context, padding);
}

Bytes Aes256Cbc::encrypt(ByteView plainText, const Key& key, const Iv& iv, std::string_view context, Padding padding) {
  return run(Direction::Encrypt, plainText, key, iv, context, padding);
}

}  // namespace letrova
