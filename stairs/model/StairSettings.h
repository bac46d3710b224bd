#pragma once
// The stair settings: the parameter list of the stair object that the settings dialog edits, the
// settings of the stair type (kept in memory and stored in the object's "lunghezze", "interi" and
// "angoli" arrays), the record the commands share with the settings dialog, and the small host
// services around them: reading the selected stair, a prompted point input, the zoom to a stair, the
// parameter section of a saved-settings part, and the story height and arc segments used as defaults.
//
// Array layout of the stair object (flight f = 0..9, node row r = 0..49): "nodes"[r][4f], [r][4f+1]
// the left node r of flight f, [r][4f+2], [r][4f+3] its right node r, in the object's own frame;
// "centri" the same cells for the centre of the arc that leaves the node ((0, 0) for a straight edge);
// "node_mask"[r][2f + side]; "enne"[f] / "enne2"[f] the left / right node counts; "tipo_scala"[f] the
// kind of the element opening the column; "dislivello"[f] its rise; "flight_number" the columns in use.
// The railing, board and stringer arrays are 10 x 2: row = flight, column = side (0 left, 1 right).
#include <cstdint>

#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "host/api/APIInput.h"
#include "host/gsroot/GSTypes.h"

// The stair object and the settings template it shares its parameter list with.
constexpr const char* kStairPartName = "Selvo_STAIR";
constexpr const char* kStairSettingsPartName = "Selvo_STAIR_Settings";

// Cells of the type-settings arrays the add-on uses.
constexpr int32_t kStairLengthCells = 17;   // "lunghezze"[0..16]
constexpr int32_t kStairIntegerCells = 13;  // "interi"[0..12]: 0 the type, 12 level by length
constexpr int32_t kStairAngleCells = 3;     // "angoli"[0..2]

// The type settings hold degrees, the object radians.
constexpr double kStairDegreesToRadians = 0.017453292519943295;
constexpr double kStairRadiansToDegrees = 1.0 / kStairDegreesToRadians;

// The settings of the stair type. What each length, integer and angle means depends on the type.
struct StairTypeSettingsData {
  int32_t stair_type = 0;       // 1..14, 0 a stair from fills, -1 not chosen yet
  int32_t level_by_length = 0;  // not 0: the flights are ramps rising in proportion to their length
  double stair_height = 0.0;    // "ZZYZX"
  double riser_height = 0.0;    // not stored in the object
  double total_run_length = 0.0;
  bool geometry_changed = false;
  double lunghezze[kStairLengthCells] = {};
  int32_t interi[kStairIntegerCells - 1] = {};  // cells 1..11 used; cell 0 is stair_type
  double angoli[kStairAngleCells] = {};         // degrees
};

// The record the commands share with the settings dialog.
struct StairDialogStateData {
  StairDialogStateData();
  // The memos of every selected stair while Modify Settings works on more than one, else null.
  ZR_List<API_ElementMemo>* multi_selection = nullptr;
  // Every page of the settings dialog reads and writes parameters through it; each command attaches it
  // to the list it edits, names compared exactly and errors kept.
  ZR_ParamAccessor StairSettingsAccessor;
  bool segment_edit = false;             // the dialog edits the railing of chosen segments
  ZR_List<bool> selected_segments;       // 20 cells: segment 2f + side
  int16_t chosen_type = 0;
  bool creating = false;                 // Create Stair runs the dialog
  ZR_String import_name;
};

// The settings parameter list: empty until the first Create Stair, then the last settings it closed
// with. The add-on owns the handle.
extern GSHandle StairSettingsParams;
extern StairTypeSettingsData StairTypeSettings;
extern StairDialogStateData StairDialogState;
// The merge box of the flights and landings page.
extern bool merge_flights;
// The host's chords per curve, refreshed before every generation.
extern int32_t default_arc_segments;

// Frees what the settings hold (the parameter list, the memos of a multiple selection, the segment list
// and the import text); called at unload.
void StairFreeSettings();

// Writes the type settings into "lunghezze"[0..16], "interi"[0..12] and "angoli"[0..2] (radians). A
// missing or unfit array leaves its error in the accessor and the others are still written.
void StairWriteTypeSettings(ZR_ParamAccessor& accessor);
// Reads them back (integers truncated toward zero, angles in degrees) with stair_height from "ZZYZX".
void StairReadTypeSettings(ZR_ParamAccessor& accessor);

// Reads the selected stair object (of the stair part) with its memo. With showMessages the failures
// are shown: a selection that cannot be read (message 2), none selected (17), more than one while
// onlyOne (20), each answering -7003; an object the host cannot read (2) answers the host's code. On 0
// the memo is the caller's to free; on any failure it holds nothing.
GSErrCode StairReadSelected(API_Element& element, API_ElementMemo& memo, int32_t stairPartIndex, bool showMessages,
                            bool onlyOne);

// Clears the point-input record, takes its prompt from entry `index` of list `listId` and asks the
// host for a point, with the rubber-band callback when given. A missing record answers
// APIERR_MEMFULL; a cancelled input the host's APIERR_CANCEL, which callers end on silently.
GSErrCode StairInputPoint(API_FeedbackProc feedback, API_GetPointType* record, int16_t listId, int32_t index);

// Zooms the plan to the stair's nodes placed as the object is, enlarged by 10 % of the width on the left
// and right and 20 % of the height below and above; the plan is redrawn when the host zoomed.
void StairZoomToObject(const API_Element& object, ZR_ParamAccessor& params);

// Prepares the parameter section of a saved-settings part from the stair part's own: every parameter the
// object's list shares with that section takes the section's description, a numeric "nascosto" becomes
// 1, and the object's list replaces the "PARD" section of `sections`. False, with nothing changed, when
// the part has no parameter section.
bool StairPrepareSettingsSection(API_ElementMemo& memo, int32_t stairPartIndex, ZR_List<ZR_LibPartSection>& sections);

// The height from the current story to the one above; 3.0 when the host cannot tell, on the top story
// and when the difference is not positive.
double StairStoryHeight();
// The host's chords per curve; 6 when it cannot tell.
int32_t StairDefaultArcSegments();
