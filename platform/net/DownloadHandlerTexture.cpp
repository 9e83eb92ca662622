#include "platform/net/DownloadHandlerTexture.h"

#include <exception>
#include <utility>

namespace letrova {

DownloadHandlerTexture::DownloadHandlerTexture(Decoder decoder, std::string name)
    : m_decoder(std::move(decoder))
    , m_name(std::move(name))
{
}

void DownloadHandlerTexture::CompleteContent()
{
    DownloadHandlerBuffer::CompleteContent();
    if (!m_decoder) {
        m_decodeError = "picture " + m_name + ": no decoder was given";
        return;
    }
    try {
        m_picture = m_decoder(GetData(), m_name);
        if (!m_picture.has_value()) {
            m_decodeError = "picture " + m_name + ": the decoder returned nothing";
        }
    } catch (const std::exception& error) {
        m_picture.reset();
        m_decodeError = "picture " + m_name + ": " + error.what();
    }
}

} // namespace letrova
