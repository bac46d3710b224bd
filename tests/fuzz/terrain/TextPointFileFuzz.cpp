// Text point files of any bytes: the format guess, the preview and the reading with the guessed options
// end without reading outside the file, and every accepted point is finite and counted.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "terrain/tools/imports/TextPointFile.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/ScratchFolder.h"

namespace {

// The function-local static is built on the first call and reused by every later input, so the
// folder is set up once per process.
const FuzzScratchFolder& Folder() {
  static const FuzzScratchFolder folder("fuzz-text-point-file");
  return folder;
}

}  // namespace

// Runs once before the first input, so the host stays installed from one input to the next.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HostCore::InstallHostInProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 300000)
    return 0;
  const std::string path = Folder().Write("points.txt", data, size);
  TextPointFileReader reader;
  reader.path = path.c_str();
  SELVO_FUZZ_CHECK(reader.OpenFile(), "an existing file could not be opened");
  SELVO_FUZZ_CHECK(reader.size == size, "the size is not the file's");
  reader.GuessFormat();
  SELVO_FUZZ_CHECK(reader.columnFormat >= 1 && reader.columnFormat <= 3, "a column format outside 1..3");
  SELVO_FUZZ_CHECK(reader.delimiterKind >= 1 && reader.delimiterKind <= 4, "a delimiter kind outside 1..4");
  // The guess leaves only a kind from 1 to 4; the character is derived from it here, before the
  // preview and the reading.
  reader.delimiterCharacter = reader.KindDelimiter();
  ZR_List<ZR_String> preview;
  // The size test comes first because an empty input has no data[0]. The byte is also the file's
  // first: '1' (49) passes true, '2' (50) false.
  reader.ReadPreview(size > 0 && data[0] % 2 == 1, preview);
  // The count is exactly five whatever the file's length, even for an empty file.
  SELVO_FUZZ_CHECK(preview.GetCount() == 5, "the preview is not five lines");
  reader.ReadPoints();
  // Equality is allowed: a position equal to the size is the end of the file.
  SELVO_FUZZ_CHECK(reader.position <= reader.size, "read beyond the file");
  SELVO_FUZZ_CHECK(reader.pointsRead <= kPointFileMaxPoints, "more points read than the limit");
  SELVO_FUZZ_CHECK(reader.pointsImported == reader.points.GetCount(), "imported points miscounted");
  for (int32_t i = 0; i < reader.points.GetCount(); ++i)
    SELVO_FUZZ_CHECK(std::isfinite(reader.points[i].x) && std::isfinite(reader.points[i].y) &&
                         std::isfinite(reader.points[i].z),
                     "a point that is not finite");
  reader.CloseFile();
  HostCore::ClearRefusals();
  return 0;
}
