/*
 * Saves pictures through the album store and runs one picker program at a time as a child process.
 * pickImage() starts the child and keeps the callback; pump() polls the child, turns its output
 * and exit status into a path or none, and hands that to the callback. m_picker doubles as the
 * open state, so a second pickImage() throws until pump() has cleared the first.
 */
#include "platform/device/DesktopGalleryService.h"

#include <optional>

#include "platform/device/DeviceError.h"

namespace letrova {

DesktopGalleryService::DesktopGalleryService(const StoragePaths& storage, const PermissionService& permissions,
                                             DeviceLog log, std::string pickerProgram)
    : m_album(storage, permissions, log), m_log(orStandardError(log)), m_pickerProgram(std::move(pickerProgram)) {}

DesktopGalleryService::~DesktopGalleryService() {
  // The waiting callback is dropped without being called.
  if (m_picker) m_picker->terminate();
}

void DesktopGalleryService::saveImageToGallery(ByteView png, const std::string& album, const std::string& fileName,
                                               const SaveCallback& done) {
  m_album.save(png, album, fileName, done);
}

std::vector<std::string> DesktopGalleryService::pickerArguments(const std::string& program, const std::string& title,
                                                                const std::string& mimeType) {
  std::vector<std::string> argv = {program, "--file-selection", "--title=" + title};
  // zenity filters by name patterns, not by MIME type; these are the pictures the decoder reads.
  if (mimeType == "image/*") {
    argv.push_back("--file-filter=Pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG");
  } else if (mimeType == "image/png") {
    argv.push_back("--file-filter=PNG pictures | *.png *.PNG");
  } else if (mimeType == "image/jpeg") {
    argv.push_back("--file-filter=JPEG pictures | *.jpg *.JPG *.jpeg *.JPEG");
  } else if (mimeType == "font/*") {
    argv.push_back("--file-filter=Fonts | *.ttf *.TTF *.otf *.OTF *.ttc *.TTC");
  }
  // A MIME type not matched above adds no filter, so the program gets only the selection switch
  // and the title.
  return argv;
}

void DesktopGalleryService::pickImage(const std::string& title, const std::string& mimeType, PickCallback answer) {
  if (m_picker) throw DeviceError("the picker \"" + title + "\" cannot open: another picker is open");
  try {
    m_picker = ChildProcess::start(pickerArguments(m_pickerProgram, title, mimeType), ChildProcess::Output::Capture);
  } catch (const DeviceError& error) {
    throw DeviceError("no picker for \"" + title + "\": " + error.what());
  }
  // Stored only once the child has started: when the start throws, m_picker stays null and a later
  // pickImage() can try again.
  m_answer = std::move(answer);
}

void DesktopGalleryService::pump() {
  if (!m_picker || !m_picker->poll()) return;
  std::optional<std::string> path;
  // Only line ends at the back are cut, so "/a/b c.png\n" becomes "/a/b c.png" with its inner
  // space kept.
  std::string chosen = m_picker->output();
  while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
  // zenity: 0 with the chosen file, 1 when cancelled or closed; anything else is a failure of the picker itself.
  if (m_picker->exitStatus() == 0 && !chosen.empty()) {
    path = chosen;
  } else if (m_picker->exitStatus() != 1 && m_picker->exitStatus() != 0) {
    // Reached by statuses other than 0 and 1. Status 0 with empty output also gives no path, but
    // without a log line.
    m_log("gallery: the picker " + m_pickerProgram + " ended with status " + std::to_string(m_picker->exitStatus()) +
          "; taken as cancelled");
  }
  // Clear first: the answer may open the next picker.
  m_picker.reset();
  PickCallback answer = std::move(m_answer);
  // A moved-from std::function is in an unspecified state, so it is emptied by hand, and before
  // the call below, which may store a new callback through pickImage().
  m_answer = nullptr;
  if (answer) answer(path);
}

}  // namespace letrova
