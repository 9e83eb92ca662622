#pragma once

#include <string>
#include <string_view>

namespace letrova {

// Opens web pages and app deep links with the system. The address is handed over as one argument, never through a
// shell, and refused when it is empty, holds a control character or starts with "-" (it would read as an option).
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // Hands url to the system; returns at once. Throws DeviceError naming the URL when it is refused or cannot be
  // handed over.
  virtual void open(const std::string& url) = 0;

  // Collects finished hand-offs. Call once a frame.
  virtual void pump() {}

  // Why url is refused, or an empty text when it may be opened.
  static std::string refusalReason(std::string_view url);

 protected:
  // Throws DeviceError when url is refused.
  static void check(const std::string& url);
};

}  // namespace letrova
