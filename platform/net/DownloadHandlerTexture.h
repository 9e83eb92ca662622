#pragma once

#include "platform/gfx/Texture.h"
#include "platform/net/DownloadHandlerBuffer.h"

#include <memory>
#include <string>

namespace letrova {

// A body handler that decodes a picture (PNG or JPEG) into a texture once the whole body has arrived, for http(s)
// and "file:///" addresses alike.
class DownloadHandlerTexture : public DownloadHandlerBuffer {
 public:
  // name is the picture's name (usually the file name); the texture takes it and messages use it.
  explicit DownloadHandlerTexture(std::string name);

  // Decodes the whole body; a decoding failure is kept in decodeError() and leaves no texture.
  void CompleteContent() override;
  // Decoding touches only this handler: pictures that arrive together decode on workers.
  bool completesOnAnyThread() const override { return true; }

  // The decoded picture, or null before decoding and after a decoding failure.
  const std::shared_ptr<gfx::Texture>& texture() const { return m_texture; }
  bool hasTexture() const { return m_texture != nullptr; }
  // Why decoding failed (naming the picture), empty otherwise.
  const std::string& decodeError() const { return m_decodeError; }
  const std::string& name() const { return m_name; }

 private:
  std::string m_name;
  std::shared_ptr<gfx::Texture> m_texture;
  std::string m_decodeError;
};

}  // namespace letrova
