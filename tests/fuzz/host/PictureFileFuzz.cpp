// Picture files of any bytes through the host's decoder: the picture tool's reader, and the conversions
// by kind ('CPIC') and by MIME type ('CMPI') that the add-ons ask for. No crash, a picture read is of a
// size the host keeps (within 16-bit sides and the pixel budget) and converts to a bitmap again, and no
// memory block outlives the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/api/APIPictures.h"
#include "host/api/HostOperations.h"
#include "host/core/InProcessHost.h"
#include "host/core/elements/Pictures.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

GSHandle HandleOf(const std::string& bytes) {
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
  if (h != nullptr && !bytes.empty())
    std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

constexpr const char* kMimeTypes[] = {"image/x-bmp", "image/gif",  "image/tiff",  "image/jpeg",
                                      "image/pict",  "image/png",  "image/x-sgi", "image/x-targa",
                                      "image/x-photoshop", "image/x-macpaint"};
constexpr int32_t kKinds[] = {APIPictKind_Bitmap, APIPictKind_GIF, APIPictKind_TIFF, APIPictKind_JPEG, APIPictKind_PICT};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HostCore::InstallHostInProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536)
    return 0;
  const int64_t blocks = GSRootTesting::LiveBlockCount();
  // The first byte picks the MIME type and the kind the bytes after it are handed over as.
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  int32_t kind = 0, columns = 0, rows = 0;
  std::string kept;
  if (HostCore::ReadPictureFile(bytes, kind, kept, columns, rows)) {
    SELVO_FUZZ_CHECK(columns > 0 && rows > 0 && columns <= INT16_MAX && rows <= INT16_MAX,
                     "a picture of a size the host cannot keep");
    SELVO_FUZZ_CHECK(static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows) <= 128ull * 1024 * 1024,
                     "a picture beyond the pixel budget");
    SELVO_FUZZ_CHECK(!kept.empty(), "a picture read without data");
    API_PictureHandle source{kind, HandleOf(kept)};
    API_PictureHandle target{APIPictKind_Bitmap, nullptr};
    HostUtilityRequest(HostOps::FourCC("CPIC"), &source, &target);
    BMKillHandle(&source.data);
    BMKillHandle(&target.data);
  }

  API_PictureHandle source{kKinds[data[0] % std::size(kKinds)], HandleOf(bytes)};
  API_PictureHandle target{APIPictKind_Bitmap, nullptr};
  if (HostUtilityRequest(HostOps::FourCC("CPIC"), &source, &target) == NoError)
    SELVO_FUZZ_CHECK(target.data != nullptr && BMGetHandleSize(target.data) > 0, "a conversion without a result");
  BMKillHandle(&target.data);

  API_MimePictConvert record{};
  record.sourceMimeType = kMimeTypes[(data[0] / std::size(kKinds)) % std::size(kMimeTypes)];
  record.data = source.data;
  record.targetMimeType = "image/x-bmp";
  record.option = -1;
  if (HostUtilityRequest(HostOps::FourCC("CMPI"), &record, nullptr) == NoError)
    SELVO_FUZZ_CHECK(record.result != nullptr && BMGetHandleSize(record.result) > 0, "a conversion without a result");
  BMKillHandle(&record.result);
  BMKillHandle(&source.data);
  SELVO_FUZZ_CHECK(GSRootTesting::LiveBlockCount() == blocks, "a memory block outlived the input");
  return 0;
}
