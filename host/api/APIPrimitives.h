#pragma once
// The 2D drawing primitives of an element, handed one by one to an add-on's callback by
// HostElementEnumeratePrimitives (library-part explode).
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APIGuid.h"
#include "host/gsroot/GSTypes.h"

// Primitive kinds.
namespace APIPrim {
constexpr int32_t Point = 1;
constexpr int32_t Line = 2;
constexpr int32_t Arc = 3;
constexpr int32_t Text = 4;
constexpr int32_t PolyLine = 5;
constexpr int32_t Triangle = 6;
constexpr int32_t Polygon = 7;
constexpr int32_t FillAttrBegin = 10;   // carries an API_PrimFillAttr
constexpr int32_t FillAttrEnd = 11;
constexpr int32_t BracketBBegin = 12;
constexpr int32_t BracketBEnd = 13;
constexpr int32_t BracketCBegin = 14;
constexpr int32_t BracketCEnd = 15;
constexpr int32_t BracketDBegin = 16;
constexpr int32_t BracketDEnd = 17;
constexpr int32_t ElementRef = 18;      // a nested element, carries an API_PrimElemRef
}  // namespace APIPrim

// Every drawing primitive begins with this.
struct API_PrimHead {
  int32_t kind;       // APIPrim
  int16_t pen;
  int16_t layer;
  int32_t drawIndex;
};

struct API_PrimPoint {
  API_PrimHead head;
  API_Coord loc;
};

struct API_PrimLine {
  API_PrimHead head;
  int16_t ltypeInd;
  API_Coord c1;
  API_Coord c2;
};

struct API_PrimArc {
  API_PrimHead head;
  int16_t ltypeInd;
  API_Coord orig;
  double r;
  double begAng;
  double endAng;
  double ratio;
  double mainAxisDir;
  bool whole;
};

struct API_PrimText {
  API_PrimHead head;
  API_Coord loc;
  double size;
  double angle;
  int16_t font;
  int16_t anchor;
  int32_t textLength;  // bytes of the text handed beside the record
  int16_t faceBits;    // bold 1, italic 2, underlined 4
  int16_t just;        // justification in the box: 0 left, 1 centred, 2 right
  double width;        // box width in millimetres on paper; 0: one line as long as it runs
};

// A polyline; its nCoords vertices are handed beside the record (0-based).
struct API_PrimPLine {
  API_PrimHead head;
  int16_t ltypeInd;
  int32_t nCoords;
};

struct API_PrimTri {
  API_PrimHead head;
  API_Coord c[3];
};

// A polygon; beside the record come its coordinates 0..nCoords (entry 0 unused), its contour ends
// 0..nSubPolys (entry 0 is 0) and its nArcs arcs.
struct API_PrimPoly {
  API_PrimHead head;
  int16_t fillInd;
  int16_t fillPen;
  int16_t bkgPen;
  int32_t nCoords;
  int32_t nSubPolys;
  int32_t nArcs;
};

// Kind 10: the fill attributes of the polygons that follow, up to kind 11.
struct API_PrimFillAttr {
  uint8_t contour;     // 1 the polygons' edges are drawn
  uint8_t reserved[3];
  int16_t fillInd;
  int16_t fillPen;
  int16_t bkgPen;
  int16_t contPen;
  int32_t reserved2[4];
};

// Kind 18: a nested element, enumerated in its turn by the add-on.
struct API_PrimElemRef {
  API_PrimHead head;
  int32_t typeID;
  int32_t index;
  API_Guid guid;
};

// The add-on's callback: the primitive's kind and record, and beside it the text (kind 4), the
// vertices (kinds 5 and 7), contour ends and arcs (kind 7). The host ignores the answer.
using API_PrimitiveProc = GSErrCode (*)(int32_t kind, const void* primitive, const void* par1,
                                        const void* par2, const void* par3);
