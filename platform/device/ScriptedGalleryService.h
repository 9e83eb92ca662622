#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/AlbumStore.h"
#include "platform/device/GalleryService.h"

namespace letrova {

// The gallery of tests and the headless driver. Saving is real (AlbumStore, into the scripted pictures folder) so
// that the creations list finds the files; it can be made to fail on demand. The picker answers from a queue that
// the driver's "pick FILE" and "pick none" commands fill; a picker opened with nothing queued fails with a
// DeviceError naming its title. The answer is delivered by the next pump(), as a real picker's would be.
class ScriptedGalleryService : public GalleryService {
 public:
  struct SaveRecord {
    std::string album;
    std::string fileName;
    bool success = false;
    std::string storedPath;
  };
  struct PickRecord {
    std::string title;
    std::string mimeType;
  };

  ScriptedGalleryService(const StoragePaths& storage, const PermissionService& permissions, DeviceLog log);

  // The answer of the next picker: a file path, or none (the user cancels).
  void queuePick(std::optional<std::string> path) { m_picks.push_back(std::move(path)); }
  std::size_t queuedPicks() const { return m_picks.size(); }

  // While on, saves store nothing and report (false, "").
  void setSaveFails(bool fails) { m_saveFails = fails; }

  const std::vector<SaveRecord>& saves() const { return m_saves; }
  const std::vector<PickRecord>& pickers() const { return m_pickers; }

  void saveImageToGallery(ByteView png, const std::string& album, const std::string& fileName,
                          const SaveCallback& done) override;
  bool isPickerOpen() const override { return m_open; }
  void pickImage(const std::string& title, const std::string& mimeType, PickCallback answer) override;
  void pump() override;

 private:
  AlbumStore m_album;
  DeviceLog m_log;
  std::deque<std::optional<std::string>> m_picks;
  bool m_saveFails = false;
  bool m_open = false;
  std::optional<std::string> m_pending;
  PickCallback m_answer;
  std::vector<SaveRecord> m_saves;
  std::vector<PickRecord> m_pickers;
};

}  // namespace letrova
