#pragma once
// The parameter class of each of the terrain add-on's library parts, with its own parameter numbers,
// and the transfers of whole tool settings records into an object's parameters and back.
//
// Settings transfers: direction 1 writes the record into the attached parameters one by one, stopping
// with false at the first write that fails (those before it stay written); any other direction reads
// every parameter first and stores the values into the record only when all were read.
#include <cstdint>

#include "terrain/model/BaseLP.h"
#include "terrain/model/ToolSettings.h"

// Roads and road longitudinal sections ("GD3_ROAD"), numbers 39-63.
class RoadLP : public BaseIDLP {
public:
  explicit RoadLP(int32_t kind = 6) : BaseIDLP(kind) {}
  const char* ParamName(int32_t number) const override;
  bool TransferSettings(RoadSettings& settings, int16_t direction);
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

// Contour-line objects ("GD3_CONTOURLINES"), numbers 39-65.
class ContourLineLP : public BaseIDLP {
public:
  explicit ContourLineLP(int32_t kind = 5) : BaseIDLP(kind) {}
  const char* ParamName(int32_t number) const override;
};

// Walls ("GD3_WALL"), numbers 39-42.
class WallLP : public BaseIDLP {
public:
  explicit WallLP(int32_t kind = 10) : BaseIDLP(kind) {}
  const char* ParamName(int32_t number) const override;
};

// Buildings ("GD3_BUILDING"), numbers 39-45. The record's signed height is split into "ZZYZX" and
// "negative_level".
class BuildingLP : public BaseIDLP {
public:
  explicit BuildingLP(int32_t kind = 9) : BaseIDLP(kind) {}
  const char* ParamName(int32_t number) const override;
  bool TransferSettings(BuildingSettings& settings, int16_t direction);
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
};

// Spot-height grids ("GD3_LEVEL_MARKER"), numbers 3-19.
class MarkerLP : public BaseLP {
public:
  const char* ParamName(int32_t number) const override;
  // The grid of spot heights ("livello"), dim1 x dim2: direction 0 reads (and gives the dimensions),
  // 1 writes with the caller's dimensions, any other direction does nothing and answers true.
  bool TransferLevels(ZR_List<double>& levels, int32_t& dim1, int32_t& dim2, int16_t direction);
};

// Single spot heights ("GD3_POINT_MARKER"), numbers 3-14.
class MarkerPtLP : public BaseLP {
public:
  const char* ParamName(int32_t number) const override;
};

// The localisation object ("GD3_Localizator"), number 3.
class LocalizatorLP : public BaseLP {
public:
  const char* ParamName(int32_t number) const override;
};

// The preferences object ("GD3_PREFS"), numbers 3-155: one group of names per tool.
class PrefsLP : public BaseLP {
public:
  const char* ParamName(int32_t number) const override;
};
