/*
 * Fixes the memory layout through which measured quantities pass from the host to its callers, as
 * plain data without methods. A caller picks the record for the element's kind, clears it and
 * passes it with API_QuantityPars, whose flag asks for the second record of a window or door. Host
 * and caller share nothing but these offsets, so a field's position matters as much as its name.
 * The size assertions catch a changed total at compile time, but two swapped doubles would still
 * pass.
 */
#pragma once
// The host's measured quantities of an element: one record per kind of element, zero-filled by the caller
// before the request, in the sizes the host has always used. The fields are named as the quantities the
// take-off's formulas use; each takes 8 bytes (a count is 32 bits followed by 4 unused bytes), in the
// order of those names, and the rest of a record is reserved.
#include <cstddef>
#include <cstdint>

// 42 quantities of 8 bytes each take 336 bytes, and the 8 reserved bytes bring the record to 344.
// That leaves room for just one more quantity.
struct API_WallQuantity {
  double volume;
  double surface1;
  double surface2;
  double surface3;
  double length;
  // Spelled with a small h, unlike emptyHolesSurf1 and emptyHolesSurf2 below, which are separate
  // fields.
  double windowsSurf;
  double doorsSurf;
  double emptyholesSurf;
  double columnsVolume;
  // Starts at byte 72; with its unused half it fills one 8-byte place, so windowsWidth falls at
  // byte 80.
  int32_t columnsNumber;
  int32_t columnsNumberUnused;
  double windowsWidth;
  double doorsWidth;
  double minHeight;
  double maxHeight;
  double centerLength;
  double area;
  double perimeter;
  double grossVolume;
  double grossSurf1;
  double grossSurf2;
  double emptyHolesVolume;
  double emptyHolesSurf1;
  double emptyHolesSurf2;
  double length12;
  double length34;
  double volumeASkin;
  double volumeBSkin;
  double volumeASkin_cond;
  double volumeBSkin_cond;
  double surface1_cond;
  double surface2_cond;
  double minHeightASkin;
  double maxHeightASkin;
  double minHeightBSkin;
  double maxHeightBSkin;
  double length12_cond;
  double length34_cond;
  double insuThickness;
  double airThickness;
  double skinAThickness;
  double skinBThickness;
  double volume_cond;
  // A quantity added before this array must take its 8 bytes from it, or the size assertion fails.
  uint8_t reserved[8];
};
static_assert(sizeof(API_WallQuantity) == 344);

// 18 doubles make 144 bytes, and 16 reserved bytes complete the 160.
struct API_ColumnQuantity {
  double coreSurface;
  double veneSurface;
  double coreVolume;
  double veneVolume;
  double minHeight;
  double maxHeight;
  double perimeter;
  double area;
  double coreGrossSurf;
  double veneGrossSurf;
  double coreGrossVolume;
  double veneGrossVolume;
  double coreTopSurf;
  double coreBotSurf;
  double veneTopSurf;
  double veneBotSurf;
  double coreGrossTopBotSurf;
  double veneGrossTopBotSurf;
  uint8_t reserved[16];
};
static_assert(sizeof(API_ColumnQuantity) == 160);

// As large as API_SlabQuantity, 152 bytes, so a record's size alone does not tell which kind it
// holds.
struct API_BeamQuantity {
  double rightLength;
  double leftLength;
  double bottomSurface;
  double topSurface;
  double edgeSurfaceLeft;
  double edgeSurfaceRight;
  double edgeSurface;
  double holesSurface;
  double holesEdgeSurface;
  int32_t holesNumber;
  int32_t holesNumberUnused;
  double volume;
  double holesVolume;
  double volume_cond;
  uint8_t reserved[48];
};
static_assert(sizeof(API_BeamQuantity) == 152);

// Also serves lamps, through the alias API_LampQuantity, so a change here changes both.
struct API_ObjectQuantity {
  double surface;
  double volume;
  uint8_t reserved[64];
};
static_assert(sizeof(API_ObjectQuantity) == 80);

// Its 14 quantities open API_RoofQuantity in the same order, and the first seven are also those of
// API_MeshQuantity.
struct API_SlabQuantity {
  double bottomSurface;
  double topSurface;
  double edgeSurface;
  double volume;
  double perimeter;
  double holesSurf;
  double holesPrm;
  double grossBotSurf;
  double grossTopSurf;
  double grossEdgeSurf;
  double grossVolume;
  double bottomSurface_cond;
  double topSurface_cond;
  double volume_cond;
  uint8_t reserved[40];
};
static_assert(sizeof(API_SlabQuantity) == 152);

// The first record of a window or door; API_OpeningSecondQuantity holds the further values.
struct API_OpeningQuantity {
  double surface;
  double volume;
  double sillHeight;
  double sillHeight1;
  double sillHeight2;
  double headHeight;
  double headHeight1;
  double headHeight2;
  // The third sill and head heights follow the whole earlier group, at bytes 64 and 72, rather
  // than standing beside their numbered siblings.
  double sillHeight3;
  double headHeight3;
  uint8_t reserved[48];
};
static_assert(sizeof(API_OpeningQuantity) == 128);

// Filled on request only, through secondRecord in API_QuantityPars. 15 doubles and 64 reserved
// bytes make 184.
struct API_OpeningSecondQuantity {
  double width1;
  double width2;
  double height1;
  double height2;
  double surface1;
  double surface2;
  double nWidth1;
  double nWidth2;
  double nHeight1;
  double nHeight2;
  double nSurface1;
  double nSurface2;
  double volume;
  double grossSurf;
  double grossVolume;
  uint8_t reserved[64];
};
static_assert(sizeof(API_OpeningSecondQuantity) == 184);

struct API_FillQuantity {
  double surface;
  double perimeter;
  // Perimeter comes before surface here, the reverse of the slab, mesh and roof records, so these
  // fields can't be copied across as a block.
  double holesPrm;
  double holesSurf;
  uint8_t reserved[64];
};
static_assert(sizeof(API_FillQuantity) == 96);

struct API_MeshQuantity {
  double bottomSurface;
  double topSurface;
  double edgeSurface;
  double volume;
  double perimeter;
  double holesSurf;
  double holesPrm;
  uint8_t reserved[64];
};
static_assert(sizeof(API_MeshQuantity) == 120);

struct API_RoofQuantity {
  double bottomSurface;
  double topSurface;
  double edgeSurface;
  double volume;
  double perimeter;
  double holesSurf;
  double holesPrm;
  double grossBotSurf;
  double grossTopSurf;
  double grossEdgeSurf;
  double grossVolume;
  double bottomSurface_cond;
  double topSurface_cond;
  double volume_cond;
  // From here on the fields are the roof's own, starting at byte 112, just after the part laid out
  // like a slab.
  double insuThickness;
  double ridgesLength;
  double valleysLength;
  double gablesLength;
  double hipsLength;
  double eavesLength;
  double peaksLength;
  double sideWallConLength;
  double endWallConLength;
  double domeConLength;
  double hollowConLength;
  uint8_t reserved[64];
};
static_assert(sizeof(API_RoofQuantity) == 264);

struct API_ZoneQuantity {
  double area;
  double perimeter;
  double holesPrm;
  double wallsPrm;
  // The two corner counts each fill an 8-byte place, at bytes 32 and 40, which puts wallsSurf at
  // byte 48.
  int32_t allCorners;
  int32_t allCornersUnused;
  int32_t concaveCorners;
  int32_t concaveCornersUnused;
  double wallsSurf;
  double doorsWidth;
  double doorsSurf;
  double windowsWidth;
  double windowsSurf;
  double baseLevel;
  double floorThick;
  double height;
  double netarea;
  double netperimeter;
  double volume;
  double reducementArea;
  double calcArea;
  double totalExtrArea;
  double reducedExtrArea;
  double lowExtrArea;
  double wallExtrArea;
  double coluExtrArea;
  double fillExtrArea;
  double insetTopSurf;
  double insetBackSurf;
  double insetSideSurf;
  uint8_t reserved[64];
};
static_assert(sizeof(API_ZoneQuantity) == 288);

// The total panel surface is followed by eight more by compass direction, in the order N, S, E, W,
// NE, NW, SE, SW.
struct API_CurtainWallQuantity {
  double framesLength;
  double contourFramesLength;
  double mainaxisFramesLength;
  double secaxisFramesLength;
  double customFramesLength;
  double panelsSurface;
  double panelsSurfaceN;
  double panelsSurfaceS;
  double panelsSurfaceE;
  double panelsSurfaceW;
  double panelsSurfaceNE;
  double panelsSurfaceNW;
  double panelsSurfaceSE;
  double panelsSurfaceSW;
  double contourSurface;
  double length;
  double height;
  // Unsigned, unlike the other counts in these records, so take care when comparing it with signed
  // numbers.
  uint32_t numOfPanels;
  int32_t numOfPanelsUnused;
  uint8_t reserved[64];
};
static_assert(sizeof(API_CurtainWallQuantity) == 208);

struct API_CWFrameQuantity {
  double width;
  double depth;
  double length;
  // Nearly the whole record is reserved: 24 bytes of quantities against 560. A buffer sized by the
  // named fields would be far too small.
  uint8_t reserved[560];
};
static_assert(sizeof(API_CWFrameQuantity) == 584);

// Nine doubles take 72 bytes, and 1088 reserved bytes complete the 1160.
struct API_CWPanelQuantity {
  double thickness;
  double surface;
  double grossSurface;
  double perimeter;
  double grossPerimeter;
  double width;
  double nominalWidth;
  double height;
  double nominalHeight;
  uint8_t reserved[1088];
};
static_assert(sizeof(API_CWPanelQuantity) == 1160);

// Shared with accessories through API_CWAccessoryQuantity, so both kinds keep this layout.
struct API_CWJunctionQuantity {
  double width;
  double height;
  double length;
  uint8_t reserved[544];
};
static_assert(sizeof(API_CWJunctionQuantity) == 568);

// Windows and doors share both records; lamps measure as objects; junctions and accessories share one.
using API_WindowQuantity = API_OpeningQuantity;
using API_DoorQuantity = API_OpeningQuantity;
using API_LampQuantity = API_ObjectQuantity;
using API_CWAccessoryQuantity = API_CWJunctionQuantity;

// The request's parameters: a 64-byte record whose first value is a tolerance and whose next byte asks
// windows and doors for their second record.
struct API_QuantityPars {
  double minOpeningSize;
  uint8_t secondRecord;
  // Follows the flag directly at byte 9, so 8 + 1 + 55 gives 64 bytes with no hidden padding.
  uint8_t reserved[55];
};
static_assert(sizeof(API_QuantityPars) == 64);
