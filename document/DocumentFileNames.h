#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace letrova {

// Why a file name field of a creation document (bgImage, frameImg, StickerUrl, maskImg, fontName) cannot be used, or
// nullopt when it can. The names are joined to a template folder or a cache folder, so an empty name (no picture) is
// allowed and anything else must stay inside that folder: no "..", no absolute path, no backslash, no empty
// component; and it must carry no address scheme ("http:", "file:"), since a missing picture's name is handed to
// the image cache as an address.
std::optional<std::string> fileNameProblem(std::string_view name);

}  // namespace letrova
