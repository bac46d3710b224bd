#pragma once
// The survey's clicks in the plan: one click (or the end of a line) asked with a prompt of a string list
// and a cursor form, and the rubber-band feedback drawn while the cursor moves, one feedback line at a
// time. Every routine stores the host's answer as the last host status and changes nothing in the
// project; a cancel answers 0x81060003 silently.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/api/APIInput.h"
#include "host/gsroot/GSTypes.h"

// What the routines and their feedback share: the fixed points of the rubber lines, the fixed length
// of DrawFixedLengthSide, and the outline segments (x1, y1, x2, y2 relative to the first anchor; the
// fifth value unused) that DrawMovedOutline and DrawRotatedOutline draw, filled by their callers.
constexpr int32_t SurveyOutlineMax = 250;
struct SurveyInputState {
  API_Coord firstAnchor{};
  API_Coord secondAnchor{};
  double fixedLength = 0.0;
  double outline[SurveyOutlineMax][5] = {};
  int32_t outlineCount = 0;
};
extern SurveyInputState SurveyInput;

// The inputs: (answer, prompt list id, prompt index, cursor kind); the caller adds the language offset
// to the list id.
GSErrCode InputPoint(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor);
GSErrCode InputPointRecord(API_GetPointType& answer, int16_t listId, int32_t prompt, int32_t cursor);
// The answer is written only when the host answered 0.
GSErrCode InputPointWithMarker(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor);
GSErrCode InputPointWithLineAndMarker(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor);
GSErrCode InputRectangleCorner(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor);
GSErrCode InputInsetCorner(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor);
GSErrCode InputPointWithTwoLines(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor);
// Answers 0 whatever the host answered; its answer is only in the last host status.
GSErrCode InputPointWithTwoLinesNoStatus(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor);
// The point at the fixed length from the first anchor, in the direction of the click.
GSErrCode InputPointAtFixedDistance(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor);
GSErrCode InputMovedOutline(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor);
// Line inputs from the first anchor: the line's end.
GSErrCode InputLineEnd(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor);
GSErrCode InputRotatedOutline(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor);
// A point of the prompt list (32600 + offset) with the pickers' cursor, kept as the second anchor.
GSErrCode InputSecondAnchor(int32_t prompt);

// The feedback callbacks, called by the host with the cursor point.
int32_t DrawRubberRectangle(const API_Coord3D* cursor);
int32_t DrawCursorMarker(const API_Coord3D* cursor);
int32_t DrawLineAndMarker(const API_Coord3D* cursor);
int32_t DrawLinesToAnchors(const API_Coord3D* cursor);
int32_t DrawFixedLengthSide(const API_Coord3D* cursor);
int32_t DrawInsetRectangle(const API_Coord3D* cursor);
int32_t DrawMovedOutline(const API_Coord3D* cursor);
int32_t DrawRotatedOutline(const API_Coord3D* cursor);
