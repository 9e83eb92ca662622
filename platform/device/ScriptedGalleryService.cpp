/*
 * Stores images through the album store and plays picker answers back from a queue. pickImage
 * moves one queued answer into the pending slot and pump delivers it later, so one picker at most
 * is open between the two calls. A save is recorded whether it is scripted to fail, answered or
 * left unanswered.
 */
#include "platform/device/ScriptedGalleryService.h"

#include "platform/device/DeviceError.h"
#include "platform/formats/SafePath.h"

namespace letrova {

ScriptedGalleryService::ScriptedGalleryService(const StoragePaths& storage, const PermissionService& permissions,
                                               DeviceLog log)
    : m_album(storage, permissions, log), m_log(orStandardError(log)) {}

void ScriptedGalleryService::saveImageToGallery(ByteView png, const std::string& album, const std::string& fileName,
                                                const SaveCallback& done) {
  if (m_saveFails) {
    m_log("gallery: " + quotedName(fileName) + " not stored (scripted failure)");
    m_saves.push_back({album, fileName, false, {}});
    if (done) done(false, {});
    return;
  }
  // The lambda below refers to this flag and to the parameters by reference, so it has to run
  // before save returns.
  bool called = false;
  m_album.save(png, album, fileName, [&](bool success, const std::string& storedPath) {
    called = true;
    m_saves.push_back({album, fileName, success, storedPath});
    if (done) done(success, storedPath);
  });
  // Without the write permission the store calls nothing back; the record still shows the attempt.
  if (!called) m_saves.push_back({album, fileName, false, {}});
}

void ScriptedGalleryService::pickImage(const std::string& title, const std::string& mimeType, PickCallback answer) {
  // Recorded ahead of the checks, so a picker that is refused still appears in pickers().
  m_pickers.push_back({title, mimeType});
  if (m_open) throw DeviceError("the picker \"" + title + "\" cannot open: another picker is open");
  if (m_picks.empty()) {
    throw DeviceError("the picker \"" + title + "\" opened with no answer queued (\"pick FILE\" or \"pick none\")");
  }
  m_pending = std::move(m_picks.front());
  m_picks.pop_front();
  m_answer = std::move(answer);
  m_open = true;
}

void ScriptedGalleryService::pump() {
  if (!m_open) return;
  m_open = false;  // first: the answer may open the next picker
  // Callback and path move into locals because a pickImage call made by the answer overwrites both
  // members.
  PickCallback answer = std::move(m_answer);
  m_answer = nullptr;
  const std::optional<std::string> path = std::move(m_pending);
  m_pending.reset();
  if (answer) answer(path);
}

}  // namespace letrova
