#pragma once
// The tool settings dialog (32502): the frame around the pages of one object type (title, selection
// header, five category buttons, elevation, material and layer, the delete-source switch) and the tab
// control whose 23 pages the frame initialises and reads in page order. The dialog edits the working
// settings of CurrentTool and the working shared record; the tool runner keeps or discards them.
#include <cstdint>

#include "freeform/model/ShapeSettings.h"
#include "host/api/APICoord.h"
#include "host/dg/DG.h"

constexpr int16_t kToolSettingsDialog = 32502;
constexpr int32_t kToolSettingsPageCount = 23;
// The page of position p (1..23) is dialog resource kToolSettingsDialog + p.
constexpr int16_t kEmptySettingsPage = 23;

// The dialog id of each tab page 1..23, read when the dialog opens and kept until the next opening.
extern int16_t ToolSettingsPages[kToolSettingsPageCount];
// The record of CurrentTool while a settings dialog is open; null otherwise.
extern ShapeSettings* ToolSettingsRecord;
// "Delete selected entities": the fills and polylines an object is made from are deleted afterwards.
extern bool DeleteSourceSwitch;
// Set by the tool runner before it opens the dialog: the selected objects of the tool's type that OK
// changes (0 when the values are for new objects) and, for the pyramid, how many of them are regular.
extern int32_t SelectedShapeCount;
extern int32_t RegularPyramidCount;

// What the 3D polyline edit commands draw their rubber band from.
struct PolylineEditFeedbackState {
  API_Coord3D first;
  API_Coord3D second;
  int16_t counters[2];
  bool flags[2];
};
extern PolylineEditFeedbackState PolylineEditFeedback;

int16_t ToolSettingsCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                             DGMessageData msgData);

void ReadToolSettingsPageIds(int16_t dialId);
void ResetToolSettingsPageIds();
void ResetPolylineEditFeedback();

// "Selected: " n "  Editable: " m, or an empty text when nothing is selected.
void ShowSelectionHeader(int16_t dialId, int16_t item, int32_t selected, int32_t editable);
// The elevation labels and fields (items 15, 16, 18, 19).
void SetElevationItemsEnabled(int16_t dialId, bool on);

// The page a category button (items 6..10) shows for an object type; page 23 when the type has none.
int16_t ToolSettingsPageOf(int16_t categoryItem, int16_t tool);

// The frame's About and manual buttons, shared with the other settings dialogs.
void OpenToolManual();
void ShowAboutPicture();
