/*
 * Copies the host's pens into one process-wide list and answers colour lookups by scanning that
 * copy. A lookup does not ask the host, so ZR_LoadPenTable has to run first, and again after the
 * pens change.
 */
#include "common/pens/ZR_PenTable.h"

#include <cstring>

#include "host/api/APIErrors.h"
#include "host/glue/HostCalls.h"

namespace {

constexpr double kColourTolerance = 1e-7;

bool Near(double pen, double wanted) { return pen - kColourTolerance <= wanted && wanted <= pen + kColourTolerance; }

}  // namespace

ZR_List<API_PenType>& ZR_PenTable() {
  static ZR_List<API_PenType> table;
  return table;
}

bool ZR_LoadPenTable() {
  int32_t count = 0;
  // A count of -1 lets the loop below run zero times, so a failed request leaves the table empty.
  if (HostAttributeGetCount(API_PenID, &count) != NoError)
    count = -1;
  ZR_List<API_PenType>& table = ZR_PenTable();
  table.Clear();
  for (int32_t i = 1; i <= count; ++i) {
    API_Attribute attribute;
    std::memset(&attribute, 0, sizeof attribute);
    attribute.header.typeID = API_PenID;
    attribute.header.index = static_cast<int16_t>(i);
    if (HostAttributeGet(&attribute) != NoError)
      continue;
    if (attribute.header.flags > 0)
      break;
    // Cleared before the record is stored, so the cached copy carries no pointer to a name.
    attribute.header.uniStringNamePtr = nullptr;
    table.Insert(attribute.pen, -1);
  }
  return true;
}

int32_t ZR_FindPenByColour(double red, double green, double blue) {
  const ZR_List<API_PenType>& table = ZR_PenTable();
  for (int32_t p = 0; p < table.GetCount(); ++p) {
    const API_RGBColor& rgb = table[p].rgb;
    // The host index read with the record: after a pen the host refused, list positions no longer
    // follow the host's indices.
    if (Near(rgb.f_red, red) && Near(rgb.f_green, green) && Near(rgb.f_blue, blue))
      return table[p].head.index;
  }
  return ZR_DefaultPen;
}
