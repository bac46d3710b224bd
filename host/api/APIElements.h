#pragma once
// The element records: the header every element begins with, one part per element type, the memo
// with the element's variable-length data, and the user-data record an add-on attaches to an element.
// Fields are named by what they hold; where the add-ons know a field only by its byte offset in the
// host's record, the offset is noted beside it. Add-ons never depend on these structs' own layout.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APIGuid.h"
#include "host/gsroot/GSTypes.h"

// Element types.
namespace APIElem {
constexpr int32_t None = 0;
constexpr int32_t Wall = 1;
constexpr int32_t Column = 2;
constexpr int32_t Beam = 3;
constexpr int32_t Window = 4;
constexpr int32_t Door = 5;
constexpr int32_t Object = 6;
constexpr int32_t Lamp = 7;
constexpr int32_t Slab = 8;
constexpr int32_t Roof = 9;
constexpr int32_t Mesh = 10;
constexpr int32_t Dimension = 11;
constexpr int32_t RadialDimension = 12;
constexpr int32_t LevelDimension = 13;
constexpr int32_t AngleDimension = 14;
constexpr int32_t Text = 15;
constexpr int32_t Label = 16;
constexpr int32_t Zone = 17;
constexpr int32_t Fill = 18;
constexpr int32_t Line = 19;
constexpr int32_t PolyLine = 20;
constexpr int32_t Arc = 21;
constexpr int32_t Circle = 22;
constexpr int32_t Spline = 23;
constexpr int32_t Hotspot = 24;
constexpr int32_t SectionMarker = 25;
constexpr int32_t Camera = 26;
constexpr int32_t CameraSet = 27;
constexpr int32_t Group = 28;
constexpr int32_t SectionElement = 29;
constexpr int32_t Drawing = 30;
constexpr int32_t Picture = 31;
constexpr int32_t Detail = 32;
constexpr int32_t ElevationMarker = 33;
constexpr int32_t InteriorElevationMarker = 34;
constexpr int32_t Worksheet = 35;
constexpr int32_t CurtainWall = 37;
constexpr int32_t CurtainWallFrame = 39;
constexpr int32_t CurtainWallPanel = 40;
constexpr int32_t CurtainWallJunction = 41;
constexpr int32_t CurtainWallAccessory = 42;
constexpr int32_t Last = 42;
}  // namespace APIElem

// The leading part of every element record (104 bytes in the host's record).
struct API_Elem_Head {
  int32_t typeID;           // 0: one of APIElem
  int32_t variationID;      // 4: four-character code of the tool variation, 0 for the plain tool
  int32_t index;            // 8: 1-based, per type, in the element's database; never reused
  int32_t reserved12;
  API_Guid guid;            // 16
  int64_t headerValue;      // 32: modification stamp, raised by the host on every change of the element
  API_Guid groupGuid;       // 40: the group the element belongs to, null for none
  API_Guid hotlinkGuid;     // 56: null; kept as set
  int16_t story;            // 72: story index
  int16_t layer;            // 74: layer attribute index
  uint8_t flagAfterLayer;   // 76: set to 1 by the add-ons for slabs and some objects; kept as set
  uint8_t headerByte77;     // 77: kept as set
  int16_t headerWord78;     // 78: kept as set
  int16_t headerWord80;     // 80: kept as set
  int16_t headerWord82;     // 82: kept as set
  int32_t elementNumber;    // the element's number in its database (HostElementGuidToId); set by the host
};

// Polygon counts shared by the types whose outline is in the memo.
struct API_PolyCounts {
  int32_t nCoords;    // coordinates in the memo (without the unused entry 0); contours repeat their first
  int32_t nSubPolys;  // contours
  int32_t nArcs;      // arcs
};

// Walls (1).
struct API_WallType {
  int16_t pen;                 // 104
  int16_t ltypeInd;            // 106
  int16_t wallKind;            // 0 straight, 1 trapezoidal, 2 polygonal
  int16_t profileType;         // profile flag
  int16_t profileIndex;
  int16_t sectionFill;         // 116: section fill; negative = minus the composite structure's index
  int16_t referenceSide;       // body side: 0 left, 2 right
  double thickness;
  double endThickness;
  double height;
  double bottomOffset;
  API_Coord begC;
  API_Coord endC;
  int32_t setting1;            // two 32-bit settings the survey sets to 1; meaning the host's
  int32_t setting2;
  API_PolyCounts poly;         // polygonal walls
  char idText[256];
};

// Columns (2) and beams (3).
struct API_ColumnBeamType {
  int16_t pen;
  int16_t ltypeInd;
  int16_t profileIndex;
  int16_t sectionFill;
  API_Coord begC;             // the column's origin or the beam's start
  API_Coord endC;             // the beam's end
  double height;
  double width;
  double level;
  char idText[256];
};

// Objects (6), lamps (7), windows (4) and doors (5): library-part elements.
struct API_ObjectType {
  int16_t pen;                 // 104
  int16_t ltypeInd;            // 106
  int16_t attribute108;        // 108: kept as set
  int16_t sectFill;            // 110: cut fill
  int16_t sectPen1;            // 112: cut pen 1
  int16_t sectPen2;            // 114: cut pen 2
  int16_t sectPen0;            // 116: cut pen 0
  bool switch120;              // 120: set to 1 by the add-ons that place objects
  bool switch121;              // 121: likewise
  bool switch122;              // 122: likewise
  bool reflected;              // 123: mirrored
  bool switch124;              // 124
  bool useObjPens;             // 125: the object's own pens, line types and materials
  int16_t word126;             // 126: set to 0
  double angle;                // 128: radians
  double level;                // 136: elevation above the story
  double xRatio;               // 144: size A
  double yRatio;               // 152: size B
  double afterRatio1;          // 160: the two doubles that follow the size ratios
  double afterRatio2;          // 168
  char idText[256];            // 176: listing ID / product text
  uint8_t setting192[24];      // 192 (24 bytes): shared by a result group's members, kept as set
  double value216;             // 216: likewise
  double value224;             // 224: likewise
  uint8_t byte232;             // 232: likewise
  int32_t libInd;              // 264: library part index
  API_Coord pos;               // 272
  API_Coord offset;            // 288: kept as set
  int32_t word308;             // 308: kept as set
  double bottomLevel;          // zones: base level
  double height;               // zones: height
  API_PolyCounts poly;         // zones: outline
  API_Guid owner;              // windows and doors: the wall they are placed in
};

// Slabs (8) and roofs (9).
struct API_SlabType {
  int16_t pen;                 // 104
  int16_t ltypeInd;            // 106
  int16_t attribute108;        // 108: the third 16-bit attribute field (set to 1 for the terrain slab)
  int16_t sectFill;            // 110: section fill
  int16_t topMat;
  int16_t bottomMat;
  int16_t sideMat;
  double thickness;            // 128
  double level;                // 136: relative to the story
  char idText[256];            // 144: name ("GD30 Slab")
  API_PolyCounts poly;         // 208, 212, 216
};

// Meshes (10).
struct API_MeshType {
  int16_t ltypeInd;            // line type
  int16_t contPen;             // first pen
  int16_t levelPen;            // second pen
  int16_t planTriangleDisplay; // 1 or 2
  int16_t sectFill;            // section fill
  int16_t sectFillPen;         // fill pen
  int16_t sectBkgPen;          // fill background pen
  int16_t sectContPen;         // section contour pen
  int16_t topMat;
  int16_t sideMat;
  int16_t bottomMat;
  uint8_t modelFlag;           // the flag byte before the model triangle byte (cleared by the add-ons)
  uint8_t modelTriangles;      // 0 shown; any non-zero value hidden (the add-ons write 0 or 2)
  char idText[256];            // ID text
  API_Guid afterIdGuid;        // GUID-valued field after the ID text (null)
  double level;
  double skirtLevel;           // 144
  bool skirtShown;
  int16_t skirtMat;            // skirt material
  API_PolyCounts poly;
  int32_t nLevelLines;         // level lines in the memo
};

// Texts (15).
struct API_TextType {
  int16_t pen;
  int16_t faceBits;
  int16_t font;
  int16_t anchor;              // 1..9; 6 = right middle
  int16_t just;                // justification in the box: 0 left, 1 centred, 2 right (our rule)
  int32_t charCode;            // 152: 32-bit script / character field
  double size;                 // letter size in millimetres
  double angle;
  API_Coord loc;
  API_Guid linkGuid;
  double width;                // box width in millimetres on paper; 0: one line as long as it runs
};

// Fills (18).
struct API_HatchType {
  int16_t contPen;             // 104: contour pen
  int16_t fillPen;             // 106
  int16_t fillBkgPen;          // 108: background pen
  int16_t fillInd;             // 110: fill type
  int16_t ltypeInd;            // 112: line type
  uint8_t flags[4];            // the flag bytes that follow; the fourth highlights
  char idText[256];            // 120: name
  int32_t word192;             // 192: 0 for perimeters
  API_PolyCounts poly;         // 320, 324, 328
};

// Lines (19).
struct API_LineType {
  int16_t pen;                 // 104
  int16_t ltypeInd;            // 106
  API_Coord begC;
  API_Coord endC;
};

// Polylines (20).
struct API_PolyLineType {
  int16_t pen;
  int16_t ltypeInd;
  bool closed;
  API_PolyCounts poly;
};

// Arcs (21) and circles (22).
struct API_ArcType {
  int16_t pen;                 // circles: 3 for the survey
  int16_t ltypeInd;            // circles: 1 for the survey
  API_Coord origC;             // centre
  double r;                    // radius (along the main axis)
  double mainAxisDir;          // radians
  double ratio;                // main / other axis
  double begAng;
  double endAng;
  bool whole;                  // a whole circle or ellipse
};

// Splines (23): fit points and direction records in the memo.
struct API_SplineType {
  int16_t pen;
  int16_t ltypeInd;
  bool closed;
  int32_t nFit;
};

// Hotspots (24).
struct API_HotspotType {
  int16_t pen;
  API_Coord pos;
  double height;               // z
};

// Section (25), elevation (33) and interior elevation (34) markers.
struct API_MarkerType {
  char16_t name[256];
  API_Coord begC;              // reference line
  API_Coord endC;
  int32_t databaseId[2];       // the window database the marker opens
};

// Groups (28).
struct API_GroupType {
  char name[256];
};

// Curtain walls (37): a straight reference line raised to a height. Its frames (39), panels (40),
// junctions (41) and accessories (42) are elements of their own that name the curtain wall and lie in
// its plane, in coordinates along the reference line from begC (x) and up from its base (y).
struct API_CurtainWallType {
  API_Coord begC;
  API_Coord endC;
  double height;
  double level;
  char idText[256];
};

namespace APICWFrameClass {
constexpr int32_t Contour = 0;
constexpr int32_t MainAxis = 1;
constexpr int32_t SecondaryAxis = 2;
constexpr int32_t Custom = 3;
}  // namespace APICWFrameClass

struct API_CWMemberType {
  API_Guid owner;              // the curtain wall
  int32_t frameClass;          // frames: APICWFrameClass
  int32_t reserved;
  API_Coord begC;              // frames, junctions, accessories: the member's axis; panels: one corner
  API_Coord endC;              // panels: the opposite corner (the grid cell, frame axis to frame axis)
  double width;                // frames, junctions, accessories: section width
  double depth;                // frames: depth; panels: thickness; junctions, accessories: height
  char idText[256];
};

// Elements of a section or elevation window (29): refer to a floor-plan element.
struct API_SectElemType {
  int32_t parentType;
  API_Guid parentGuid;
};

// Pictures (31).
struct API_PictureType {
  API_Box destBox;             // xMin, yMin, xMax, yMax
  API_Box origBox;
  bool mirrored;
  double rotAngle;
  int32_t storedKind;          // 1 bitmap block, 4 intermediate, 5 ...
  int16_t pixelSizeX;
  int16_t pixelSizeY;
  char name[32];
  int32_t frameValue;
  int32_t afterFrame1;         // two 32-bit fields the facade add-on sets to 6
  int32_t afterFrame2;
};

// The element record: the header and the part of its type.
struct API_Element {
  API_Elem_Head header;
  union {
    API_WallType wall;
    API_ColumnBeamType column;
    API_ColumnBeamType beam;
    API_ObjectType object;     // also lamp, window, door and zone
    API_ObjectType lamp;
    API_ObjectType window;
    API_ObjectType door;
    API_ObjectType zone;
    API_SlabType slab;
    API_SlabType roof;
    API_MeshType mesh;
    API_TextType text;
    API_HatchType hatch;
    API_LineType line;
    API_PolyLineType polyLine;
    API_ArcType arc;
    API_ArcType circle;
    API_SplineType spline;
    API_HotspotType hotspot;
    API_MarkerType marker;     // section, elevation and interior elevation markers
    API_GroupType group;
    API_SectElemType sectElem;
    API_PictureType picture;
    API_CurtainWallType curtainWall;
    API_CWMemberType cwMember;   // frames, panels, junctions and accessories
    unsigned char bytes[1024];
  };
};

// A change mask is an element record of zeros whose changed fields have their first byte set to 0xFF;
// a mask of all 0xFF changes every field.
#define API_ELEMENT_MASK_SET(mask, part, field) \
  (reinterpret_cast<unsigned char*>(&(mask).part.field)[0] = 0xFF)
#define API_ELEMENT_MASK_SETHEAD(mask, field) \
  (reinterpret_cast<unsigned char*>(&(mask).header.field)[0] = 0xFF)

// --- Memo ----------------------------------------------------------------------------------------------

// A mesh level point: position and height, and an identifier.
struct API_MeshLevelCoord {
  API_Coord3D c;
  int32_t vertexID;
  int32_t reserved;
};

// A spline's direction at a fit point.
struct API_SplineDir {
  double lenPrev;
  double lenNext;
  double dirAng;
};

// The memo: handles owned by the caller after HostElementMemoGet/GetDefaults, freed with
// HostElementMemoFree. Coordinate-like arrays are 1-based (entry 0 unused); contour ends: entry k is
// the index of the last coordinate of contour k (which repeats its first), entry 0 is 0.
struct API_ElementMemo {
  API_Coord** coords;
  int32_t** pends;
  API_PolyArc** parcs;
  uint32_t** vertexIDs;
  double** meshPolyZ;                      // height of every outline coordinate of a mesh (1-based)
  API_MeshLevelCoord** meshLevelCoords;    // 1-based
  int32_t** meshLevelEnds;                 // level line ends, like contour ends
  GSHandle params;                         // library part parameters: API_AddParType records
                                           // (host/api/APIParameters.h), arrays owned by the records
  char** textContent;                      // text of a text element, zero-terminated
  API_SplineDir** bezierDirs;              // one per fit point of a spline (0-based)
  char** pictHdl;                          // picture data
};

// Memo parts.
constexpr uint32_t APIMemoMask_Polygon = 0x00000001;      // coords, pends, parcs, vertexIDs
constexpr uint32_t APIMemoMask_MeshLevels = 0x00000002;   // meshPolyZ, meshLevelCoords, meshLevelEnds
constexpr uint32_t APIMemoMask_AddPars = 0x00000004;      // params
constexpr uint32_t APIMemoMask_TextContent = 0x00000008;
constexpr uint32_t APIMemoMask_SplineDirs = 0x00000010;   // bezierDirs (fit points are the coords)
constexpr uint32_t APIMemoMask_Picture = 0x00000020;
constexpr uint32_t APIMemoMask_Excluded = 0x10000000;     // a part the host only gives when asked alone
constexpr uint32_t APIMemoMask_All = 0xEFFFFFFF;

// --- User data ------------------------------------------------------------------------------------------

// An add-on's block attached to an element (16 bytes in the host's record). The host copies the block
// on HostElementUserDataSet (the caller keeps and frees its handle) and hands a new handle, which the
// caller frees, on HostElementUserDataGet. The block is kept byte for byte, its size included.
struct API_ElementUserData {
  int16_t dataVersion;
  int16_t platformSign;   // 0x5757
  int32_t flags;
  int32_t reserved;
  GSHandle dataHdl;
};

// Element filter flags of HostElementFilter.
constexpr int32_t APIFilt_IsEditable = 0x0001;     // on an unlocked layer
constexpr int32_t APIFilt_OnVisLayer = 0x0002;     // on a visible layer
constexpr int32_t APIFilt_OnActStory = 0x0004;     // on the current story

// Element notifications (HostNotifyElementObserver, HostNotifyCatchNewElements).
namespace APINotifyElement {
constexpr int32_t SeriesBegin = -1;
constexpr int32_t SeriesEnd = -2;
constexpr int32_t New = 1;
constexpr int32_t Copy = 2;
constexpr int32_t Change = 3;
constexpr int32_t Edit = 4;
constexpr int32_t Delete = 5;
}  // namespace APINotifyElement
using API_ElementEventProc = GSErrCode (*)(int32_t code, const API_Elem_Head* head);
