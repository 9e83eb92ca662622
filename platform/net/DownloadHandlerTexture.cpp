/*
 * Decodes the buffered body on completion and catches decoding errors, which HttpRequest would
 * otherwise report as a failed transfer.
 */
#include "platform/net/DownloadHandlerTexture.h"

#include <exception>
#include <utility>

namespace letrova {

DownloadHandlerTexture::DownloadHandlerTexture(std::string name) : m_name(std::move(name)) {}

void DownloadHandlerTexture::CompleteContent() {
  DownloadHandlerBuffer::CompleteContent();
  try {
    m_texture = gfx::Texture::decode(GetData(), m_name);
  } catch (const std::exception& error) {
    m_texture.reset();
    m_decodeError = error.what();
  }
}

}  // namespace letrova
