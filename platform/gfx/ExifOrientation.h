#pragma once

// The orientation a camera records in a JPEG's EXIF data (APP1 segment, TIFF tag 0x0112), and turning decoded pixels
// by it so that the picture stands as it was taken.
//
//   value  stored picture, as shown          value  stored picture, as shown
//   1      as stored                         5      mirrored along the main diagonal (transposed)
//   2      mirrored left to right            6      turned 90 degrees clockwise
//   3      turned 180 degrees                7      mirrored along the other diagonal
//   4      mirrored top to bottom            8      turned 90 degrees anticlockwise

#include "platform/gfx/PictureCodec.h"

#include <cstdint>
#include <span>

namespace letrova::gfx {

// The orientation (1..8) of JPEG bytes; 1 when there is no EXIF orientation or it cannot be read (a damaged EXIF
// block never stops the picture from loading).
int jpegExifOrientation(std::span<const std::uint8_t> jpeg);

// The picture turned by an orientation (1..8; anything else leaves it as it is). 5 to 8 swap width and height.
DecodedPicture applyOrientation(DecodedPicture picture, int orientation);

}  // namespace letrova::gfx
