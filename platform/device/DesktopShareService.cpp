/*
 * Turns a share request into a mail address for the URL opener, a clipboard copy and one log line.
 * share() builds that line step by step, adding how the mail and then the clipboard went. An
 * exception from the opener is caught and noted there, so the clipboard is still tried.
 */
#include "platform/device/DesktopShareService.h"
#include "platform/device/SdlLibrary.h"

#include <SDL.h>

#include <exception>
#include <string>

#include "platform/formats/PercentEncoding.h"
#include "platform/formats/SafePath.h"

namespace letrova {

namespace {

// A path as a file:// address: the characters of the path that an address cannot hold are encoded, "/" is kept.
std::string fileAddress(const std::string& path) {
  std::string out = "file://";
  std::string segment;
  for (const char c : path) {
    if (c == '/') {
      out += percentEncoded(segment) + "/";
      segment.clear();
    } else {
      segment += c;
    }
  }
  return out + percentEncoded(segment);
}

}  // namespace

DesktopShareService::DesktopShareService(UrlOpener& urls, DeviceLog log)
    : m_urls(urls), m_log(orStandardError(std::move(log))) {}

std::string DesktopShareService::mailAddress(const ShareRequest& request) {
  std::string body = request.text;
  if (request.filePath) body += "\r\n\r\n" + fileAddress(*request.filePath);
  // The body is encoded as a whole, so a file address in it is encoded a second time: its "%20"
  // becomes "%2520", which the mail program decodes back to "%20".
  return "mailto:?subject=" + percentEncoded(request.subject) + "&body=" + percentEncoded(body);
}

void DesktopShareService::share(const ShareRequest& request) {
  std::string line = "share: subject " + quotedName(request.subject) + ", text " + quotedName(request.text);
  if (request.filePath) line += ", file " + quotedName(*request.filePath);
  try {
    m_urls.open(mailAddress(request));
    line += " (a new mail opened)";
  } catch (const std::exception& error) {
    line += std::string(" (no mail opened: ") + error.what() + ")";
  }
  if (sdlVideoRunning()) {
    std::string clip = request.text;
    if (request.filePath) clip += "\n" + *request.filePath;
    line += sdl().SetClipboardText(clip.c_str()) == 0 ? " (copied to the clipboard)"
                                                    : std::string(" (clipboard: ") + sdl().GetError() + ")";
  }
  m_log(line);
}

}  // namespace letrova
