// The facade's bitmap blocks loaded from any bytes: no read outside the block, a loaded picture saves
// back into a block that loads to the same picture, and the grey and levels passes stay inside it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "facade/raster/BmpImage.h"
#include "facade/raster/Levels.h"
#include "host/gsroot/MemoryManager.h"
#include "tests/fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16)
    return 0;
  GSHandle block = BMAllocateHandle(static_cast<GSSize>(size), 0, 0);
  if (block == nullptr)
    return 0;
  if (size > 0)
    std::memcpy(*block, data, size);
  BmpImage image;
  const int32_t result = image.Load(block);
  SELVO_FUZZ_CHECK(result == 1 || result == 0 || result == -1, "an answer other than 1, 0 or -1");
  if (result == 1) {
    SELVO_FUZZ_CHECK(image.width > 0 && image.height > 0, "a loaded picture without pixels");
    SELVO_FUZZ_CHECK(static_cast<uint64_t>(image.rowStride) * static_cast<uint64_t>(image.height) == image.pixelBytes,
          "rows and pixel bytes disagree");
    SELVO_FUZZ_CHECK(image.dataOffset + static_cast<uint64_t>(image.pixelBytes) <= size, "rows beyond the block");
    GSHandle saved = image.SaveToNewBlock();
    SELVO_FUZZ_CHECK(saved != nullptr, "a loaded picture that cannot be saved");
    BmpImage again;
    SELVO_FUZZ_CHECK(again.Load(saved) == 1, "a saved block that does not load");
    SELVO_FUZZ_CHECK(again.pixelBytes == image.pixelBytes && std::memcmp(again.pixels, image.pixels, image.pixelBytes) == 0,
          "the rows changed on the way through a block");
    BMKillHandle(&saved);
    ConvertToGrey(image);
    AutoLevels(image);
  }
  BMKillHandle(&block);
  return 0;
}
