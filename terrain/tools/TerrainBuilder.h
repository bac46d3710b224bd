#pragma once
// The terrain builder: a surveyed site turned into a terrain. The outline fill's corners take the
// altitudes of the survey points on them, the survey points inside become level points, and the
// constraint lines between survey points become level lines. One builder serves one run of the
// Terrain command.
#include <cstdint>
#include <vector>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Segment3D.h"
#include "host/api/APIElements.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/settings/ToolSettings.h"

// The terrain settings dialog as the builder runs it: true when the user confirmed; changed gets one
// flag per item the user changed.
class TerrainSettingsUi {
public:
  virtual ~TerrainSettingsUi() = default;
  virtual bool RunTerrainDialog(TerrainSettings& settings, uint8_t changed[15]) = 0;
};

// Altitude of an outline point or a constraint end that has none yet.
constexpr double kNoAltitude = -1.79769313486231e308;

// The out list: the in list's x and y with the given z.
void MakeCoord3DList(const ZR_List<API_Coord>& in, ZR_List<API_Coord3D>& out, double z);

// Where survey points lie against a closed outline (the first corner repeated last), in one pass over
// its edges: on a corner that has no point yet, on an edge or inside, or outside.
class OutlinePlacement {
public:
  explicit OutlinePlacement(const ZR_List<API_Coord3D>& closedOutline);
  static constexpr int32_t Outside = -2;
  static constexpr int32_t Inner = -1;
  // The index of the first free corner the point lies on (taken[i] set: corner i has its point), else
  // Inner for a point on an edge or inside, else Outside.
  int32_t Place(const API_Coord& p, const uint8_t* taken) const;

private:
  std::vector<API_Coord> corners_;  // closed
  double xMin_ = 0, yMin_ = 0, xMax_ = 0, yMax_ = 0;
};

// The change mask of a mesh: zeros, with the field of every flagged settings item marked.
void MakeTerrainChangeMask(const uint8_t changed[15], API_Element& mask);

class TerrainBuilder {
public:
  TerrainBuilder(CommandSettings& manager, TerrainSettingsUi* ui);

  // Builds a terrain on the outline fill. Answers a number of the error list: 0 (also on cancel), 16
  // (fewer than three survey corners), 18 (no outline tag), 19 (a corner without a survey point, or
  // the survey points cannot be counted), 43 (a host failure while changing the project, or no usable
  // current story), 10 (the constraint lines cannot be counted: no mesh made).
  int32_t BuildFromOutline(const API_Element& fill);

  // The default terrain settings run through the dialog; OK makes the result the new defaults.
  void EditDefaultSettings();
  // The dialog shows the first terrain's settings; on OK the items the user changed are written into
  // every terrain, each keeping its own value of the others. Answers 0, 42 (the floor plan's database
  // cannot be made current) or 43.
  int32_t EditSelectedTerrains(ZR_List<API_Element>& terrains);
  void LoadSettingsFromMesh(const ZR_List<API_Element>& terrains);
  // Writes the changed items into every terrain in one undo step; true at once when nothing changed.
  bool ApplySettings(ZR_List<API_Element>& terrains);

  // The steps of the build, in this order.
  bool AssignCornerLevels(bool& cornerMissing);
  bool CollectConstraintLines();
  void ResolveConstraintEnds();
  bool CreateMesh();

  TerrainSettings settings;
  uint8_t changed[15] = {};
  ZR_List<API_Coord3D> outlinePoints;  // closed: the first corner repeated last
  ZR_List<API_Coord3D> innerPoints;
  ZR_List<ZR_Segment3D> constraints;
  ZR_List<bool> innerPointUsed;
  API_Element mesh{};  // the mesh made, once made

private:
  CommandSettings& manager_;
  TerrainSettingsUi* ui_;
};
