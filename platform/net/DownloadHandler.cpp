/*
 * Checks the receive buffer once at construction and gives each slot a harmless default, so a bare
 * handler accepts a body and discards it.
 */
#include "platform/net/DownloadHandler.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace letrova {

DownloadHandler::DownloadHandler(std::vector<uint8_t> receiveBuffer) : m_receiveBuffer(std::move(receiveBuffer)) {
  // HttpRequest cuts the body into pieces of at most the buffer's size; with an empty buffer its
  // loop would never advance.
  if (m_receiveBuffer.empty()) {
    throw std::invalid_argument("DownloadHandler: the receive buffer is empty");
  }
  // Pieces are handed over with an int length.
  if (m_receiveBuffer.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::invalid_argument("DownloadHandler: a receive buffer of " + std::to_string(m_receiveBuffer.size()) +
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
