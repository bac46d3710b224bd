// Delete: the pixels of the selected picture inside (or outside) a boundary drawn on the plan become
// white; the result takes the source picture's place or goes where the user clicks, and a boundary fill
// is deleted after it.
#include <cmath>
#include <numbers>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Arc.h"
#include "facade/FacadeErrors.h"
#include "facade/FacadeMessages.h"
#include "facade/commands/FacadeDialogs.h"
#include "facade/commands/PicturePipeline.h"
#include "facade/commands/ReferencePoints.h"
#include "facade/geometry/Boundary.h"
#include "facade/raster/PixelMask.h"
#include "facade/raster/Rectification.h"
#include "common/services/FreeFormServices.h"
#include "host/glue/HostCalls.h"

namespace {

enum : int32_t {
  kMsgObjectUnreadable = 16,
  kMsgWrongSelection = 17,
  kMsgNotConnected = 18,
  kMsgSelfIntersection = 19,
  kMsgNotSubstituted = 20,
  kMsgFillNotDeleted = 27,
};

// Plan distance, per axis, below which the end of one segment and the beginning of the next count
// as the same point.
constexpr double kJoinTolerance = 1e-5;

// The group of an element as the host reports it; the null identifier when the host refuses.
API_Guid GetElementGroupId(const API_Element& element) {
  API_Guid group{};
  if (HostUtilityRequest(HostOps::FourCC("GMGR"), const_cast<API_Guid*>(&element.header.guid), &group) != NoError)
    return APINULLGuid;
  return group;
}

SegmentRecord Straight(const API_Coord& a, const API_Coord& b, int32_t contour) {
  SegmentRecord s;
  s.beginX = a.x;
  s.beginY = a.y;
  s.endX = b.x;
  s.endY = b.y;
  s.contour = contour;
  return s;
}

// Angles are in radians and a positive sweep runs counter-clockwise: centre (0, 0), radius 2,
// begin 0 and sweep pi/2 go from (2, 0) to (0, 2).
SegmentRecord Circular(double cx, double cy, double radius, double beginAngle, double sweep, int32_t contour) {
  SegmentRecord s;
  s.isArc = 1;
  s.centreX = cx;
  s.centreY = cy;
  s.radius = radius;
  s.beginAngle = beginAngle;
  s.sweep = sweep;
  s.contour = contour;
  s.beginX = cx + radius * std::cos(beginAngle);
  s.beginY = cy + radius * std::sin(beginAngle);
  s.endX = cx + radius * std::cos(beginAngle + sweep);
  s.endY = cy + radius * std::sin(beginAngle + sweep);
  return s;
}

// A fill's contours replace what was gathered before it; false after message 16 or without memory.
enum class Gathered { Ok, Refused, NoMemory };

// Refused means the message has been shown already; NoMemory leaves both the message and the
// half-filled list to the caller.
Gathered GatherFill(const API_Element& fill, SegmentList& list) {
  OwnedMemo owned;
  API_ElementMemo& memo = owned.memo;
  if (ZR_GetElementMemo(&memo, fill) != NoError || memo.coords == nullptr || memo.pends == nullptr) {
    FacadeShowMessage(kMsgObjectUnreadable);
    return Gathered::Refused;
  }
  // Coordinates and contour ends are counted from 1, with entry 0 unused, so one is taken off
  // each; the arcs are counted from 0 and keep their full number.
  const int32_t nCoords = static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / sizeof(API_Coord)) - 1;
  const int32_t nContours = static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) / sizeof(int32_t)) - 1;
  const int32_t nArcs = memo.parcs != nullptr
                            ? static_cast<int32_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.parcs)) / sizeof(API_PolyArc))
                            : 0;
  const API_Coord* c = *memo.coords;
  const int32_t* ends = *memo.pends;
  const API_PolyArc* arcs = memo.parcs != nullptr ? *memo.parcs : nullptr;
  list.count = 0;
  Gathered result = Gathered::Ok;
  int32_t contour = 0, contourEnd = 1, arc = 0;
  for (int32_t k = 1; k < nCoords; ++k) {
    SegmentRecord s = Straight(c[k], c[k + 1], contour);
    // Only the next unused arc is compared with the edge, so the arcs have to come in ascending
    // order of begIndex.
    if (arc < nArcs && arcs[arc].begIndex == k) {
      ZR_Arc geometry{};
      geometry.SetFromChord(c[k], c[k + 1], arcs[arc].arcAngle);
      s.isArc = 1;
      s.sweep = arcs[arc].arcAngle;
      s.centreX = geometry.centreX;
      s.centreY = geometry.centreY;
      // The fill stores just the chord and the signed arc angle; radius and begin angle are
      // measured from the computed centre to the edge's first node.
      s.radius = std::hypot(c[k].x - geometry.centreX, c[k].y - geometry.centreY);
      s.beginAngle = PointDirectionAngle(c[k].x - geometry.centreX, c[k].y - geometry.centreY);
      ++arc;
    }
    if (!SegmentListAppend(list, s)) {
      result = Gathered::NoMemory;
      break;
    }
    // With contour ends 5 and 9, the edge 4-5 closes the first contour; k then skips 5 and the
    // next edge is 6-7, in contour 1.
    if (contourEnd <= nContours && ends[contourEnd] == k + 1) {
      ++k;  // no edge from one contour's last coordinate to the next one's first
      ++contour;
      ++contourEnd;
    }
  }
  return result;
}

GSErrCode NoMemory(SegmentList& list) {
  SegmentListFree(list);
  FacadeShowMessage(kMsgNoMemory);
  return kFacadeOutOfMemory;
}

// Frees the list before the message and always answers -1, so a caller can return the result
// directly.
GSErrCode Refuse(SegmentList& list, int32_t message) {
  SegmentListFree(list);
  FacadeShowMessage(message);
  return -1;
}

}  // namespace

// The selection as boundary segments, the picture and the boundary fill (0 when none): 0, or -1 or
// 0x81060002 after its message, the list freed then.
GSErrCode GatherDeleteSelection(int32_t& fillIndex, SegmentList& segments, int32_t& pictureIndex) {
  fillIndex = 0;
  pictureIndex = 0;
  segments = SegmentList{};
  // The list goes with the host's out-of-memory exception too; an answer of 0 hands it to the caller.
  struct FreedUnlessKept {
    SegmentList& list;
    bool kept = false;
    // On a refusal Refuse or NoMemory has freed the list before this runs, so SegmentListFree has
    // to accept a list that is already freed.
    ~FreedUnlessKept() {
      if (!kept)
        SegmentListFree(list);
    }
  } owner{segments};
  if (!SegmentListReserve(segments, 20))
    return NoMemory(segments);
  ZR_List<API_Element> selected;
  // All element types are read, since picture and boundary come from the same selection; the loop
  // below sorts them.
  if (!ZR_ReadSelectedElements(selected, true, 0, false, false, 0) || selected.GetCount() == 0)
    return Refuse(segments, kMsgWrongSelection);
  int32_t pictures = 0;
  bool closedTaken = false, groupFound = false;
  API_Guid group{};
  for (int32_t i = 0; i < selected.GetCount(); ++i) {
    const API_Element& e = selected[i];
    const int32_t type = e.header.typeID;
    if (type == APIElem::Picture) {
      ++pictures;
      pictureIndex = e.header.index;
      continue;
    }
    // Once a fill or circle is taken, further boundary elements are passed over. Pictures are
    // handled above this test, so they are still counted after it.
    if (closedTaken || (type != APIElem::Fill && type != APIElem::Circle && type != APIElem::Line && type != APIElem::Arc))
      continue;
    if (type == APIElem::Fill) {
      Gathered g = GatherFill(e, segments);
      if (g == Gathered::Refused) {
        // GatherFill has shown its own message here, so Refuse, which would show a second one, is
        // not used.
        SegmentListFree(segments);
        return -1;
      }
      if (g == Gathered::NoMemory)
        return NoMemory(segments);
      // Only a fill is remembered for deletion; a boundary of a circle, lines or arcs leaves
      // fillIndex at 0 and stays on the plan.
      fillIndex = e.header.index;
      closedTaken = true;
    } else if (type == APIElem::Circle) {
      // A circle becomes four quarter arcs, beginning at 0, pi/2, pi and 3pi/2, each ending where
      // the next begins, so it passes the join test below like any other chain.
      const double half = std::numbers::pi / 2;
      for (int q = 0; q < 4; ++q)
        if (!SegmentListAppend(segments, Circular(e.circle.origC.x, e.circle.origC.y, e.circle.r, q * half, half, 0)))
          return NoMemory(segments);
      closedTaken = true;
    } else {
      // Lines and arcs make a boundary only as members of one group.
      const API_Guid own = GetElementGroupId(e);
      if (!groupFound) {
        group = own;
        groupFound = true;
      }
      // The first line or arc sets the group and is tested too, so a single ungrouped line is
      // refused by its null identifier.
      if (own == APINULLGuid || own != group)
        return Refuse(segments, kMsgWrongSelection);
      SegmentRecord s;
      if (type == APIElem::Line) {
        s = Straight(e.line.begC, e.line.endC, 0);
      } else {
        const double b = e.arc.begAng, en = e.arc.endAng;
        // An end angle not above the begin angle wraps past zero: from 3pi/2 to pi/2 the sweep is
        // 2pi - 3pi/2 + pi/2 = pi. Equal angles give a full turn.
        const double sweep = en > b ? en - b : 2 * std::numbers::pi - b + en;
        s = Circular(e.arc.origC.x, e.arc.origC.y, e.arc.r, b, sweep, 0);
        // The end point is taken again from the element's own end angle, so rounding in begin plus
        // sweep does not widen the gap to the next segment.
        s.endX = e.arc.origC.x + e.arc.r * std::cos(en);
        s.endY = e.arc.origC.y + e.arc.r * std::sin(en);
      }
      if (!SegmentListAppend(segments, s))
        return NoMemory(segments);
    }
  }
  if (!groupFound && !closedTaken)
    return Refuse(segments, kMsgWrongSelection);
  if (pictures == 0)
    return Refuse(segments, kMsgNoPicture);
  if (pictures > 1)
    return Refuse(segments, kMsgSeveralPictures);
  if (segments.count > 1) {
    // Selected lines and arcs come in no useful order, so they are chained before neighbours are
    // compared. Pairs from different contours are not compared, and the gap between last and first
    // segment is left to PolygonIsClosed in the command.
    ChainSegments(0, segments.count - 1, segments);
    for (int32_t k = 1; k < segments.count; ++k) {
      const SegmentRecord& a = segments[k - 1];
      const SegmentRecord& b = segments[k];
      if (a.contour == b.contour &&
          (std::fabs(a.endX - b.beginX) >= kJoinTolerance || std::fabs(a.endY - b.beginY) >= kJoinTolerance))
        return Refuse(segments, kMsgNotConnected);
    }
  }
  // Set only on the successful return; from here on the caller owns the segments.
  owner.kept = true;
  return NoError;
}

namespace {

// The boundary polygon, freed however the command ends.
struct OwnedPolygon {
  BoundaryPolygon polygon;
  OwnedPolygon() = default;
  OwnedPolygon(const OwnedPolygon&) = delete;
  OwnedPolygon& operator=(const OwnedPolygon&) = delete;
  ~OwnedPolygon() { BoundaryPolygonFree(polygon); }
};

}  // namespace

// Checks the boundary completely before the options dialog opens, and converts the picture only
// after OK, so a bad boundary or a cancel costs no conversion and leaves the plan unchanged.
void FacadeDeleteInPicture() {
  int32_t fillIndex = 0, pictureIndex = 0;
  SegmentList segments;
  if (GatherDeleteSelection(fillIndex, segments, pictureIndex) != NoError)
    return;
  OwnedPolygon owned;
  BoundaryPolygon& polygon = owned.polygon;
  if (SegmentsToPolygon(segments, true, polygon) != NoError)
    return;
  if (PolygonSelfIntersects(polygon.nodeCount, polygon.Nodes(), polygon.Kinds())) {
    FacadeShowMessage(kMsgSelfIntersection);
    return;
  }
  if (!PolygonIsClosed(polygon.Kinds(), polygon.kindCount, polygon.Nodes())) {
    FacadeShowMessage(kMsgNotConnected);
    return;
  }
  // Only the first contour counts; its closing node repeats node 0 and is left out.
  const int32_t last = FirstClosingNode(polygon.Kinds(), polygon.kindCount) - 1;
  if (!RunDeleteOptionsDialog())
    return;
  PictureSource source;
  if (!PreparePicture(pictureIndex, source))
    return;
  // Width, height, bit depth and colour count stay those of the source, so pixel values still
  // refer to the same palette, which BuildResultBlock copies unchanged.
  RasterHeader target = source.header;
  target.headerSize = kBmpInfoHeaderSize;
  target.planes = 1;
  target.compression = 0;
  target.imageSize = ComputeBmpImageSize(target.width, target.height, target.bitsPerPixel);
  const uint32_t fileSize = target.imageSize + source.dataOffset;
  OwnedHandle pixels(BMAllocateHandle(static_cast<GSSize>(target.imageSize), ALLCLEAR, 0));
  if (pixels.Get() == nullptr) {
    // PreparePicture leaves the progress palette open when it succeeds; this exit comes before
    // BuildResultBlock, which otherwise closes it.
    CloseProgressPalette();
    FacadeShowMessage(kMsgNoMemory);
    return;
  }
  // White is the nearest entry of the picture's own palette, which need not be exactly 255, 255,
  // 255.
  const int32_t white = FindNearestPaletteColour(source.header, source.Palette(), 255, 255, 255);
  const API_PictureType& picture = source.picture.picture;
  // The pixel centres come from the bitmap the host converted, whatever pixel counts the element keeps.
  const PictureFrame frame{picture.destBox.xMin, picture.destBox.yMin, picture.destBox.xMax, picture.destBox.yMax,
                           source.header.width, source.header.height};
  MaskRasterByPolygon(source.header, source.Pixels(), pixels.Bytes(), frame, polygon.Nodes(), last, polygon.box,
                      FacadeDialogs.deleteOutside != 0, white);
  // The destructor of OwnedPolygon frees the polygon again at the end, so BoundaryPolygonFree has
  // to accept one already freed.
  BoundaryPolygonFree(polygon);
  OwnedHandle result(BuildResultBlock(source, target, fileSize, pixels.Bytes()));
  // BuildResultBlock has copied the pixels into its own block, so this buffer can go before the
  // host needs memory for the new picture.
  pixels.Reset();
  if (result.Get() == nullptr)
    return;
  ZR_String name(picture.name);
  const API_Box& box = picture.destBox;
  API_Elem_Head placed{};
  bool deleteFill = fillIndex != 0;
  if (FacadeDialogs.substitute != 0) {
    const GSErrCode err = PlaceResultPicture(placed, box, name, result.Get(), picture.frameValue);
    if (err == NoError) {
      // The source picture is deleted only after its replacement exists, so a failed placement
      // loses nothing. If the deletion fails both pictures remain, and the fill is kept as well.
      if (ZR_DeleteElementByIndex(APIElem::Picture, pictureIndex) != NoError) {
        FacadeShowMessage(kMsgNotSubstituted);
        deleteFill = false;
      }
    } else {
      if (IsOutOfMemory(err))
        FacadeShowMessage(kMsgNoMemory);
      deleteFill = false;
    }
  } else {
    API_Coord3D corner{};
    if (InputPlanPoint(0, nullptr, corner) != NoError)
      return;
    // The click gives the lower left corner and the size is kept: a box from (2, 1) to (6, 4)
    // clicked at (10, 5) becomes (10, 5) to (14, 8).
    const API_Box rectangle{corner.x, corner.y, corner.x + (box.xMax - box.xMin), corner.y + (box.yMax - box.yMin)};
    const GSErrCode err = PlaceResultPicture(placed, rectangle, name, result.Get(), picture.frameValue);
    if (err != NoError) {
      if (IsOutOfMemory(err))
        FacadeShowMessage(kMsgNoMemory);
      deleteFill = false;
    }
  }
  // The boundary fill goes last, and only if every step before it succeeded.
  if (deleteFill && ZR_DeleteElementByIndex(APIElem::Fill, fillIndex) != NoError)
    FacadeShowMessage(kMsgFillNotDeleted);
  ZR_Rebuild(1);
}
