/*
 * Converts bytes to Base64 text and back, with OpenSSL working on slices whose length fits an int.
 * Decoding first copies the text without its white space and checks that copy completely, so that
 * errors can name offsets in the caller's text. Only then does the copy go to OpenSSL, and the
 * bytes that stand for padding are cut off at the end.
 */
#include "platform/formats/Base64.h"
#include "platform/formats/CryptoLibrary.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/formats/FormatError.h"

namespace letrova {

namespace {

// The 6-bit value of an alphabet character, or -1.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  // This includes "=", so a caller that accepts padding has to test for it first.
  return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string describeCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  char text[16];
  // Spaces, control characters and bytes above 0x7e are shown in hex to keep the message readable.
  if (byte >= 0x21 && byte < 0x7f) {
    std::snprintf(text, sizeof text, "'%c'", c);
  } else {
    std::snprintf(text, sizeof text, "byte 0x%02x", byte);
  }
  return text;
}

}  // namespace

std::string Base64::encode(ByteView bytes) {
  // Each started group of 3 bytes gives 4 characters, and EVP_EncodeBlock also writes a
  // terminating zero: 4 bytes need 8 + 1.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  // EVP_EncodeBlock takes an int length; encode in slices that are multiples of 3 so that no padding falls between.
  constexpr std::size_t kSlice = 3 * (1 << 20);
  std::size_t written = 0;
  for (std::size_t done = 0; done < bytes.size(); done += kSlice) {
    const std::size_t size = std::min(kSlice, bytes.size() - done);
    // The returned count leaves out the terminating zero, so the next slice overwrites it and the
    // resize drops the last one.
    written += static_cast<std::size_t>(crypto().EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + written),
                                                        bytes.data() + done, static_cast<int>(size)));
  }
  text.resize(written);
  return text;
}

Bytes Base64::decode(std::string_view text, std::string_view context) {
  const std::string head = std::string(context) + ": invalid Base64: ";

  // Keep the alphabet and padding characters, remembering where each came from for the messages.
  std::string packed;
  // Runs parallel to packed: in "QU I=" the "I" is packed[2] and its origin is 3.
  std::vector<std::size_t> origin;
  packed.reserve(text.size());
  origin.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isSpace(c)) continue;
    if (c != '=' && sextet(c) < 0) {
      throw FormatError(head + describeCharacter(c) + " at offset " + std::to_string(i) + " is not in the alphabet");
    }
    packed += c;
    origin.push_back(i);
  }
  // Empty or all-space text passes here and decodes to no bytes.
  if (packed.size() % 4 != 0) {
    throw FormatError(head + std::to_string(packed.size()) +
                      " characters (spaces not counted) are not a multiple of 4; the text is cut or unpadded");
  }

  std::size_t padding = 0;
  while (padding < packed.size() && packed[packed.size() - 1 - padding] == '=') ++padding;
  const std::size_t firstPad = packed.find('=');
  // An "=" before the trailing run means data follows it: "QQ=A" has no trailing padding and its
  // first "=" at 2, so it fails.
  if (firstPad != std::string::npos && firstPad < packed.size() - padding) {
    throw FormatError(head + "\"=\" at offset " + std::to_string(origin[firstPad]) + " is inside the text");
  }
  // One data character holds only 6 bits, too few for a byte, so "Q===" is refused.
  if (padding > 2) {
    throw FormatError(head + "\"=\" at offset " + std::to_string(origin[packed.size() - padding]) +
                      " is one padding character too many");
  }
  if (padding > 0) {
    // The last data character may only carry bits that end up in a byte: 4 bits after "==", 2 bits after "=".
    const std::size_t last = packed.size() - padding - 1;
    // "QQ==" passes because Q is 16, whose low 4 bits are zero; "QR==" fails because R is 17.
    const int unused = padding == 2 ? 0x0f : 0x03;
    if ((sextet(packed[last]) & unused) != 0) {
      throw FormatError(head + describeCharacter(packed[last]) + " at offset " + std::to_string(origin[last]) +
                        " carries bits past the end of the data");
    }
  }

  // Sized with the padding counted as data: "QQ==" takes 3 bytes here and is cut to 1 after the
  // loop.
  Bytes bytes(packed.size() / 4 * 3);
  // A multiple of 4 keeps groups whole across slices, so padding can only occur in the last one.
  constexpr std::size_t kSlice = 4 * (1 << 20);
  std::size_t written = 0;
  for (std::size_t done = 0; done < packed.size(); done += kSlice) {
    const std::size_t size = std::min(kSlice, packed.size() - done);
    const int got = crypto().EVP_DecodeBlock(
        bytes.data() + written, reinterpret_cast<const unsigned char*>(packed.data() + done), static_cast<int>(size));
    if (got < 0) throw FormatError(head + "OpenSSL refused the text");
    written += static_cast<std::size_t>(got);
  }
  // EVP_DecodeBlock counts the padding as zero bytes.
  bytes.resize(written - padding);
  return bytes;
}

}  // namespace letrova
