// The bitmap header check on any bytes: no read past the block, and every block it accepts has its
// pixel rows inside it, so that drawing never reads beyond the block.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/pictures/ZR_Pictures.h"
#include "host/gsroot/MemoryManager.h"
#include "tests/fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20))
    return 0;
  GSHandle block = BMAllocateHandle(static_cast<GSSize>(size), 0, 0);
  if (block == nullptr)
    return 0;
  if (size > 0)
    std::memcpy(*block, data, size);
  ZR_BitmapLayout layout{};
  if (ZR_ReadBitmapLayout(block, layout)) {
    const char* begin = *block;
    const char* pixels = static_cast<const char*>(layout.pixels);
    SELVO_FUZZ_CHECK(pixels >= begin && pixels <= begin + size, "pixels inside the block");
    SELVO_FUZZ_CHECK(layout.width > 0 && layout.height != 0, "a picture of some size");
    // The pixel rows the header promises lie inside the block.
    BITMAPINFOHEADER header;
    std::memcpy(&header, layout.info, sizeof header);
    int64_t rowBytes = ((static_cast<int64_t>(layout.width) * header.biBitCount + 31) / 32) * 4;
    int64_t rows = layout.height < 0 ? -static_cast<int64_t>(layout.height) : layout.height;
    SELVO_FUZZ_CHECK(pixels + rowBytes * rows <= begin + size, "every pixel row inside the block");
  }
  BMKillHandle(&block);
  return 0;
}
