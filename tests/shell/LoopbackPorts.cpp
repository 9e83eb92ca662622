/*
 * Provides loopback ports for tests of failing connections. Both kinds bind to port 0, let the
 * system choose a free number and read it back with getsockname. One is released at once, so
 * connecting is refused; the other listens but accepts nothing until it is closed.
 */
#include "tests/shell/LoopbackPorts.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace letrova {

int closedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("closedLoopbackPort: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("closedLoopbackPort: cannot bind a loopback port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

SilentLoopbackPort::SilentLoopbackPort() {
  m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (m_fd < 0) throw std::runtime_error("SilentLoopbackPort: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_fd, 8) != 0 ||
      ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // A constructor that throws gets no destructor call, so the socket is released here.
    close();
    throw std::runtime_error("SilentLoopbackPort: cannot listen on a loopback port");
  }
  m_port = ntohs(address.sin_port);
}

SilentLoopbackPort::~SilentLoopbackPort() { close(); }

void SilentLoopbackPort::close() {
  if (m_fd < 0) return;
  // The connections waiting to be taken are taken and closed at once, so their requests end with no answer.
  ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
  // Accepting without blocking returns -1 once the queue is empty, which ends the loop; a blocking
  // accept would wait there for good.
  for (int connection = ::accept(m_fd, nullptr, nullptr); connection >= 0;
       connection = ::accept(m_fd, nullptr, nullptr)) {
    ::close(connection);
  }
  ::close(m_fd);
  // Makes a second close(), such as the destructor's, do nothing.
  m_fd = -1;
}

}  // namespace letrova
