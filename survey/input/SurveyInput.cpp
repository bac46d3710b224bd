/*
 * Asks the user for one click or line end through the host and draws rubber-band figures while the
 * cursor moves. Each input routine picks a feedback callback, or none, and goes through AskPoint
 * or AskLine, which fill the host's record, send it and keep the host's answer in
 * Survey.lastStatus. A callback receives nothing but the cursor point, so the anchors, the fixed
 * length and the outline it draws from must stand in SurveyInput before the input starts. The
 * marker callback also renews Survey.pickTolerance, so the circle on screen has the radius that
 * later picks use.
 */
#include "survey/input/SurveyInput.h"

#include <cmath>
#include <cstring>

#include "common/addon/ZR_Language.h"
#include "host/glue/HostCalls.h"
#include "survey/SurveyState.h"
#include "survey/geometry/PlanElements.h"
#include "survey/geometry/PlanGeometry.h"

SurveyInputState SurveyInput;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kPickerCursor = 6;

void DrawLine(double x1, double y1, double x2, double y2) {
  API_RubberLineInfo line{};
  line.c1.x = x1;
  line.c1.y = y1;
  line.c2.x = x2;
  line.c2.y = y2;
  HostInterfaceRequest(HostOps::FourCC("DRLI"), &line, nullptr);
}

// A text of 255 characters or more is cut: strncpy then copies no terminator, so the last byte is
// set by hand.
void CopyPrompt(char (&prompt)[256], int16_t listId, int32_t index) {
  const ZR_String text = ZR_GetLangString(listId, index);
  std::strncpy(prompt, text.GetText(), sizeof prompt - 1);
  prompt[sizeof prompt - 1] = '\0';
}

// One point input with the feedback; the record is handed back whole.
GSErrCode AskPoint(API_GetPointType& record, int16_t listId, int32_t prompt, int32_t cursor, API_FeedbackProc feedback) {
  // The record may come from the caller (InputPointRecord), so it is cleared first and no field of
  // an earlier input reaches the host.
  record = API_GetPointType{};
  CopyPrompt(record.prompt, listId, prompt);
  record.changePlane = true;  // byte 257, set on every point request
  SetInputCursor(record, cursor);
  Survey.lastStatus = HostInterfaceRequest(HostOps::FourCC("IPOI"), &record, reinterpret_cast<void*>(feedback));
  return Survey.lastStatus;
}

GSErrCode AskPoint(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor, API_FeedbackProc feedback) {
  API_GetPointType record{};
  const GSErrCode err = AskPoint(record, listId, prompt, cursor, feedback);
  // Written on failure too, with whatever position the record then holds; callers must look at the
  // status before using the point.
  answer = API_Coord{record.pos.x, record.pos.y};
  return err;
}

// The line record carries no cursor set: the line input shows the host's own cursor.
GSErrCode AskLine(API_Coord& answer, int16_t listId, int32_t prompt, API_FeedbackProc feedback) {
  API_GetLineType record{};
  CopyPrompt(record.prompt, listId, prompt);
  record.drawFlag = true;
  // The line starts at the first anchor, which must be set before the call.
  record.startCoord.x = SurveyInput.firstAnchor.x;
  record.startCoord.y = SurveyInput.firstAnchor.y;
  Survey.lastStatus = HostInterfaceRequest(HostOps::FourCC("ILIN"), &record, reinterpret_cast<void*>(feedback));
  answer = API_Coord{record.pos.x, record.pos.y};
  return Survey.lastStatus;
}

API_Coord At(const API_Coord3D* cursor) { return API_Coord{cursor->x, cursor->y}; }

// The pick tolerance from the visible plan box: 1.25 % of its width.
void UpdatePickTolerance() {
  API_Box box{};
  // When the host cannot give the box, the previous tolerance stays. A view 80 wide gives 1.0.
  if (HostDatabaseRequest(HostOps::FourCC("GZOM"), &box, nullptr) == NoError)
    Survey.pickTolerance = (box.xMax - box.xMin) * 0.0125;
}

// A circle with the pick tolerance as radius, drawn as 12 chords of 30 degrees, since the feedback
// draws straight lines.
void DrawMarker(const API_Coord& c) {
  const double r = Survey.pickTolerance;
  for (int32_t step = 0; step < 12; ++step) {
    const double a = step * kPi / 6.0, b = (step + 1) * kPi / 6.0;
    DrawLine(c.x + r * std::cos(a), c.y + r * std::sin(a), c.x + r * std::cos(b), c.y + r * std::sin(b));
  }
}

void DrawRectangle(const API_Coord& a, const API_Coord& c) {
  DrawLine(a.x, a.y, c.x, a.y);
  DrawLine(a.x, a.y, a.x, c.y);
  DrawLine(c.x, a.y, c.x, c.y);
  DrawLine(a.x, c.y, c.x, c.y);
}

// Takes the direction from the first anchor to c and ignores how far away c is: anchor (1, 1),
// fixed length 5 and c at (1, 3) give (1, 6).
API_Coord AtFixedLength(const API_Coord& c) {
  const API_Coord& a = SurveyInput.firstAnchor;
  const double t = CalcSegmentAngle(a.x, a.y, c.x, c.y);
  return API_Coord{a.x + SurveyInput.fixedLength * std::cos(t), a.y + SurveyInput.fixedLength * std::sin(t)};
}

// The bounds may come in either order and count as inside, so the anchors can be opposite corners
// of the rectangle in any arrangement.
bool Between(double v, double a, double b) { return (v >= a && v <= b) || (v >= b && v <= a); }

}  // namespace

// --- Feedback ------------------------------------------------------------------------------------------------

int32_t DrawRubberRectangle(const API_Coord3D* cursor) {
  DrawRectangle(SurveyInput.firstAnchor, At(cursor));
  return 0;
}

int32_t DrawCursorMarker(const API_Coord3D* cursor) {
  // Renewed at every cursor move, so a change of the visible plan during the input changes the
  // circle as well.
  UpdatePickTolerance();
  DrawMarker(At(cursor));
  return 0;
}

int32_t DrawLineAndMarker(const API_Coord3D* cursor) {
  const API_Coord& a = SurveyInput.firstAnchor;
  DrawLine(a.x, a.y, cursor->x, cursor->y);
  return DrawCursorMarker(cursor);
}

int32_t DrawLinesToAnchors(const API_Coord3D* cursor) {
  const API_Coord &a = SurveyInput.firstAnchor, &b = SurveyInput.secondAnchor;
  DrawLine(a.x, a.y, cursor->x, cursor->y);
  DrawLine(b.x, b.y, cursor->x, cursor->y);
  return 0;
}

int32_t DrawFixedLengthSide(const API_Coord3D* cursor) {
  const API_Coord &a = SurveyInput.firstAnchor, &b = SurveyInput.secondAnchor;
  // InputPointAtFixedDistance moves the click with the same function, so the corner drawn here is
  // the point it returns.
  const API_Coord p = AtFixedLength(At(cursor));
  DrawLine(a.x, a.y, p.x, p.y);
  DrawLine(b.x, b.y, p.x, p.y);
  return 0;
}

int32_t DrawInsetRectangle(const API_Coord3D* cursor) {
  const API_Coord &a = SurveyInput.firstAnchor, &b = SurveyInput.secondAnchor;
  const API_Coord c = At(cursor);
  // With the cursor outside the rectangle there is no corner to cut out, so the plain rectangle is
  // shown.
  if (!Between(c.x, a.x, b.x) || !Between(c.y, a.y, b.y)) {
    DrawRectangle(a, b);
    return 0;
  }
  // The rectangle with the corner at b cut back to the cursor. For a (0, 0), b (10, 8) and c (6,
  // 5) the right edge stops at (10, 5), the top edge at (6, 8), and the last two lines meet at (6,
  // 5), leaving out a piece of 4 by 3.
  DrawLine(a.x, a.y, b.x, a.y);
  DrawLine(a.x, a.y, a.x, b.y);
  DrawLine(b.x, a.y, b.x, c.y);
  DrawLine(a.x, b.y, c.x, b.y);
  DrawLine(b.x, c.y, c.x, c.y);
  DrawLine(c.x, b.y, c.x, c.y);
  return 0;
}

int32_t DrawMovedOutline(const API_Coord3D* cursor) {
  // The callers fill outlineCount, so the table size is checked as well.
  for (int32_t i = 0; i < SurveyInput.outlineCount && i < SurveyOutlineMax; ++i) {
    const double* s = SurveyInput.outline[i];
    DrawLine(s[0] + cursor->x, s[1] + cursor->y, s[2] + cursor->x, s[3] + cursor->y);
  }
  return 0;
}

// Turns the outline about the first anchor by the direction to the cursor. With the cursor
// straight above the anchor, a relative point (2, 0) is drawn 2 above the anchor.
int32_t DrawRotatedOutline(const API_Coord3D* cursor) {
  const API_Coord& a = SurveyInput.firstAnchor;
  const double t = CalcSegmentAngle(a.x, a.y, cursor->x, cursor->y);
  const double c = std::cos(t), s = std::sin(t);
  for (int32_t i = 0; i < SurveyInput.outlineCount && i < SurveyOutlineMax; ++i) {
    const double* seg = SurveyInput.outline[i];
    DrawLine(a.x + seg[0] * c - seg[1] * s, a.y + seg[0] * s + seg[1] * c, a.x + seg[2] * c - seg[3] * s,
             a.y + seg[2] * s + seg[3] * c);
  }
  return 0;
}

// --- Inputs --------------------------------------------------------------------------------------------------

GSErrCode InputPoint(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor) {
  return AskPoint(answer, listId, prompt, cursor, nullptr);
}

GSErrCode InputPointRecord(API_GetPointType& answer, int16_t listId, int32_t prompt, int32_t cursor) {
  return AskPoint(answer, listId, prompt, cursor, nullptr);
}

GSErrCode InputPointWithMarker(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor) {
  // AskPoint overwrites its answer even on failure, so the click goes into a local first and the
  // caller's point survives a cancel.
  API_Coord clicked{};
  const GSErrCode err = AskPoint(clicked, listId, prompt, cursor, DrawCursorMarker);
  if (err == NoError)
    answer = clicked;
  return err;
}

GSErrCode InputPointWithLineAndMarker(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor) {
  return AskPoint(answer, listId, prompt, cursor, DrawLineAndMarker);
}

GSErrCode InputRectangleCorner(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor) {
  return AskPoint(answer, listId, prompt, cursor, DrawRubberRectangle);
}

GSErrCode InputInsetCorner(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor) {
  return AskPoint(answer, listId, prompt, cursor, DrawInsetRectangle);
}

GSErrCode InputPointWithTwoLines(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor) {
  return AskPoint(answer, listId, prompt, cursor, DrawLinesToAnchors);
}

GSErrCode InputPointWithTwoLinesNoStatus(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor) {
  AskPoint(answer, listId, prompt, cursor, DrawLinesToAnchors);
  return NoError;
}

GSErrCode InputPointAtFixedDistance(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor) {
  API_Coord clicked{};
  const GSErrCode err = AskPoint(clicked, listId, prompt, cursor, DrawFixedLengthSide);
  // Only a real click is moved to the fixed length; on failure the raw position of the record is
  // passed on.
  answer = err == NoError ? AtFixedLength(clicked) : clicked;
  return err;
}

GSErrCode InputMovedOutline(API_Coord& answer, int16_t listId, int32_t prompt, int32_t cursor) {
  return AskPoint(answer, listId, prompt, cursor, DrawMovedOutline);
}

// The cursor kind is ignored because the line record takes none; the parameter keeps the signature
// equal to that of the point inputs.
GSErrCode InputLineEnd(API_Coord& answer, int16_t listId, int32_t prompt, int32_t) {
  return AskLine(answer, listId, prompt, nullptr);
}

GSErrCode InputRotatedOutline(API_Coord& answer, int16_t listId, int32_t prompt, int32_t) {
  return AskLine(answer, listId, prompt, DrawRotatedOutline);
}

// Unlike the other inputs, this one adds the language offset itself, so callers pass just the
// prompt index. On failure the old second anchor stays.
GSErrCode InputSecondAnchor(int32_t prompt) {
  API_Coord point{};
  const GSErrCode err =
      InputPoint(point, static_cast<int16_t>(SurveyPromptList + ZR_LanguageOffset), prompt, kPickerCursor);
  if (err != NoError)
    return err;
  SurveyInput.secondAnchor = point;
  return NoError;
}
