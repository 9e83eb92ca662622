#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace letrova {

// The request log of the content server: one entry per request, written whole and flushed at once, so a test can
// read it while the server runs. Several server threads write to it.
class RequestLog {
 public:
  // Writes to file (created or truncated), or to standard error when none is given. Throws std::runtime_error
  // naming the file when it cannot be opened.
  explicit RequestLog(const std::optional<std::filesystem::path>& file);
  ~RequestLog();

  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // Writes one entry: the request head as received (request line and header lines in their order, with the values
  // of credential headers hidden), then "=> " and the answer, then a blank line.
  void write(std::string_view requestHead, std::string_view answer);

 private:
  std::mutex m_mutex;
  std::FILE* m_out;
  bool m_ownsFile;
};

}  // namespace letrova
