#pragma once
// The terrain outline: a host fill tagged kind 3 whose corners are survey points. The user draws a rough
// polygon or rectangle; a corridor of a chosen width is laid along every drawn edge, the survey points
// inside it are collected and strung together edge by edge, leaving out those that would turn the
// outline away from the drawn edge by more than half the corridor angle.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/dialogs/ZR_Progress.h"
#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "host/api/APIInput.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/settings/ToolSettings.h"

// What the outline dialog gives back after OK.
struct OutlineDialogResult {
  uint8_t type = 1;         // 1 polygonal, 0 rectangular
  double distance = 0.0;    // corridor width (metres)
  double angleDegrees = 0.0;
};

// What the outline tool needs of the user interface: the outline dialog. The Outline command hands in
// the add-on's own; tests hand in a scripted one.
class OutlineToolUi {
public:
  virtual ~OutlineToolUi() = default;
  // Runs the outline dialog on the settings (edited in place) with the corridor width and the angle
  // in radians; true after OK with the result.
  virtual bool RunOutlineDialog(bool typeSelectable, bool fixedCorridor, OutlineSettings& settings, double distance,
                                double angle, OutlineDialogResult& result) = 0;
};

// A corridor point with its position along the drawn edge (the point turned about the corridor's
// corner by minus the edge direction): rotatedX is the sort key.
struct OutlineSash {
  double x;
  double y;
  double rotatedX;
  double rotatedY;
};

// The state the rubber-band callbacks share with the input (valid while one outline input runs).
struct OutlineInputState {
  API_Coord firstPoint{};
  double halfWidth = 0.0;
  ZR_List<API_Coord> nodes;
  ZR_List<API_Coord> previewLeft;
  ZR_List<API_Coord> previewRight;
  void Clear();
};
extern OutlineInputState TheOutlineInput;

// The rubber bands of the polygon input ("DRLI" lines of kind 2) and the node callback.
int32_t OutlinePolygonFeedback(const API_Coord3D* cursor);
int32_t OutlineRectangleFeedback(const API_Coord3D* cursor);
int32_t OutlineNodeAdded(const API_Coord3D* point);
int32_t OutlineNoFeedback(const API_Coord3D* point);

// The preview lines of the polygonal input for the nodes so far (the cursor last): side 0 left, 1 right.
void OutlinePreviewLine(const ZR_List<API_Coord>& nodes, double halfWidth, int side, ZR_List<API_Coord>& out);
// The two rectangles of the rectangular preview, each from its lower left corner up, across and down:
// false (nothing drawn) when the box is narrower or lower than 0.0001.
bool OutlineRectanglePreview(const API_Coord& first, const API_Coord& cursor, double halfWidth, API_Coord outer[4],
                             API_Coord inner[4]);

// The working object of the Outline command.
class OutlineTool {
public:
  static constexpr double kDefaultAngle = 0.5235987755982988;  // 30 degrees

  OutlineTool(CommandSettings& manager, OutlineToolUi* ui);

  // Entry points: a status for the error reporter, 0 for success.
  int32_t CreateByInput();
  int32_t EditOutline(const API_Elem_Head& fill);
  int32_t CreateFromFill(const API_Elem_Head& fill);

  // Working steps.
  // The corridor width to propose: 2.0, or the diagonal of the survey points' box / 25.
  double EstimateCorridor();
  bool InputOutline(int32_t& status);
  bool CheckPolygon();
  bool RectangleFromPoints();
  int32_t BuildOutline(const API_Elem_Head* replace);
  // Side 0 the left line, 1 the right line of the drawn direction.
  void OffsetCorridorSide(int side);
  void CutLoops(int side);
  void CollectCorridorPoints(int32_t hotspotCount);
  void TracePoints();
  int32_t CreateFill();
  bool LoadSettingsFromFill();

  OutlineSettings settings;
  API_Elem_Head fillHead{};
  uint8_t type = 1;                 // 1 polygonal, 0 rectangular
  double halfWidth = 0.0;
  double angle = kDefaultAngle;     // radians
  ZR_List<API_Coord> drawn;         // closed
  ZR_List<API_Coord> leftLine;
  ZR_List<API_Coord> rightLine;
  ZR_List<int16_t> leftNumbers;     // 1-based number of the drawn vertex of each corridor vertex
  ZR_List<int16_t> rightNumbers;
  ZR_List<API_Coord> corridorPoints;
  ZR_List<API_Coord> result;

private:
  CommandSettings& manager_;
  OutlineToolUi* ui_;
  // The progress window of the long loops while one is open (one step per hotspot or drawn edge).
  ZR_Progress* progress_ = nullptr;
};

// The outline settings' built-in start values: pens 10, 10, 0, fill type 65, line type 1, layer 1,
// "OUTLINE".
void SetOutlineStartValues(OutlineSettings& settings);

// Opens the progress as "Please wait..." over the phases, each of so many steps.
void OpenWaitProgress(ZR_Progress& progress, std::initializer_list<int32_t> sizes);
