#pragma once
// The survey's small operations on the host: the cursor forms of a point input, a message of a string
// list shown in the report window, a layer by name, deleting lines, and counting the perimeter fills.
#include <cstdint>

#include "host/api/APIGuid.h"
#include "host/api/APIInput.h"

// The mark with which the perimeter fill is created, in its first 16-bit setting after the header.
constexpr int16_t PerimeterFillMark = 90;

// Fills the record's eight cursor forms for the kind of input (2 .. 6; any other kind: the plain form).
void SetInputCursor(API_GetPointType& record, int32_t kind);
// Shows entry `index` of string list `listId` (the caller adds the language offset) as an alert of the
// host's report window.
void ReportListMessage(int16_t listId, int32_t index);
// Creates a layer of that name (or takes the one of that name); the host's answer becomes the last
// status; answers the layer's index.
int16_t CreateNamedLayer(const char* name);
// Deletes the lines of those GUIDs in one undoable step; message 110 when memory runs out. Answers the
// last host error, else 0.
int32_t DeleteLinesByGuid(int32_t count, const API_Guid* guids);
// The number of perimeter fills on the story and layer, index the last one's; with more than one, the
// number among the selected fills when any is selected.
int32_t CountPerimeterFills(int16_t story, int16_t layer, int32_t* index);
