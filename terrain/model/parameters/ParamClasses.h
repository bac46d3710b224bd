#pragma once
// The parameter class of each of the terrain add-on's library parts, with its own parameter numbers,
// and the transfers of whole tool settings records into an object's parameters and back.
//
// Settings transfers: direction 1 writes the record into the attached parameters one by one, stopping
// with false at the first write that fails (those before it stay written); any other direction reads
// every parameter first and stores the values into the record only when all were read.
#include <cstdint>

#include "terrain/model/parameters/BaseLP.h"
#include "terrain/model/settings/ToolSettings.h"

// Roads and road longitudinal sections ("GD3_ROAD"), numbers 39-63.
class RoadLP : public BaseIDLP {
public:
  explicit RoadLP(int32_t kind = 6) : BaseIDLP(kind) {}
  const char* ParamName(int32_t number) const override;
  bool TransferSettings(RoadSettings& settings, int16_t direction);
  // The display of a road drawn as longitudinal section. Direction 0 reads; any other writes.
  bool TransferSectionSettings(SectionSettings& settings, int16_t direction);
  // The same under the name the settings edits of placed objects call.
  bool TransferSettings(SectionSettings& settings, int16_t direction) {
    return TransferSectionSettings(settings, direction);
  }
  // The edges, n x 3 rows of x, y, z.
  bool TransferLeftEdge(ZR_List<API_Coord3D>& points, int16_t direction);
  bool TransferRightEdge(ZR_List<API_Coord3D>& points, int16_t direction);
  // "IDoriginal": direction 1 writes -1 for the null GUID and 0 otherwise; direction 0 gives the null GUID.
  bool TransferOriginalFlag(API_Guid& guid, int16_t direction) { return TransferLinkFlag(guid, 45, direction); }
};

// Plateaus ("GD3_PLATEAU", "GD3_SLOPED_PLATEAU"): numbers 39-41, and 42-45 while `sloped` is set.
class DiggingLP : public BaseIDLP {
public:
  explicit DiggingLP(int32_t kind = 7, bool sloped = false) : BaseIDLP(kind), sloped(sloped) {}
  const char* ParamName(int32_t number) const override;
  // Whether the attached parameters are a sloped plateau's (they hold "X_origo"); a plain lookup that
  // leaves error 1 when the parameter is missing and does not move the current index.
  bool HasSlopeParams();
  // Writing a sloped record (item 0 = 1) writes "slope" first; the caller sets `sloped` beforehand.
  // Reading sets `sloped` and item 0 from the parameters and item 9 from "slope" (0.0 when not sloped).
  bool TransferSettings(DiggingSettings& settings, int16_t direction);
  // "livello" of the element.
  bool ReadLevel(const API_Element& element, double& level);
  // Whether the element has the sloped-plateau parameters; false only when its memo cannot be read.
  bool ReadSlopedFlag(const API_Element& element, bool& slopedObject);

  bool sloped = false;
};

// One calculation volume of a contour-line object: two numbers, a further field, two identifiers of at
// most 15 characters.
struct CalculationVolume {
  double first;
  double second;
  double further;
  char identifier1[16];
  char identifier2[16];
};

// Contour-line objects ("GD3_CONTOURLINES"), numbers 39-65.
class ContourLineLP : public BaseIDLP {
public:
  explicit ContourLineLP(int32_t kind = 5) : BaseIDLP(kind) {}
  const char* ParamName(int32_t number) const override;
  // Direction 0 reads; any other writes.
  bool TransferSettings(ContourLineSettings& settings, int16_t direction);
  // "rgb_colore" 4 x 3, one colour a row; direction 0 reads, 1 writes, others do nothing.
  bool TransferColours(API_RGBColor& colour18, API_RGBColor& colour19, API_RGBColor& colour20,
                       API_RGBColor& colour21, int16_t direction);
  // "BB_coor" 2 x 2: minimum x, y, maximum x, y of the six-number box (x, y, z minimum, then maximum).
  bool WriteBoundingBox(const double box[6]);
  // "quantita" n x 2 and "identificatori" n x 2; direction 0 reads (the list emptied first), 1 writes.
  bool TransferVolumes(ZR_List<CalculationVolume>& volumes, int16_t direction);
  // Copies every parameter the add-on does not write itself from these parameters into the other's
  // (the volumes too unless skipVolumes); false at the first read or write that fails.
  bool CopyFreeParams(ContourLineLP& other, bool skipVolumes);
};

// Walls ("GD3_WALL"), numbers 39-42.
class WallLP : public BaseIDLP {
public:
  explicit WallLP(int32_t kind = 10) : BaseIDLP(kind) {}
  const char* ParamName(int32_t number) const override;
  // Direction 0 reads; any other writes.
  bool TransferSettings(WallSettings& settings, int16_t direction);
};

// Buildings ("GD3_BUILDING"), numbers 39-45. The record's signed height is split into "ZZYZX" and
// "negative_level".
class BuildingLP : public BaseIDLP {
public:
  explicit BuildingLP(int32_t kind = 9) : BaseIDLP(kind) {}
  const char* ParamName(int32_t number) const override;
  bool TransferSettings(BuildingSettings& settings, int16_t direction);
  // The top level alone, split into "ZZYZX" and "negative_level" as the settings transfer splits it.
  bool WriteLevel(double level);
};

// Sidewalks ("GD3_SIDEWALK"), numbers 39-40.
class SideWalkLP : public BaseIDLP {
public:
  explicit SideWalkLP(int32_t kind = 11) : BaseIDLP(kind) {}
  const char* ParamName(int32_t number) const override;
  bool TransferSettings(SideWalkSettings& settings, int16_t direction);
};

// Retaining walls ("GD3_RETAINING_WALL"), numbers 39-44.
class ObstacleLP : public BaseIDLP {
public:
  explicit ObstacleLP(int32_t kind = 15) : BaseIDLP(kind) {}
  const char* ParamName(int32_t number) const override;
  bool TransferSettings(ObstacleSettings& settings, int16_t direction);
  // "originale", n x 3 rows of x, y, code.
  bool TransferOriginal(ZR_List<ZR_CoordLong>& points, int16_t direction);
};

// The basin builder ("GD3_BasinBuilder"), numbers 39-40.
class BasinBuilderLP : public BaseIDLP {
public:
  BasinBuilderLP() : BaseIDLP(0) {}
  const char* ParamName(int32_t number) const override;
};

// Basins ("GD3_BASIN"), numbers 39-42. The record's depth is split like a building's height.
class BasinLP : public BaseIDLP {
public:
  explicit BasinLP(int32_t kind = 12) : BaseIDLP(kind) {}
  const char* ParamName(int32_t number) const override;
  bool TransferSettings(BasinSettings& settings, int16_t direction);
  // The basin's own "perimetro_base", n x 3 rows of x, y, code.
  bool TransferBasePerimeter(ZR_List<ZR_CoordLong>& points, int16_t direction);
};

// Level markers ("GD3_LEVEL_MARKER"): single markers ("matrice" 0) and maps of spot heights
// ("matrice" 1), numbers 3-19.
class MarkerLP : public BaseLP {
public:
  const char* ParamName(int32_t number) const override;
  // The grid of spot heights ("livello"), dim1 x dim2: direction 0 reads (and gives the dimensions),
  // 1 writes with the caller's dimensions, any other direction does nothing and answers true.
  bool TransferLevels(ZR_List<double>& levels, int32_t& dim1, int32_t& dim2, int16_t direction);
  // Direction 0 reads; any other writes.
  bool TransferSettings(MarkerSettings& settings, int16_t direction);
  // "point_ref" 1 x 2.
  bool TransferReferencePoint(API_Coord& point, int16_t direction);
};

// Survey-point spot heights ("GD3_POINT_MARKER"): every survey point of a story with its level and
// code, numbers 3-14.
class MarkerPtLP : public BaseLP {
public:
  const char* ParamName(int32_t number) const override;
  // Direction 0 reads; any other writes.
  bool TransferSettings(MarkerSettings& settings, int16_t direction);
  // "coordinates" n x 3 (x, y, z) and "codice" n x 1 texts.
  bool TransferCoordinates(ZR_List<API_Coord3D>& points, int16_t direction);
  bool TransferCodes(ZR_List<ZR_String>& codes, int16_t direction);
};

// The localisation object ("GD3_Localizator"), number 3.
class LocalizatorLP : public BaseLP {
public:
  const char* ParamName(int32_t number) const override;
};

// The preferences object ("GD3_PREFS"), numbers 3-155: one group of names per tool.
//
// One transfer per settings record, called in this order by every preferences operation. Direction 1
// writes the record into the parameters, stopping with false at the first parameter that fails (those
// before it keep their new values); any other direction reads every parameter of the record first and
// stores them only when all were read. Items that the preferences do not store are not touched.
class PrefsLP : public BaseLP {
public:
  const char* ParamName(int32_t number) const override;

  bool TransferPointSettings(PointSettings& settings, int16_t direction);
  bool TransferConstraintSettings(ConstraintSettings& settings, int16_t direction);
  bool TransferOutlineSettings(OutlineSettings& settings, int16_t direction);
  // The four depth colours travel as "show_depth_RGB", 4 rows of red, green, blue.
  bool TransferContourLineSettings(ContourLineSettings& settings, int16_t direction);
  // The triangle flags are stored as "shown" switches (see the source).
  bool TransferTerrainSettings(TerrainSettings& settings, int16_t direction);
  // The obstacle outline items are read from the general parameters but never written here.
  bool TransferDiggingSettings(DiggingSettings& settings, int16_t direction);
  bool TransferRoadSettings(RoadSettings& settings, int16_t direction);
  // A font name read back is cut to 255 characters and replaced by the default text font's name when the
  // project has no font of that name.
  bool TransferSectionSettings(SectionSettings& settings, int16_t direction);
  bool TransferSideWalkSettings(SideWalkSettings& settings, int16_t direction);
  bool TransferBasinSettings(BasinSettings& settings, int16_t direction);
  bool TransferBuildingSettings(BuildingSettings& settings, int16_t direction);
  bool TransferPaintSettings(PaintSettings& settings, int16_t direction);
  bool TransferWallSettings(WallSettings& settings, int16_t direction);
  bool TransferObstacleSettings(ObstacleSettings& settings, int16_t direction);
  bool TransferMarkerSettings(MarkerSettings& settings, int16_t direction);
  bool TransferGeneralSettings(GeneralSettings& settings, int16_t direction);
  // The four colours as one 4 x 3 number array of the parameter number.
  bool TransferDepthColours(API_RGBColor (&colours)[4], int32_t number, int16_t direction);
};
