#pragma once
// The plan geometry of retaining walls: the side arrow shown while the user picks the wall's side, the
// drawn line's pieces (arcs split into straight pieces), and the terrain points put into a wall's base
// line so that its foot follows the terrain vertex by vertex.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APICoord.h"
#include "terrain/model/BaseCls.h"

// A point to be put into a straight piece, with its distance from the piece's begin point.
struct ObstacleCos {
  double x, y, z;
  double distance;
};

// Levels of one piece: at its begin, end and (arcs) middle point; 0.0 for a straight piece's middle.
struct ObstacleHeight {
  double begin, end, middle;
};

// The arrow from the drawn line's first node, perpendicular to its first segment, on the cursor's side:
// a shaft (drawn with line kind 2), then the head's base and its two sides (line kind 1).
struct SideArrow {
  API_Coord shaftBegin, shaftEnd;
  API_Coord baseLeft, baseRight;
  API_Coord tip;
};

// zoomWidth: the width of the front window's zoom box (0 without a box: the arrow collapses onto p0).
SideArrow RetainingWallSideArrow(double zoomWidth, const API_Coord& p0, const API_Coord& p1, const API_Coord& cursor);

// Whether the point lies strictly left of the line from p0 to p1 (a point on the line counts as right).
bool PointLeftOfFirstSegment(const API_Coord& p0, const API_Coord& p1, const API_Coord& point);

// Pieces of a node list: a node of status 0 followed by one of status 2 starts an arc through the next
// node; otherwise two nodes make a straight piece.
void PrimPolysFromPolyline(const ZR_List<ZR_Coord3DLong>& nodes, ZR_List<PrimPoly>& pieces);

// Every arc piece replaced by n straight pieces along the arc (n at least 1), the last ending exactly at
// the arc's end point.
void SegmentArcPieces(ZR_List<PrimPoly>& pieces, int32_t n);

// Per point the index of the first piece that holds it within 1e-7 (-1 for none); true when any has one.
bool FindPrimPolysOfPoints(const ZR_List<API_Coord3D>& points, const ZR_List<PrimPoly>& pieces,
                           ZR_List<int32_t>& pieceOfPoint);

// The points are put into the straight pieces the index list names, in order of distance, each with its
// level; arc pieces stay as they are. The node list is rebuilt from the new pieces with the levels of the
// nodes equal to the piece ends (within 1e-7). Always true.
bool InsertPointsIntoPolyline(const ZR_List<API_Coord3D>& points, ZR_List<ZR_Coord3DLong>& nodes,
                              ZR_List<PrimPoly>& pieces, const ZR_List<int32_t>& pieceOfPoint);

// Points closer than 0.01 in both x and y become one: the earlier keeps the higher level.
void MergeNearPoints(ZR_List<API_Coord3D>& points);

// --- The retaining-wall tool -------------------------------------------------------------------------

#include "common/geometry/ZR_Box.h"
#include "host/api/APIElements.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/settings/ToolSettings.h"

// The zoom box of the front window; on failure the box is empty (minimum above maximum) and the host's
// error is answered.
GSErrCode GetZoomBox(ZR_Box& box);
// The rubber band of the side input: the side arrow from the drawn line's first node toward the cursor,
// for the line of the SideLineScope alive (nothing without one).
int32_t RetainingWallSideFeedback(const API_Coord3D* cursor);
// The line whose side is asked, while the scope lives.
class SideLineScope {
public:
  explicit SideLineScope(const ZR_List<ZR_CoordLong>& line);
  ~SideLineScope();
  SideLineScope(const SideLineScope&) = delete;
  SideLineScope& operator=(const SideLineScope&) = delete;
};
// Asks for a click beside the line (at least two nodes) with `feedback` following the cursor; `left`
// tells whether the click lies left of the first segment. False on a cancel, and with `error` set when
// the input failed for another reason or the line is too short.
bool AskSideOfLine(const ZR_List<ZR_CoordLong>& line, int32_t (*feedback)(const API_Coord3D*), bool& left,
                   bool& error);

// What the retaining-wall dialog gives back after OK.
struct ObstacleDialogResult {
  uint8_t changed[12] = {};
  double thickness = 0.0;
  bool deletePrimitives = false;
};

// What the tool needs of the user interface: the retaining-wall dialog. The command hands in the
// add-on's own; tests may hand in another.
class ObstacleToolUi {
public:
  virtual ~ObstacleToolUi() = default;
  // The dialog on the settings (edited in place); true after OK. fixed: thickness and resolution
  // cannot change; editOnly hides "delete primitives".
  virtual bool RunObstacleDialog(ObstacleSettings& settings, bool fixed, bool editOnly,
                                 ObstacleDialogResult& result) = 0;
};

class ObstacleCls : public BaseCls {
public:
  static constexpr int32_t Kind = 15;

  ObstacleCls(CommandSettings& manager, ObstacleToolUi* ui);

  void EditDefaultSettings();
  // A wall along the open polyline on the terrain, on the side the user clicks. 0 (also on cancel),
  // 35, 43 or 45.
  int32_t CreateOnTerrain(const API_Element& polyline, const API_Element& terrain);
  // An unlinked wall rebuilt on the terrain as a new element. 0, 42, 43 or 50.
  int32_t AttachToTerrain(const API_Element& wall, const API_Element& terrain);
  // The wall fitted to its terrain again, the element kept. 0, 42 or 43.
  int32_t UpdateOnTerrain(const API_Element& wall);
  // The dialog on the first wall's settings; OK writes the changed items into every wall. 0 or 43.
  int32_t EditSelected(ZR_List<API_Element>& walls);
  // The drawn polyline stored as an obstacle of the plateau (kind 7) or road (6). 0, 10, 35, 43 or 45.
  int32_t AddObstacle(const API_Element& polyline, const API_Element& target, int32_t kind);
  // One obstacle of the plateau or road, picked by the user, removed. 0, 10, 37, 38 or 40.
  int32_t RemoveObstacle(const API_Element& target, int32_t kind);

  // The side input: false on cancel (error clear) or a host error (error set). Without keepDirection
  // a wall on the left reverses the drawn line, so that the side is always on its right.
  bool AskSide(bool keepDirection, bool& error);
  void SegmentArcs();
  bool BuildBand();
  void RebuildNodeLists();
  bool MeasureLevels(bool copy);
  bool CompleteOffsetLine();
  void OffsetBaseVertices(ZR_List<API_Coord3D>& points);
  void SetOffsetNodeLevels(ZR_List<API_Coord3D>& points);
  bool CreateObject(const API_Element* existing);
  bool LoadSettings(const ZR_List<API_Element>& walls);
  bool ApplyChangedSettings(ZR_List<API_Element>& walls);
  int32_t StoreObstacle();
  bool PickObstacle(int32_t& status);
  // The base class's cut lines, then the base, offset and drawn lines.
  void TranslateNodes(const API_Coord& offset) override;

  ObstacleSettings settings;
  uint8_t changed[12] = {};
  API_Element targetElement{};
  int32_t targetKind = 0;
  int32_t pickedNode = 0;
  bool wallOnLeft = true;
  // The band's width: the general thickness for a new wall, the stored band's for one rebuilt.
  double thickness = 0.0;
  ZR_List<PrimPoly> offsetPolys;
  ZR_List<ZR_Coord3DLong> offsetNodes;
  API_Element made{};

private:
  // Reads the wall's drawn line and side into the node lists and pieces (plan coordinates), and the
  // band's width from its stored lines; false for a line that is not a valid polyline.
  bool ReadStoredWall(const API_Element& wall, bool withSettings);

  CommandSettings& manager_;
  ObstacleToolUi* ui_;
};
