#pragma once
// Picture files and picture data as the host's picture tool and plan drawing see them (GraphicsMagick
// behind PictureConversion.cpp).
#include <cstdint>
#include <string>

namespace HostCore {

// A picture file's bytes as a picture element keeps them: GIF, TIFF, JPEG and PICT stay as they are
// (PICT without its 512-byte file header), anything else becomes a bitmap block (kind 1). False when
// the bytes are no picture the library can read, or when their header announces more pixels than the host
// decodes (journalled with the size).
bool ReadPictureFile(const std::string& bytes, int32_t& kind, std::string& data, int32_t& columns, int32_t& rows);
// The picture data of that kind as PNG bytes; "" when it cannot be decoded.
std::string PictureAsPng(int32_t kind, const std::string& data);
// Test hook: the next 'CPIC' to a bitmap answers success with a handle of exactly these bytes. Set before a session,
// it outlives the session's start (the session reset leaves it).
void HandBackNextConversion(const std::string& bytes);

}  // namespace HostCore
