#pragma once

#include "tools/content-server/FaultRules.h"
#include "tools/content-server/RequestLog.h"

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

namespace letrova {

// The content server: serves the files of one folder over HTTP on 127.0.0.1 for GET and HEAD, with a correct
// Content-Length and a Content-Type from the file extension, logs every request head as it arrived, refuses paths
// that leave the folder, and applies the fault rules of each path. Runs on httplib's worker threads.
class ContentServer : public httplib::Server {
 public:
  // Serves root (which must be a folder: std::runtime_error otherwise) on `workers` threads; log outlives the
  // server.
  ContentServer(const std::filesystem::path& root, FaultRules faults, RequestLog& log,
                std::size_t workers = kDefaultWorkers);

  static constexpr std::size_t kDefaultWorkers = 64;

  // Listens on 127.0.0.1:port, or on a free port when port is 0; returns the port. Throws std::runtime_error
  // naming the address when it cannot.
  int bindLoopback(int port);
  // Accepts and answers connections until stopServing(); false when it ended for another reason.
  bool serve();
  // Ends serve() soon: open connections and paced bodies stop at their next look at the stop flag.
  void stopServing();

 private:
  bool process_and_close_socket(int sock) override;

  // Answers every request (it runs before httplib's routing, which is left empty).
  HandlerResponse answer(const httplib::Request& request, httplib::Response& response);
  // Puts body on the response with the body faults of rule (none when rule is null).
  void setBody(httplib::Response& response, std::shared_ptr<const std::string> body, const std::string& contentType,
               const FaultRule* rule);
  // Sleeps for duration in slices, stopping early when the server stops; false then.
  bool pause(std::chrono::microseconds duration) const;

  std::filesystem::path m_root;
  FaultRules m_faults;
  RequestLog& m_log;
  std::atomic<bool> m_stopping{false};
  // Accepted connections that wait for a worker.
  std::atomic<int> m_waitingConnections{0};
};

}  // namespace letrova
