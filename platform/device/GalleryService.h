#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/formats/Bytes.h"

#include "platform/gfx/Texture.h"

namespace letrova {

// A picture file read whole: the drawing layer decodes the bytes into a texture.
struct PictureFile {
  Bytes bytes;
  std::string name;  // the file name without its folder
  std::string path;  // as given
};

// The device gallery: storing finished pictures in a public album, the one-picture picker, and reading a picked
// picture file.
class GalleryService {
 public:
  using SaveCallback = std::function<void(bool success, const std::string& storedPath)>;
  using PickCallback = std::function<void(const std::optional<std::string>& path)>;

  virtual ~GalleryService() = default;

  // Stores the encoded PNG as fileName in the public album named album (a sub-folder of the public pictures folder;
  // the persistent data path when the pictures query fails) and calls done before returning: (true, stored path),
  // or (false, "") when it could not be stored. Without the write permission nothing is stored and done is not
  // called, as on a phone. An existing picture of the same name is kept: the new one gets the first free name
  // "stem_2.ext", "stem_3.ext", ... and done reports that path.
  virtual void saveImageToGallery(ByteView png, const std::string& album, const std::string& fileName,
                                  const SaveCallback& done) = 0;

  // Whether a picker is open and its answer has not been delivered yet.
  virtual bool isPickerOpen() const = 0;

  // Opens the picker for one file with a title and a MIME filter ("image/*", or "font/*" for font files). Throws DeviceError when no picker can
  // be opened (one is open already, none is available). answer runs later, from pump(), with the picked file's
  // path or none when the user cancelled.
  virtual void pickImage(const std::string& title, const std::string& mimeType, PickCallback answer) = 0;

  // The whole file at path; IoError naming the path when it cannot be read.
  virtual PictureFile loadPicture(const std::string& path);
  // The picture file at path decoded into a texture named after the file; IoError or gfx::GfxError naming the path
  // when it cannot be read or decoded.
  std::shared_ptr<gfx::Texture> loadPictureTexture(const std::string& path);

  // Delivers a picker answer that has arrived. Call once a frame.
  virtual void pump() = 0;
};

}  // namespace letrova
