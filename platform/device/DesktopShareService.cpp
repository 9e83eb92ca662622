/*
 * Turns a share request into a mail address for the URL opener and, while SDL video runs, a
 * clipboard text. share() collects the outcome of both steps in one line and logs it last, so a
 * failed opener stops neither the copy nor the log entry. A file's path is encoded by
 * fileAddress() and then once more as part of the body.
 */
#include "platform/device/DesktopShareService.h"

#include <SDL.h>

#include <exception>
#include <string>

#include "platform/formats/SafePath.h"

namespace letrova {

namespace {

// Percent-encodes everything but the unreserved characters of RFC 3986, byte by byte (UTF-8 stays UTF-8).
std::string percentEncoded(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char c : text) {
    // A plain char may be negative; as unsigned, both halves index kHex within 0 to 15, so byte
    // 0xC3 gives "%C3".
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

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
  // The second encoding below is undone when the mail program decodes the body, which leaves a
  // valid address: a space is "%20" here and "%2520" in the result.
  if (request.filePath) body += "\r\n\r\n" + fileAddress(*request.filePath);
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
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    std::string clip = request.text;
    // The clipboard gets the path as it is, not the encoded address.
    if (request.filePath) clip += "\n" + *request.filePath;
    line += SDL_SetClipboardText(clip.c_str()) == 0 ? " (copied to the clipboard)"
                                                    : std::string(" (clipboard: ") + SDL_GetError() + ")";
  }
  m_log(line);
}

}  // namespace letrova
