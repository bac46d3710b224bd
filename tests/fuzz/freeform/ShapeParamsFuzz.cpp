// Parameter lists of any shape, as a damaged or foreign project can hand them over, walked by the
// free-form exchange in the direction and with the options the input chooses, and read by the 3D
// polyline object reader. Names come from the parts' own tables or from the input; kinds, dimensions
// and the cells an array handle really holds are the input's.
//
// Input: byte 0 the type (-1..21), byte 1 the options (working copy, change flags, to the record, the
// shared parameters, tube heads pending), 12 bytes of change flags, then records: a name byte (high bit:
// a known name by index, else that many name bytes), the type code, the two dimensions (signed), the
// cells the array holds, then 8 bytes of value (or a text of that many UTF-16 units).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "freeform/model/ShapeExchange.h"
#include "freeform/model/ShapeInput.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/polylines/ShapePolylineOps.h"
#include "host/api/APIParameters.h"
#include "host/gsroot/MemoryManager.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

const char* const kNames[] = {
    "tipo_oggetto", "lati", "thck", "lung_lato", "zzyzx", "offset_X", "offset_Y", "flag_up", "R_up", "res_up",
    "flag_down", "R_down", "res_down", "fetta_start", "fetta_end", "bot_surf", "top_surf", "bot_lines", "top_lines",
    "profilo", "enne_base", "perimetro_base", "raggio_A", "raggio_B", "raggio_Z", "cuttype", "ellissoide", "F", "C",
    "grassetto", "corsivo", "E", "size", "tipologia", "inter", "raggio", "letter_angle", "flag_holes", "mask_expert",
    "mask_value", "enne_top", "perimetro_top", "divisioni", "flag_height", "down_closed", "top_closed", "side_closed",
    "down_edges", "top_edges", "sweep_angle", "sweep_scale", "enne", "bent_resolution", "bent_radius", "angle",
    "raggio2", "angolo", "resol_arco", "res2", "RT", "Sp", "flag1", "flag2", "nodi", "coordinate", "path_nodes",
    "angolo_sezione", "manual_heads", "show_heads", "heads_coords", "netto", "raddrizza", "enne_2", "curva_2",
    "enne_4", "curva_4", "enne_base_2", "perimetro_base_2", "enne_1", "curva_1", "enne_3", "curva_3", "hole_type",
    "risoluz", "rotazione", "mat_oggetto", "mat_ID", "opaco", "opaco_color", "penna3D"};
constexpr size_t kNameCount = sizeof(kNames) / sizeof(kNames[0]);

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  void Bytes(void* out, size_t n) {
    std::memset(out, 0, n);
    const size_t take = n < size - at ? n : size - at;
    std::memcpy(out, data + at, take);
    at += take;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  const int16_t type = static_cast<int16_t>(static_cast<int32_t>(in.Byte() % 23) - 1);
  const uint8_t options = in.Byte();
  uint8_t flagBits[12];
  in.Bytes(flagBits, sizeof(flagBits));
  for (int32_t i = 0; i < kCommonFlagCount; ++i)
    ShapeChangeFlags.common[i] = (flagBits[i / 8] >> (i % 8)) & 1;
  for (int32_t t = 0; t <= 20; ++t)
    for (int32_t i = 0; i < kToolFlagCount; ++i)
      ShapeChangeFlags.types[t][i] = (flagBits[(i + 14) / 8 % 12] >> ((i + 14) % 8)) & 1;
  PendingHeads.pending = (options & 16) != 0;

  std::vector<API_AddParType> records;
  while (in.More() && records.size() < 64) {
    API_AddParType p;
    std::memset(&p, 0, sizeof(p));
    const uint8_t nameByte = in.Byte();
    if (nameByte & 0x80) {
      std::strncpy(p.name, kNames[(nameByte & 0x7F) % kNameCount], API_AddParNameLen - 1);
    } else {
      in.Bytes(p.name, nameByte % (API_AddParNameLen + 1));  // 32 bytes leave no end
    }
    p.typeID = static_cast<API_AddParID>(in.Byte() % 16);
    p.dim1 = static_cast<int8_t>(in.Byte());
    p.dim2 = static_cast<int8_t>(in.Byte());
    const uint8_t cells = in.Byte();
    if (p.dim1 != 0 && p.dim2 != 0) {
      p.value.array = BMAllocateHandle(static_cast<GSSize>(cells * sizeof(double)), ALLCLEAR, 0);
      if (p.value.array != nullptr && cells > 0)
        in.Bytes(*p.value.array, cells * sizeof(double) < 64 ? cells * sizeof(double) : 64);
    } else if (p.typeID == API_ParT_CString) {
      in.Bytes(p.value.uStr, (cells % (API_AddParStrLen + 1)) * sizeof(char16_t));  // may fill it without an end
    } else {
      in.Bytes(&p.value.real, sizeof(double));
    }
    records.push_back(p);
  }
  GSHandle params = BMAllocateHandle(static_cast<GSSize>(records.size() * sizeof(API_AddParType)), ALLCLEAR, 0);
  if (params == nullptr)
    return 0;
  if (!records.empty())
    std::memcpy(*params, records.data(), records.size() * sizeof(API_AddParType));

  const bool toRecord = (options & 4) != 0;
  ExchangeShapeParams(type, params, (options & 1) != 0, (options & 2) != 0, toRecord, (options & 8) != 0);
  SELVO_FUZZ_CHECK(!PendingHeads.pending, "a walk left the tube heads pending");
  if (toRecord)
    for (const ShapePolyline& line : ShapePolylines)
      SELVO_FUZZ_CHECK(line.count <= kShapeObjectVertices, "a vertex count beyond what an object holds");
  ExchangeShapeParams(type, params, (options & 1) == 0, (options & 2) != 0, !toRecord, (options & 8) == 0);

  ShapePolyline record;
  ClearShapePolyline(record);
  ReadShapePolylineParams(params, record, "enne_base", "perimetro_base");
  SELVO_FUZZ_CHECK(record.count <= kShapeObjectVertices, "the object reader took more vertices than it holds");

  API_AddParType* list = reinterpret_cast<API_AddParType*>(*params);
  for (size_t i = 0; i < records.size(); ++i)
    if (list[i].dim1 != 0 && list[i].dim2 != 0)
      BMKillHandle(&list[i].value.array);
  BMKillHandle(&params);
  for (ShapePolyline& line : ShapePolylines)
    ClearShapePolyline(line);
  return 0;
}
