#pragma once
// Small stateless operations of the terrain add-on around host elements: the terrain mesh's lowest
// point and skirt, its companion slab, solid links to the terrain, the settings a result group shares,
// element contours snapped to survey points, point-in-polygon and circle intersections, collections of
// elements, fills from contours and point numbers.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "common/geometry/ZR_Poly.h"
#include "host/glue/HostCalls.h"

// The floor plan's database made current while an operation reads elements when the 3D window is in
// front, and the 3D window's given back on every exit.
class PlanDatabase {
public:
  PlanDatabase() = default;
  PlanDatabase(const PlanDatabase&) = delete;
  PlanDatabase& operator=(const PlanDatabase&) = delete;
  // False when the floor plan cannot be made current. With wanted clear nothing is switched.
  bool Enter(bool wanted = true);
  ~PlanDatabase();

private:
  bool switched_ = false;
};

// A solid link made now or already there.
inline bool SolidLinkAccepted(GSErrCode err) { return err == NoError || err == APIERR_LINKEXIST; }

// Set by the tools while they create or change elements in bulk; the reactions then leave the new
// elements alone. The monitor's reaction clears it.
extern bool SelfEditFlag;

// The elements a command of the add-on deleted itself after dealing with what hangs on them (a released
// terrain's slab, the contour-line objects it unlinked): a deletion of these alone calls for no
// follow-up, which would otherwise take the released terrain's objects for orphans. The monitor forgets
// them at the end of every series.
void NoteOwnDeletion(const API_Guid& guid);
bool OnlyOwnDeletions(const ZR_List<API_Elem_Head>& heads);
void ForgetOwnDeletions();

// The text of the terrain's companion slab.
constexpr const char* kTerrainSlabText = "GD30 Slab";

bool IsBelowWithTolerance(double a, double b, double tolerance);
bool PointsCoincide(const API_Coord* a, const API_Coord* b);

// The lowest height of the mesh's outline (entry 0 excepted) and level-line points; the largest double
// when it has none.
bool GetMeshLowestLevel(const API_Element& mesh, double& lowest);
// The skirt is a depth below the terrain's level 0: when it does not reach below the given level (or the
// mesh's lowest), it becomes 1.0 - level. Only the record changes.
bool EnsureSkirtBelowLevel(API_Element& mesh, const double* level, bool& changed);
// Writes the skirt level into the mesh in the project; the head gets the element's fresh head.
bool SetMeshSkirtLevel(API_Elem_Head& head, const double* level);

// The first mesh the element links to; true with a cleared record when it links to none (also when
// none of its links reads as a mesh).
bool FindLinkedMesh(const API_Elem_Head& head, API_Element& mesh);
// The "GD30 Slab" slab linked to the terrain; true with found cleared when there is none.
bool FindTerrainSlab(const API_Elem_Head& terrain, API_Element& slab, bool& found);
// The element undergoes the companion slab ("SSUD", when there is one) and the terrain ("SSUB").
bool LinkToTerrain(const API_Elem_Head& terrain, const API_Element& element);
// Moves the companion slab to the terrain's lowest level (and gives it thickness 1.0).
bool FitTerrainSlab(const API_Elem_Head& terrain, bool setLevel, bool setLevelAndThickness);
bool ElementExistsByGuid(const API_Guid& guid);

// The settings a result group's members share, as a change mask and as a copy into both partners.
void InitGroupSettingsMask(API_Element& mask);
void CopyGroupSettings(const API_Element& source, API_Element& target1, API_Element& target2);

// The element's first contour, closed.
bool ReadElementContour(const API_Elem_Head& head, ZR_List<API_Coord>& contour);
// Keeps the nodes of the closed contour that lie on survey points (at their exact positions), closed
// again; empty when the project has no survey point.
void KeepSurveyPointNodes(ZR_List<API_Coord>& contour);
bool IsPointRefInPoly(const ZR_Poly& poly, const API_Coord* point);
bool IsPointInPoly(const ZR_Poly& poly, API_Coord point);

// Every readable element of the type.
bool CollectElementsOfType(int32_t type, ZR_List<API_Element>& out);
// Every element of the type whose tag is of the kind (with switchDatabase, read in the floor plan when
// the 3D window is in front). Appends to the list.
bool CollectTaggedElements(int32_t kind, int32_t type, bool switchDatabase, ZR_List<API_Element>& out);

// A fill's seven 16-bit attributes (story, layer, contour pen, fill pen, background pen, fill type,
// line type) and its text.
struct FillAttributes {
  int16_t values[7] = {};
  ZR_String text{""};
  void Clear();
};
// A fill of the closed contour with the attributes, created in the project.
bool CreateFillFromPoly(const ZR_List<API_Coord>& contour, const FillAttributes& attributes, API_Element& element);

// "00007" for 7; five digits and more unchanged.
ZR_String FormatPaddedNumber(int32_t number);

// The crossing points of two circles (one doubled point when they miss by less than 0.003).
bool IntersectCircles(API_Coord c1, API_Coord c2, const double* r1, const double* r2, API_Coord& p1, API_Coord& p2);
// The crossing points of the line through a and b with the circle.
bool IntersectLineCircle(API_Coord a, API_Coord b, API_Coord centre, const double* r, API_Coord& p1, API_Coord& p2);
