/*
 * Holds the receive buffer of a download, either given by the caller or allocated here, refuses a
 * size of zero or one beyond an int, and supplies defaults that do nothing for the other methods.
 */
#include "platform/net/DownloadHandler.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace letrova {

// m_receiveBuffer is a view of m_givenBuffer, so m_givenBuffer has to be declared first: members
// are initialised in declaration order.
DownloadHandler::DownloadHandler(std::vector<uint8_t> receiveBuffer)
    : m_givenBuffer(std::move(receiveBuffer)), m_receiveBuffer(m_givenBuffer) {
  checkReceiveBufferSize(m_receiveBuffer.size());
}

DownloadHandler::DownloadHandler(std::size_t receiveBufferSize) {
  // Checked before the allocation, so an absurd size fails with a message rather than bad_alloc.
  checkReceiveBufferSize(receiveBufferSize);
  // The bytes are left uninitialised, so none may be read before something has been written there.
  m_ownBuffer = std::make_unique_for_overwrite<uint8_t[]>(receiveBufferSize);
  m_receiveBuffer = std::span<uint8_t>(m_ownBuffer.get(), receiveBufferSize);
}

void DownloadHandler::checkReceiveBufferSize(std::size_t size) {
  if (size == 0) {
    throw std::invalid_argument("DownloadHandler: the receive buffer is empty");
  }
  // Pieces are handed over with an int length.
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::invalid_argument("DownloadHandler: a receive buffer of " + std::to_string(size) +
                                " bytes is larger than a piece can be");
  }
}

DownloadHandler::~DownloadHandler() = default;

std::span<const uint8_t> DownloadHandler::GetData() const { return {}; }

bool DownloadHandler::ReceiveData(const uint8_t*, int) { return true; }

float DownloadHandler::GetProgress() const { return 0.0f; }

void DownloadHandler::CompleteContent() {}

void DownloadHandler::ReceiveContentLength(uint64_t) {}

}  // namespace letrova
