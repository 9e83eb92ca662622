#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

namespace letrova::test {

// A virtual X server (Xvfb) of the test's own, on a display number it picks itself, stopped when this goes away.
class XServer {
 public:
  // Starts Xvfb with one 1280 x 1024 screen; null (and the reason in whyNot) when it cannot be started.
  static std::unique_ptr<XServer> start(std::string& whyNot);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", for DISPLAY.
  const std::string& display() const { return m_display; }

 private:
  XServer(pid_t pid, std::string display) : m_pid(pid), m_display(std::move(display)) {}
  pid_t m_pid;
  std::string m_display;
};

}  // namespace letrova::test
