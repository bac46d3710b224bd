// Parameter generation: the stair type's elements, their nodes, and the stair object's arrays.
#include <cstdint>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Elements.h"
#include "host/api/APIErrors.h"
#include "stairs/engine/StairEngine.h"
#include "stairs/model/StairArrayWriter.h"
#include "stairs/model/StairSettings.h"
#include "stairs/shell/StairShell.h"

namespace {

constexpr int32_t kMostFlights = 10;

// The generator of a stair type 1..14.
using Generator = GSErrCode (*)();
Generator GeneratorOf(int32_t type) {
  switch (type) {
    case 1: return StairGenerateType1;
    case 2: return StairGenerateType2;
    case 3: return StairGenerateType3;
    case 4: return StairGenerateType4;
    case 5: return StairGenerateType5;
    case 6: return [] { return StairGenerateType6And7(false); };
    case 7: return [] { return StairGenerateType6And7(true); };
    case 8: return StairGenerateType8;
    case 9: return StairGenerateType9;
    case 10: return StairGenerateType10;
    case 11: return StairGenerateType11;
    case 12: return StairGenerateType12;
    case 13: return StairGenerateType13;
    case 14: return StairGenerateType14;
    default: return nullptr;
  }
}

// The arrays the generation writes.
struct StairArrays {
  // In the order the parts list them.
  explicit StairArrays(ZR_ParamAccessor& p)
      : nodes(p, "nodes", &hint), enne(p, "enne", &hint), kinds(p, "tipo_scala", &hint), enne2(p, "enne2", &hint),
        centres(p, "centri", &hint), rises(p, "dislivello", &hint), masks(p, "node_mask", &hint) {}
  int32_t hint = 0;
  StairArrayWriter nodes, enne, kinds, enne2, centres, rises, masks;
};

// Writes one side's nodes into the column pair of flight f from `row`; false when a cell is refused.
bool WriteSide(ZR_ParamAccessor& p, StairArrays& a, const StairElement& e, const ZR_List<NodePosition>& side, int32_t f,
               int32_t row, int32_t column) {
  const int32_t count = side.GetCount();
  for (int32_t k = 0; k < count; ++k) {
    const NodePosition& node = side[k];
    const int32_t r = row + k;
    a.nodes.Set(r, 4 * f + column, node.position.x);
    a.nodes.Set(r, 4 * f + column + 1, node.position.y);
    a.masks.Set(r, 2 * f + column / 2, node.mask);
    double cx = 0.0, cy = 0.0;
    const int32_t edge = node.edge;
    // The last node of a side has no arc of its own.
    if (k + 1 < count && edge >= 1 && edge <= e.arcIndex.GetCount()) {
      const int32_t arc = e.arcIndex[edge - 1];
      if (arc >= 0 && arc < e.arcs.GetCount()) {
        cx = e.arcs[arc].centreX;
        cy = e.arcs[arc].centreY;
      }
    }
    a.centres.Set(r, 4 * f + column, cx);
    a.centres.Set(r, 4 * f + column + 1, cy);
  }
  return p.error == ZR_ParamAccessor::NoError;
}

int32_t Fail(int32_t message) {
  StairShowError(message, ZR_ERR_NOMEMORY);
  return ZR_ERR_NOMEMORY;
}

}  // namespace

int32_t StairGenerateParams(ZR_ParamAccessor& p) {
  const int32_t type = StairTypeSettings.stair_type;
  // A stair from fills divides its flights as every straight stair does: the value a type 14 left would
  // otherwise make the same fills give another stair.
  snap_to_corners = true;
  if (type >= 1) {
    merge_flights = true;
    if (type <= 14) {
      const Generator generate = GeneratorOf(type);
      const GSErrCode err = generate != nullptr ? generate() : APIERR_GENERAL;
      if (err != NoError) {
        StairReportAndClear(kStairMsgNoMemory, err);
        return ZR_ERR_NOMEMORY;
      }
    }
    GSErrCode err = StairPreparePivots();
    for (int32_t i = 0; err == NoError && i < StairElementList.GetCount(); ++i)
      err = StairBuildSides(StairElementList[i]);
    if (err != NoError) {
      StairReportAndClear(kStairMsgNoMemory, err);
      return ZR_ERR_NOMEMORY;
    }
  }
  if (GSErrCode err = StairGenerateNodes(); err != NoError)
    return err;

  StairArrays arrays(p);
  int32_t f = -1, leftRow = 0, rightRow = 0;
  double rise = 0.0;
  for (int32_t i = 0; i < StairElementList.GetCount(); ++i) {
    const StairElement& e = StairElementList[i];
    const int32_t left = e.leftNodes.GetCount(), right = e.rightNodes.GetCount();
    const bool joins = leftRow != 0 && e.kind == Flight && merge_flights &&
                       leftRow + left <= kStairMaxSideNodes && rightRow + right <= kStairMaxSideNodes;
    if (!joins) {
      ++f;
      leftRow = rightRow = 0;
      rise = 0.0;
    }
    // The object holds ten columns: the stair is refused before anything goes past them.
    if (f >= kMostFlights)
      return Fail(kStairMsgTooManyFlights);
    arrays.enne.Set(f, leftRow + left);
    arrays.kinds.Set(f, e.kind);
    arrays.enne2.Set(f, rightRow + right);
    arrays.rises.Set(f, e.levelDifference + rise);
    if (!WriteSide(p, arrays, e, e.leftNodes, f, leftRow, 0) || !WriteSide(p, arrays, e, e.rightNodes, f, rightRow, 2))
      return Fail(kStairMsgUpdateFailed);
    if (e.kind == Flight) {
      leftRow += left - 1;
      rightRow += right - 1;
      rise += e.levelDifference;
    } else {
      leftRow = rightRow = 0;
      rise = 0.0;
    }
  }
  for (int32_t cell = f + 1; cell < kMostFlights; ++cell)
    arrays.kinds.Set(cell, 0.0);
  p.SetDouble("flight_number", f + 1);
  p.SetDouble("ZZYZX", StairTypeSettings.stair_height);
  p.SetDouble("language", ZR_LanguageOffset + 1);
  StairWriteTypeSettings(p);
  if (p.error != ZR_ParamAccessor::NoError)
    return Fail(kStairMsgUpdateFailed);
  return NoError;
}
