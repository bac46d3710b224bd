#pragma once
// The tool object base: the working data every terrain tool shares (the terrain it works on with its
// box, tag, cut lines, skirt and levels; the operator element's outline as nodes and primitives; the
// element record of the object it creates) and the operations on it. A tool object lives on the stack
// of one command or reaction; it opens no undoable step and shows no message.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIElements.h"
#include "terrain/model/ElementTag.h"

class BaseIDLP;

// One outline edge with the arc data needed to offset it; for a straight edge arcPoint, centre and
// radius are 0.
struct PrimPoly {
  API_Coord begin{};
  API_Coord end{};
  bool straight = true;
  API_Coord arcPoint{};
  API_Coord centre{};
  double radius = 0.0;

  PrimPoly() = default;
  // A straight edge.
  PrimPoly(API_Coord begin, API_Coord end) : begin(begin), end(end) {}
  // An arc edge.
  PrimPoly(API_Coord begin, API_Coord end, API_Coord arcPoint, API_Coord centre, double radius)
      : begin(begin), end(end), straight(false), arcPoint(arcPoint), centre(centre), radius(radius) {}
};

// One outline edge, 2D only.
struct PrimSeg {
  API_Coord begin{};
  API_Coord end{};
  bool straight = true;
};

// One outline edge with 3D points: begin, end and, for an arc, the point halfway along it (status 2).
struct Prim {
  ZR_Coord3DLong p0{};
  ZR_Coord3DLong p1{};
  ZR_Coord3DLong p2{};
  bool straight = true;

  void SetLine(API_Coord begin, API_Coord end);
  void SetArc(API_Coord begin, API_Coord end, API_Coord arcPoint);
};

class BaseCls {
public:
  BaseCls();
  virtual ~BaseCls();
  BaseCls(const BaseCls&) = delete;
  BaseCls& operator=(const BaseCls&) = delete;

  // The derived tool's part of placing an object through a generated library part; the placement values
  // pass through unchanged.
  virtual bool CreateObject(ZR_String& partName, int32_t value1, int32_t value2, int32_t value3, int32_t value4);
  virtual void AfterCreateObject(int32_t value, bool flag);

  // Copies the terrain mesh in and derives box, tag, cut lines, skirt and levels. False (with what was
  // already copied kept) when the box, a terrain tag of kind 4, the outline or the cut lines cannot be
  // had.
  bool LoadTerrain(const API_Element& mesh, bool switchDatabase);
  // Writes the terrain values an object of the tag kind carries (see the source); the caller stores the
  // parameters on the element.
  bool WriteTerrainParams(BaseIDLP& object, int32_t kind);
  // Lowers the terrain's skirt so that it reaches below the level (a depth: 1.0 - level), and refits the
  // companion slab; nothing for a skirt that reaches below the level already.
  bool ExtendTerrainSkirt(const double& level);
  // The first contour of the operator polyline (operatorHead's type and index) as nodes (an arc as its
  // middle point, status 2, and its end) and primitive polygons; equal consecutive points give one node.
  bool ReadOperatorPolygon();
  // The operator fill's outline as nodes, segments and, with buildPrims, primitives running
  // counter-clockwise; with reverse3D a counter-clockwise outline gives clockwise nodes3D and no prims.
  bool ReadOperatorPrimitives(bool reverse3D, bool buildPrims, bool allContours, bool closeContours,
                              bool markContourEnds);
  // The oriented primitives of the outline held in primPolys, read through a fill on the story; the
  // fill stays in the plan with keep (a road's outline), else it exists only during the call.
  bool CreateOutlineFill(int16_t story, bool keep = false);
  // The chain of primPolys at the distance, on the right of its direction with side set (then running
  // backwards) or on the left; loops the offset makes are taken out by the host's regularisation.
  void OffsetPrimPolys(bool side, const double& distance, ZR_List<PrimPoly>& out);
  // Removes the loops of an offset chain of primPolys through the band between the two; the chain stays
  // as it is when that cannot be done.
  void RegularizeOffset(bool side, ZR_List<PrimPoly>& chain);
  // Subtracts the offset from every node of the cut lines.
  virtual void TranslateNodes(const API_Coord& offset);
  int32_t CountArcPolys() const;
  // The terrain (source) undergoes the cut ("SSUU") and the fill ("SADD") object.
  bool LinkCutAndFill(const API_Guid& cut, const API_Guid& fill);
  // Every node gets the terrain's level at its x and y (measured through the host, one measurement),
  // and minLevel and maxLevel the range the measurement found; false when it could not be made.
  bool ApplyTerrainLevels(ZR_List<ZR_Coord3DLong>& nodes);
  // The terrain's level at the point (0.0 when it cannot be measured); minLevel and maxLevel become the
  // range under the unit square from the point.
  bool GetTerrainLevelAt(const API_Coord& point, double& level);

  // Places the derived tool's object through a library part made from the terrain's 3D model (the
  // working part "tmpCL.gsm" rewritten, then copied under the terrain's name); value2..value5 go to
  // CreateObject, value1 and value4 != 0 to AfterCreateObject. The object tool's defaults are as before
  // on every path once read. True when the object was created.
  bool PlaceObject(int32_t value1, int32_t value2, int32_t value3, int32_t value4, int32_t value5);
  // "CL", zeros and the terrain's compact identity: 45 characters.
  void MakeTerrainPartName(ZR_String& name);
  // The 3D window's model of the terrain alone saved as "tmpCL.gsm" in the library folder, its scripts
  // rewritten for `name`; path gets the file's path.
  bool SaveTerrainAsTempPart(const ZR_String& name, ZR_String& path);
  bool SetTempPart2DScript();
  bool RewriteTempPart3DScript(const ZR_String& name);
  // The part `name` from the sections of "tmpCL.gsm", in its folder, sized to the terrain's box.
  bool CreatePartFromTemp(const ZR_String& name);

  API_Element source{};
  double box[6];
  ElementTag tag;
  ZR_List<ZR_CoordLong> cutsA;
  ZR_List<ZR_CoordLong> cutsB;
  int16_t skirtMaterial = 0;
  double skirtLevel = 0.0;
  double minLevel = 0.0;
  double maxLevel = 0.0;
  API_Elem_Head operatorHead{};
  ZR_List<ZR_Coord3DLong> nodes3D;
  ZR_List<ZR_CoordLong> nodes2D;
  ZR_List<PrimPoly> primPolys;
  ZR_List<PrimSeg> primSegs;
  ZR_List<Prim> prims;
  bool closed = false;
  API_Element target;  // filled by the derived classes only

protected:
  void ClearAll();
};

// The base that roads and sidewalks share: the two sides of the outline and its edge lines.
class BaseRSWCls : public BaseCls {
public:
  BaseRSWCls();
  ~BaseRSWCls() override = default;

  // Subtracts the offset from the edge lines, then from the cut lines.
  void TranslateNodes(const API_Coord& offset) override;
  // The closed outline of the two sides joined by the end and start caps (endCap, startCap); false when
  // it crosses itself or a side is empty.
  bool BuildOutline();
  // Splits prims at the caps into the left and right edge lines, appended to leftEdge and rightEdge;
  // prims keeps the right line's primitives.
  bool BuildEdgeLines();
  // BuildEdgeLines for primitives running from the outline's first record on.
  bool SplitEdgeLines();
  using BaseCls::ApplyTerrainLevels;
  // The terrain's levels for both edge lines in one measurement; false (the lines unchanged) when it
  // cannot be made or leftEdge is empty.
  bool ApplyTerrainLevels();

  ZR_List<PrimPoly> leftPolys;
  ZR_List<PrimPoly> rightPolys;
  int32_t startCap = 0;  // 1-based edge that closes the outline from the right side back to the left
  int32_t endCap = 0;    // 1-based edge that joins the left side to the right
  ZR_List<ZR_Coord3DLong> leftEdge;
  ZR_List<ZR_Coord3DLong> rightEdge;
};

// Joins a line and an arc of an offset chain at record k (the line first with lineFirst): at their
// crossing nearest to both ends, or the arc is dropped.
void JoinLineArc(ZR_List<PrimPoly>& chain, int32_t& k, bool lineFirst);
// The crossing of a line with an arc (line given), or of two arcs (line null, nextArc given).
bool PrimPolyCrossing(const PrimPoly* line, const PrimPoly& arc, const PrimPoly* nextArc, bool lineFirst,
                      API_Coord& out);
// A chain as points: vertices 0, arc centres 1, arc points 2, the last -1; and back.
void PrimPolysToPoints(const ZR_List<PrimPoly>& chain, ZR_List<ZR_CoordLong>& out);
void PointsToPrimPolys(const ZR_List<ZR_CoordLong>& points, ZR_List<PrimPoly>& out);
// Whether every required point is a point of the list within 1e-5.
bool PointsContainAll(const ZR_List<ZR_CoordLong>& points, const ZR_List<ZR_CoordLong>& required);
// Removes the outline's records from the chain, and the records that touch the outline's ends.
void RemoveOutlineRecords(ZR_List<PrimPoly>& chain, const ZR_List<PrimPoly>& outline);

// The same edges in the opposite direction: the records in reverse order, each with begin and end swapped.
void ReversePrimPolys(ZR_List<PrimPoly>& list);
