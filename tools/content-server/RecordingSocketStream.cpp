/*
 * Reads and writes one connected socket through poll-guarded waits, which are cut into slices so
 * that a stop is noticed within about 50 ms. Reads go through a buffer, and the bytes handed to
 * the caller are also copied into a record that takeRecorded() empties. Between requests
 * waitForRequest() holds the connection idle. beginHead() and endHead() then bracket the head, and
 * in between a read waits on the head's remaining time instead of the plain read time-out.
 */
#include "tools/content-server/RecordingSocketStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace letrova {

namespace {

// How often a wait looks at the stop flag.
constexpr std::chrono::milliseconds kSlice{50};

// Leaves ip empty and port unchanged for a family other than IPv4 or IPv6.
void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

}  // namespace

// Keeps a reference to stopping, so the flag must outlive the stream.
RecordingSocketStream::RecordingSocketStream(int socket, std::chrono::milliseconds readTimeout,
                                             std::chrono::milliseconds writeTimeout, const std::atomic<bool>& stopping)
    : m_socket(socket),
      m_readTimeout(readTimeout),
      m_writeTimeout(writeTimeout),
      m_stopping(stopping),
      m_buffer(4096) {}

// A timeout of 120 ms polls for 50, 50 and 20 ms. An interrupted poll is charged a full slice, so
// the wait can end early but is not prolonged by signals.
bool RecordingSocketStream::waitFor(short events, std::chrono::milliseconds timeout) const {
  auto left = timeout;
  while (!m_stopping) {
    const auto slice = std::min(left, kSlice);
    pollfd entry{m_socket, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(slice.count()));
    if (ready > 0) {
      // A hang-up or error counts as ready, so the recv or send that follows reports it at once.
      return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
    }
    if (ready < 0 && errno != EINTR) {
      return false;
    }
    left -= slice;
    if (left <= std::chrono::milliseconds::zero()) {
      return false;
    }
  }
  return false;
}

bool RecordingSocketStream::is_readable() const { return m_bufferStart < m_bufferEnd || waitReadable(); }

bool RecordingSocketStream::waitReadable() const {
  if (!m_inHead) {
    return waitFor(POLLIN, m_readTimeout);
  }
  // Waits in slices so that a slow head notices when others begin to wait.
  for (auto left = headTimeLeft(); left > std::chrono::milliseconds::zero() && !m_stopping; left = headTimeLeft()) {
    // The cap of 250 ms makes headTimeLeft() run again, and with it the question whether others
    // wait.
    if (waitFor(POLLIN, std::min(left, kSlowHeadYield / 4))) {
      return true;
    }
  }
  return false;
}

bool RecordingSocketStream::is_writable() const { return waitFor(POLLOUT, m_writeTimeout); }

bool RecordingSocketStream::waitForRequest(std::chrono::milliseconds timeout,
                                           const std::function<bool()>& othersWaiting,
                                           std::chrono::milliseconds yieldAfter) {
  // Bytes of a following request may already be in the buffer, where poll cannot see them.
  if (m_bufferStart < m_bufferEnd) {
    return true;
  }
  std::chrono::milliseconds idle{0};
  for (;;) {
    const auto slice = std::min(timeout - idle, kSlice);
    if (slice <= std::chrono::milliseconds::zero()) {
      return false;
    }
    if (waitFor(POLLIN, slice)) {
      break;
    }
    idle += slice;
    // With the default yieldAfter of 100 ms, othersWaiting is first asked after the second empty
    // slice.
    if (m_stopping || (idle >= yieldAfter && othersWaiting && othersWaiting())) {
      return false;
    }
  }
  // Readable can also mean the peer closed: peek to tell a new request from the end.
  char byte = 0;
  // The peeked byte stays in the socket, so read() still delivers and records it.
  return ::recv(m_socket, &byte, 1, MSG_PEEK) > 0;
}

void RecordingSocketStream::beginHead(std::function<bool()> othersWaiting,
                                      std::chrono::steady_clock::time_point start) {
  m_inHead = true;
  m_headStart = start;
  m_othersWaiting = std::move(othersWaiting);
}

void RecordingSocketStream::endHead() { m_inHead = false; }

std::chrono::milliseconds RecordingSocketStream::headTimeLeft() const {
  const auto spent =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_headStart);
  // At 1200 ms spent the head ends if others wait; otherwise up to 8800 ms remain, capped by the
  // read time-out.
  if (spent >= kHeadTimeout || (spent >= kSlowHeadYield && m_othersWaiting && m_othersWaiting())) {
    return std::chrono::milliseconds::zero();
  }
  return std::min(kHeadTimeout - spent, m_readTimeout);
}

ssize_t RecordingSocketStream::read(char* ptr, size_t size) {
  // Buffered bytes are served without any wait, so the head's time limit is checked only when the
  // buffer is empty.
  if (m_bufferStart == m_bufferEnd) {
    if (!waitReadable()) {
      return -1;
    }
    ssize_t got = 0;
    do {
      got = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      return got;
    }
    m_bufferStart = 0;
    m_bufferEnd = static_cast<std::size_t>(got);
  }
  // May return less than asked: with 300 bytes buffered, a request for 1000 gets 300.
  const std::size_t count = std::min(size, m_bufferEnd - m_bufferStart);
  std::memcpy(ptr, m_buffer.data() + m_bufferStart, count);
  m_bufferStart += count;
  // Records bytes as they are handed out, not as they arrive, so a following request still in the
  // buffer stays out of this record. Past the cap, bytes are delivered but not recorded.
  if (m_recorded.size() < kMaxRecorded) {
    m_recorded.append(ptr, std::min(count, kMaxRecorded - m_recorded.size()));
  }
  return static_cast<ssize_t>(count);
}

ssize_t RecordingSocketStream::write(const char* ptr, size_t size) {
  if (!is_writable()) {
    return -1;
  }
  ssize_t sent = 0;
  do {
    // MSG_NOSIGNAL turns a closed peer into a -1 result instead of SIGPIPE. The count may be below
    // size.
    sent = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent;
}

void RecordingSocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    addressOf(address, ip, port);
  }
}

void RecordingSocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    addressOf(address, ip, port);
  }
}

// Leaves the record empty, so the cap counts afresh.
std::string RecordingSocketStream::takeRecorded() { return std::exchange(m_recorded, {}); }

}  // namespace letrova
