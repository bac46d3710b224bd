// DXF files of any bytes: the two passes (layers, then entities, every layer selected, the constraint
// option by the first byte) end without reading outside the file, within the point limit, with every
// accepted point finite and on a layer of the list.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "terrain/tools/imports/DxfReader.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/ScratchFolder.h"

namespace {

const FuzzScratchFolder& Folder() {
  static const FuzzScratchFolder folder("fuzz-dxf-file");
  return folder;
}

// Every layer read, the results taken once.
class SelectAll : public PointFileDialogs {
public:
  bool TextOptions(TextPointFileReader&) override { return false; }
  bool DxfOptions(DxfReader& reader) override {
    for (int32_t i = 0; i < reader.layers.GetCount(); ++i)
      reader.layers[i].selected = 1;
    return true;
  }
  bool Results(PointFileReader&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HostCore::InstallHostInProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 300000)
    return 0;
  const std::string path = Folder().Write("drawing.dxf", data, size);
  SelectAll dialogs;
  DxfReader reader;
  reader.dialogs = &dialogs;
  reader.path = path.c_str();
  reader.constraintOption = size > 0 && data[0] % 2 == 1 ? 1 : 0;
  bool cancelled = false;
  int32_t status = 0;
  const bool ok = reader.ReadFile(cancelled, status);
  SELVO_FUZZ_CHECK(ok || status == 0 || status == DxfStatus::Unreadable || status == DxfStatus::NothingReadable,
                   "an unknown status");
  SELVO_FUZZ_CHECK(reader.file == nullptr, "the file stayed open");
  SELVO_FUZZ_CHECK(reader.pointsRead <= kPointFileMaxPoints, "more points read than the limit");
  SELVO_FUZZ_CHECK(reader.pointsImported == reader.points.GetCount(), "imported points miscounted");
  for (int32_t i = 0; i < reader.points.GetCount(); ++i) {
    const DXFFilePoint& p = reader.points[i];
    SELVO_FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), "a point that is not finite");
    SELVO_FUZZ_CHECK(p.layer >= 0 && p.layer < reader.layers.GetCount(), "a point on no layer of the list");
  }
  for (const DxfChain& chain : reader.chains) {
    SELVO_FUZZ_CHECK(chain.layer >= 0 && chain.layer < reader.layers.GetCount(), "a chain on no layer of the list");
    for (int32_t node : chain.nodes)
      SELVO_FUZZ_CHECK(node >= -1 && node < reader.points.GetCount(), "a chain node standing for no accepted point");
  }
  return 0;
}
