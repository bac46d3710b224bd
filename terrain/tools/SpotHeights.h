#pragma once
// Spot heights: terrain levels written into the plan as library-part objects. A single level marker
// ("GD3_LEVEL_MARKER") carries the level at a clicked point; a map of spot heights (the same part)
// carries a grid of levels over the whole terrain, aligned to a clicked reference point; the
// survey-point spot heights ("GD3_POINT_MARKER") carry every survey point of the current story with its
// level and a code text. Level markers are tagged with kind 13, survey-point objects with kind 14.
#include <cstdint>
#include <vector>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "common/geometry/ZR_Poly.h"
#include "host/api/APIElements.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/settings/ToolSettings.h"

constexpr int32_t kMarkerChangeCount = 14;
// The level written where none can be given (outside the terrain, or not measurable).
constexpr double kNoSpotLevel = -9999999999.0;

// What the spot-height tool needs of the user interface: the spot-height dialog. The commands hand in
// the add-on's own; tests may hand in another.
class MarkerToolUi {
public:
  virtual ~MarkerToolUi() = default;
  // The dialog on the settings (edited in place); true after OK, with a flag per changed item.
  virtual bool RunMarkerDialog(MarkerSettings& settings, bool mapOffered, bool editMode, bool keepDisplay,
                               uint8_t changed[kMarkerChangeCount]) = 0;
};

class MarkerCls : public BaseCls {
public:
  static constexpr int32_t LevelKind = 13;
  static constexpr int32_t PointKind = 14;

  MarkerCls(CommandSettings& manager, MarkerToolUi* ui);

  // The survey-point spot heights of the current story made anew. 0 (also on cancel), 10, 42 or 43.
  int32_t MarkSurveyPoints();
  // Single level markers or a map of spot heights on the terrain, as the settings choose. 0, 12, 42, 43.
  int32_t CreateOnTerrain(const API_Element& terrain);
  // With the terrain loaded: markers at clicked points until the user cancels, one undo step each.
  int32_t PlaceLevelMarkers();
  // With the terrain loaded: one map aligned to a clicked reference point.
  int32_t PlaceSpotHeightMap();
  // The dialog on the first object's settings; OK writes the changed items into every object.
  int32_t EditSelected(ZR_List<API_Element>& levelMarkers, ZR_List<API_Element>& pointMarkers);
  // The marker's level (or its map's levels) measured again on the terrain; a marker whose point, or
  // whose map's reference point, has left the terrain is deleted. 0 or 43.
  int32_t UpdateData(const API_Element& terrain, const API_Element& marker);

  // Whether a grid of the settings' steps over the loaded terrain's box can be worked out: both steps
  // positive (else it would never leave the box) and few enough points to be stored in one parameter.
  bool GridFits() const;
  // The grid over the loaded terrain's box aligned to the working point (its steps fit); asks the user
  // to confirm the number of spot heights. False when the user declines.
  bool ComputeGrid();
  // The level of every grid point, row after row (one host measurement per row).
  bool ComputeGridLevels(const ZR_Poly& outline);
  // The terrain's levels at the points (x, y) of one row, measured together; false when the host
  // cannot measure.
  bool MeasureRow(const std::vector<double>& xs, double y, double along, double tooth, std::vector<double>& out);
  // The terrain's level at one point of the terrain, also on its outline.
  bool MeasurePoint(const ZR_Poly& outline, const API_Coord& at, double& level);
  // The terrain's level at a point on its outline, corners included, measured on its own.
  bool MeasureOutlinePoint(const ZR_Poly& outline, const API_Coord& at, double& level);
  bool CreateLevelMarker();
  bool CreateSpotHeightMap(const ZR_Poly& outline);
  bool CreatePointMarkerObject();
  bool LoadSettings(ZR_List<API_Element>& levelMarkers, ZR_List<API_Element>& pointMarkers);
  bool ApplyChangedSettings(ZR_List<API_Element>& levelMarkers, ZR_List<API_Element>& pointMarkers);
  bool MoveToGridOrigin(API_Element& marker);

  // Whether the point lies on the outline (within 1e-7) or inside it.
  static bool OnTerrain(const ZR_Poly& outline, const API_Coord& point);
  // "A 00042" for text "A" and number 42; "00042" without text.
  static ZR_String SurveyPointCode(const ZR_String& text, int32_t number);
  // The question shown before a map is worked out, for that many spot heights.
  static ZR_String ConfirmationText(int64_t count);

  MarkerSettings settings;
  uint8_t changed[kMarkerChangeCount] = {};
  API_Coord3D point{};
  ZR_List<API_Coord3D> surveyCoords;
  ZR_List<ZR_String> surveyCodes;
  double originX = 0.0;
  double originY = 0.0;
  int32_t columns = 0;
  int32_t rows = 0;
  ZR_List<double> levels;

private:
  // A point clicked on the terrain: -1 with the point set, else the status to end with (0 on cancel).
  int32_t AskPoint(const ZR_Poly& outline);
  // A new object of the part at the position on the story, its parameters filled by `fill`, observed and
  // tagged with the kind.
  template <typename Fill>
  bool CreateMarkerObject(const char* part, API_Coord position, int16_t story, int32_t kind, Fill fill);

  CommandSettings& manager_;
  MarkerToolUi* ui_;
};

// Copies item 0 by flag 0, items 2 to 6 by flags 2-6, the font name by flag 7 and items 8 to 13 by flags
// 8-13.
void CopyChangedMarkerSettings(const uint8_t flags[kMarkerChangeCount], MarkerSettings& to, const MarkerSettings& from);
