/*
 * Reads the ENTITIES section of a text DXF drawing and turns its entities into survey points and
 * constraint lines in the host project. ReadGroup loads one pair of code and value into shared
 * fields, and the entity readers take what they need from there. ReadFile passes over the file
 * once for layer names, then again for the entities after each round of options, filling the
 * points and the chains that run through them by index. CreateElements comes after a successful
 * ReadFile: it resolves the layers, places the points and draws each chain, all in one undo step.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "common/elements/ZR_Attributes.h"
#include "common/elements/ZR_Elements.h"
#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Progress.h"
#include "common/text/ZR_NumberText.h"
#include "host/api/HostOperations.h"
#include "host/glue/HostCalls.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/tools/imports/DxfReader.h"
#include "terrain/tools/TerrainOutline.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

constexpr int32_t kSurveyPointKind = 1;
constexpr int32_t kConstraintKind = 2;
// The progress bar moves only after at least 65,536 more bytes have been read, not at each group.
constexpr uint32_t kProgressBytes = 1 << 16;
constexpr const char* kEntityTypes[] = {"POINT", "LINE", "POLYLINE", "LWPOLYLINE", "SPLINE", "3DFACE"};
// How a binary DXF file begins.
constexpr char kBinarySentinel[] = "AutoCAD Binary DXF";

// Decides which values ReadGroup must parse as real numbers. The coordinates (10 to 33) and the
// elevation (38) fall in the first range. A code in neither this set nor the integer one leaves
// both numbers at zero and its text unchecked.
bool IsRealCode(int32_t code) {
  return (code >= 10 && code <= 59) || (code >= 140 && code <= 147) || (code >= 210 && code <= 239);
}
// The visibility code 60 and the flags code 70, both read through integerValue, lie in the first
// range.
bool IsIntegerCode(int32_t code) {
  return (code >= 60 && code <= 79) || (code >= 90 && code <= 99) || (code >= 170 && code <= 175) ||
         (code >= 280 && code <= 289);
}

// Heights are left out: two points straight above each other are at distance 0.
double PlanDistance(const DXFFilePoint& a, const DXFFilePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The return value says whether the host answered; the state itself comes back in the argument,
// which is meaningful only when the answer is true.
bool GroupsSuspended(bool& suspended) {
  suspended = false;
  return HostEnvironmentRequest(HostOps::FourCC("ISSG"), &suspended, nullptr) == NoError;
}

// This flips the state rather than setting it, so a caller has to know the present state first.
GSErrCode ToggleGroupSuspension() { return HostElementTool(nullptr, 0, HostOps::FourCC("SUSP")); }

}  // namespace

// An unknown state is an error here, because toggling blindly could suspend groups that were
// active.
GSErrCode EnsureGroupsActive() {
  bool suspended = false;
  if (!GroupsSuspended(suspended))
    return APIERR_GENERAL;
  return suspended ? ToggleGroupSuspension() : NoError;
}

DxfReader::~DxfReader() {
  layers.Clear();
  points.Clear();
}

// --- Lines and groups ---------------------------------------------------------------------------------

const std::string& DxfReader::ReadLine() {
  // The number is raised after the line is read, so lineNumber_ is that of the text in line_,
  // counted from 1. RefuseValue depends on the two belonging together.
  ReadLineInto(line_);
  ++lineNumber_;
  return line_;
}

// The line count goes back with the position; otherwise a bad line found in a later pass would be
// reported under too high a number.
void DxfReader::Rewind() {
  SeekTo(0);
  lineNumber_ = 0;
}

// Reading goes on after a refused value. ReadFile looks at the flag once the pass is over and then
// rejects the whole file.
void DxfReader::RefuseValue() {
  broken = true;
  NoteBadLine(lineNumber_, line_);
}

// Loads the next group: one line for the code, one for the value. At the end of the file groupCode
// is left at 0, the same as at the start of an entity, so callers must test atEnd_ before they
// trust the code.
void DxfReader::ReadGroup() {
  groupCode = 0;
  integerValue = 0;
  realValue = 0.0;
  if (AtEnd()) {
    atEnd_ = true;
    text = "";
    line_.clear();
    return;
  }
  ReadLine();
  // A group code is an integer: a line that is none means the file has lost its pairing of codes and
  // values.
  if (!ZR_ReadIntegerText(line_, groupCode)) {
    // No reader handles -1 and it is in neither number range, so the value line is still consumed
    // but not interpreted.
    groupCode = -1;
    RefuseValue();
  }
  if (AtEnd()) {
    // A code without its value: the file ends in the middle of a group.
    atEnd_ = true;
    return;
  }
  // atEnd_ stays false when this is the last line of the file. A closing ENDSEC without anything
  // behind it is therefore still seen as a proper end.
  ReadLine();
  // The record keeps the text of the groups that name things (entities, sections); the readers work on
  // the line itself.
  if (groupCode == 0 || groupCode == 2)
    text = line_.c_str();
  // The values the format defines as numbers are read whole: "1.25E-05" is not 1.25, "12.5m" no number.
  if (IsRealCode(groupCode)) {
    if (!ZR_ReadNumberText(line_, realValue)) {
      realValue = 0.0;
      RefuseValue();
    }
  } else if (IsIntegerCode(groupCode)) {
    if (!ZR_ReadIntegerText(line_, integerValue)) {
      integerValue = 0;
      RefuseValue();
    }
  }
}

// Searches line by line, not group by group, until a line SECTION is followed by a group of code 2
// with the wanted name. On success the next ReadGroup gives the first group inside the section.
bool DxfReader::FindSection(const char* name) {
  atEnd_ = false;
  for (;;) {
    if (AtEnd())
      return false;
    if (ReadLine() != "SECTION")
      continue;
    ReadGroup();
    if (atEnd_)
      return false;
    if (groupCode == 2 && line_ == name)
      return true;
  }
}

// The comparison is exact, including case. The index returned is what points and chains store as
// their layer, so the list must keep its order while they exist.
int32_t DxfReader::FindLayer(const char* name) const {
  for (int32_t i = 0; i < layers.GetCount(); ++i)
    if (std::strcmp(layers[i].name.GetText(), name) == 0)
      return i;
  return -1;
}

namespace {
bool IsEntityType(int32_t code, const std::string& name) {
  // Only a group of code 0 starts an entity: a layer or a text may well be called "LINE".
  if (code != 0)
    return false;
  return std::any_of(std::begin(kEntityTypes), std::end(kEntityTypes),
                     [&](const char* type) { return name == type; });
}
}  // namespace

// Lists the distinct layer names of the supported entities in the order they first appear.
// FindSection must have placed the reader inside the section.
void DxfReader::CollectLayers() {
  ZR_Progress progress(false);
  OpenWaitProgress(progress, {static_cast<int32_t>(size)});
  uint32_t shown = 0;
  ReadGroup();
  while (!atEnd_ && !(groupCode == 0 && line_ == "ENDSEC")) {
    if (position - shown >= kProgressBytes) {
      shown = position;
      progress.SetValue(static_cast<int32_t>(position));
    }
    // VERTEX and SEQEND are not among the entity types, so layer names given only there are not
    // listed.
    if (!IsEntityType(groupCode, line_)) {
      ReadGroup();
      continue;
    }
    ReadGroup();
    // This stops on the code 0 group that starts the next entity, and the outer loop tests that
    // group without reading on. Reading one more would skip an entity.
    while (!atEnd_ && groupCode != 0) {
      if (groupCode == 8 && FindLayer(line_.c_str()) < 0) {
        DXFFileLayer layer;
        layer.name = line_.c_str();
        layers.Insert(layer, -1);
      }
      ReadGroup();
    }
  }
  if (atEnd_)
    broken = true;  // the section never ends
  progress.Close();
}

// Gives each selected layer its index in the host, creating those not found by name. One failure
// does not stop the others from being tried, but makes the result false.
bool DxfReader::ResolveLayers() {
  bool ok = true;
  for (int32_t i = 0; i < layers.GetCount(); ++i) {
    DXFFileLayer& layer = layers[i];
    if (layer.selected == 0)
      continue;
    // Layer "0" keeps this index; for other names it is replaced once the layer is found or
    // created.
    layer.hostLayer = 1;
    if (std::strcmp(layer.name.GetText(), "0") == 0)
      continue;
    // A layer the project already has is used as the user set it up; only missing ones are made.
    int16_t index = 0;
    if (ZR_FindAttributeByName(layer.name.GetText(), API_LayerID, &index) == NoError && index > 0) {
      layer.hostLayer = index;
      continue;
    }
    if (ZR_CreateLayer(layer.name.GetText(), 0, 0, &index, nullptr) != NoError) {
      ok = false;
      continue;
    }
    layer.hostLayer = index;
  }
  return ok;
}

// Counts what ResolveLayers would have to create, without creating it. With 32,760 layers present,
// 7 missing ones give 32,767 and fit, while 8 do not. The sum is taken in 64 bits so that it
// cannot overflow. A failed count is treated as not fitting.
bool DxfReader::LayersFit() const {
  int32_t count = 0;
  if (HostAttributeGetCount(API_LayerID, &count) != NoError)
    return false;
  int32_t missing = 0;
  for (int32_t i = 0; i < layers.GetCount(); ++i) {
    if (layers[i].selected == 0 || std::strcmp(layers[i].name.GetText(), "0") == 0)
      continue;
    int16_t index = 0;
    if (ZR_FindAttributeByName(layers[i].name.GetText(), API_LayerID, &index) == NoError && index > 0)
      continue;
    ++missing;
  }
  // A layer's index is a 16-bit number in every element that lies on it.
  return static_cast<int64_t>(count) + missing <= INT16_MAX;
}

// Clears what a pass over the entities produced but leaves the layers alone, since the next pass
// needs the selection made in the options dialog.
void DxfReader::ResetReading() {
  points.Clear();
  ResetAccepted();
  counterA = counterB = 0;
  lineCounter = 0;
  chains.clear();
  broken = false;
  badLine = 0;
  badLineText.clear();
  atEnd_ = false;
}

// --- Entities -----------------------------------------------------------------------------------------

void DxfReader::ReadEntities() {
  ZR_Progress progress(false);
  OpenWaitProgress(progress, {static_cast<int32_t>(size)});
  uint32_t shown = 0;
  ReadGroup();
  // Each entity reader starts on the entity's own code 0 group and ends on the next one, so the
  // loop does not read between them. Reaching the point limit also ends the loop; as atEnd_ is
  // then still false, the unread rest does not make the file broken.
  while (!atEnd_ && !(groupCode == 0 && line_ == "ENDSEC") && pointsRead < kPointFileMaxPoints) {
    if (position - shown >= kProgressBytes) {
      shown = position;
      progress.SetValue(static_cast<int32_t>(position));
    }
    // Skips the remaining groups of an entity that has no reader.
    if (groupCode != 0) {
      ReadGroup();
      continue;
    }
    if (line_ == "POINT")
      ReadPoint();
    else if (line_ == "LINE")
      ReadLineEntity();
    else if (line_ == "POLYLINE")
      ReadPolyline();
    else if (line_ == "LWPOLYLINE")
      ReadLwPolyline();
    else if (line_ == "SPLINE")
      ReadSpline();
    else if (line_ == "3DFACE")
      Read3dFace();
    else
      ReadGroup();
  }
  if (atEnd_)
    broken = true;  // cut off before the section's end
  progress.Close();
}

// Looks up the name in line_, so it has to be called while the code 8 group is still the current
// one. An unlisted layer gives index -1 and false.
bool DxfReader::UsableLayer(int32_t& layer) const {
  layer = FindLayer(line_.c_str());
  return layer >= 0 && layers[layer].selected != 0;
}

// Scales the current value to metres, from millimetres or from inches. With unitLength 1, a value
// of 2500 becomes 2.5 or 63.5.
double DxfReader::Coordinate() {
  // The number parser answers the largest double for a text without a number.
  if (!(std::fabs(realValue) < 1e300)) {
    // NaN fails the comparison above as well and ends here. The 0.0 only lets the reader carry on;
    // the flag makes ReadFile reject the file.
    broken = true;
    return 0.0;
  }
  return realValue * unitLength * (millimetreUnits != 0 ? 0.001 : 0.0254);
}

// The groups may come in any order, so nothing is decided before the entity ends. A point without
// a layer group, x or y is dropped, whereas z may be missing.
void DxfReader::ReadPoint() {
  DXFFilePoint point;
  bool usable = false, visible = true, hasX = false, hasY = false;
  ReadGroup();
  while (!atEnd_ && groupCode != 0) {
    switch (groupCode) {
      case 8: usable = UsableLayer(point.layer); break;
      case 60: visible = integerValue == 0; break;
      case 10: point.x = Coordinate(); hasX = true; break;
      case 20: point.y = Coordinate(); hasY = true; break;
      case 30: point.z = Coordinate(); break;
      default: break;
    }
    ReadGroup();
  }
  if (!usable || !visible || !hasX || !hasY)
    return;
  bool added = false;
  AddPoint(point, added);
}

void DxfReader::ReadLineEntity() {
  DXFFilePoint start, end;
  int32_t layer = -1;
  bool usable = false, visible = true;
  int seen = 0;  // bits: 10, 11, 20, 21
  ReadGroup();
  while (!atEnd_ && groupCode != 0) {
    switch (groupCode) {
      case 8: usable = UsableLayer(layer); break;
      case 60: visible = integerValue == 0; break;
      case 10: start.x = Coordinate(); seen |= 1; break;
      case 11: end.x = Coordinate(); seen |= 2; break;
      case 20: start.y = Coordinate(); seen |= 4; break;
      case 21: end.y = Coordinate(); seen |= 8; break;
      case 30: start.z = Coordinate(); break;
      case 31: end.z = Coordinate(); break;
      default: break;
    }
    ReadGroup();
  }
  // 15 means that both ends have x and y. Heights are not required.
  if (!usable || !visible || seen != 15)
    return;
  start.layer = end.layer = layer;
  bool added = false;
  // A line shorter in plan than the minimum leaves only its start, as a plain point without a
  // chain. A steep line counts by its plan length alone.
  if (PlanDistance(start, end) >= minSegmentLength) {
    // A number other than 0 is what makes AddPoint record a chain. Without constraints both ends
    // are imported as points only.
    if (constraintOption != 0) {
      ++lineCounter;
      start.lineNumber = end.lineNumber = lineCounter;
    }
    AddPoint(start, added);
    AddPoint(end, added);
  } else {
    AddPoint(start, added);
  }
}

// The header comes first and the nodes follow as separate VERTEX entities up to SEQEND. Layer and
// visibility are taken from the header for all nodes.
void DxfReader::ReadPolyline() {
  int32_t layer = -1;
  bool usable = false, visible = true;
  double elevation = 0.0;
  int32_t flags = 0;
  ReadGroup();
  while (!atEnd_ && groupCode != 0) {
    switch (groupCode) {
      case 8: usable = UsableLayer(layer); break;
      case 60: visible = integerValue == 0; break;
      case 30: elevation = Coordinate(); break;
      case 70: flags = integerValue; break;
      default: break;
    }
    ReadGroup();
  }
  // Either bit of each mask is enough. Flags of 9, for example, are 1 + 8: the 1 closes the
  // polyline and the 8 makes it 3D, so each vertex then supplies its own height instead of the
  // header's elevation.
  const bool closed = (flags & 0x21) != 0;
  const bool is3D = (flags & 0x18) != 0;
  std::vector<DXFFilePoint> nodes;
  // The vertices are read even if the polyline will be dropped, so that the reader still ends on
  // the next entity.
  while (!atEnd_ && groupCode == 0 && line_ == "VERTEX") {
    DXFFilePoint vertex;
    double z = 0.0;
    ReadGroup();
    while (!atEnd_ && groupCode != 0) {
      switch (groupCode) {
        case 10: vertex.x = Coordinate(); break;
        case 20: vertex.y = Coordinate(); break;
        case 30: z = Coordinate(); break;
        default: break;
      }
      ReadGroup();
    }
    vertex.z = is3D ? z : elevation;
    nodes.push_back(vertex);
  }
  if (!atEnd_ && groupCode == 0 && line_ == "SEQEND")
    ReadGroup();
  if (usable && visible && !nodes.empty())
    AddPolylinePoints(nodes, layer, closed);
}

namespace {
// Vertices whose x and y arrive in separate groups: a coordinate for a vertex not yet in the list
// appends one.
struct VertexColumns {
  // Values belong together by position: the second x goes with the second y.
  std::vector<double> xs, ys, zs;
  std::vector<DXFFilePoint> Nodes(double defaultZ, bool ownZ) const {
    // The shorter list sets the number of nodes, so three x values and two y values give two nodes
    // and the odd x is ignored.
    std::vector<DXFFilePoint> nodes(std::min(xs.size(), ys.size()));
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      nodes[i].x = xs[i];
      nodes[i].y = ys[i];
      nodes[i].z = ownZ && i < zs.size() ? zs[i] : defaultZ;
    }
    return nodes;
  }
};
}  // namespace

void DxfReader::ReadLwPolyline() {
  int32_t layer = -1;
  bool usable = false, visible = true, extruded = false;
  double elevation = 0.0;
  int32_t flags = 0;
  VertexColumns columns;
  ReadGroup();
  while (!atEnd_ && groupCode != 0) {
    switch (groupCode) {
      case 8: usable = UsableLayer(layer); break;
      case 60: visible = integerValue == 0; break;
      case 10: columns.xs.push_back(Coordinate()); break;
      case 20: columns.ys.push_back(Coordinate()); break;
      case 38: elevation = Coordinate(); break;
      case 70: flags = integerValue; break;
      case 210:
      case 220:
      // These groups give an extrusion direction, in which case the coordinates refer to the
      // entity's own plane and not necessarily to the plan. A polyline that carries one is left
      // out, whatever the direction.
      case 230: extruded = true; break;
      default: break;
    }
    ReadGroup();
  }
  if (!usable || !visible || extruded)
    return;
  std::vector<DXFFilePoint> nodes = columns.Nodes(elevation, false);
  if (!nodes.empty())
    AddPolylinePoints(nodes, layer, (flags & 0x21) != 0);
}

// The control points are taken as the nodes of a polyline; the curve itself is not evaluated, and
// fit points are ignored. A control point without a z gets height 0.
void DxfReader::ReadSpline() {
  int32_t layer = -1;
  bool usable = false, visible = true;
  int32_t flags = 0;
  VertexColumns columns;
  ReadGroup();
  while (!atEnd_ && groupCode != 0) {
    switch (groupCode) {
      case 8: usable = UsableLayer(layer); break;
      case 60: visible = integerValue == 0; break;
      case 10: columns.xs.push_back(Coordinate()); break;
      case 20: columns.ys.push_back(Coordinate()); break;
      case 30: columns.zs.push_back(Coordinate()); break;
      case 70: flags = integerValue; break;
      default: break;
    }
    ReadGroup();
  }
  if (!usable || !visible)
    return;
  std::vector<DXFFilePoint> nodes = columns.Nodes(0.0, true);
  if (!nodes.empty())
    AddPolylinePoints(nodes, layer, (flags & 0x21) != 0);
}

void DxfReader::Read3dFace() {
  DXFFilePoint corners[4];
  int32_t layer = -1;
  bool usable = false;
  int seen = 0;
  ReadGroup();
  while (!atEnd_ && groupCode != 0) {
    if (groupCode == 8) {
      usable = UsableLayer(layer);
    } else if (groupCode >= 10 && groupCode <= 33 && groupCode % 10 <= 3) {
      // The last digit of the code is the corner and the tens digit the axis. Code 23 gives corner
      // 3 and axis 1, the y of the fourth corner, and sets bit 1 * 4 + 3 = 7.
      const int corner = groupCode % 10;
      const int axis = groupCode / 10 - 1;
      const double value = Coordinate();
      (axis == 0 ? corners[corner].x : axis == 1 ? corners[corner].y : corners[corner].z) = value;
      seen |= 1 << (axis * 4 + corner);
    }
    ReadGroup();
  }
  // 0xFFF has twelve bits set, one for each of the three coordinates of the four corners; a face
  // lacking one is dropped.
  if (!usable || seen != 0xFFF)
    return;
  int32_t number = 0;
  if (constraintOption != 0)
    number = ++lineCounter;
  // A 3DFACE describes a triangle by repeating the third corner as the fourth. The copy is left
  // out so that the chain has three nodes.
  const bool triangle = std::fabs(corners[3].x - corners[2].x) < 1e-7 && std::fabs(corners[3].y - corners[2].y) < 1e-7 &&
                        std::fabs(corners[3].z - corners[2].z) < 1e-7;
  bool added = false;
  for (int i = 0; i < (triangle ? 3 : 4); ++i) {
    corners[i].layer = layer;
    corners[i].lineNumber = number;
    AddPoint(corners[i], added);
  }
  // The chain exists only once its first corner has been added, so it is closed after the loop.
  if (number != 0)
    CloseChain(number);
}

// --- Points -------------------------------------------------------------------------------------------

void DxfReader::AddPoint(const DXFFilePoint& point, bool& added) {
  // Adds the point unless one already accepted lies near it in plan. Either way standsFor becomes
  // the index in points that the chain should use, or -1 once the limit is passed.
  added = false;
  int32_t standsFor = -1;
  if (++pointsRead > kPointFileMaxPoints) {
    // Holding the counter at the limit stops ReadEntities after the current entity. Further nodes
    // of that entity enter their chain as -1, which drawChain skips.
    pointsRead = kPointFileMaxPoints;
  } else {
    standsFor = AcceptedNear(point.x, point.y);
    if (standsFor < 0) {
      // Insert and Accept go together: the answer of AcceptedNear is used as an index into points,
      // so both must hold the same points in the same order.
      points.Insert(point, -1);
      Accept(point.x, point.y);
      added = true;
      ++pointsImported;
      standsFor = points.GetCount() - 1;
    }
  }
  // A node dropped for a point already accepted (two polylines meeting, a line from a polyline's node)
  // still runs its line through that point.
  if (point.lineNumber != 0) {
    // Only the newest chain is extended. The points of one line number must therefore be added in
    // succession, with no other number in between.
    if (chains.empty() || chains.back().number != point.lineNumber)
      chains.push_back(DxfChain{point.lineNumber, point.layer, false, {}});
    chains.back().nodes.push_back(standsFor);
  }
}

// Works on the newest chain only and does nothing if that has another number.
void DxfReader::CloseChain(int32_t number) {
  if (!chains.empty() && chains.back().number == number)
    chains.back().closed = true;
}

// Removes one node at a time, starting with the shortest segment, until no segment is below the
// minimum or two nodes are left. Lengths are measured anew after each removal, because dropping a
// node joins its neighbours.
void DxfReader::SimplifyPolyline(std::vector<DXFFilePoint>& nodes, bool closed, bool& collapsed) const {
  while (nodes.size() > 2) {
    std::size_t shortest = 0;
    double length = PlanDistance(nodes[0], nodes[1]);
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i) {
      const double d = PlanDistance(nodes[i], nodes[i + 1]);
      if (d < length) {
        length = d;
        shortest = i;
      }
    }
    if (length >= minSegmentLength)
      break;
    // Normally the segment's first node goes: an open line at x = 0, 0.1 and 5 with a minimum of
    // 0.5 becomes 0.1 and 5. In a closed one node 0 is repeated at the end, so node 1 goes instead
    // and the ends still match.
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(closed && shortest == 0 ? 1 : shortest));
  }
  // Two nodes closer than the minimum length are one point, open or closed, as a short LINE is.
  if (nodes.size() == 2 && PlanDistance(nodes[0], nodes[1]) < minSegmentLength)
    nodes.pop_back();
  collapsed = nodes.size() == 1;
}

void DxfReader::AddPolylinePoints(std::vector<DXFFilePoint>& nodes, int32_t layer, bool closed) {
  for (DXFFilePoint& node : nodes) {
    // The number is assigned only after simplification, so a polyline that collapses to one point
    // is added without a chain.
    node.layer = layer;
    node.lineNumber = 0;
  }
  // Repeating the first node lets SimplifyPolyline measure the closing segment like the others.
  // The copy is not added as a point: a triangle has four nodes here, but count is 3 and
  // CloseChain stands for the last side.
  if (closed)
    nodes.push_back(nodes.front());
  bool collapsed = false;
  SimplifyPolyline(nodes, closed, collapsed);
  bool added = false;
  if (collapsed) {
    AddPoint(nodes.front(), added);
    return;
  }
  int32_t number = 0;
  if (constraintOption != 0)
    number = ++lineCounter;
  const std::size_t count = closed ? nodes.size() - 1 : nodes.size();
  for (std::size_t i = 0; i < count; ++i) {
    nodes[i].lineNumber = number;
    AddPoint(nodes[i], added);
  }
  if (closed && number != 0)
    CloseChain(number);
}

// --- Reading ------------------------------------------------------------------------------------------

bool DxfReader::ReadFile(bool& cancelled, int32_t& status) {
  // True means that the points are ready or, with cancelled set, that the user stopped. On false,
  // status gives the reason; it stays 0 if the file cannot be opened or has no ENTITIES section.
  cancelled = false;
  status = 0;
  ResetReading();
  layers.Clear();
  if (!OpenFile())
    return false;
  // Closes the file on every return below, including those from inside the loop.
  struct Closer {
    DxfReader& reader;
    ~Closer() { reader.CloseFile(); }
  } closer{*this};
  // A binary DXF holds its groups as bytes; the reader reads only the text form.
  std::string head;
  // sizeof counts the terminating zero, so this reads at most 18 characters. A shorter file gives
  // a shorter head that does not match and goes on as text.
  for (std::size_t i = 0; i + 1 < sizeof kBinarySentinel; ++i) {
    const int c = NextByte();
    if (c < 0)
      break;
    head.push_back(static_cast<char>(c));
  }
  if (head == kBinarySentinel) {
    status = DxfStatus::Unreadable;
    return false;
  }
  // The test above has consumed the first bytes, which the text reader needs to see again.
  Rewind();
  if (!FindSection("ENTITIES"))
    return false;
  CollectLayers();
  if (broken || readFailed) {
    status = DxfStatus::Unreadable;
    return false;
  }
  if (layers.GetCount() == 0) {
    status = DxfStatus::NothingReadable;
    return false;
  }
  // Each round reads the entities afresh with the options just chosen. It repeats while
  // importAgain is set after the results are shown; the layer list is kept throughout.
  for (;;) {
    if (dialogs == nullptr || !dialogs->DxfOptions(*this)) {
      cancelled = true;
      return true;
    }
    // The layers are made only when the points are (CreateElements, inside its undo step); a drawing
    // whose layers the project cannot take is refused before anything is made.
    if (!LayersFit()) {
      status = DxfStatus::Unreadable;
      return false;
    }
    ResetReading();
    Rewind();
    if (!FindSection("ENTITIES"))
      return false;
    ReadEntities();
    if (broken || readFailed) {
      // Nothing of a broken file is kept for creation; the line that broke it is kept for the message.
      const int32_t line = badLine;
      const std::string text = badLineText;
      // This clears badLine and badLineText as well, which is why they are copied before and noted
      // again after.
      ResetReading();
      NoteBadLine(line, text);
      status = DxfStatus::Unreadable;
      return false;
    }
    if (!dialogs->Results(*this)) {
      cancelled = true;
      return true;
    }
    if (importAgain == 0)
      return true;
  }
}

// --- Creation -----------------------------------------------------------------------------------------

bool DxfReader::CreateSurveyPoint(const DXFFilePoint& point, int16_t hostLayer, const API_Element& hotspot) {
  // A point outside the area is not a failure: nothing is made and the import goes on. The test
  // uses drawing coordinates, before the offset is added.
  if (limitedImport != 0 && !InsideArea(point.x, point.y))
    return true;
  API_Element element = hotspot;
  element.header.layer = hostLayer;
  element.hotspot.pos = {offsetX + point.x, offsetY + point.y};
  if (ZR_CreateElement(&element, nullptr, false) != NoError ||
      ZR_ObserveElement(element.header.typeID, element.header.index) != NoError)
    return false;
  ElementTag tag;
  tag.code = "";
  tag.number = pointSettings.nextNumber;
  // The height is kept in the tag, as CreateElements gives the hotspot itself a height of 0.
  tag.level = point.z;
  tag.hasNumber = 0;
  return tag.Write(kSurveyPointKind, element.header);
}

namespace {
// One constraint line between two created nodes, tagged as the terrain builder reads it.
bool CreateConstraintLine(const API_Element& record, const API_Coord& from, const API_Coord& to, int16_t layer,
                          std::vector<API_Elem_Head>& made) {
  API_Element line = record;
  line.header.layer = layer;
  line.line.begC = from;
  line.line.endC = to;
  if (ZR_CreateElement(&line, nullptr, false) != NoError ||
      ZR_ObserveElement(line.header.typeID, line.header.index) != NoError)
    return false;
  ElementTag tag;
  if (!tag.Write(kConstraintKind, line.header))
    return false;
  // Only lines that were both created and tagged are listed, and this list is what GroupElements
  // later groups.
  made.push_back(line.header);
  return true;
}

// Fewer than two elements need no group, and that counts as success.
bool GroupElements(const std::vector<API_Elem_Head>& heads) {
  if (heads.size() < 2)
    return true;
  GSHandle handle = BMAllocateHandle(static_cast<int32_t>(heads.size() * sizeof(API_Elem_Head)), ALLCLEAR, 0);
  if (handle == nullptr)
    return false;
  std::memcpy(*handle, heads.data(), heads.size() * sizeof(API_Elem_Head));
  const GSErrCode err = HostElementTool(handle, static_cast<int32_t>(heads.size()), HostOps::FourCC("GRUP"));
  // The handle is released here whether or not the grouping worked.
  BMKillHandle(&handle);
  return err == NoError;
}
}  // namespace

bool DxfReader::CreateElements() {
  API_Element hotspot{};
  hotspot.header.typeID = APIElem::Hotspot;
  API_Element lineRecord{};
  lineRecord.header.typeID = APIElem::Line;
  if (HostElementGetDefaults(&hotspot, nullptr) != NoError || HostElementGetDefaults(&lineRecord, nullptr) != NoError)
    return false;
  const int16_t story = ZR_GetCurrentStory();
  hotspot.header.guid = lineRecord.header.guid = API_Guid{};
  hotspot.header.story = lineRecord.header.story = story;
  hotspot.hotspot.pen = pointSettings.pen2D;
  hotspot.hotspot.height = 0.0;
  lineRecord.line.pen = constraintSettings.pen2D;
  lineRecord.line.ltypeInd = constraintSettings.lineType;

  bool suspendedBefore = false;
  // The state is stored before EnsureGroupsActive may change it, so the end of the method can
  // restore it. Without constraint lines no groups are made and the state is not touched.
  if (constraintOption != 0) {
    if (!GroupsSuspended(suspendedBefore) || EnsureGroupsActive() != NoError)
      return false;
  }
  ZR_Progress progress(false);
  OpenWaitProgress(progress, {points.GetCount()});
  SelfEditFlag = true;
  ZR_BeginUndoCommand(static_cast<int16_t>(TerrainUndoNames + ZR_LanguageOffset), 2, nullptr, false);

  // The layers of the import belong to its step: one undo takes them away with the points and lines.
  bool ok = ResolveLayers();
  int32_t created = 0;
  // Where each accepted point was placed; none for a point outside the limited area.
  std::vector<std::optional<API_Coord>> placed(static_cast<std::size_t>(points.GetCount()));
  // Each chain is drawn once the last point it runs through is placed, so that a chain's lines follow
  // its points as the drawing gave them.
  std::vector<std::pair<int32_t, std::size_t>> due;  // last point needed, chain
  for (std::size_t c = 0; c < chains.size(); ++c) {
    // A chain through points 4, 2 and 7 can be drawn once point 7 is placed. One whose nodes are
    // all -1 never becomes due.
    const auto last = std::max_element(chains[c].nodes.begin(), chains[c].nodes.end());
    if (last != chains[c].nodes.end() && *last >= 0)
      due.emplace_back(*last, c);
  }
  // Chains waiting for the same point stay in the order of the drawing, which a plain sort would
  // not guarantee.
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::set<std::pair<int32_t, int32_t>> joined;  // one constraint line between two points
  auto drawChain = [&](const DxfChain& chain) {
    std::vector<API_Elem_Head> lines;
    const auto layer = static_cast<int16_t>(layers[chain.layer].hostLayer);
    auto join = [&](int32_t a, int32_t b) {
      // Leaves out a segment if an end is missing, lies outside the limited area, or is the same
      // accepted point as the other end. The rest of the chain is still drawn.
      if (a < 0 || b < 0 || a == b || !placed[static_cast<std::size_t>(a)] || !placed[static_cast<std::size_t>(b)])
        return;
      // The smaller index comes first, so 3 to 7 and 7 to 3 are the same pair. An edge shared by
      // two faces is drawn once, in the group of the chain that comes first.
      if (!joined.insert({std::min(a, b), std::max(a, b)}).second)
        return;
      ok = ok && CreateConstraintLine(lineRecord, *placed[static_cast<std::size_t>(a)],
                                      *placed[static_cast<std::size_t>(b)], layer, lines);
    };
    for (std::size_t k = 0; ok && k + 1 < chain.nodes.size(); ++k)
      join(chain.nodes[k], chain.nodes[k + 1]);
    // With only two nodes the closing line would repeat the single segment.
    if (ok && chain.closed && chain.nodes.size() > 2)
      join(chain.nodes.back(), chain.nodes.front());
    if (ok)
      ok = GroupElements(lines);
  };
  std::size_t next = 0;
  for (int32_t i = 0; ok && i < points.GetCount(); ++i) {
    progress.SetValue(i);
    const DXFFilePoint& point = points[i];
    const int16_t layer = static_cast<int16_t>(layers[point.layer].hostLayer);
    if (!CreateSurveyPoint(point, layer, hotspot)) {
      ok = false;
      break;
    }
    ++created;
    if (limitedImport == 0 || InsideArea(point.x, point.y)) {
      // Must be set before the chains due at this point are drawn, as they take their coordinates
      // from here.
      placed[static_cast<std::size_t>(i)] = API_Coord{offsetX + point.x, offsetY + point.y};
    }
    // Since due is sorted, next only moves forward; several chains may be due at one point.
    for (; ok && next < due.size() && due[next].first == i; ++next)
      drawChain(chains[due[next].second]);
  }
  progress.Close();
  if (created == 0)
    SelfEditFlag = false;
  // A failure in the loop also comes through here, so the undo command is closed either way. What
  // was made before the failure is not removed.
  ZR_EndUndoCommand();
  if (constraintOption != 0) {
    // The user gets back the group suspension found before the import.
    bool suspendedNow = false;
    if (GroupsSuspended(suspendedNow) && suspendedNow != suspendedBefore)
      ToggleGroupSuspension();
  }
  ZoomToFitPlan();
  return ok;
}
