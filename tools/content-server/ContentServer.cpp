#include "tools/content-server/ContentServer.h"

#include "tools/content-server/RecordingSocketStream.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace letrova {

namespace {

namespace fs = std::filesystem;

// The stream of the connection a worker thread is serving, for the handler to read the request head from.
thread_local RecordingSocketStream* t_stream = nullptr;
// When the connection a worker thread is serving was accepted: the first request's head is timed from then, so a
// slow head that waited in the queue does not start afresh when a worker takes it.
thread_local std::chrono::steady_clock::time_point t_acceptedAt;

// Each open connection holds a worker while it waits for its next request, and clients keep idle connections; an
// idle one gives its worker up when others wait (RecordingSocketStream::waitForRequest), so many idle connections
// never starve a new one.
// Requests one connection may carry before the server closes it; clients reuse their connections.
constexpr std::size_t kRequestsPerConnection = 1000;
// Piece size for a body whose rule sets neither a pace nor a chunkSize, such as a bare dropAfter.
constexpr std::size_t kUnpacedPiece = 16384;

// httplib's thread pool, counting the accepted connections that wait for a worker.
class CountingPool : public httplib::TaskQueue {
 public:
  CountingPool(std::size_t workers, std::atomic<int>& waiting) : m_pool(workers), m_waiting(waiting) {}

  void enqueue(std::function<void()> task) override {
    ++m_waiting;
    m_pool.enqueue([this, task = std::move(task), accepted = std::chrono::steady_clock::now()] {
      --m_waiting;
      t_acceptedAt = accepted;
      task();
    });
  }
  void shutdown() override { m_pool.shutdown(); }

 private:
  httplib::ThreadPool m_pool;
  std::atomic<int>& m_waiting;
};

struct Resolved {
  int status = 200;    // 200, 403 or 404
  std::string reason;  // why it is refused
  fs::path file;
};

// Turns a request path into a regular file under root, or into a refusal with its reason. Segments
// are joined one at a time, so "/a//b/./c.png" becomes "a/b/c.png", while ".." is refused even
// where it would stay inside. root must be canonical, since it is compared with a canonical
// result.
Resolved resolve(const fs::path& root, const std::string& requestPath) {
  // httplib has already percent-decoded the path, so "%2e%2e" and "%2f" arrive here as ".." and "/".
  if (requestPath.empty() || requestPath.front() != '/' || requestPath.find('\0') != std::string::npos) {
    return {403, "not a path under the root", {}};
  }
  fs::path relative;
  std::size_t start = 1;
  // The loop also runs when start equals the size, which gives a trailing "/" one empty segment to
  // skip. "/" alone leaves relative empty and ends as a folder, answered with 404.
  while (start <= requestPath.size()) {
    auto end = requestPath.find('/', start);
    if (end == std::string::npos) {
      end = requestPath.size();
    }
    const std::string segment = requestPath.substr(start, end - start);
    start = end + 1;
    if (segment == "..") {
      return {403, "the path leaves the root", {}};
    }
    if (!segment.empty() && segment != ".") {
      relative /= segment;
    }
  }
  std::error_code error;
  const fs::path file = fs::canonical(root / relative, error);
  if (error) {
    return {404, "no such file", {}};
  }
  // A symbolic link may point anywhere: what counts is where it ends.
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  // Whole path elements are compared: with root "/srv/www", the file "/srv/www2/a" differs at
  // "www2" and is refused, where a plain text prefix would have matched.
  if (rootEnd != root.end()) {
    return {403, "the path leads out of the root", {}};
  }
  if (!fs::is_regular_file(file, error)) {
    return {404, "not a file", {}};
  }
  return {200, {}, file};
}

// Only the last extension counts, in lower case: "Photo.PNG" gives image/png, and "a.tar.gz" looks
// for ".gz", which is not listed and falls to the general type.
std::string contentTypeOf(const fs::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, const char*> kTypes[] = {
      {".json", "application/json"}, {".xml", "application/xml"}, {".zip", "application/zip"}, {".png", "image/png"},
      {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},     {".gif", "image/gif"},       {".webp", "image/webp"},
      {".svg", "image/svg+xml"},     {".txt", "text/plain"},      {".html", "text/html"},      {".htm", "text/html"},
      {".css", "text/css"},          {".js", "text/javascript"},  {".ttf", "font/ttf"},        {".otf", "font/otf"},
      {".woff", "font/woff"},        {".woff2", "font/woff2"},
  };
  for (const auto& [known, type] : kTypes) {
    if (extension == known) {
      return type;
    }
  }
  return "application/octet-stream";
}

// httplib listens with a backlog of 5, so a burst of new connections (a screen of thumbnails fetched at once)
// overflows the accept queue and the clients wait a second to retry their handshake. The listening socket is not
// reachable through httplib, so it is found by its port among our sockets, and listening again raises the backlog.
constexpr int kListenBacklog = 1024;

void raiseListenBacklog(int port) {
  for (int fd = 3; fd < 4096; ++fd) {
    int listening = 0;
    socklen_t size = sizeof listening;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening == 0) {
      continue;
    }
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sin_family == AF_INET &&
        ntohs(address.sin_port) == port) {
      ::listen(fd, kListenBacklog);
      return;
    }
  }
}

// Null means the file could not be opened; an empty file gives an empty string, so answer() can
// tell the two apart.
std::shared_ptr<const std::string> readWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return nullptr;
  }
  return std::make_shared<const std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ContentServer::ContentServer(const fs::path& root, FaultRules faults, RequestLog& log, std::size_t workers)
    : m_faults(std::move(faults)), m_log(log) {
  std::error_code error;
  // resolve() compares canonical paths with this one, so a root given relatively or through a link
  // is settled here once.
  m_root = fs::canonical(root, error);
  if (error || !fs::is_directory(m_root)) {
    throw std::runtime_error("content root " + root.string() + ": not a folder");
  }
  // httplib calls this when it starts listening and owns the pool it gets; the pool only refers to
  // the counter, which belongs to the server.
  new_task_queue = [this, workers] { return new CountingPool(workers, m_waitingConnections); };
  set_keep_alive_max_count(kRequestsPerConnection);
  set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) { return answer(request, response); });
}

int ContentServer::bindLoopback(int port) {
  const std::string address = "127.0.0.1:" + std::to_string(port);
  if (port == 0) {
    const int bound = bind_to_any_port("127.0.0.1");
    if (bound <= 0) {
      throw std::runtime_error("cannot listen on 127.0.0.1 (no free port)");
    }
    raiseListenBacklog(bound);
    return bound;
  }
  if (!bind_to_port("127.0.0.1", port)) {
    throw std::runtime_error("cannot listen on " + address);
  }
  raiseListenBacklog(port);
  return port;
}

bool ContentServer::serve() { return listen_after_bind(); }

// The flag goes up before stop() because httplib joins its workers before serve() returns: paced
// bodies and kept-alive connections must see it to end.
void ContentServer::stopServing() {
  m_stopping = true;
  stop();
}

// The slices bound how late a stop is noticed: 50 ms is slept as 20, 20 and 10, with the flag read
// before each. A zero duration only reports the flag.
bool ContentServer::pause(std::chrono::microseconds duration) const {
  constexpr std::chrono::microseconds kSlice{20000};
  while (duration > std::chrono::microseconds::zero()) {
    if (m_stopping) {
      return false;
    }
    const auto slice = std::min(duration, kSlice);
    std::this_thread::sleep_for(slice);
    duration -= slice;
  }
  return !m_stopping;
}

bool ContentServer::process_and_close_socket(int sock) {
  // Headers and body go out in separate writes; without this the second waits for the client's delayed ACK
  // (some 40 ms on loopback) on every answer of a kept-alive connection.
  const int noDelay = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  // httplib's own loop, over a stream that keeps the request heads as they came.
  RecordingSocketStream stream(sock, std::chrono::seconds(read_timeout_sec_), std::chrono::seconds(write_timeout_sec_),
                               m_stopping);
  t_stream = &stream;
  bool ok = false;
  std::size_t left = keep_alive_max_count_;
  const auto othersWaiting = [this] { return m_waitingConnections.load() > 0; };
  // A new connection's first request is on its way, not idle: it gets a slow head's time before it yields (a
  // loaded client can take a moment between connecting and sending).
  while (left > 0 && !m_stopping &&
         stream.waitForRequest(std::chrono::seconds(keep_alive_timeout_sec_), othersWaiting,
                               left == keep_alive_max_count_ ? RecordingSocketStream::kSlowHeadYield
                                                             : RecordingSocketStream::kYieldAfter)) {
    stream.takeRecorded();
    stream.beginHead(othersWaiting, left == keep_alive_max_count_ ? t_acceptedAt : std::chrono::steady_clock::now());
    bool connectionClosed = false;
    ok = process_request(stream, left == 1, connectionClosed, nullptr);
    if (!ok || connectionClosed) {
      break;
    }
    --left;
  }
  t_stream = nullptr;
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

httplib::Server::HandlerResponse ContentServer::answer(const httplib::Request& request, httplib::Response& response) {
  if (t_stream != nullptr) {
    t_stream->endHead();
  }
  const std::string head = t_stream != nullptr ? t_stream->takeRecorded() : request.method + " " + request.target;
  const FaultRule* rule = m_faults.find(request.path);
  const std::string faultNote = rule != nullptr ? ", faults: " + rule->describe() : "";

  if (request.method != "GET" && request.method != "HEAD") {
    response.status = 405;
    response.set_header("Allow", "GET, HEAD");
    response.set_content("only GET and HEAD are served\n", "text/plain");
    m_log.write(head, "405 method not allowed");
    return HandlerResponse::Handled;
  }

  if (rule != nullptr && rule->redirect) {
    response.status = rule->status.value_or(302);
    response.set_header("Location", *rule->redirect);
    auto body = std::make_shared<const std::string>("moved to " + *rule->redirect + " by a fault rule\n");
    m_log.write(head, std::to_string(response.status) + " to " + *rule->redirect + faultNote);
    setBody(response, std::move(body), "text/plain", rule);
    return HandlerResponse::Handled;
  }

  if (rule != nullptr && rule->status) {
    response.status = *rule->status;
    auto body = std::make_shared<const std::string>("status " + std::to_string(*rule->status) + " from a fault rule\n");
    m_log.write(head,
                std::to_string(*rule->status) + " text/plain, " + std::to_string(body->size()) + " bytes" + faultNote);
    setBody(response, std::move(body), "text/plain", rule);
    return HandlerResponse::Handled;
  }

  const Resolved resolved = resolve(m_root, request.path);
  std::shared_ptr<const std::string> body;
  if (resolved.status == 200) {
    body = readWhole(resolved.file);
  }
  if (!body) {
    const int status = resolved.status == 200 ? 404 : resolved.status;
    const std::string reason = resolved.status == 200 ? "cannot be read" : resolved.reason;
    response.status = status;
    m_log.write(head, std::to_string(status) + " " + reason + faultNote);
    setBody(response, std::make_shared<const std::string>(std::to_string(status) + " " + reason + "\n"), "text/plain",
            rule);
    return HandlerResponse::Handled;
  }

  response.status = 200;
  const std::string type = contentTypeOf(resolved.file);
  m_log.write(head, "200 " + type + ", " + std::to_string(body->size()) + " bytes" + faultNote);
  setBody(response, std::move(body), type, rule);
  return HandlerResponse::Handled;
}

// Reduces the rule to a stopping point, a piece size and a delay, then chooses between chunked
// sending and an announced length. The providers run after answer() has returned, so they hold the
// body through the shared pointer and the numbers by value.
void ContentServer::setBody(httplib::Response& response, std::shared_ptr<const std::string> body,
                            const std::string& contentType, const FaultRule* rule) {
  if (rule == nullptr || body->empty()) {
    response.set_content(*body, contentType);
    return;
  }
  const uint64_t size = body->size();
  // Where the body stops: its end, or earlier for a dropped connection.
  const uint64_t limit = std::min<uint64_t>(size, rule->dropAfter.value_or(size));
  // The limit is capped at the body's size: for 200 bytes, dropAfter 500 drops nothing and
  // dropAfter 50 stops after 50.
  const bool dropsEarly = limit < size;
  std::size_t piece = kUnpacedPiece;
  std::chrono::microseconds delay{0};
  if (rule->bytesPerSecond) {
    // Aims at 50 pieces a second: a rate of 10000 gives pieces of 200 bytes, 20 ms apart. Below 50
    // the division gives 0, so the piece is raised to 1 byte; a rate of 30 then waits 33333
    // microseconds.
    piece = static_cast<std::size_t>(rule->chunkSize.value_or(std::max<uint64_t>(1, *rule->bytesPerSecond / 50)));
    delay = std::chrono::microseconds(piece * 1000000 / *rule->bytesPerSecond);
  }
  // When a rate is set as well, this delay wins and the piece size worked out from the rate is
  // dropped too.
  if (rule->chunkDelayMs) {
    piece = static_cast<std::size_t>(rule->chunkSize.value_or(4096));
    delay = std::chrono::milliseconds(*rule->chunkDelayMs);
  }
  if (rule->chunkSize && !rule->bytesPerSecond && !rule->chunkDelayMs) {
    piece = static_cast<std::size_t>(*rule->chunkSize);
  }

  // Writes the next piece at offset, after the pause that paces it; false ends the response and closes the
  // connection, which is how a drop and a body shorter than announced are made.
  const auto writePiece = [this, body, limit, piece, delay](std::size_t offset, std::size_t room,
                                                            httplib::DataSink& sink) {
    if (offset >= limit) {
      return false;
    }
    // The first piece goes out at once; a server stop during a later pause cuts the body short.
    if (offset > 0 && !pause(delay)) {
      return false;
    }
    // room is what httplib still expects: a body of 100 bytes announced as 40 starts with room 40,
    // so the bytes past the announced length are never written.
    const std::size_t count = std::min<std::size_t>({piece, static_cast<std::size_t>(limit - offset), room});
    return sink.write(body->data() + offset, count);
  };

  // A chunked body has no length to fall short of, so its end must be signalled: done() writes the
  // closing chunk for a complete body.
  if (rule->noLength) {
    response.set_chunked_content_provider(contentType,
                                          [writePiece, limit, dropsEarly](std::size_t offset, httplib::DataSink& sink) {
                                            if (offset >= limit) {
                                              if (dropsEarly) {
                                                return false;  // no closing chunk: the client sees the body cut off
                                              }
                                              sink.done();
                                              return true;
                                            }
                                            return writePiece(offset, static_cast<std::size_t>(limit - offset), sink);
                                          });
    return;
  }
  // With a body of 100 bytes announced as 150, writePiece ends the connection at offset 100 and
  // the client is left 50 bytes short.
  const uint64_t announced = rule->announceLength.value_or(size);
  if (announced == 0) {
    response.set_content("", contentType);
    return;
  }
  response.set_content_provider(static_cast<std::size_t>(announced), contentType, writePiece);
}

}  // namespace letrova
