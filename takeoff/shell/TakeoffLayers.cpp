/*
 * Caches the host's layers in one global table, which is loaded first, then sorted if wanted, and
 * queried by position. A reload or a sort changes what a position means, so positions taken
 * earlier no longer hold.
 */
#include "takeoff/shell/TakeoffLayers.h"

#include "common/text/ZR_String.h"
#include "host/glue/HostCalls.h"

ZR_List<API_LayerType> TakeoffLayerTable;
ZR_Progress& TakeoffProgress = ZR_TheProgress;

bool TakeoffLoadLayerTable() {
  TakeoffLayerTable.Clear();
  int32_t count = 0;
  if (HostAttributeGetCount(API_LayerID, &count) != NoError)
    return false;
  // Host indices start at 1 and are passed as int16_t, hence the second bound. A skipped layer
  // makes table positions drift from host indices.
  for (int32_t index = 1; index <= count && index <= INT16_MAX; ++index) {
    API_Attribute layer{};
    layer.header.typeID = API_LayerID;
    layer.header.index = static_cast<int16_t>(index);
    if (HostAttributeGet(&layer) != NoError)
      continue;
    TakeoffLayerTable.Insert(layer.layer, -1);
  }
  return true;
}

namespace {

bool LayerNameLess(const void* a, const void* b, void*) {
  return ZR_String::CompareNoCase(static_cast<const API_LayerType*>(a)->head.name,
                                  static_cast<const API_LayerType*>(b)->head.name) < 0;
}

}  // namespace

void TakeoffSortLayerTable() { ZR_SortList(TakeoffLayerTable, LayerNameLess, nullptr); }

// When it returns false, hidden keeps the caller's value.
bool TakeoffLayerHidden(int32_t position, bool& hidden) {
  if (position < 0 || position >= TakeoffLayerTable.GetCount())
    return false;
  hidden = (TakeoffLayerTable[position].head.flags & APILay_Hidden) != 0;
  return true;
}
