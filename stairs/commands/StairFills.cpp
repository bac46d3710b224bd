// A stair drawn as fills: one element per fill, chained through the edges the fills share, with the
// entry of the first and the exit of the last element picked by the user.
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Elements.h"
#include "host/api/APIErrors.h"
#include "host/glue/HostCalls.h"
#include "stairs/commands/StairCommands.h"
#include "stairs/engine/StairEngine.h"
#include "stairs/geometry/StairGeometry.h"
#include "stairs/model/StairSettings.h"
#include "stairs/shell/StairShell.h"

namespace {

using HostOps::FourCC;

// Turns a set of fills into the ordered element list of a stair, using two mouse picks to fix its
// direction. StairBuildFromFills loads the outlines into the shared StairElementList, zooms to
// them, records shared edges as links, asks for the entry and exit edges, then rewrites the list
// in chain order before the sides are built. The links hold list indices, so they match the list
// only until that reordering. Failed loading or linking ends the build, while a bad pick only
// repeats the question.
constexpr double kPi = 3.14159265358979323846;
constexpr int16_t kStairPromptList = 32520;
constexpr int32_t kMostFills = 10;

constexpr int32_t kMsgNoPoint = 11;
constexpr int32_t kMsgClickFirstOrLast = 12;
constexpr int32_t kMsgCommonEdgePicked = 13;
constexpr int32_t kMsgSameEdge = 14;
constexpr int32_t kMsgSameFill = 19;
constexpr int32_t kMsgTwoCommonEdges = 8;
constexpr int32_t kMsgThreeLinks = 9;
constexpr int32_t kMsgNotConnected = 10;
constexpr int32_t kMsgTooFewEdges = 25;

// Edge 0 marks an empty slot, so the count is 0 for a lone fill, 1 for a chain end and 2 for a
// middle.
int32_t LinkCount(const CommonEdges& links) { return (links.edge1 != 0 ? 1 : 0) + (links.edge2 != 0 ? 1 : 0); }

void DrawLine(double s, const API_Coord3D& at, double x1, double y1, double x2, double y2) {
  API_RubberLineInfo line{};
  line.c1.x = at.x + s * x1;
  line.c1.y = at.y + s * y1;
  line.c2.x = at.x + s * x2;
  line.c2.y = at.y + s * y2;
  HostInterfaceRequest(FourCC("DRLI"), &line, nullptr);
}

void DrawPolyline(double s, const API_Coord3D& at, const double (*points)[2], int32_t count, double dx, double dy) {
  for (int32_t i = 1; i < count; ++i)
    DrawLine(s, at, points[i - 1][0] + dx, points[i - 1][1] + dy, points[i][0] + dx, points[i][1] + dy);
}

// The profile of four steps with the arrow at its foot (first pick) or at its head (last pick).
void DrawPickFeedback(const API_Coord3D* cursor, bool head) {
  API_Box zoom{};
  if (cursor == nullptr || HostDatabaseRequest(FourCC("GZOM"), &zoom, nullptr) != NoError)
    return;
  // A twentieth of the visible width keeps the symbol equally large on screen whatever the zoom: a
  // view 20 wide gives s = 1, one 5 wide 0.25.
  const double s = 0.05 * (zoom.xMax - zoom.xMin);
  static const double profile[][2] = {{-1, 0},      {-1, 0.2},    {-0.8, 0.2},  {-0.8, 0.4}, {-0.6, 0.4},
                                      {-0.6, 0.6},  {-0.4, 0.6},  {-0.4, 0.8},  {-0.2, 0.8}};
  static const double arrow[][2] = {{0, 0},        {-0.2, -0.2}, {-0.2, -0.1}, {-0.4, -0.1},
                                    {-0.4, 0.1},   {-0.2, 0.1},  {-0.2, 0.2}};
  DrawPolyline(s, *cursor, profile, 9, 0.0, 0.0);
  DrawLine(s, *cursor, -0.8, 0.0, 0.0, 0.8);
  if (!head) {
    DrawPolyline(s, *cursor, arrow, 7, -1.3, 0.0);
    // Closes the arrow, which DrawPolyline leaves open: its last point (-0.2, 0.2) shifted by
    // (-1.3, 0) is (-1.5, 0.2), and its tip lands on (-1.3, 0). A changed shift must be repeated
    // here.
    DrawLine(s, *cursor, -1.5, 0.2, -1.3, 0.0);
  } else {
    DrawPolyline(s, *cursor, arrow, 7, -0.8, 0.8);
    DrawLine(s, *cursor, -1.0, 1.0, -0.8, 0.8);
  }
}

// The clicked fill's element and edge: 0, a pick message, or -1 when the user cancelled.
struct Pick {
  int32_t element = -1;
  int32_t edge = -1;
};

// Sets pick only when it returns 0, so callers may index with pick.element only then. Cancel has
// its own value because it ends the build, while the messages lead to another try.
int32_t PickEdge(API_FeedbackProc feedback, int32_t prompt, Pick& pick) {
  API_GetPointType record{};
  const GSErrCode err =
      StairInputPoint(feedback, &record, static_cast<int16_t>(kStairPromptList + ZR_LanguageOffset), prompt);
  if (err == APIERR_CANCEL)
    return -1;
  if (err != NoError)
    return kMsgNoPoint;
  API_Elem_Head head{};
  API_Neig neig = record.neig;
  if (HostUtilityRequest(FourCC("NTOE"), &neig, &head) != NoError || head.typeID != APIElem::Fill)
    return kMsgClickFirstOrLast;
  const API_Coord point{record.pos.x, record.pos.y};
  // The first hit in list order wins. On an edge shared by two fills that is the lower index, and
  // the callers then refuse it as a middle fill or a common edge.
  for (int32_t i = 0; i < StairElementList.GetCount(); ++i) {
    const int32_t edge = StairElementList[i].EdgeAtPoint(point);
    if (edge > 0) {
      pick.element = i;
      pick.edge = edge;
      return 0;
    }
  }
  return kMsgClickFirstOrLast;
}

// The links of fill i, as a chain end or middle: the common edge it has (its only one for an end).
bool IsCommonEdge(const CommonEdges& links, int32_t edge) { return links.edge1 == edge || links.edge2 == edge; }

// Links fills i and j through their one common edge; 0 or a message.
int32_t Link(ZR_List<CommonEdges>& links, int32_t i, int32_t edgeOfI, int32_t j, int32_t edgeOfJ, int32_t& ends,
             int32_t& middles) {
  // Runs once from each fill's side. A first link makes a fill an end, a second turns that end
  // into a middle: A-B gives 2 ends, then B-C makes B a middle and C an end, so 2 ends and 1
  // middle. When a third link is refused, fill i may already be changed, so the links are of no
  // further use.
  for (const auto& [fill, edge, other] : {std::tuple<int32_t, int32_t, int32_t>{i, edgeOfI, j}, {j, edgeOfJ, i}}) {
    CommonEdges& l = links[fill];
    if (l.edge1 == 0) {
      l.edge1 = edge;
      l.neighbour1 = other;
      ++ends;
    } else if (l.edge2 == 0) {
      l.edge2 = edge;
      l.neighbour2 = other;
      --ends;
      ++middles;
    } else {
      return kMsgThreeLinks;
    }
  }
  return 0;
}

// The edge is tested first because the neighbour of an empty slot means nothing. Answers 0 when
// the two fills are not linked.
int32_t CommonEdgeWith(const CommonEdges& l, int32_t neighbour) {
  if (l.edge1 != 0 && l.neighbour1 == neighbour)
    return l.edge1;
  if (l.edge2 != 0 && l.neighbour2 == neighbour)
    return l.edge2;
  return 0;
}

}  // namespace

int32_t StairFirstEdgeFeedback(const API_Coord3D* cursor) {
  DrawPickFeedback(cursor, false);
  return 0;
}

int32_t StairLastEdgeFeedback(const API_Coord3D* cursor) {
  DrawPickFeedback(cursor, true);
  return 0;
}

void StairZoomToFills(const ZR_List<StairElement>& elements) {
  // Starts inverted so that the first point sets all four sides; with no point at all it must not
  // reach the zoom.
  API_Box box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
              -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  bool any = false;
  auto add = [&](double x, double y) {
    box.xMin = std::min(box.xMin, x);
    box.yMin = std::min(box.yMin, y);
    box.xMax = std::max(box.xMax, x);
    box.yMax = std::max(box.yMax, y);
    any = true;
  };
  for (int32_t i = 0; i < elements.GetCount(); ++i) {
    const StairElement& e = elements[i];
    for (int32_t n = 0; n + 1 < e.nodes.GetCount(); ++n)
      add(e.nodes[n].x, e.nodes[n].y);
    for (int32_t k = 0; k < e.arcIndex.GetCount(); ++k) {
      const int32_t a = e.arcIndex[k];
      if (a < 0 || a >= e.arcs.GetCount())
        continue;
      const ZR_Arc& arc = e.arcs[a];
      // An arc can bulge past its nodes, so its extreme points count too. With radius 2 about the
      // origin and a sweep from 45 to 135 degrees the ends reach only y = 1.41, but direction 90
      // adds (0, 2). Sorting the angles makes the test work for either sweep direction.
      const double low = std::min(arc.beginAngle, arc.endAngle), high = std::max(arc.beginAngle, arc.endAngle);
      // Every quadrant direction the sweep passes, on whichever turn it lies.
      for (int32_t q = 0; q < 4; ++q)
        for (int32_t turn = -2; turn <= 2; ++turn) {
          const double direction = q * kPi / 2.0 + turn * 2.0 * kPi;
          if (direction > low && direction < high)
            add(arc.centreX + arc.radius * std::cos(q * kPi / 2.0), arc.centreY + arc.radius * std::sin(q * kPi / 2.0));
        }
    }
  }
  if (!any)
    return;
  const double dx = 0.05 * (box.xMax - box.xMin), dy = 0.05 * (box.yMax - box.yMin);
  box.xMin -= dx;
  box.xMax += dx;
  box.yMin -= dy;
  box.yMax += dy;
  if (HostAutomationRequest(FourCC("ZOOM"), &box, nullptr) == NoError)
    HostDatabaseRequest(FourCC("DRDB"), nullptr, nullptr);
}

// Returns 0 once StairElementList holds the finished chain. A cancelled pick returns
// ZR_ERR_NOMEMORY just like a refused fill, only without a message, so the code does not tell the
// two apart.
int32_t StairBuildFromFills(const ZR_List<API_Element>& fills) {
  const int32_t n = fills.GetCount();
  StairElementList.Clear();
  if (!StairElementList.SetSize(n)) {
    StairReportAndClear(kStairMsgNoMemory, APIERR_MEMFULL);
    return APIERR_MEMFULL;
  }

  // 1. Outlines.
  for (int32_t i = 0; i < n; ++i) {
    StairElement& e = StairElementList[i];
    e = StairElement{};
    API_ElementMemo memo{};
    if (GSErrCode err = ZR_GetElementMemo(&memo, fills[i]); err != NoError) {
      // Each way out of this loop body frees the memo first, even after a failed fetch.
      HostElementMemoFree(&memo);
      StairReportAndClear(kStairMsgNoSelectionInfo, err);
      return err;
    }
    // A polygon without contour ends is left to the outline, which refuses it.
    const bool haveEnds = memo.pends != nullptr &&
                          BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.pends)) >= GSSize(2 * sizeof(int32_t));
    // The contour ends with a repeat of its first node, so it has one edge fewer than nodes: ends
    // 0 and 4 give 3 edges and a triangle passes, 0 and 3 give 2 and are refused.
    if (haveEnds && (*memo.pends)[1] - (*memo.pends)[0] - 1 < 3) {
      HostElementMemoFree(&memo);
      StairReportAndClear(kMsgTooFewEdges, ZR_ERR_NOMEMORY);
      return ZR_ERR_NOMEMORY;
    }
    const GSErrCode err = e.FromFill(fills[i], memo);
    HostElementMemoFree(&memo);
    if (err != NoError) {
      StairReportAndClear(kStairMsgNoMemory, err);
      return err;
    }
  }

  // 2. The plan shows the fills.
  StairZoomToFills(StairElementList);

  // 3. Links.
  ZR_List<CommonEdges> links;
  links.SetSize(n);
  for (int32_t i = 0; i < n; ++i)
    links[i] = CommonEdges{};
  if (n >= 2) {
    int32_t ends = 0, middles = 0;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = i + 1; j < n; ++j) {
        int32_t edgeOfI = 0, edgeOfJ = 0;
        const int32_t common = StairFindCommonEdges(StairElementList[i], StairElementList[j], edgeOfI, edgeOfJ);
        if (common > 1) {
          StairReportAndClear(kMsgTwoCommonEdges, ZR_ERR_NOMEMORY);
          return ZR_ERR_NOMEMORY;
        }
        if (common == 1) {
          if (const int32_t message = Link(links, i, edgeOfI, j, edgeOfJ, ends, middles); message != 0) {
            StairReportAndClear(message, ZR_ERR_NOMEMORY);
            return ZR_ERR_NOMEMORY;
          }
        }
      }
    // An open chain of n fills has two ends and n - 2 middles, for four fills 2 and 2. A lone fill
    // beside a chain leaves the middles short, and a closed ring has no ends.
    if (ends != 2 || middles != n - 2) {
      StairReportAndClear(kMsgNotConnected, ZR_ERR_NOMEMORY);
      return ZR_ERR_NOMEMORY;
    }
  }

  // 4. First pick.
  Pick first;
  for (;;) {
    int32_t message = PickEdge(StairFirstEdgeFeedback, 1, first);
    if (message < 0) {
      StairElementList.Clear();
      return ZR_ERR_NOMEMORY;
    }
    if (message == 0 && n >= 2) {
      if (LinkCount(links[first.element]) == 2)
        message = kMsgClickFirstOrLast;
      else if (IsCommonEdge(links[first.element], first.edge))
        message = kMsgCommonEdgePicked;
    }
    if (message == 0)
      break;
    StairShowError(message, NoError);
  }

  // 5. Last pick.
  Pick last;
  for (;;) {
    int32_t message = PickEdge(StairLastEdgeFeedback, 2, last);
    if (message < 0) {
      StairElementList.Clear();
      return ZR_ERR_NOMEMORY;
    }
    if (message == 0 && n >= 2 && LinkCount(links[last.element]) == 2)
      message = kMsgClickFirstOrLast;
    // With several fills the exit must lie on the other end; a single fill supplies both edges,
    // provided they differ.
    if (message == 0 && last.element == first.element) {
      if (n >= 2)
        message = kMsgSameFill;
      else if (last.edge == first.edge)
        message = kMsgSameEdge;
    }
    if (message == 0 && n >= 2 && IsCommonEdge(links[last.element], last.edge))
      message = kMsgCommonEdgePicked;
    if (message == 0)
      break;
    StairShowError(message, NoError);
  }

  // 6. Entry and exit edges, in chain order from the first-picked fill.
  if (n == 1) {
    StairElementList[0].startEdge = first.edge;
    StairElementList[0].endEdge = last.edge;
  } else {
    // The copy is needed because the list is overwritten while the links still use the old
    // indices: current indexes aside and links, k the new position. If fill 2 is picked first in
    // the chain 2-0-1, positions 0, 1 and 2 receive fills 2, 0 and 1.
    ZR_List<StairElement> aside;
    aside.SetSize(n);
    for (int32_t i = 0; i < n; ++i)
      aside[i] = StairElementList[i];
    StairElementList.Clear();
    StairElementList.SetSize(n);
    int32_t previous = -1, current = first.element;
    for (int32_t k = 0; k < n; ++k) {
      const CommonEdges& l = links[current];
      // Moves to the neighbour it did not come from. At the first fill previous is -1, which
      // matches no index, so its one neighbour is taken; at the far end the result is -1.
      const int32_t next = l.edge1 != 0 && l.neighbour1 != previous ? l.neighbour1
                           : l.edge2 != 0 && l.neighbour2 != previous ? l.neighbour2
                                                                      : -1;
      StairElement& e = StairElementList[k];
      e = aside[current];
      // Only the two outer edges come from the picks. Inside the chain, one fill's exit and the
      // next one's entry are the same shared edge, each in its own fill's numbering.
      e.startEdge = previous < 0 ? first.edge : CommonEdgeWith(l, previous);
      e.endEdge = k == n - 1 ? last.edge : CommonEdgeWith(l, next);
      previous = current;
      current = next;
      // Stops before -1 is used as an index if the walk runs out of neighbours early.
      if (current < 0 && k != n - 1)
        break;
    }
  }

  // 7. Sides.
  GSErrCode err = StairPreparePivots();
  for (int32_t i = 0; err == NoError && i < StairElementList.GetCount(); ++i)
    err = StairBuildSides(StairElementList[i]);
  if (err != NoError) {
    StairReportAndClear(kStairMsgNoMemory, err);
    return err;
  }
  for (int32_t i = 0; i < StairElementList.GetCount(); ++i) {
    const StairElement& e = StairElementList[i];
    // A count equal to the limit is already refused, so accepted sides stay below it.
    if (e.side1Edges.GetCount() >= kStairMaxSideNodes || e.side2Edges.GetCount() >= kStairMaxSideNodes) {
      StairReportAndClear(kStairMsgTooManyNodes, ZR_ERR_NOMEMORY);
      return ZR_ERR_NOMEMORY;
    }
  }
  return 0;
}
