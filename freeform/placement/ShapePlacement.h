#pragma once
// Placing one free-form object of the current tool: the host's object record sized from the current
// settings, the click input's values and the working polylines, the tool's parameters written through
// the exchange, the creation in one undoable step and, when asked for, the deletion of the elements the
// object was made from.
#include <cstdint>

#include "freeform/model/ShapeSettings.h"
#include "host/api/APIElements.h"
#include "host/gsroot/GSTypes.h"

// The product text every placed object carries.
constexpr const char* kShapeProductText = "Quorvale 2.0";
constexpr int32_t kUndoNameSize = 256;
// The name of every undoable step the add-on opens, read at initialise.
extern char UndoStepName[kUndoNameSize];

// Message numbers of the placement's own failures.
constexpr int16_t kMessageCreateFailed = 6;
constexpr int16_t kMessageSourcesKept = 41;

// Places one object of CurrentTool. placedCopy: a 3D polyline placed as a copy at a clicked point (its
// source is kept). True when the object stands; a failed deletion of the sources leaves it standing and
// shows message 41. False when nothing was placed (the caller shows message 6).
bool CreateShapeObject(bool placedCopy);
// Creates the element; with the 3D window in front inside the floor plan's database, joining a
// non-empty selection, and the 3D view rebuilt afterwards.
GSErrCode CreateShapeElement(API_Element& element, API_ElementMemo& memo);
// The start (true) or end head of the tube's path (working record 1) into PendingHeads.
void ComputeTubeHead(bool start);
// Deletes the sources of the object when DeleteSourceSwitch is set, ORs the host's errors into status,
// and clears the switch in every case.
void DeleteSourceElements(const ShapeSettings& settings, bool placedCopy, GSErrCode& status);
