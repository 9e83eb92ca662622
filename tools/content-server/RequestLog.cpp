/*
 * Turns a raw request head and its answer into one text entry and appends it to a file or standard
 * error. The entry is assembled in a local string before the mutex is taken, so threads wait for
 * each other only during the write and flush, and their entries don't interleave.
 */
#include "tools/content-server/RequestLog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

namespace letrova {

namespace {

// Headers whose values are secrets and never reach a log.
constexpr std::array<std::string_view, 4> kHiddenHeaders = {"authorization", "proxy-authorization", "cookie",
                                                            "set-cookie"};

// Header names are case-insensitive, so "Cookie" is lowered to match "cookie" in the list.
bool isHidden(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::find(kHiddenHeaders.begin(), kHiddenHeaders.end(), lower) != kHiddenHeaders.end();
}

}  // namespace

RequestLog::RequestLog(const std::optional<std::filesystem::path>& file) : m_out(stderr), m_ownsFile(false) {
  if (file) {
    m_out = std::fopen(file->c_str(), "w");
    if (m_out == nullptr) {
      throw std::runtime_error("request log " + file->string() + ": cannot be opened for writing");
    }
    // Set only after the open succeeded, so the destructor closes a file opened here and leaves
    // standard error open.
    m_ownsFile = true;
  }
}

RequestLog::~RequestLog() {
  if (m_ownsFile) {
    std::fclose(m_out);
  }
}

void RequestLog::write(std::string_view requestHead, std::string_view answer) {
  std::string entry;
  std::size_t start = 0;
  while (start < requestHead.size()) {
    auto end = requestHead.find('\n', start);
    if (end == std::string_view::npos) {
      end = requestHead.size();
    }
    std::string_view line = requestHead.substr(start, end - start);
    // On a last line without a newline this goes one past the end, which ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty()) {
      break;  // the end of the head
    }
    const auto colon = line.find(':');
    // An empty entry means this is the request line, which is kept whole even if its target
    // contains a colon.
    if (colon != std::string_view::npos && !entry.empty() && isHidden(line.substr(0, colon))) {
      entry.append(line.substr(0, colon)).append(": (hidden)\n");
    } else {
      entry.append(line).append("\n");
    }
  }
  entry.append("=> ").append(answer).append("\n\n");

  const std::lock_guard lock(m_mutex);
  std::fwrite(entry.data(), 1, entry.size(), m_out);
  std::fflush(m_out);
}

}  // namespace letrova
