#pragma once

#include "platform/net/DownloadHandlerBuffer.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace letrova {

// A body handler that decodes a picture (PNG or JPEG) once the body has arrived. The decoding itself is done by a
// decoder function handed in, so the network layer does not depend on the picture codecs; the decoder returns the
// picture as std::shared_ptr<T> wrapped in std::any (for example std::shared_ptr<Texture>) and throws on bad bytes.
class DownloadHandlerTexture : public DownloadHandlerBuffer {
public:
    using Decoder = std::function<std::any(std::span<const uint8_t> bytes, const std::string& name)>;

    // name is the picture's name (usually the file name); it is passed to the decoder and used in messages.
    DownloadHandlerTexture(Decoder decoder, std::string name);

    // Decodes the whole body; a decoder failure is kept in decodeError() and leaves no picture.
    void CompleteContent() override;

    // The decoded picture, or null before decoding, after a decoder failure or when T is not the decoder's type.
    template <class T>
    std::shared_ptr<T> texture() const
    {
        const auto* picture = std::any_cast<std::shared_ptr<T>>(&m_picture);
        return picture != nullptr ? *picture : nullptr;
    }

    // True when a picture was decoded.
    bool hasTexture() const { return m_picture.has_value(); }
    // Why decoding failed ("picture NAME: ..."), empty otherwise.
    const std::string& decodeError() const { return m_decodeError; }
    // The name given at construction.
    const std::string& name() const { return m_name; }

private:
    Decoder m_decoder;
    std::string m_name;
    std::any m_picture;
    std::string m_decodeError;
};

} // namespace letrova
