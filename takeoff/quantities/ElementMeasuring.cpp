/*
 * Measures one collected element and passes the outcome to AddMeasuredQuantities as a
 * MeasuredElement. MeasureElementOfType picks the member for the element's host type. Lines,
 * polylines, arcs and splines get a length computed here, while the other types it handles are
 * measured by the host, which fills a record of their kind. The position travels by reference
 * because measuring an object can remove it from the list and step the position back. The records
 * and skin arrays are only borrowed by MeasuredElement and live no longer than the measuring call.
 */
#include "takeoff/quantities/ElementMeasuring.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "common/geometry/ZR_ElementPolygon.h"
#include "host/api/APIQuantities.h"
#include "host/geometry/SplineLength.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

// The host's skins of a wall, slab or roof, freed with the request.
struct SkinData {
  int32_t count = 0;
  int16_t** numbers = nullptr;
  double** values = nullptr;
  // Runs when the measuring function returns, after AddMeasuredQuantities has read the arrays
  // through plain pointers. A copy of this struct would free the same handles twice.
  ~SkinData() {
    BMKillHandle(reinterpret_cast<GSHandle*>(&numbers));
    BMKillHandle(reinterpret_cast<GSHandle*>(&values));
  }
  // Only as many skins as both handles hold.
  int32_t Usable() const {
    // A missing handle or a count of zero or less means no skins, and the sizes below are not
    // asked for.
    if (numbers == nullptr || values == nullptr || count <= 0)
      return 0;
    const auto n = static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(numbers)) / sizeof(int16_t));
    const auto v = static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(values)) / sizeof(double));
    // The smallest of the three wins: with a count of 4, a numbers handle of 6 bytes (3 entries)
    // and a values handle of 32 bytes (4 entries), 3 skins are used.
    return std::min({count, n, v});
  }
};

// Shared by all quantity requests here. Clearing the structure leaves secondRecord at 0, so a
// request asks for the first record unless the caller changes it.
API_QuantityPars RequestParameters() {
  API_QuantityPars pars;
  std::memset(&pars, 0, sizeof pars);
  pars.minOpeningSize = 0.00001;
  return pars;
}

// Asks the host for the element's record of its kind (zeroed first) and appends the element's quantity
// record. A refused request would list the element with plain zeros, as if it measured nothing; its
// components are marked undefined instead, so the list shows that the values are not known.
template <typename Record>
void MeasureByHost(TakeoffData& model, int32_t& position, bool withLinks, bool withSkins) {
  if (position < 0 || position >= model.elements.GetCount())
    return;
  Record record;
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  API_QuantityPars pars = RequestParameters();
  SkinData skins;
  const API_Elem_Head& head = model.elements[position].header;
  // Null skin pointers leave the skins out of the request for kinds measured without them.
  const GSErrCode err = HostElementGetQuantities(head.typeID, head.index, &pars, &record,
                                                 withSkins ? &skins.count : nullptr,
                                                 withSkins ? &skins.numbers : nullptr,
                                                 withSkins ? &skins.values : nullptr, nullptr, nullptr);
  MeasuredElement measured;
  // This points to a local record, so it must not be kept beyond the AddMeasuredQuantities call.
  measured.record = &record;
  measured.failed = err != NoError;
  measured.skinCount = withSkins ? skins.Usable() : 0;
  // Usable() is above zero only when both handles exist, which makes it valid to dereference them
  // here and on the next line.
  measured.skinNumbers = measured.skinCount > 0 ? *skins.numbers : nullptr;
  measured.skinValues = measured.skinCount > 0 ? *skins.values : nullptr;
  model.AddMeasuredQuantities(position, withLinks, measured);
}

// For elements measured without the host: only the length is set, and the other fields keep their
// defaults.
void AppendLength(TakeoffData& model, int32_t position, bool withLinks, double length) {
  MeasuredElement measured;
  measured.length = length;
  model.AddMeasuredQuantities(position, withLinks, measured);
}

}  // namespace

double ArcLength(const API_Element& arc) {
  const double r = arc.arc.r;
  const double q = arc.arc.ratio;
  double radius = r;
  if (!(q >= 1.0 - 1e-7 && q <= 1.0 + 1e-7)) {
    // The mean radius is the root mean square of r and r / q. For r = 2 and a ratio of 2 the other
    // radius is 1, and the result is the square root of 2.5, about 1.58. This approximates the
    // ellipse's length.
    const double other = r / q;
    radius = std::sqrt((r * r + other * other) / 2.0);
  }
  if (arc.arc.whole)
    return 2.0 * std::numbers::pi * radius;
  double begin = arc.arc.begAng, end = arc.arc.endAng;
  // A sweep that passes angle zero has its end below its begin. From 270 to 90 degrees, the end
  // becomes 450 and the sweep 180 degrees.
  if (begin >= end)
    end += 2.0 * std::numbers::pi;
  return (end - begin) * radius;
}

double SplineLength(const API_Element& spline, bool& failed) {
  // Set first and cleared only once the length has been computed, so an unreadable memo and a
  // failed allocation both report failure.
  failed = true;
  API_ElementMemo memo{};
  if (HostElementMemoGet(&spline.header.guid, &memo, APIMemoMask_All) != NoError)
    return 0.0;
  // The fit points are the memo's coordinates after the unused entry 0; one direction record each.
  const GSSize coordCount = memo.coords != nullptr ? BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / 16 : 0;
  const GSSize dirCount = memo.bezierDirs != nullptr
                              ? BMGetHandleSize(reinterpret_cast<GSHandle>(memo.bezierDirs)) / sizeof(API_SplineDir) : 0;
  // The smaller number of complete pairs counts: five coordinates, less the unused one, and four
  // directions give n = 4. Without coordinates n is 0.
  const GSSize n = coordCount > 0 ? std::min(coordCount - 1, dirCount) : 0;
  // The length routine gets its own handles, in which point i and direction i share an index; the
  // memo's coordinates are shifted by the unused entry.
  auto** coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(n * sizeof(API_Coord), ALLCLEAR, 0));
  auto** dirs = reinterpret_cast<API_SplineDir**>(BMAllocateHandle(n * sizeof(API_SplineDir), ALLCLEAR, 0));
  double length = 0.0;
  if (coords != nullptr && dirs != nullptr) {
    // With no points the memo's handles may be null, so they are not dereferenced.
    if (n > 0) {
      std::memcpy(*coords, *memo.coords + 1, n * sizeof(API_Coord));
      std::memcpy(*dirs, *memo.bezierDirs, n * sizeof(API_SplineDir));
    }
    // The end is a position along the curve counted in segments, kept 0.001 short of the last
    // one's end. Four points give 2.999 when open (three segments) and 3.999 when closed, where a
    // fourth leads back to the start.
    const double end = static_cast<double>(n) - (spline.spline.closed ? 0.001 : 1.001);
    length = Geometry::SplineLen(coords, dirs, end, 0.001);
    failed = false;
  }
  // Reached whether or not the allocations succeeded, so the copies and the memo are released on
  // both paths.
  BMKillHandle(reinterpret_cast<GSHandle*>(&coords));
  BMKillHandle(reinterpret_cast<GSHandle*>(&dirs));
  HostElementMemoFree(&memo);
  return length;
}

// In these members the template argument must be the record the host fills for that kind, since it
// is passed on untyped. Only walls, slabs and roofs also ask for skins.
void TakeoffData::AddWallQuantities(int32_t& p, bool l) { MeasureByHost<API_WallQuantity>(*this, p, l, true); }
void TakeoffData::AddColumnQuantities(int32_t& p, bool l) { MeasureByHost<API_ColumnQuantity>(*this, p, l, false); }
void TakeoffData::AddBeamQuantities(int32_t& p, bool l) { MeasureByHost<API_BeamQuantity>(*this, p, l, false); }
void TakeoffData::AddSlabQuantities(int32_t& p, bool l) { MeasureByHost<API_SlabQuantity>(*this, p, l, true); }
void TakeoffData::AddRoofQuantities(int32_t& p, bool l) { MeasureByHost<API_RoofQuantity>(*this, p, l, true); }
void TakeoffData::AddMeshQuantities(int32_t& p, bool l) { MeasureByHost<API_MeshQuantity>(*this, p, l, false); }
void TakeoffData::AddZoneQuantities(int32_t& p, bool l) { MeasureByHost<API_ZoneQuantity>(*this, p, l, false); }
void TakeoffData::AddFillQuantities(int32_t& p, bool l) { MeasureByHost<API_FillQuantity>(*this, p, l, false); }
void TakeoffData::AddLampQuantities(int32_t& p, bool l) { MeasureByHost<API_LampQuantity>(*this, p, l, false); }
void TakeoffData::AddCurtainWallQuantities(int32_t& p, bool l) { MeasureByHost<API_CurtainWallQuantity>(*this, p, l, false); }
void TakeoffData::AddCWFrameQuantities(int32_t& p, bool l) { MeasureByHost<API_CWFrameQuantity>(*this, p, l, false); }
void TakeoffData::AddCWPanelQuantities(int32_t& p, bool l) { MeasureByHost<API_CWPanelQuantity>(*this, p, l, false); }
void TakeoffData::AddCWJunctionQuantities(int32_t& p, bool l) { MeasureByHost<API_CWJunctionQuantity>(*this, p, l, false); }

// Windows and doors need two host requests, one for each record, and both records go into a single
// MeasuredElement.
void TakeoffData::AddOpeningQuantities(int32_t& position, bool withLinks) {
  if (position < 0 || position >= elements.GetCount())
    return;
  API_OpeningQuantity first;
  API_OpeningSecondQuantity second;
  std::memset(static_cast<void*>(&first), 0, sizeof first);
  std::memset(static_cast<void*>(&second), 0, sizeof second);
  API_QuantityPars pars = RequestParameters();
  const API_Elem_Head& head = elements[position].header;
  GSErrCode err = HostElementGetQuantities(head.typeID, head.index, &pars, &first, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Switches the same parameters to the second record, so it must come after the first request.
  pars.secondRecord = 1;
  // The second request is made only if the first succeeded; a failure of either marks the whole
  // opening as failed.
  if (err == NoError)
    err = HostElementGetQuantities(head.typeID, head.index, &pars, &second, nullptr, nullptr, nullptr, nullptr, nullptr);
  MeasuredElement measured;
  measured.record = &first;
  measured.second = &second;
  measured.failed = err != NoError;
  AddMeasuredQuantities(position, withLinks, measured);
}

void TakeoffData::AddObjectQuantities(int32_t& position, bool withLinks) {
  if (position < 0 || position >= elements.GetCount())
    return;
  API_ObjectQuantity record;
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  API_QuantityPars pars = RequestParameters();
  const API_Elem_Head& head = elements[position].header;
  const GSErrCode err = HostElementGetQuantities(head.typeID, head.index, &pars, &record, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Done before the early exit below, while position still refers to this element.
  ReadComponentLinks(position, withLinks);
  // An object that measures nothing (no surface, no volume) says nothing in a list without links.
  if (!withLinks && err == NoError && std::abs(record.surface) < 1e-12 && std::abs(record.volume) < 1e-12) {
    // The element and its database entry go together, or every later element would be paired with
    // the wrong database.
    elements.Delete(position);
    if (position < elementDatabases.GetCount())
      elementDatabases.Delete(position);
    // The next element has moved into the freed place, so a caller that increments position
    // reaches it: deleting 5 leaves 4, and the increment gives 5 again. Deleting the first element
    // leaves -1.
    --position;
    return;
  }
  MeasuredElement measured;
  measured.record = &record;
  measured.failed = err != NoError;
  AddMeasuredQuantities(position, withLinks, measured);
}

void TakeoffData::AddLineQuantities(int32_t& position, bool withLinks) {
  if (position < 0 || position >= elements.GetCount())
    return;
  const API_LineType& line = elements[position].line;
  // The straight distance between the end points: (0, 0) to (3, 4) gives 5.
  AppendLength(*this, position, withLinks, std::hypot(line.begC.x - line.endC.x, line.begC.y - line.endC.y));
}

void TakeoffData::AddPolylineQuantities(int32_t& position, bool withLinks) {
  if (position < 0 || position >= elements.GetCount())
    return;
  bool failed = false;
  const double length = ZR_ElementOutlineLength(elements[position], false, &failed);
  // Without a readable outline no quantity record is added; the element itself stays in the list.
  if (failed)
    return;
  AppendLength(*this, position, withLinks, length);
}

void TakeoffData::AddArcQuantities(int32_t& position, bool withLinks) {
  if (position < 0 || position >= elements.GetCount())
    return;
  AppendLength(*this, position, withLinks, ArcLength(elements[position]));
}

void TakeoffData::AddSplineQuantities(int32_t& position, bool withLinks) {
  if (position < 0 || position >= elements.GetCount())
    return;
  bool failed = false;
  const double length = SplineLength(elements[position], failed);
  // As with polylines, a failed length adds no record rather than a length of zero.
  if (failed)
    return;
  AppendLength(*this, position, withLinks, length);
}

// After the call, position may be one lower than before, or -1, if an object was dropped; use the
// returned value to go on.
void MeasureElementOfType(TakeoffData& model, int32_t& position, bool withLinks) {
  if (position < 0 || position >= model.elements.GetCount())
    return;
  switch (model.elements[position].header.typeID) {
    case APIElem::Wall: model.AddWallQuantities(position, withLinks); break;
    case APIElem::Column: model.AddColumnQuantities(position, withLinks); break;
    case APIElem::Beam: model.AddBeamQuantities(position, withLinks); break;
    case APIElem::Window: case APIElem::Door: model.AddOpeningQuantities(position, withLinks); break;
    case APIElem::Object: model.AddObjectQuantities(position, withLinks); break;
    case APIElem::Lamp: model.AddLampQuantities(position, withLinks); break;
    case APIElem::Slab: model.AddSlabQuantities(position, withLinks); break;
    case APIElem::Roof: model.AddRoofQuantities(position, withLinks); break;
    case APIElem::Mesh: model.AddMeshQuantities(position, withLinks); break;
    case APIElem::Zone: model.AddZoneQuantities(position, withLinks); break;
    case APIElem::Fill: model.AddFillQuantities(position, withLinks); break;
    case APIElem::Line: model.AddLineQuantities(position, withLinks); break;
    case APIElem::PolyLine: model.AddPolylineQuantities(position, withLinks); break;
    case APIElem::Arc: model.AddArcQuantities(position, withLinks); break;
    case APIElem::Spline: model.AddSplineQuantities(position, withLinks); break;
    case APIElem::CurtainWall: model.AddCurtainWallQuantities(position, withLinks); break;
    case APIElem::CurtainWallFrame: model.AddCWFrameQuantities(position, withLinks); break;
    case APIElem::CurtainWallPanel: model.AddCWPanelQuantities(position, withLinks); break;
    // Accessories are measured with the junction's record type.
    case APIElem::CurtainWallJunction: case APIElem::CurtainWallAccessory:
      model.AddCWJunctionQuantities(position, withLinks);
      break;
    default: break;
  }
}
