#pragma once

namespace letrova {

// A loopback port that nothing listens on: bound to a free port, then released.
int closedLoopbackPort();

// A loopback port that takes connections and never answers, for as long as the object lives (a request to it
// stays in flight until then, and fails once it is gone).
class SilentLoopbackPort {
 public:
  SilentLoopbackPort();
  ~SilentLoopbackPort();
  SilentLoopbackPort(const SilentLoopbackPort&) = delete;
  SilentLoopbackPort& operator=(const SilentLoopbackPort&) = delete;
  int port() const { return m_port; }
  // Stops listening and drops the connections waiting on it.
  void close();

 private:
  int m_fd = -1;
  int m_port = 0;
};

}  // namespace letrova
