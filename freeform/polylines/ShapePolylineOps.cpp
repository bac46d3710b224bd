/*
 * Fills, transforms and writes back the working polyline records, and gathers selected elements
 * for the tools. Records come from drawn polylines and fills, whose edges are converted to
 * vertices with markers, or from placed objects, whose parameters already hold such vertices.
 * ShapePolylineToPlan and ShapePolylineToLocal carry a record between its object's own coordinates
 * and the plan, using the element named in its head. Several functions work in the floor plan's
 * database through a scope guard while the 3D window is in front. Counts from the host are bounded
 * by the real handle sizes before an array is read.
 */
#include "freeform/polylines/ShapePolylineOps.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "common/elements/ZR_Elements.h"
#include "common/geometry/ZR_Arc.h"
#include "common/geometry/ZR_Geometry.h"
#include "freeform/geometry/FreeFormGeometry.h"
#include "freeform/model/ShapeExchange.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/model/ShapeTypes.h"
#include "host/api/APIDatabase.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/CHText.h"

// Size of the whole selection at the last successful read, not the number of elements a collector
// kept; a failed read leaves 0.
int32_t SelectedElementCount = 0;

namespace {

constexpr uint32_t kWholeMemo = 0xEFFFFFFF;
// Tolerance per coordinate for calling two end points the same, much tighter than the 0.001 used
// for finding a vertex near a point.
constexpr double kSameVertex = 1e-7;

// Makes the floor plan's database current while the 3D window is in front, and the 3D window's again
// when it goes out of scope, on every way out.
class FloorPlanDatabase {
public:
  // The default of ok_ is set before the body runs, so it stays true when no switch is needed and
  // takes the host's answer otherwise.
  FloorPlanDatabase() : switched_(ZR_Is3DWindowFront()) {
    if (switched_)
      ok_ = ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) == NoError;
  }
  ~FloorPlanDatabase() {
    // Depends on switched_, not on ok_, so the 3D database is asked for again even after a failed
    // switch.
    if (switched_)
      ZR_SetCurrentDatabaseKind(APIWind::ThreeD);
  }
  // A copy would switch back a second time, possibly while the first guard's scope still needs the
  // floor plan.
  FloorPlanDatabase(const FloorPlanDatabase&) = delete;
  FloorPlanDatabase& operator=(const FloorPlanDatabase&) = delete;
  bool Ok() const { return ok_; }

private:
  bool switched_;
  bool ok_ = true;
};

// The loops take their bound from here rather than from count, because count may be negative or
// exceed the array: -5 gives 0, and too large a count gives the number of slots.
int32_t UsedSlots(const ShapePolyline& record) {
  if (record.count < 0)
    return 0;
  return record.count < kShapePolylineSlots ? record.count : kShapePolylineSlots;
}

bool ValidSlot(int32_t index) { return index >= 0 && index < kShapePolylineSlots; }

// Elements of the handle that really exist: at most what its size holds.
template <typename T>
int32_t HandleItems(T** handle) {
  if (handle == nullptr)
    return 0;
  // The result includes item 0, which the host's coordinate and contour-end arrays leave unused;
  // callers subtract one where they need the last valid index.
  return static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / static_cast<GSSize>(sizeof(T)));
}

bool ReadObject(const API_Elem_Head& head, API_Element& element) {
  element = API_Element{};
  // A head without a type is looked up as an object.
  element.header.typeID = head.typeID != 0 ? head.typeID : APIElem::Object;
  element.header.guid = head.guid;
  element.header.index = head.index;
  return HostElementGet(&element) == NoError;
}

bool NameIs(const API_AddParType& p, const char* name) {
  // The name may fill its field to the last character with no terminator, so it is copied to a
  // buffer one longer and ended there.
  char own[API_AddParNameLen + 1];
  std::memcpy(own, p.name, API_AddParNameLen);
  own[API_AddParNameLen] = 0;
  return CHCompareTexts(own, name, CHCaseSensitive) == 0;
}

// Gives the number of cells that can be touched and points cells into the parameter's own block,
// so the pointer is good only while the memo lives. Text arrays, negative dimensions and missing
// handles give 0.
int32_t ArrayCells(const API_AddParType& p, double*& cells) {
  cells = nullptr;
  if (!API_AddParIsArray(p) || p.typeID == API_ParT_CString || p.dim1 < 0 || p.dim2 < 0 || p.value.array == nullptr)
    return 0;
  // The product is formed in 64 bits so that large dimensions cannot overflow. With 100 by 4
  // declared but only 200 doubles held, the result is 200.
  const int64_t declared = static_cast<int64_t>(p.dim1) * p.dim2;
  const int64_t held = BMGetHandleSize(p.value.array) / static_cast<int64_t>(sizeof(double));
  cells = reinterpret_cast<double*>(*p.value.array);
  return static_cast<int32_t>(declared < held ? declared : held);
}

bool IsNumberParam(const API_AddParType& p) { return !API_AddParIsArray(p) && p.typeID != API_ParT_CString; }

// A count from an object: truncated toward zero, 0 for what is not a finite number, and never more
// than the 100 vertices the object can hold.
int16_t StoredCount(double value) {
  if (!std::isfinite(value) || value <= -32768.0)
    return value <= -32768.0 ? -32768 : 0;
  // The limits are applied before the cast, since converting a double that does not fit into
  // int16_t is undefined. 250.0 gives 100 and 7.9 gives 7.
  if (value >= kShapeObjectVertices)
    return kShapeObjectVertices;
  return static_cast<int16_t>(value);
}

}  // namespace

// --- The record --------------------------------------------------------------------------------------------

void OffsetShapePolyline(ShapePolyline& record, const API_Coord& offset) {
  // The offset is subtracted, so passing a vertex's own position brings that vertex to the origin.
  // Heights, markers and the box stay as they are.
  const int32_t n = UsedSlots(record);
  for (int32_t i = 0; i < n; ++i) {
    record.vertices[i].x -= offset.x;
    record.vertices[i].y -= offset.y;
  }
}

// The host computes the box from the element in the head, not from the vertices held here, so
// shifted or edited vertices do not show in it.
GSErrCode UpdateShapePolylineBox(ShapePolyline& record) {
  API_Elem_Head head = record.head;
  return HostDatabaseRequest(HostOps::FourCC("CABO"), &head, &record.box);
}

GSErrCode DeleteShapeElement(const API_Elem_Head& head) {
  // A head without a type names no element, and there being nothing to delete counts as success.
  if (head.typeID == 0)
    return NoError;
  FloorPlanDatabase database;
  if (!database.Ok())
    return APIERR_BADDATABASE;
  GSHandle heads = BMAllocateHandle(static_cast<GSSize>(sizeof(API_Elem_Head)), ALLCLEAR, 0);
  if (heads == nullptr)
    return APIERR_MEMFULL;
  *reinterpret_cast<API_Elem_Head*>(*heads) = head;
  const GSErrCode err = HostElementDelete(heads, 1);
  BMKillHandle(&heads);
  return err;
}

// The index is checked against the array's capacity, not against count, so a slot after the last
// counted vertex can be read. An index outside the array gives the origin.
API_Coord3D GetShapePolylineVertex(int32_t index, const ShapePolyline& record) {
  if (!ValidSlot(index))
    return API_Coord3D{0, 0, 0};
  const ShapeVertex& v = record.vertices[index];
  return API_Coord3D{v.x, v.y, v.z};
}

double GetShapePolylineMarker(int32_t index, const ShapePolyline& record) {
  return ValidSlot(index) ? record.vertices[index].marker : 0.0;
}

void SetShapePolylineVertex(int32_t index, ShapePolyline& record, const API_Coord3D& point, double marker) {
  // The initialiser follows the field order x, y, marker, z. Count is not adjusted, and an index
  // outside the array is ignored.
  if (ValidSlot(index))
    record.vertices[index] = ShapeVertex{point.x, point.y, marker, point.z};
}

bool FindShapePolylineVertex(const ShapePolyline& record, const API_Coord& point, int16_t& index, bool withArcPoints) {
  // Heights play no part and the first match wins. When nothing matches, index keeps the caller's
  // value.
  const int32_t n = UsedSlots(record);
  for (int32_t i = 0; i < n; ++i) {
    const ShapeVertex& v = record.vertices[i];
    if (v.marker == kMarkerArcPoint && !withArcPoints)
      continue;
    if (std::fabs(v.x - point.x) < 0.001 && std::fabs(v.y - point.y) < 0.001) {
      index = static_cast<int16_t>(i);
      return true;
    }
  }
  return false;
}

void ReverseShapePolyline(ShapePolyline& record) {
  const int32_t n = UsedSlots(record);
  // Markers travel with their vertices. With an odd count the middle vertex stays where it is.
  for (int32_t i = 0; i < n / 2; ++i)
    std::swap(record.vertices[i], record.vertices[n - 1 - i]);
}

void RotateShapePolylineStart(ShapePolyline& record, int32_t k, bool bySlot) {
  const int32_t n = UsedSlots(record);
  if (n < 1)
    return;
  // By slot, k counts from 0; otherwise it is the number of a corner, counted from 1 with arc
  // points passed over. In corner, arc point, corner, corner, the second corner is slot 2. If
  // there is no such corner, s stays 0 and the record is unchanged.
  int32_t s = 0;
  if (bySlot) {
    s = k;
  } else {
    int32_t corners = 0;
    for (int32_t i = 0; i < n; ++i)
      if (record.vertices[i].marker != kMarkerArcPoint && ++corners == k) {
        s = i;
        break;
      }
  }
  if (s <= 0 || s >= n)
    return;
  // Turning the sequence by (count - s) slots towards the end brings slot s to slot 0.
  ShapeVertex turned[kShapePolylineSlots];
  // With five vertices and s = 2 the new order is 2, 3, 4, 0, 1.
  for (int32_t i = 0; i < n; ++i)
    turned[i] = record.vertices[(i + s) % n];
  // Only the first n entries of turned were filled, so no more are copied back.
  std::memcpy(record.vertices, turned, static_cast<size_t>(n) * sizeof(ShapeVertex));
}

// Exchanges the complete records, with head, box and count, so each polyline keeps its link to its
// source element.
void SwapShapePolylines(ShapePolyline& a, ShapePolyline& b) { std::swap(a, b); }

void CopyShapePolyline(const ShapePolyline& source, ShapePolyline& target) { target = source; }

bool ShapePolylineToPlan(ShapePolyline& record, bool withZ) {
  FloorPlanDatabase database;
  API_Element object{};
  if (!database.Ok() || !ReadObject(record.head, object))
    return false;
  const double a = object.object.angle;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const int32_t n = UsedSlots(record);
  for (int32_t i = 0; i < n; ++i) {
    ShapeVertex& v = record.vertices[i];
    // Mirroring comes first, then rotation, then the shift. Point (2, 1) in a mirrored object
    // turned by 90 degrees at (10, 5) becomes (-2, 1), then (-1, -2), and ends at (9, 3).
    const double x = object.object.reflected ? -v.x : v.x;
    const double y = v.y;
    v.x = x * c - y * s + object.object.pos.x;
    v.y = x * s + y * c + object.object.pos.y;
    if (withZ)
      v.z += object.object.level;
  }
  return true;
}

bool ShapePolylineToLocal(ShapePolyline& record, bool withZ) {
  API_Element object{};
  if (!ReadObject(record.head, object))
    return false;
  const double a = object.object.angle;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const int32_t n = UsedSlots(record);
  for (int32_t i = 0; i < n; ++i) {
    ShapeVertex& v = record.vertices[i];
    // The exact inverse of the way to the plan, with the steps in reverse order. Both differences
    // are taken before v is overwritten. For the object at (10, 5) turned by 90 degrees, (9, 3)
    // gives (-1, -2), turns back to (-2, 1) and is mirrored to (2, 1).
    const double dx = v.x - object.object.pos.x;
    const double dy = v.y - object.object.pos.y;
    v.y = -dx * s + dy * c;
    v.x = dx * c + dy * s;
    // The mirroring is undone last because it is applied first on the way to the plan.
    if (object.object.reflected)
      v.x = -v.x;
    if (withZ)
      v.z -= object.object.level;
  }
  return true;
}

// --- Readers and writer ------------------------------------------------------------------------------------

GSErrCode GetElementAndMemo(API_Element& element, API_ElementMemo& memo, int32_t type, const API_Guid& guid) {
  // If the element cannot be read, memo is not touched. Callers free it after a failure as well,
  // so they must pass one that is already initialised.
  element = API_Element{};
  element.header.typeID = type;
  element.header.guid = guid;
  if (const GSErrCode err = HostElementGet(&element); err != NoError)
    return err;
  memo = API_ElementMemo{};
  return HostElementMemoGet(&guid, &memo, kWholeMemo);
}

// Coordinates count from 1 and slots from 0. A closed square has coordinates 1 to 5, the fifth
// equal to the first. Its edges fill slots 1 to 4, slot 0 then receives the closing vertex, and
// the count is 5. Most tools then drop the closing vertex and keep 4. Without allContours, reading
// stops after the first contour.
bool ReadShapePolylineFromElement(ShapePolyline& record, const API_Element& selected, int16_t tool, bool allContours) {
  ClearShapePolyline(record);
  record.head = selected.header;
  API_Element element{};
  API_ElementMemo memo{};
  if (GetElementAndMemo(element, memo, selected.header.typeID, selected.header.guid) != NoError) {
    HostElementMemoFree(&memo);
    return false;
  }
  const API_PolyCounts& poly = element.header.typeID == APIElem::Fill ? element.hatch.poly : element.polyLine.poly;
  // What the memo really holds bounds what the counts claim.
  int32_t nCoords = poly.nCoords;
  // Index nCoords must be readable, because an edge reads coords[i + 1]; item 0 is unused, hence
  // the minus one.
  if (nCoords > HandleItems(memo.coords) - 1)
    nCoords = HandleItems(memo.coords) - 1;
  const int32_t nEnds = HandleItems(memo.pends);
  int32_t nArcs = poly.nArcs;
  if (nArcs > HandleItems(memo.parcs))
    nArcs = HandleItems(memo.parcs);
  if (nArcs < 0)
    nArcs = 0;
  const API_Coord* coords = memo.coords != nullptr ? *memo.coords : nullptr;
  const int32_t* ends = memo.pends != nullptr ? *memo.pends : nullptr;
  const API_PolyArc* arcs = memo.parcs != nullptr ? *memo.parcs : nullptr;

  int32_t contour = 1;  // the contour being read; its end is ends[contour]
  int32_t contours = 0;
  int32_t start = 0;    // the slot kept free for the contour's first vertex
  int32_t next = 1;     // the next slot to write
  bool firstClosed = false;
  auto append = [&](double x, double y, double marker) {
    if (next >= kShapePolylineSlots)
      return;  // the record is full: what does not fit is left out
    record.vertices[next++] = ShapeVertex{x, y, marker, 0.0};
    ++record.count;
  };
  for (int32_t i = 1; i < nCoords && next < kShapePolylineSlots; ++i) {
    const API_PolyArc* arc = nullptr;
    // Arcs are listed apart from the coordinates and name the coordinate where their edge begins;
    // without an entry the edge is straight.
    for (int32_t k = 0; k < nArcs && arc == nullptr; ++k)
      if (arcs[k].begIndex == i)
        arc = &arcs[k];
    if (arc != nullptr) {
      ZR_Arc geometry{};
      geometry.SetFromChord(coords[i], coords[i + 1], arc->arcAngle);
      const double r = std::hypot(coords[i].x - geometry.centreX, coords[i].y - geometry.centreY);
      const double a = VectorAngle(coords[i].x - geometry.centreX, coords[i].y - geometry.centreY);
      // Half the arc angle beyond the start direction is the middle of the arc. From (1, 0) around
      // (0, 0) with 90 degrees this gives about (0.707, 0.707). It is stored before the edge's end
      // vertex, so an arc reads start, arc point, end.
      append(geometry.centreX + r * std::cos(a + arc->arcAngle / 2.0),
             geometry.centreY + r * std::sin(a + arc->arcAngle / 2.0), kMarkerArcPoint);
    }
    append(coords[i + 1].x, coords[i + 1].y, kMarkerVertex);
    if (contour < nEnds && i + 1 == ends[contour]) {
      ++contours;
      // The end vertex is copied to the contour's free first slot before it is marked as contour
      // end, so the first slot keeps the plain marker.
      record.vertices[start] = record.vertices[next - 1];
      ++record.count;
      record.vertices[next - 1].marker = kMarkerContourEnd;
      if (contours == 1) {
        // For a closed contour, end and start coincide and the copy is right. An open one needs
        // its true first coordinate in that slot, and its last vertex becomes an ordinary one, not
        // a contour end.
        const ShapeVertex& first = record.vertices[start];
        firstClosed = ZR_EqualWithin(first.x, coords[1].x, kSameVertex) && ZR_EqualWithin(first.y, coords[1].y, kSameVertex);
        if (!firstClosed) {
          record.vertices[start] = ShapeVertex{coords[1].x, coords[1].y, kMarkerVertex, 0.0};
          record.vertices[next - 1].marker = kMarkerVertex;
        }
      }
      if (!allContours)
        break;
      ++contour;
      ++i;  // the next contour's first coordinate is its current point, not the end of an edge
      start = next;
      ++next;
    }
  }
  HostElementMemoFree(&memo);
  if (contours == 1 && firstClosed && record.count >= 1) {
    ShapeVertex& closing = record.vertices[record.count - 1];
    // These three tools keep the repeated first vertex as an ordinary last vertex; the others work
    // with a ring whose closing edge is implied.
    if (tool == kShapeRevolve || tool == kShapeTube || tool == kShapePolyline3D) {
      closing.marker = kMarkerVertex;
    } else {
      closing = ShapeVertex{0, 0, 0, 0};
      --record.count;
    }
  }
  // False may also mean that only the box is missing; the vertices have been read by then.
  return UpdateShapePolylineBox(record) == NoError;
}

void ReadShapePolylineParams(GSConstHandle params, ShapePolyline& record, const char* countName, const char* arrayName) {
  // Each name is searched for once and the loop ends when both are found. A parameter that is
  // missing or of the wrong kind leaves its part of the record unchanged.
  const int32_t n = API_AddParCount(params);
  const API_AddParType* records = API_AddParRecords(params);
  bool haveCount = false;
  bool haveArray = false;
  for (int32_t i = 0; i < n && !(haveCount && haveArray); ++i) {
    const API_AddParType& p = records[i];
    if (!haveCount && NameIs(p, countName)) {
      haveCount = true;
      if (IsNumberParam(p))
        record.count = StoredCount(p.value.real);
    } else if (!haveArray && NameIs(p, arrayName)) {
      haveArray = true;
      double* cells = nullptr;
      const int32_t held = ArrayCells(p, cells);
      // Four values per vertex, so at most 400 for 100 vertices. The direct copy needs ShapeVertex
      // to remain four adjacent doubles in the order of the object's array; a new or moved field
      // would break it.
      const int32_t values = 4 * kShapeObjectVertices < held ? 4 * kShapeObjectVertices : held;
      if (values > 0)
        std::memcpy(&record.vertices[0].x, cells, static_cast<size_t>(values) * sizeof(double));
    }
  }
}

namespace {

bool ReadObjectPolyline(const API_Guid& guid, ShapePolyline& record, const char* countName, const char* arrayName) {
  ClearShapePolyline(record);
  FloorPlanDatabase database;
  if (!database.Ok())
    return false;
  API_Element element{};
  API_ElementMemo memo{};
  if (GetElementAndMemo(element, memo, APIElem::Object, guid) != NoError) {
    HostElementMemoFree(&memo);
    return false;
  }
  // The head comes from the element just read, so later transforms and box requests find the same
  // object.
  record.head = element.header;
  ReadShapePolylineParams(memo.params, record, countName, arrayName);
  HostElementMemoFree(&memo);
  const int32_t n = UsedSlots(record);
  if (n >= 1) {
    const ShapeVertex& first = record.vertices[0];
    const ShapeVertex& last = record.vertices[n - 1];
    // Closed means that first and last vertex agree in height as well as in plan, so one turn of a
    // helix stays open. A single vertex is compared with itself and counts as closed.
    record.closed = ZR_EqualWithin(last.x, first.x, kSameVertex) && ZR_EqualWithin(last.y, first.y, kSameVertex) &&
                    ZR_EqualWithin(last.z, first.z, kSameVertex);
  }
  return UpdateShapePolylineBox(record) == NoError;
}

}  // namespace

bool ReadShapePolylineFromObject(const API_Elem_Head& head, ShapePolyline& record, const char* countName,
                                 const char* arrayName) {
  return ReadObjectPolyline(head.guid, record, countName, arrayName);
}

bool ReadShapePolylineFromNeig(const API_Neig& neig, ShapePolyline& record, const char* countName,
                               const char* arrayName) {
  return ReadObjectPolyline(neig.guid, record, countName, arrayName);
}

bool WriteShapePolylineToObject(const API_Neig& neig, const ShapePolyline& record, const char* countName,
                                const char* arrayName) {
  // Reads the object, changes the two parameters in its memo and sends the memo back. The array is
  // not resized, so only cells it already has are written.
  API_Element element{};
  API_ElementMemo memo{};
  if (GetElementAndMemo(element, memo, APIElem::Object, neig.guid) != NoError) {
    HostElementMemoFree(&memo);
    return false;
  }
  const int32_t n = API_AddParCount(memo.params);
  API_AddParType* records = API_AddParRecords(memo.params);
  bool haveCount = false;
  bool haveArray = false;
  for (int32_t i = 0; i < n && !(haveCount && haveArray); ++i) {
    API_AddParType& p = records[i];
    if (!haveCount && NameIs(p, countName)) {
      haveCount = true;
      if (IsNumberParam(p))
        p.value.real = record.count;
    } else if (!haveArray && NameIs(p, arrayName)) {
      haveArray = true;
      double* cells = nullptr;
      const int32_t held = ArrayCells(p, cells);
      // The amount depends on the array and not on count, so slots after the last vertex are
      // written too, up to the object's 100 vertices.
      const int32_t values = 4 * kShapeObjectVertices < held ? 4 * kShapeObjectVertices : held;
      if (values > 0)
        std::memcpy(cells, &record.vertices[0].x, static_cast<size_t>(values) * sizeof(double));
    }
  }
  // Stays in force when the handle cannot be allocated, so the function then reports failure
  // without having changed the object.
  GSErrCode err = APIERR_MEMFULL;
  GSHandle heads = BMAllocateHandle(static_cast<GSSize>(sizeof(API_Elem_Head)), ALLCLEAR, 0);
  if (heads != nullptr) {
    *reinterpret_cast<API_Elem_Head*>(*heads) = element.header;
    // An empty mask marks no field of the element, since the change lies in the memo's parameters.
    API_Element mask{};
    err = HostElementChangeParams(heads, 1, &element, &memo, &mask);
    BMKillHandle(&heads);
  }
  HostElementMemoFree(&memo);
  return err == NoError;
}

bool IsClosedSource(const API_Elem_Head& head) {
  // A fill is bounded by closed contours, so it needs no reading.
  if (head.typeID == APIElem::Fill)
    return true;
  API_Element element{};
  API_ElementMemo memo{};
  if (GetElementAndMemo(element, memo, head.typeID, head.guid) != NoError) {
    HostElementMemoFree(&memo);
    return false;
  }
  bool closed = false;
  const int32_t nCoords = HandleItems(memo.coords) - 1;
  if (HandleItems(memo.pends) >= 2 && nCoords >= 1) {
    // The first contour runs from coordinate 1 to this end. The end is checked against the
    // coordinates really held before it serves as an index.
    const int32_t end = (*memo.pends)[1];
    if (end >= 1 && end <= nCoords) {
      const API_Coord& first = (*memo.coords)[1];
      const API_Coord& last = (*memo.coords)[end];
      closed = ZR_EqualWithin(last.x, first.x, kSameVertex) && ZR_EqualWithin(last.y, first.y, kSameVertex);
    }
  }
  HostElementMemoFree(&memo);
  return closed;
}

// --- Collectors --------------------------------------------------------------------------------------------

namespace {

// The whole selection as element records; SelectedElementCount takes its size.
bool ReadWholeSelection(ZR_List<API_Element>& selected) {
  // Reset before the read, so a failure does not leave the former selection's size behind.
  SelectedElementCount = 0;
  if (!ZR_ReadSelectedElements(selected, true, 0, false, false, 0))
    return false;
  SelectedElementCount = selected.GetCount();
  return true;
}

// Fills the working settings from one object. A failed read returns without a message; if only the
// memo fails, the common settings have already been taken over while the tool's own remain.
void LoadSelectedSettings(const API_Elem_Head& last, int16_t tool) {
  API_Element element{};
  element.header = last;
  if (HostElementGet(&element) != NoError)
    return;
  ShapeCommonSettings& common = WorkingShapeSettings.common;
  common.level = element.object.level;
  common.layer = element.header.layer;
  common.lineType = element.object.ltypeInd;
  common.pen = element.object.pen;
  common.cutFill = element.object.sectFill;
  common.cutFillPen0 = element.object.sectPen0;
  common.cutFillPen1 = element.object.sectPen1;
  common.cutFillPen2 = element.object.sectPen2;
  API_ElementMemo memo{};
  if (ZR_GetElementMemoPart(&memo, element) != NoError) {
    HostElementMemoFree(&memo);
    return;
  }
  ExchangeShapeParams(tool, memo.params, true, false, true, true);
  HostElementMemoFree(&memo);
  // Placed after the exchange so that the first vertex's height has the last word over whatever
  // the exchange left in this field.
  if (tool == kShapePolyline3D)
    WorkingShapeSettings.types[kShapePolyline3D].height = ShapePolylines[0].vertices[0].z;
}

}  // namespace

bool CollectSelectedOfType(ZR_List<API_Elem_Head>& heads, int16_t type) {
  ZR_List<API_Element> selected;
  if (!ReadWholeSelection(selected))
    return false;
  // Matches are added to what heads already holds. The caller empties the list if it wants this
  // selection alone.
  for (int32_t i = 0; i < selected.GetCount(); ++i)
    if (selected[i].header.typeID == type)
      heads.Insert(selected[i].header, -1);
  return true;
}

bool CollectSelectedShapesOfPart(int32_t& libPartIndex, ZR_List<API_Elem_Head>& heads, int16_t tool, bool loadSettings) {
  SelectedElementCount = 0;
  // The guard lives to the end of the function, so the settings are loaded from the floor plan's
  // database too.
  FloorPlanDatabase database;
  if (!database.Ok())
    return false;
  ZR_List<API_Element> selected;
  if (!ReadWholeSelection(selected))
    return false;
  // Remembered because heads may arrive with entries; settings are loaded only if this call added
  // one, and then from the last one added.
  const int32_t before = heads.GetCount();
  for (int32_t i = 0; i < selected.GetCount(); ++i)
    if (selected[i].header.typeID == APIElem::Object && selected[i].object.libInd == libPartIndex)
      heads.Insert(selected[i].header, -1);
  if (loadSettings && heads.GetCount() > before)
    LoadSelectedSettings(heads[heads.GetCount() - 1], tool);
  return true;
}

// Returns no result, so the caller cannot tell a failed read from a selection without shapes: in
// both cases heads is unchanged.
void CollectSelectedShapes(ZR_List<API_Elem_Head>& heads) {
  FloorPlanDatabase database;
  if (!database.Ok())
    return;
  ZR_List<API_Element> selected;
  if (!ReadWholeSelection(selected))
    return;
  for (int32_t i = 0; i < selected.GetCount(); ++i)
    if (selected[i].header.typeID == APIElem::Object && IsShapePart(selected[i].object.libInd))
      heads.Insert(selected[i].header, -1);
}
