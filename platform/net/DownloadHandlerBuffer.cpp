/*
 * Gathers a response body in one growing vector and reports how much of it has come. The announced
 * length steers only the reservation and the progress figure; the content is whatever bytes
 * arrive, so a missing or wrong length does not alter it.
 */
#include "platform/net/DownloadHandlerBuffer.h"

#include <algorithm>

namespace letrova {

namespace {

// An announced length is only a hint; never reserve more than this up front.
constexpr uint64_t kMaxReserve = 16u * 1024u * 1024u;

}  // namespace

DownloadHandlerBuffer::DownloadHandlerBuffer() : DownloadHandler(kReceiveBufferSize) {}

std::span<const uint8_t> DownloadHandlerBuffer::GetData() const { return m_data; }

bool DownloadHandlerBuffer::ReceiveData(const uint8_t* data, int length) {
  if (data != nullptr && length > 0) {
    m_data.insert(m_data.end(), data, data + length);
  }
  return true;
}

float DownloadHandlerBuffer::GetProgress() const {
  if (m_complete) {
    return 1.0f;
  }
  // A length of 0 would otherwise be a divisor.
  if (!m_contentLength || *m_contentLength == 0) {
    return 0.0f;
  }
  return std::min(1.0f, static_cast<float>(m_data.size()) / static_cast<float>(*m_contentLength));
}

void DownloadHandlerBuffer::CompleteContent() { m_complete = true; }

void DownloadHandlerBuffer::ReceiveContentLength(uint64_t length) {
  m_contentLength = length;
  // Announcing 100 MiB reserves 16 MiB; beyond that the vector grows as pieces are appended.
  m_data.reserve(static_cast<std::size_t>(std::min(length, kMaxReserve)));
}

std::string DownloadHandlerBuffer::text() const { return std::string(m_data.begin(), m_data.end()); }

}  // namespace letrova
