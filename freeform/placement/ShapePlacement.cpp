/*
 * Turns the current tool's settings, the click input and the working polylines into one placed
 * object. CreateShapeObject starts from the host's default object and the library part's
 * parameters, chooses position, angle and size per tool, and shifts the polylines that need it to
 * coordinates relative to the object before the exchange writes them. Creation and the deletion of
 * the sources then share one undo step. Settings altered for the placement are put back, whereas
 * shifted polylines stay shifted. DeleteSourceSwitch is cleared on every way out, so a request
 * cannot carry over to the next placement.
 */
#include "freeform/placement/ShapePlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "common/geometry/ZR_Arc.h"
#include "freeform/dialogs/FreeFormMessages.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/geometry/FreeFormGeometry.h"
#include "freeform/model/ShapeExchange.h"
#include "freeform/model/ShapeInput.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeTypes.h"
#include "freeform/polylines/ShapePolylineOps.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIErrors.h"
#include "host/glue/HostCalls.h"

char UndoStepName[kUndoNameSize] = "";

namespace {

constexpr double kPi = 3.14159265358979323846;
// Returned by CreateShapeElement when the selection count comes back negative; nothing has been
// created then.
constexpr GSErrCode kSelectionUnreadable = -7003;

API_Coord Plan(const API_Coord3D& p) { return API_Coord{p.x, p.y}; }
API_Coord Plan(const ShapeVertex& v) { return API_Coord{v.x, v.y}; }

// The offsets are copied before the shift starts. Vertex 0 becomes (0, 0) in the first pass, so an
// offset read from it during the loop would leave the remaining vertices where they were.
void OffsetBy(ShapePolyline& record, double x, double y) { OffsetShapePolyline(record, API_Coord{x, y}); }
void OffsetByFirstVertex(ShapePolyline& record) { OffsetBy(record, record.vertices[0].x, record.vertices[0].y); }
// Hands back the centre from before the shift, so that the caller can still place the object
// there. A box from 2 to 6 in x and 1 to 3 in y gives (4, 2). The box keeps its plan values,
// because the shift touches vertices only.
void OffsetByBoxCentre(ShapePolyline& record, API_Coord& centre) {
  centre = {record.box.xMin + (record.box.xMax - record.box.xMin) / 2.0,
            record.box.yMin + (record.box.yMax - record.box.yMin) / 2.0};
  OffsetShapePolyline(record, centre);
}

// A negative height hangs the object below the clicked level: the level drops by it and the object gets
// its absolute value. Only the placed object takes it; the tool's settings keep what the user typed.
void HeightFix(double& height, double& level) {
  if (height < 0.0) {
    // The level must take the height while it is still negative. Level 3 with height -2 becomes
    // level 1 with height 2, so the object spans 1 to 3.
    level += height;
    height = -height;
  }
}

// The placement fields of the object record as they stand, and a read of the sweep's or tube's path object.
bool ReadPathObject(const ShapePolyline& path, API_Element& out) {
  // Type, index and guid identify the element for the host's lookup. When the result is false, out
  // holds no placement to use.
  out = API_Element{};
  out.header.typeID = path.head.typeID;
  out.header.index = path.head.index;
  out.header.guid = path.head.guid;
  return HostElementGet(&out) == NoError;
}

// The cut plane through the three clicked points: its size, its tilt in degrees (into startAngle) and the
// direction of its horizontal line (into rotation). False for three points on one line: no plane.
bool SizeCutPlaneFromPoints(double& size) {
  ShapePlane plane{};
  if (!PlaneFromPoints(plane, ShapeInput.first, ShapeInput.second, ShapeInput.third))
    return false;
  auto distance = [](const API_Coord3D& a, const API_Coord3D& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
  };
  size = std::max({distance(ShapeInput.first, ShapeInput.second), distance(ShapeInput.second, ShapeInput.third),
                   distance(ShapeInput.first, ShapeInput.third)});
  // Points that nearly coincide would give an object of no width, so a small fixed size takes
  // over.
  if (std::fabs(size) <= 1e-7)
    size = 0.05;
  const double length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
  // The angle between the plane's normal and the vertical: a horizontal plane gives 0 or 180, a
  // vertical one 90. Rounding can push the quotient just past 1, where acos has no result, hence
  // the clamp.
  ShapeInput.startAngle = std::acos(std::clamp(plane.c / length, -1.0, 1.0)) * 180.0 / kPi;
  // The direction (-b, a) is perpendicular to the normal and has no height, so it lies in the
  // plane and is level. For a = 0, b = -1, c = 1 the tilt is 45 degrees and the rotation 0.
  double rotation = std::atan2(plane.a, -plane.b);
  NormalizeAngleOnce(rotation);
  ShapeInput.rotation = rotation;
  return true;
}

}  // namespace

void ComputeTubeHead(bool start) {
  // Works in the coordinates record 1 has at the time, so the path must be shifted before the
  // call. With fewer than two vertices PendingHeads keeps its former values.
  const ShapePolyline& path = ShapePolylines[1];
  const int32_t n = path.count;
  if (n < 2)
    return;
  const ShapeVertex& e = path.vertices[start ? 0 : n - 1];
  const ShapeVertex& nb = path.vertices[start ? 1 : n - 2];
  const double marker = nb.marker;
  double head[3] = {e.x, e.y, e.z};
  // An arc needs a third vertex. With only two, the index of F would fall outside the path, so the
  // straight rule applies whatever the marker says.
  if (marker == 0.0 || n <= 2) {
    // Straight: the point as far beyond E as N lies before it, at the line's height there.
    const API_Coord p{e.x + (e.x - nb.x), e.y + (e.y - nb.y)};
    head[0] = p.x;
    head[1] = p.y;
    head[2] = HeightOnSegment(API_Coord3D{e.x, e.y, e.z}, API_Coord3D{nb.x, nb.y, nb.z}, p, 0.001);
  } else {
    // N is an arc point: the arc through E, N and F; the head lies on its tangent at E, one radius away,
    // on the side the arc leaves E from.
    const ShapeVertex& f = path.vertices[start ? 2 : n - 3];
    ZR_Arc arc{};
    arc.SetFromThreePoints(Plan(e), Plan(f), Plan(nb), nullptr);
    const double rx = e.x - arc.centreX, ry = e.y - arc.centreY;
    const double r = std::sqrt(rx * rx + ry * ry);
    // With no usable radius there is no tangent, and the head stays on E itself.
    if (r > 1e-12) {
      const double tx = -ry / r, ty = rx / r;  // the radius turned by +90°
      // The sign of the cross product tells on which side of the line from F to E the arc point
      // lies, and so which way the arc turns. For E (1, 0), N (0, 1), F (-1, 0) the centre is (0,
      // 0), the radius 1 and the turned radius (0, 1). The cross product is 2, the sign -1 and the
      // head (1, -1), pointing away from the arc's course.
      const double cross = (e.x - f.x) * (nb.y - f.y) - (e.y - f.y) * (nb.x - f.x);
      const double sign = cross > 0.0 ? -1.0 : 1.0;
      head[0] = e.x + sign * r * tx;
      head[1] = e.y + sign * r * ty;
    }
    head[2] = e.z;
  }
  // Values 0 to 2 hold the start head, 3 to 5 the end head.
  std::copy(head, head + 3, PendingHeads.values + (start ? 0 : 3));
}

void DeleteSourceElements(const ShapeSettings& settings, bool placedCopy, GSErrCode& status) {
  // The switch is read first and cleared at once, so the early return below leaves it cleared too.
  const bool wanted = DeleteSourceSwitch && CurrentTool >= kShapePyramid && CurrentTool <= kShapeCutHole;
  DeleteSourceSwitch = false;
  if (!wanted)
    return;
  // A failed deletion does not stop the following ones. As the codes are ORed together, status is
  // good only for a comparison with NoError, not for telling which error occurred.
  auto remove = [&status](int32_t record) { status |= DeleteShapeElement(ShapePolylines[record].head); };
  switch (CurrentTool) {
    case kShapePyramid:
      if (settings.pyramidProfile == 1)
        remove(0);
      break;
    case kShapeExtrusion:
    case kShapeTwister:
    case kShapeBend:
    case kShapeRevolve:
      remove(0);
      break;
    case kShapeRuled:
    case kShapeTube:
    case kShapeRuledSurface:
    case kShapeTranslationalSurface:
      remove(0);
      remove(1);
      break;
    case kShapeSpiral:
      if (settings.spiralSection == 5)
        remove(0);
      break;
    case kShapeSweep:
      if (settings.sweepSection == 5)
        remove(0);
      remove(1);
      break;
    case kShapeCoonsSurface:
      for (int32_t record = 0; record < 4; ++record)
        remove(record);
      break;
    case kShapePolyline3D:
      // A copy placed at a clicked point leaves its source standing; only a direct conversion
      // replaces it.
      if (!placedCopy)
        remove(0);
      break;
    case kShapeCutHole:
      if (settings.holeType == 2)
        remove(0);
      break;
    default:
      break;
  }
}

GSErrCode CreateShapeElement(API_Element& element, API_ElementMemo& memo) {
  // Outside the 3D window the current database already suits the creation, and the selection is
  // left alone.
  if (!ZR_Is3DWindowFront())
    return HostElementCreate(&element, &memo);
  if (GSErrCode err = ZR_SetCurrentDatabaseKind(APIWind::FloorPlan); err != NoError)
    return err;
  // The count is taken before the creation. Zero creates without selecting, a positive count also
  // adds the new element to the selection, and a negative one creates nothing.
  const int32_t selected = ZR_CountSelection(false, 0, false, false, 0);
  GSErrCode err = kSelectionUnreadable;
  if (selected == 0) {
    err = HostElementCreate(&element, &memo);
  } else if (selected > 0) {
    err = HostElementCreate(&element, &memo);
    if (err == NoError)
      ZR_SelectElement(element, true);
  }
  // Reached after a failed creation as well, so the 3D window gets its database back before it is
  // rebuilt.
  ZR_SetCurrentDatabaseKind(APIWind::ThreeD);
  ZR_Rebuild(0);
  return err;
}

bool CreateShapeObject(bool placedCopy) {
  const int16_t tool = CurrentTool;
  int32_t libInd = -1;
  // The range test comes first because tool later indexes the settings' types array.
  if (tool < 1 || tool > kShapeTypeCount || !LoadShapePart(libInd, tool)) {
    DeleteSourceSwitch = false;
    return false;
  }
  API_Element element{};
  API_ElementMemo memo{};
  element.header.typeID = APIElem::Object;
  if (HostElementGetDefaults(&element, &memo) != NoError) {
    HostElementMemoFree(&memo);
    DeleteSourceSwitch = false;
    return false;
  }
  // The defaults' memo is released and emptied because the library part's own parameters are about
  // to take its place in memo.params.
  HostElementMemoFree(&memo);
  memo = API_ElementMemo{};
  RefreshStoryLevel();
  double a = 1.0, b = 1.0;
  int32_t parCount = 0;
  if (HostLibPartGetParams(libInd, &a, &b, &parCount, &memo.params) != NoError) {
    HostElementMemoFree(&memo);
    DeleteSourceSwitch = false;
    return false;
  }
  // The sizes below are divided by a, the width the part reports; a width of zero would make them
  // infinite.
  if (std::fabs(a) < 1e-12)
    a = 1.0;

  ShapeCommonSettings& common = CurrentShapeSettings.common;
  ShapeSettings& settings = CurrentShapeSettings.types[tool];
  element.header.typeID = APIElem::Object;
  element.header.variationID = 0;
  element.header.guid = API_Guid{};
  element.header.layer = common.layer;
  API_ObjectType& object = element.object;
  object.pen = common.pen;
  object.ltypeInd = common.lineType;
  object.sectFill = common.cutFill;
  object.sectPen1 = common.cutFillPen1;
  object.sectPen2 = common.cutFillPen2;
  object.sectPen0 = common.cutFillPen0;
  object.switch120 = object.switch121 = object.switch122 = true;
  object.reflected = false;
  object.word126 = 0;
  object.angle = 0.0;
  object.level = common.level;
  std::snprintf(object.idText, sizeof object.idText, "%s", kShapeProductText);
  object.libInd = libInd;

  // What the exchange writes for the placed object only; the tool's settings get it back afterwards.
  const ShapeSettings kept = settings;
  // A reference into the object, so HeightFix lowers the placed object's level and leaves
  // common.level as it is.
  double& level = object.level;
  const double r = ShapeInput.inputRadius, r2 = ShapeInput.inputRadius2;
  // Scales a part of width a to exactly one unit, so that polyline coordinates keep their true
  // lengths.
  const double unit = 1.0 / a;
  auto ratios = [&object](double x, double y) {
    object.xRatio = x;
    object.yRatio = y;
  };
  auto at = [&object](double x, double y) { object.pos = API_Coord{x, y}; };
  // The ways out from within the switch must put the settings back, free the memo and clear the
  // deletion request, just as the normal path does.
  auto fail = [&]() {
    settings = kept;
    HostElementMemoFree(&memo);
    DeleteSourceSwitch = false;
    return false;
  };
  ShapePolyline* lines = ShapePolylines;
  switch (tool) {
    case kShapePrism:
    case kShapeCylinder:
    case kShapeCone:
      object.angle = ShapeInput.rotation;
      // The radius gives a diameter, and the diameter over the part's width gives the ratio:
      // radius 1.5 on a part 0.5 wide gives 6.
      ratios(2 * r / a, 2 * r / a);
      HeightFix(settings.height, level);
      at(ShapeInput.centre.x, ShapeInput.centre.y);
      break;
    case kShapePyramid:
      object.angle = ShapeInput.rotation;
      ratios(2 * r / a, 2 * r / a);
      HeightFix(settings.height, level);
      if (settings.pyramidProfile == 1) {
        at(ShapeInput.origin.x, ShapeInput.origin.y);
        OffsetShapePolyline(lines[0], Plan(ShapeInput.origin));
      } else {
        at(ShapeInput.centre.x, ShapeInput.centre.y);
      }
      break;
    case kShapeSphere:
      object.angle = ShapeInput.rotation;
      ratios(r2, r);
      HeightFix(settings.radiusZ, level);
      at(ShapeInput.centre.x, ShapeInput.centre.y);
      break;
    case kShapeText3D:
      object.angle = ShapeInput.rotation;
      ratios(2 * r / a, 2 * r / a);
      // A radius of zero would shrink the text to nothing, so it is placed at the part's own size.
      if (std::fabs(object.xRatio) <= 1e-7)
        ratios(1.0, 1.0);
      HeightFix(settings.height, level);
      at(ShapeInput.centre.x, ShapeInput.centre.y);
      break;
    case kShapeExtrusion:
      ratios(unit, unit);
      HeightFix(settings.height, level);
      // The position is read before the shift; afterwards the first vertex is (0, 0).
      at(lines[0].vertices[0].x, lines[0].vertices[0].y);
      OffsetByFirstVertex(lines[0]);
      break;
    case kShapeBend:
      ratios(unit, unit);
      HeightFix(settings.height, level);
      at(lines[0].box.xMin, lines[0].box.yMin);
      OffsetBy(lines[0], lines[0].box.xMin, lines[0].box.yMin);
      break;
    case kShapeRuled: {
      ratios(unit, unit);
      HeightFix(settings.height, level);
      // Both curves move by the first curve's original start, which keeps their distance from each
      // other. The copies are needed because the first pass turns that vertex into (0, 0).
      const double x0 = lines[0].vertices[0].x, y0 = lines[0].vertices[0].y;
      at(x0, y0);
      for (int32_t k = 0; k < 2; ++k) {
        OffsetBy(lines[k], x0, y0);
        // The profile closes on a copy of its first vertex in the slot after its last; the count stays.
        if (lines[k].count >= 0 && lines[k].count < kShapePolylineSlots) {
          ShapeVertex closing = lines[k].vertices[0];
          closing.marker = 0.0;
          lines[k].vertices[lines[k].count] = closing;
        }
      }
      break;
    }
    case kShapeTwister: {
      ratios(unit, unit);
      if (settings.height < 0.0) {
        level = settings.height;
        settings.height = -settings.height;
      }
      API_Coord centre{};
      OffsetByBoxCentre(lines[0], centre);
      at(centre.x, centre.y);
      break;
    }
    case kShapeRevolve:
      object.angle = ShapeInput.rotation;
      ratios(2 * settings.radius / a, 2 * settings.radius / a);
      at(ShapeInput.centre.x, ShapeInput.centre.y);
      OffsetBy(lines[0], lines[0].box.xMin, lines[0].box.yMin);
      break;
    case kShapeSpiral:
      object.angle = ShapeInput.rotation;
      ratios(r, r2);
      HeightFix(settings.height, level);
      at(ShapeInput.centre.x, ShapeInput.centre.y);
      if (settings.spiralSection == 5) {
        API_Coord centre{};
        // Only the section is centred here; the object's position comes from the click, so the old
        // centre is not used.
        OffsetByBoxCentre(lines[0], centre);
      }
      break;
    case kShapeTube:
      ratios(unit, unit);
      if (ShapeInput.step == 0) {
        at(lines[1].vertices[0].x, lines[1].vertices[0].y);
        OffsetShapePolyline(lines[0], Plan(ShapeInput.origin));
        OffsetByFirstVertex(lines[1]);
      } else {
        // The path belongs to an existing object here, so its vertices are not shifted and the new
        // object takes over that object's angle, mirroring and position.
        API_Element path{};
        if (!ReadPathObject(lines[1], path))
          return fail();
        object.angle = path.object.angle;
        object.reflected = path.object.reflected;
        object.pos = path.object.pos;
        OffsetShapePolyline(lines[0], Plan(ShapeInput.origin));
      }
      // Both heads follow the shift of the path, so that they are in the same coordinates as its
      // vertices. The pending flag has to be set before the exchange runs.
      ComputeTubeHead(true);
      ComputeTubeHead(false);
      PendingHeads.pending = true;
      break;
    case kShapeSweep: {
      ratios(unit, unit);
      API_Element path{};
      if (!ReadPathObject(lines[1], path))
        return fail();
      object.angle = path.object.angle;
      object.reflected = path.object.reflected;
      object.pos = path.object.pos;
      if (settings.sweepSection == 5) {
        API_Coord centre{};
        OffsetByBoxCentre(lines[0], centre);
      }
      break;
    }
    case kShapeRuledSurface:
      ratios(unit, unit);
      at(ShapeInput.first.x, ShapeInput.first.y);
      OffsetShapePolyline(lines[0], Plan(ShapeInput.first));
      OffsetShapePolyline(lines[1], Plan(ShapeInput.first));
      break;
    case kShapeTranslationalSurface:
    case kShapeCoonsSurface: {
      ratios(unit, unit);
      // Taken as a copy, since shifting record 0 sets its first vertex to zero while the other
      // records still need the offset.
      const API_Coord origin = Plan(lines[0].vertices[0]);
      at(origin.x, origin.y);
      for (int32_t k = 0; k < (tool == kShapeCoonsSurface ? 4 : 2); ++k)
        OffsetShapePolyline(lines[k], origin);
      break;
    }
    case kShapePolyline3D:
      ratios(1.0, 1.0);
      if (placedCopy) {
        object.angle = ShapeInput.rotation;
        at(ShapeInput.first.x, ShapeInput.first.y);
      } else {
        at(lines[0].vertices[0].x, lines[0].vertices[0].y);
      }
      OffsetByFirstVertex(lines[0]);
      break;
    case kShapeCutHole:
      object.angle = ShapeInput.rotation;
      ratios(2 * r / a, 2 * r / a);
      HeightFix(settings.height, level);
      if (settings.holeType == 2) {
        at(lines[0].vertices[0].x, lines[0].vertices[0].y);
        OffsetByFirstVertex(lines[0]);
      } else {
        at(ShapeInput.centre.x, ShapeInput.centre.y);
      }
      break;
    case kShapeCutPlane:
      if (settings.cutPlaneMode == 1) {
        double size = 0.0;
        // Besides the size, this call fills the input's start angle and rotation, which are read
        // just below; the order matters.
        if (!SizeCutPlaneFromPoints(size))
          return fail();
        ratios(size, unit);
        settings.angle = ShapeInput.startAngle;
      } else {
        ratios(2 * r, unit);
      }
      object.angle = ShapeInput.rotation;
      at(ShapeInput.first.x, ShapeInput.first.y);
      break;
    default:
      break;
  }
  if (tool == kShapeRuled)
    settings.heightFlag = true;
  // Has to run after the switch, which prepares heights and polylines for the object, and before
  // the settings are put back.
  ExchangeShapeParams(tool, memo.params, false, false, false, true);
  settings = kept;

  // A failure to open the undo step does not prevent the placement; the step is closed only if it
  // was opened.
  const bool undo = HostUndoOpen(UndoStepName) == NoError;
  GSErrCode status = CreateShapeElement(element, memo);
  HostElementMemoFree(&memo);
  const bool created = status == NoError;
  GSErrCode deletion = NoError;
  // Sources go only after the object stands, so a failed creation loses nothing.
  if (created)
    DeleteSourceElements(settings, placedCopy, deletion);
  else
    DeleteSourceSwitch = false;
  if (undo)
    HostUndoClose();
  if (created && deletion != NoError)
    FreeFormShowMessage(kMessageSourcesKept);
  return created;
}
