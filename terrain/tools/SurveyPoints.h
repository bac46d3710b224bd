#pragma once
// Survey points: host hotspots tagged kind 1 with a code, a number and an altitude. The point tool
// places them by clicks while the point palette shows what the next point gets, edits the selected
// ones through the point settings dialog, and keeps them consistent after the user's own edits: a copy
// on an existing point is removed, other copies are renumbered, a point moved onto another goes back,
// and constraint lines follow moved points and go with deleted ones.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/reactions/TerrainReactions.h"
#include "terrain/model/settings/ToolSettings.h"

// What the point tool needs of the user interface: the point-input palette and the point settings
// dialog. The Point command hands in the add-on's own; tests hand in a scripted one.
class PointToolUi {
public:
  virtual ~PointToolUi() = default;
  // Resets the palette and opens it with the reference value.
  virtual void OpenPalette(int32_t reference) = 0;
  // The palette's fields (elevation, code, running number, layer, pen) into the settings.
  virtual void ReadPalette(PointSettings& settings) = 0;
  // Shows the settings (after each placed point, so that the next number shows).
  virtual void FillPalette(const PointSettings& settings) = 0;
  virtual void ClosePalette() = 0;
  // The point settings dialog on the record: true after OK, with the five change flags (pen, layer,
  // code, number, altitude).
  virtual bool RunPointDialog(PointSettings& settings, uint8_t changes[5]) = 0;
};

// The five change flags of an edit, in their order.
namespace PointChange {
constexpr int Pen = 0, Layer = 1, Code = 2, Number = 3, Altitude = 4, Count = 5;
}

// Two plan positions are one when x and y differ by less than this.
constexpr double kSurveyPointTolerance = 1e-7;

// The survey-point tool, one per command run.
class PointTool {
public:
  // The manager's point settings carry the next number and the current code across commands.
  PointTool(CommandSettings& manager, PointToolUi* ui);

  // Points by clicks (nothing selected): 0, 42 when the plan cannot come to the front, 12 after a
  // failed input.
  int32_t InsertPoints();
  // The point settings dialog on the selected survey points: 0 (also after Cancel) or 43.
  int32_t EditSelected(const ZR_List<API_Element>& points);

  // Steps. LoadFromPoint: pen and layer of the first hotspot, code, number and altitude of its tag.
  bool LoadFromPoint(const ZR_List<API_Element>& points);
  // One hotspot at the input position with the settings, observed and tagged; the number moves on.
  bool CreatePoint();
  // The next click: true with the position; false with status 0 (cancel) or 12. A click on an
  // existing survey point shows 31 and asks again.
  bool AskPosition(int32_t& status);
  // Writes the flagged fields into every point; nothing without a flag.
  bool ApplyEdits(const ZR_List<API_Element>& points);

  // The reactions to the user's edits (codes 1 and 2, 4, 5).
  static bool HandleNewPoints(CommandSettings& manager, ZR_List<API_Elem_Head>& heads);
  static bool HandleMovedPoints(ZR_List<API_Elem_Head>& heads, const ParentLookup& parents);
  static bool HandleDeletedPoints();

  PointSettings settings;
  uint8_t changes[PointChange::Count] = {};
  API_Coord3D position{};

private:
  CommandSettings& manager_;
  PointToolUi* ui_;
};

class ElementTag;
// The survey point's tag with its code and number apart (the tag stores them as one text); false when
// the element carries no survey-point tag.
bool ReadSurveyPointTag(const API_Elem_Head& head, ElementTag& tag);

// Whether the element is a hotspot at the position (x and y within kSurveyPointTolerance).
bool IsHotspotAt(const API_Element& element, const API_Coord& position);
// HandlePointNotification (TerrainReactions.h) dispatches to the reactions above with the command
// manager's settings.
