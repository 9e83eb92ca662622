#pragma once

#include <string>
#include <vector>

#include "platform/device/UrlOpener.h"

namespace letrova {

// Records the URLs the app opens; refuses the same URLs as the desktop opener.
class ScriptedUrlOpener : public UrlOpener {
 public:
  void open(const std::string& url) override {
    check(url);
    m_opened.push_back(url);
  }
  const std::vector<std::string>& opened() const { return m_opened; }

 private:
  std::vector<std::string> m_opened;
};

}  // namespace letrova
