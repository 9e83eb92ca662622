#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace letrova {

// An httplib stream over one accepted socket that keeps a copy of the bytes it reads. The request parser reads the
// head of a request through it byte by byte, so the copy holds the request line and the header lines exactly as the
// client sent them, in their order (httplib's own header map sorts them by name). Every wait is cut short when the
// server is stopping.
class RecordingSocketStream : public httplib::Stream {
 public:
  RecordingSocketStream(int socket, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout,
                        const std::atomic<bool>& stopping);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  int socket() const override { return m_socket; }

  // Waits up to timeout for the next request to begin; false when the peer closed, the time ran out or the server
  // is stopping, and also once the connection has been idle for yieldAfter while othersWaiting() holds: an idle
  // connection gives its worker up to connections that wait for one (a client reconnects when it needs to).
  bool waitForRequest(std::chrono::milliseconds timeout, const std::function<bool()>& othersWaiting,
                      std::chrono::milliseconds yieldAfter = kYieldAfter);

  static constexpr std::chrono::milliseconds kYieldAfter{100};
  // Marks the start of a request's head (begun at `start`): from then until endHead() reads fail once kHeadTimeout has
  // passed, or once the head has taken kSlowHeadYield while othersWaiting() holds, so a client that sends its head a
  // byte at a time cannot keep a worker from the connections that wait for one.
  void beginHead(std::function<bool()> othersWaiting, std::chrono::steady_clock::time_point start);
  void endHead();
  static constexpr std::chrono::milliseconds kHeadTimeout{10000};
  static constexpr std::chrono::milliseconds kSlowHeadYield{1000};

  // The bytes read since the last call (at most kMaxRecorded of them).
  std::string takeRecorded();

  static constexpr std::size_t kMaxRecorded = 65536;

 private:
  // Waits for the socket to become readable (or writable); false on time-out, error or stop.
  bool waitFor(short events, std::chrono::milliseconds timeout) const;
  // Waits for bytes to read: up to the read time-out, or while a head is read, as long as the head may still take.
  bool waitReadable() const;
  // While a head is being read: how long a read may still wait, or zero when the head has run out of time.
  std::chrono::milliseconds headTimeLeft() const;

  int m_socket;
  std::chrono::milliseconds m_readTimeout;
  std::chrono::milliseconds m_writeTimeout;
  const std::atomic<bool>& m_stopping;
  std::vector<char> m_buffer;
  std::size_t m_bufferStart = 0;
  std::size_t m_bufferEnd = 0;
  std::string m_recorded;
  bool m_inHead = false;
  std::chrono::steady_clock::time_point m_headStart;
  std::function<bool()> m_othersWaiting;
};

}  // namespace letrova
