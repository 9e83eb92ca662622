#pragma once

#include "platform/net/DownloadHandler.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace letrova {

// A body handler that keeps the whole body in memory, for small answers read as text or bytes.
class DownloadHandlerBuffer : public DownloadHandler {
 public:
  // Uses a receive buffer of its own of kReceiveBufferSize bytes.
  DownloadHandlerBuffer();

  static constexpr std::size_t kReceiveBufferSize = 16384;

  // The body received so far.
  std::span<const uint8_t> GetData() const override;
  // Appends the piece to the body; always accepts.
  bool ReceiveData(const uint8_t* data, int length) override;
  // Bytes received divided by the announced length; 0 while no length is known, 1 once complete.
  float GetProgress() const override;
  // Marks the body complete.
  void CompleteContent() override;
  // Remembers the announced length and reserves room for it (up to a bound, the server is not trusted).
  void ReceiveContentLength(uint64_t length) override;

  // The body received so far, byte for byte, as text.
  std::string text() const;
  // The body received so far.
  const std::vector<uint8_t>& data() const { return m_data; }
  // Moves the body out; the handler holds none afterwards.
  std::vector<uint8_t> takeData() { return std::exchange(m_data, {}); }
  // True once CompleteContent was called.
  bool isComplete() const { return m_complete; }
  // The length the server announced, if it announced one.
  std::optional<uint64_t> contentLength() const { return m_contentLength; }

 private:
  std::vector<uint8_t> m_data;
  std::optional<uint64_t> m_contentLength;
  bool m_complete = false;
};

}  // namespace letrova
