#pragma once

#include <string>

#include "platform/device/DeviceLog.h"
#include "platform/device/ShareService.h"
#include "platform/device/UrlOpener.h"

namespace letrova {

// The desktop has no share sheet; the nearest thing every desktop has is its mail program. share() opens a new mail
// through the URL opener (a "mailto:" address with the subject and the text, handed to the system's mail handler).
// A mail address cannot carry an attachment, so an attached file is named in the mail's text as a file:// address
// the user can attach or open. While SDL video runs, the text (and the file's path on a line of its own) also goes
// to the clipboard, so that it can be pasted anywhere when no mail program answers. Every request is logged.
class DesktopShareService : public ShareService {
 public:
  // urls must outlive the service.
  DesktopShareService(UrlOpener& urls, DeviceLog log);
  void share(const ShareRequest& request) override;

  // The "mailto:" address for a request: subject and body percent-encoded (RFC 6068), the body being the text and,
  // with a file, an empty line and "file://" + the file's path.
  static std::string mailAddress(const ShareRequest& request);

 private:
  UrlOpener& m_urls;
  DeviceLog m_log;
};

}  // namespace letrova
