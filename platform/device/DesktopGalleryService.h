#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device/AlbumStore.h"
#include "platform/device/ChildProcess.h"
#include "platform/device/GalleryService.h"

namespace letrova {

// The desktop gallery. Albums are folders below the XDG pictures folder (AlbumStore). SDL 2.26 has no file dialog,
// so the picker is zenity's file selection, started without a shell and polled each frame so the UI never waits;
// where zenity is missing pickImage throws DeviceError ("no picker"), which the app ignores as it ignores any
// failure to open the picker.
class DesktopGalleryService : public GalleryService {
 public:
  // storage and permissions must outlive the service; pickerProgram is "zenity" or a stand-in with its interface.
  DesktopGalleryService(const StoragePaths& storage, const PermissionService& permissions, DeviceLog log,
                        std::string pickerProgram = "zenity");
  // Closes an open picker.
  ~DesktopGalleryService() override;

  void saveImageToGallery(ByteView png, const std::string& album, const std::string& fileName,
                          const SaveCallback& done) override;
  bool isPickerOpen() const override { return m_picker != nullptr; }
  void pickImage(const std::string& title, const std::string& mimeType, PickCallback answer) override;
  void pump() override;

  // The picker's command line for a title and a MIME filter.
  static std::vector<std::string> pickerArguments(const std::string& program, const std::string& title,
                                                  const std::string& mimeType);

 private:
  AlbumStore m_album;
  DeviceLog m_log;
  std::string m_pickerProgram;
  std::unique_ptr<ChildProcess> m_picker;
  PickCallback m_answer;
};

}  // namespace letrova
