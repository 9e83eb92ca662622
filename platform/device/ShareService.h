#pragma once

#include <optional>
#include <string>

namespace letrova {

// What is handed to the share sheet.
struct ShareRequest {
  std::string subject;
  std::string text;
  std::optional<std::string> filePath;  // an attached file, or none
};

// The system share sheet.
class ShareService {
 public:
  virtual ~ShareService() = default;
  // Offers request to the user's share targets; returns at once.
  virtual void share(const ShareRequest& request) = 0;
};

}  // namespace letrova
