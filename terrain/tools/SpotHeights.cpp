/*
 * Places and updates spot heights: single level markers, maps of levels on a grid, and objects
 * that hold a story's survey points. A command takes its settings from the dialog, fixes the
 * points, measures the terrain and hands filled parameters to one shared creation routine, which
 * also tags the new element. Measuring lays a small polygon on the terrain and reads the level
 * back at its corners. Point, grid origin, counts and levels are kept in the object between calls,
 * so the order is fixed: load the terrain, set the point, compute the grid, then its levels.
 */
#include "terrain/tools/SpotHeights.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/elements/ZR_Input.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/dialogs/ZR_Progress.h"
#include "host/dg/DG.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/TerrainOutline.h"
#include "terrain/tools/ToolSteps.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

using ToolSteps::ChangeObjectSettings;
using ToolSteps::MemoHolder;
using ToolSteps::ReadObjectSettings;
using ToolSteps::UndoStep;

// Results handed to the caller. A result of 0 means success, but also a cancelled dialog, a
// cancelled point or a declined question.
constexpr int32_t kStatusNoData = 10;
constexpr int32_t kStatusPoint = 12;
constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusModify = 43;
constexpr int32_t kStatusOutside = 47;

constexpr int16_t kPromptList = 32525;
constexpr int32_t kPointPrompt = 5;
constexpr int32_t kCountText = 96, kQuestionText = 97, kYesText = 98, kNoText = 99;

constexpr const char* kLevelPart = "GD3_LEVEL_MARKER";
constexpr const char* kPointPart = "GD3_POINT_MARKER";

// Parameter numbers of the parts.
constexpr int32_t kParamA = 0, kParamB = 1;
constexpr int32_t kParamStepX = 9, kParamStepY = 10, kParamMap = 11, kParamSingleLevel = 12, kParamCode = 13,
                  kParamShowLevel = 14, kParamShowCode = 15;

// A point this close to an edge counts as on the outline and therefore as on the terrain. The same
// tolerance decides whether a point is measured with the notched disc or with a row.
constexpr double kOutlineTolerance = 1e-7;
// Our choice: the measuring polygon of a single marker reaches 0.25 m round its point.
constexpr double kPointTooth = 0.25;

bool AnySet(const uint8_t (&flags)[kMarkerChangeCount]) {
  return std::any_of(std::begin(flags), std::end(flags), [](uint8_t f) { return f != 0; });
}

}  // namespace

MarkerCls::MarkerCls(CommandSettings& manager, MarkerToolUi* ui) : manager_(manager), ui_(ui) {
  settings.SetDefaults("Arial");
}

bool MarkerCls::OnTerrain(const ZR_Poly& outline, const API_Coord& p) {
  return outline.FindEdge(p, kOutlineTolerance) > 0 || IsPointInPoly(outline, p);
}

// The number is padded to at least five digits and never cut: text "A" with number 7 gives "A
// 00007", an empty text gives "00007", and 123456 keeps its six digits.
ZR_String MarkerCls::SurveyPointCode(const ZR_String& text, int32_t number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", static_cast<int>(number));
  if (text.GetLength() <= 0)
    return ZR_String(digits);
  ZR_String code = text;
  code += " ";
  code += digits;
  return code;
}

ZR_String MarkerCls::ConfirmationText(int64_t count) {
  ZR_String text = TerrainText(TerrainDialogTexts, kCountText);
  text += std::to_string(count).c_str();
  text += TerrainText(TerrainDialogTexts, kQuestionText).GetText();
  return text;
}

// --- Survey-point spot heights --------------------------------------------------------------------------

int32_t MarkerCls::MarkSurveyPoints() {
  const int16_t story = ZR_GetCurrentStory();
  if (!ActivatePlanWindow(true))
    return kStatusDatabase;
  settings = manager_.markerSettings;
  std::fill(std::begin(changed), std::end(changed), 0);
  if (ui_ == nullptr || !ui_->RunMarkerDialog(settings, false, false, false, changed))
    return 0;
  // Stored only after the dialog was accepted, so a cancelled dialog leaves the remembered
  // settings as they were.
  manager_.markerSettings = settings;

  // Both lists are complete before anything is deleted, so a failed collection leaves the old
  // objects in place.
  ZR_List<API_Element> oldObjects;
  ZR_List<API_Element> points;
  if (!CollectTaggedElements(PointKind, APIElem::Object, false, oldObjects) ||
      !CollectTaggedElements(1, APIElem::Hotspot, false, points))
    return kStatusNoData;
  UndoStep step;
  // The new object replaces the earlier ones of this story only; point objects on other stories
  // stay.
  for (int32_t i = 0; i < oldObjects.GetCount(); ++i)
    if (oldObjects[i].header.story == story)
      ZR_DeleteElement(oldObjects[i].header);
  surveyCoords.Clear();
  surveyCodes.Clear();
  bool any = false;
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    const API_Element& hotspot = points[i];
    if (hotspot.header.story != story)
      continue;
    // Set before the tag is read: a hotspot with an unreadable tag is left out of the lists but
    // still counts as present. Without a hotspot on the story the method ends with 0 after the
    // deletion and creates nothing.
    any = true;
    ElementTag pointTag;
    if (!pointTag.ReadByIndex(1, hotspot.header.index, APIElem::Hotspot, false))
      continue;
    // Coordinates and codes are inserted in pairs, so the same index in both lists means the same
    // survey point. The level comes from the tag, the position from the hotspot.
    surveyCoords.Insert(API_Coord3D{hotspot.hotspot.pos.x, hotspot.hotspot.pos.y, pointTag.level}, -1);
    surveyCodes.Insert(SurveyPointCode(pointTag.code, pointTag.number), -1);
  }
  if (!any)
    return 0;
  return CreatePointMarkerObject() ? 0 : kStatusModify;
}

// --- Markers on a terrain -------------------------------------------------------------------------------

int32_t MarkerCls::CreateOnTerrain(const API_Element& terrain) {
  if (ZR_Is3DWindowFront())
    ZR_DeselectAll();
  if (!ActivatePlanWindow(false) || !ZR_ChangeStory(terrain.header.story))
    return kStatusDatabase;
  ZR_DeselectAll();
  if (!LoadTerrain(terrain, true))
    return kStatusModify;
  settings = manager_.markerSettings;
  std::fill(std::begin(changed), std::end(changed), 0);
  if (ui_ == nullptr || !ui_->RunMarkerDialog(settings, true, false, false, changed))
    return 0;
  manager_.markerSettings = settings;
  return settings.choice == 0 ? PlaceLevelMarkers() : PlaceSpotHeightMap();
}

int32_t MarkerCls::AskPoint(const ZR_Poly& outline) {
  // Returns -1 once a point on the terrain is stored, and otherwise the status the command should
  // end with: 0 for a cancel, 12 for another input error. A click off the terrain is reported and
  // asked again. The stored z is 0 until a measurement fills it.
  const ZR_String prompt = TerrainText(kPromptList, kPointPrompt);
  for (;;) {
    API_Coord3D clicked{};
    API_Neig neig{};
    const GSErrCode err = ZR_GetPoint(&clicked, &neig, prompt.GetText(), nullptr, nullptr, nullptr, nullptr, 0,
                                      nullptr, nullptr, true);
    if (err == APIERR_CANCEL)
      return 0;
    if (err != NoError)
      return kStatusPoint;
    if (OnTerrain(outline, {clicked.x, clicked.y})) {
      point = {clicked.x, clicked.y, 0.0};
      return -1;
    }
    ReportCommandError(kStatusOutside, -1);
  }
}

int32_t MarkerCls::PlaceLevelMarkers() {
  ZR_Poly outline;
  if (!outline.SetFromElement(source.header, 1))
    return kStatusModify;
  // Markers are placed one after another until the input is cancelled, which ends the command with
  // 0. Any other result of 0 or more ends it as an error.
  for (;;) {
    const int32_t status = AskPoint(outline);
    if (status >= 0)
      return status;
    // Declared inside the loop, after the click, so each marker has an undo step of its own and
    // none is open while the user is choosing a point.
    UndoStep step;
    double level = 0.0;
    if (!MeasurePoint(outline, {point.x, point.y}, level))
      return kStatusModify;
    point.z = level;
    if (!CreateLevelMarker())
      return kStatusModify;
  }
}

int32_t MarkerCls::PlaceSpotHeightMap() {
  ZR_Poly outline;
  if (!outline.SetFromElement(source.header, 1))
    return kStatusModify;
  const int32_t status = AskPoint(outline);
  if (status >= 0)
    return status;
  // Steps of 0 or less never leave the box: no grid at all rather than a loop without end.
  if (!GridFits())
    return kStatusModify;
  UndoStep step;
  if (!ComputeGrid())
    return 0;
  return CreateSpotHeightMap(outline) ? 0 : kStatusModify;
}

namespace {

// The points of one axis from the origin: 1 when the maximum lies below it, else one more for every step
// until the maximum is passed.
int64_t CountAlong(double origin, double step, double maximum) {
  // The count includes one point beyond the maximum. Origin 0, step 1 and maximum 2.5 give 4
  // points: 0, 1, 2 and 3. The additions are the same ones the level loop makes, so both arrive at
  // the same coordinates. The step must be positive, or the loop would not end.
  int64_t n = 1;
  if (maximum < origin)
    return n;
  double v = origin;
  do {
    ++n;
    v += step;
  } while (v <= maximum);
  return n;
}

// The grid's point count is later multiplied as a 32-bit integer, so this is the most a grid may
// have.
constexpr double kMostPoints = static_cast<double>(std::numeric_limits<int32_t>::max());

}  // namespace

bool MarkerCls::GridFits() const {
  // Must hold before the grid is computed. The negated comparisons also reject a step that is not
  // a number. The 3 added to each span covers the column before the box, the one past it and the
  // starting point. With a box from 0 to 10, step 5 and reference 3, the bound is 10 / 5 + 3 = 5,
  // while the grid has 4 columns: -2, 3, 8 and 13.
  const double sx = settings.stepX, sy = settings.stepY;
  if (!(sx > 0.0) || !(sy > 0.0))
    return false;
  // The points each axis counts, from the reference point's side of the box to its far side.
  const double spanX = (std::max(box[3], point.x) - std::min(box[0], point.x)) / sx + 3.0;
  const double spanY = (std::max(box[4], point.y) - std::min(box[1], point.y)) / sy + 3.0;
  return std::isfinite(spanX) && std::isfinite(spanY) && spanX * spanY <= kMostPoints;
}

bool MarkerCls::ComputeGrid() {
  const double sx = settings.stepX, sy = settings.stepY;
  // The origin goes back from the reference point in whole steps until it lies strictly below the
  // box, so the reference point stays on the grid. With reference 3, step 5 and box minimum 0 it
  // becomes -2. A reference point already below the minimum is itself the origin.
  originX = point.x;
  while (box[0] <= originX)
    originX -= sx;
  originY = point.y;
  while (box[1] <= originY)
    originY -= sy;
  columns = static_cast<int32_t>(CountAlong(originX, sx, box[3]));
  rows = static_cast<int32_t>(CountAlong(originY, sy, box[4]));
  // The product is formed in 64 bits for the question. Any answer but the first button returns
  // false, which the callers treat as a cancel and not as an error.
  const ZR_String question = ConfirmationText(static_cast<int64_t>(columns) * rows);
  const ZR_String yes = TerrainText(TerrainDialogTexts, kYesText);
  const ZR_String no = TerrainText(TerrainDialogTexts, kNoText);
  return DGAlert(DG_ALERT_QUESTION, "", question.GetText(), "", yes.GetText(), no.GetText()) == 1;
}

bool MarkerCls::MeasureRow(const std::vector<double>& xs, double y, double along, double tooth,
                           std::vector<double>& out) {
  // The row's points are the bottom corners of one sawtooth polygon (a point, then a tooth a little on
  // and below, ...; closed by a line above the row): one host measurement for the whole row. The
  // polygon is simple whatever the gaps between the points, and every point is one of its corners,
  // where the cut leaves a vertex; it reaches to both sides of each point, so a point on any edge of
  // the terrain has terrain beside it in the cut.
  out.clear();
  // A row without inside points is a success with no levels, so no polygon is sent to the host.
  if (xs.empty())
    return true;
  ZR_List<ZR_Coord3DLong> nodes;
  // Point k becomes node 2k and its tooth node 2k + 1. The tooth must be narrower than the gap to
  // the next point, or the polygon would cross itself; callers pass a quarter step, or a single
  // point.
  for (double x : xs) {
    nodes.Insert(ZR_Coord3DLong{x, y, 0.0, 15}, -1);
    nodes.Insert(ZR_Coord3DLong{x + along, y - tooth, 0.0, 15}, -1);
  }
  nodes.Insert(ZR_Coord3DLong{xs.back() + along, y + tooth, 0.0, 15}, -1);
  nodes.Insert(ZR_Coord3DLong{xs.front() - along, y + tooth, 0.0, 15}, -1);
  // Measured clockwise.
  ZR_List<ZR_Coord3DLong> clockwise;
  for (int32_t n = nodes.GetCount() - 1; n >= 0; --n)
    clockwise.Insert(nodes[n], -1);
  // The ring is closed by repeating its first node, and only this last node carries the code -1.
  clockwise.Insert(clockwise[0], -1);
  clockwise[clockwise.GetCount() - 1].code = -1;
  if (!ApplyTerrainLevels(clockwise))
    return false;
  // Reversing put node 2k at index last - 2k; the closing node was added behind and shifts
  // nothing. With two points there are six nodes, last is 5, and the levels are read at indices 5
  // and 3.
  const int32_t last = nodes.GetCount() - 1;
  for (std::size_t k = 0; k < xs.size(); ++k)
    out.push_back(clockwise[last - static_cast<int32_t>(2 * k)].z);
  return true;
}

bool MarkerCls::MeasureOutlinePoint(const ZR_Poly& outline, const API_Coord& at, double& level) {
  // The measuring polygon is a disc round the point with only a thin notch cut into it, the point at the
  // notch's tip: the terrain beside the point lies in the cut whichever side of it it is on (a tooth of
  // a row leaves a quarter behind the point out, and a corner whose terrain lies only there finds
  // nothing). The notch runs into the terrain, along the middle of the widest run of directions in which
  // the terrain is, so that the cut's outline turns at the point and leaves a vertex there.
  constexpr int32_t kDirections = 16;
  constexpr double kNotchHalfAngle = 0.01;
  // Sixteen directions, 22.5 degrees apart, are tried at half the disc's radius, 0.125 from the
  // point. Samples on the outline count as terrain.
  const double step = 2.0 * ZR_PI / kDirections;
  bool terrain[kDirections];
  for (int32_t k = 0; k < kDirections; ++k)
    terrain[k] = OnTerrain(outline, {at.x + 0.5 * kPointTooth * std::cos(k * step),
                                     at.y + 0.5 * kPointTooth * std::sin(k * step)});
  int32_t bestStart = 0, bestLength = 0;
  for (int32_t start = 0; start < kDirections; ++start) {
    // A run starts where the direction before it has no terrain, with index 0 following 15, so a
    // run across the wrap is found whole. If all or none of the directions have terrain there is
    // no start, and the notch falls back to direction 0.
    if (!terrain[start] || terrain[(start + kDirections - 1) % kDirections])
      continue;
    int32_t length = 0;
    while (length < kDirections && terrain[(start + length) % kDirections])
      ++length;
    if (length > bestLength) {
      bestStart = start;
      bestLength = length;
    }
  }
  // The middle of the run, counted in steps from its start. Directions 0 to 8 give (0 + 0.5 * 8) =
  // 4 steps, or 90 degrees. Directions 14 to 2 give 14 + 0.5 * 4 = 16 steps, a full turn, which is
  // direction 0 again.
  const double notch = (bestStart + 0.5 * (std::max(bestLength, 1) - 1)) * step;
  // Clockwise: the point, then the disc's rim from one side of the notch round to the other.
  ZR_List<ZR_Coord3DLong> nodes;
  nodes.Insert(ZR_Coord3DLong{at.x, at.y, 0.0, 15}, -1);
  constexpr int32_t kRim = 12;
  // Thirteen rim nodes run with falling angle from 0.01 radians on one side of the notch to 0.01
  // on the other, about 29.9 degrees apart. The falling angle makes the ring clockwise, so it
  // needs no reversal as a row does.
  for (int32_t k = 0; k <= kRim; ++k) {
    const double angle = notch - kNotchHalfAngle - k * (2.0 * ZR_PI - 2.0 * kNotchHalfAngle) / kRim;
    nodes.Insert(ZR_Coord3DLong{at.x + kPointTooth * std::cos(angle), at.y + kPointTooth * std::sin(angle), 0.0, 15}, -1);
  }
  nodes.Insert(nodes[0], -1);
  nodes[nodes.GetCount() - 1].code = -1;
  if (!ApplyTerrainLevels(nodes))
    return false;
  // The measured point was inserted first, so its level is at index 0.
  level = nodes[0].z;
  return true;
}

bool MarkerCls::MeasurePoint(const ZR_Poly& outline, const API_Coord& at, double& level) {
  // An outline point needs the disc, since a tooth might leave out the only terrain beside it. Any
  // other point is measured as a row of one, with a tooth of 0.25.
  if (outline.FindEdge(at, kOutlineTolerance) > 0)
    return MeasureOutlinePoint(outline, at, level);
  std::vector<double> measured;
  if (!MeasureRow({at.x}, at.y, kPointTooth, kPointTooth, measured) || measured.empty())
    return false;
  level = measured[0];
  return true;
}

bool MarkerCls::ComputeGridLevels(const ZR_Poly& outline) {
  // Levels are stored row after row, columns within a row, so point (j, i) is at j * columns + i.
  // This 32-bit product and the one for the progress rely on the size check made before the grid
  // was computed.
  levels.Clear();
  ZR_Progress progress(false);
  OpenWaitProgress(progress, {columns * rows});
  const double sx = settings.stepX, sy = settings.stepY;
  // One host measurement per row instead of one per point. The teeth and the line above stay a
  // quarter step from the points, off the grid's other points.
  const double tooth = 0.25 * std::min(std::fabs(sx), std::fabs(sy));
  const double along = sx > 0.0 ? tooth : -tooth;
  double y = originY;
  std::vector<int32_t> inside;
  std::vector<double> xs, measured;
  for (int32_t j = 0; j < rows; ++j) {
    // The index of the row's first level, needed because the inside points are measured only after
    // the whole row has been entered.
    const int32_t rowStart = levels.GetCount();
    inside.clear();
    xs.clear();
    double x = originX;
    for (int32_t i = 0; i < columns; ++i) {
      progress.Step();
      // Every grid point gets an entry, also those off the terrain, so the list keeps its
      // rows-by-columns shape. The entry stays at this value when no measurement replaces it,
      // including when one fails.
      levels.Insert(kNoSpotLevel, -1);
      // A point on the outline is measured on its own, with terrain on every side of it in the cut.
      if (outline.FindEdge({x, y}, kOutlineTolerance) > 0) {
        double level = kNoSpotLevel;
        if (MeasureOutlinePoint(outline, {x, y}, level))
          levels[levels.GetCount() - 1] = level;
      } else if (IsPointInPoly(outline, {x, y})) {
        inside.push_back(i);
        xs.push_back(x);
      }
      x += sx;
    }
    // Measured levels are in the order of the inside points, so each goes back through its
    // remembered column. With inside columns 2 and 5, the second level lands at rowStart + 5.
    if (MeasureRow(xs, y, along, tooth, measured))
      for (std::size_t k = 0; k < measured.size(); ++k)
        levels[rowStart + inside[k]] = measured[k];
    y += sy;
  }
  progress.Close();
  return true;
}

// --- Objects --------------------------------------------------------------------------------------------

template <typename Fill>
bool MarkerCls::CreateMarkerObject(const char* part, API_Coord position, int16_t story, int32_t kind, Fill fill) {
  // Nothing is created until the defaults, the library part and its parameters have been obtained
  // and the caller's fill function has succeeded; a false from any of them ends here without a new
  // element. The type and placement fields are set after the defaults are read, so the defaults
  // cannot override them.
  API_Element object{};
  object.header.typeID = APIElem::Object;
  if (HostElementGetDefaults(&object, nullptr) != NoError)
    return false;
  const int32_t libInd = ZR_FindLibPart(part, ZR_LibPartTypeObject);
  if (libInd <= 0)
    return false;
  MemoHolder memo;
  if (HostLibPartGetParams(libInd, nullptr, nullptr, nullptr, &memo.memo.params) != NoError)
    return false;
  object.header.typeID = APIElem::Object;
  object.header.story = story;
  object.header.layer = settings.layer;
  object.object.libInd = libInd;
  object.object.pos = position;
  object.object.xRatio = object.object.yRatio = 1.0;
  object.object.angle = 0.0;
  object.object.reflected = false;
  object.object.level = 0.0;
  object.object.idText[0] = '\0';
  if (!fill(memo.memo.params))
    return false;
  // Raised before the create call so that it is already set while the host creates the element,
  // and taken back if creation fails.
  SelfEditFlag = true;
  if (ZR_CreateElement(&object, &memo.memo, false) != NoError) {
    SelfEditFlag = false;
    return false;
  }
  // The created element is kept as the target first, because observing and tagging both work on
  // its header. A failed tag makes the whole call false although the element exists by then.
  target = object;
  HostElementObserve(&target.header, 0);
  ElementTag objectTag;
  objectTag.Clear();
  return objectTag.Write(kind, target.header);
}

namespace {

// The parameters every level marker shares: sizes 1, the display and the settings.
bool WriteLevelMarkerCommon(MarkerLP& lp, MarkerSettings& settings, int16_t map, double stepX, double stepY) {
  double one = 1.0;
  int16_t showLevel = 1, showCode = 0;
  return lp.TransferDouble(one, kParamA, 1) && lp.TransferDouble(one, kParamB, 1) &&
         lp.TransferShort(map, kParamMap, 1) && lp.TransferDouble(stepX, kParamStepX, 1) &&
         lp.TransferDouble(stepY, kParamStepY, 1) && lp.TransferShort(showLevel, kParamShowLevel, 1) &&
         lp.TransferShort(showCode, kParamShowCode, 1) && lp.TransferSettings(settings, 1);
}

}  // namespace

bool MarkerCls::CreateLevelMarker() {
  // A single marker stands at its measured point and stores map 0 with steps of 0. The data update
  // reads that map value to tell it from a grid.
  return CreateMarkerObject(kLevelPart, {point.x, point.y}, source.header.story, LevelKind, [&](GSHandle params) {
    MarkerLP lp;
    lp.AttachParams(params, true, true);
    double level = point.z;
    ZR_String code("");
    const bool ok = WriteLevelMarkerCommon(lp, settings, 0, 0.0, 0.0) &&
                    lp.TransferDouble(level, kParamSingleLevel, 1) && lp.TransferString(code, kParamCode, 1);
    lp.AttachParams(nullptr, true, true);
    return ok;
  });
}

bool MarkerCls::CreateSpotHeightMap(const ZR_Poly& outline) {
  // The levels are measured before the object is made, because the fill function only copies them
  // into the parameters.
  if (!ComputeGridLevels(outline))
    return false;
  return CreateMarkerObject(kLevelPart, {originX, originY}, source.header.story, LevelKind, [&](GSHandle params) {
    MarkerLP lp;
    lp.AttachParams(params, true, true);
    int32_t dim1 = rows, dim2 = columns;
    // The reference point is stored besides the object's position, which is the grid origin: a
    // later update builds the grid anew from this point and the stored steps.
    API_Coord reference{point.x, point.y};
    const bool ok = WriteLevelMarkerCommon(lp, settings, 1, settings.stepX, settings.stepY) &&
                    lp.TransferLevels(levels, dim1, dim2, 1) && lp.TransferReferencePoint(reference, 1);
    lp.AttachParams(nullptr, true, true);
    return ok;
  });
}

bool MarkerCls::CreatePointMarkerObject() {
  // The object sits at the plan origin with ratio 1 and angle 0, while the survey points are
  // passed with their plan coordinates.
  return CreateMarkerObject(kPointPart, {0.0, 0.0}, ZR_GetCurrentStory(), PointKind, [&](GSHandle params) {
    MarkerPtLP lp;
    lp.AttachParams(params, true, true);
    double one = 1.0;
    const bool ok = lp.TransferDouble(one, kParamA, 1) && lp.TransferDouble(one, kParamB, 1) &&
                    lp.TransferCoordinates(surveyCoords, 1) && lp.TransferCodes(surveyCodes, 1) &&
                    lp.TransferSettings(settings, 1);
    lp.AttachParams(nullptr, true, true);
    return ok;
  });
}

// --- Editing --------------------------------------------------------------------------------------------

bool MarkerCls::LoadSettings(ZR_List<API_Element>& levelMarkers, ZR_List<API_Element>& pointMarkers) {
  settings.Clear();
  // The first level marker supplies the settings shown for the whole selection; the first point
  // marker does so only when there are no level markers. An empty selection returns false.
  const bool fromLevel = levelMarkers.GetCount() > 0;
  if (!fromLevel && pointMarkers.GetCount() == 0)
    return false;
  const API_Element& first = fromLevel ? levelMarkers[0] : pointMarkers[0];
  MarkerLP levelParams;
  MarkerPtLP pointParams;
  const bool read = fromLevel ? ReadObjectSettings(first, levelParams, settings)
                              : ReadObjectSettings(first, pointParams, settings);
  if (!read)
    return false;
  // The layer belongs to the element's header and not to its parameters, so it is taken over
  // separately.
  settings.layer = first.header.layer;
  return true;
}

int32_t MarkerCls::EditSelected(ZR_List<API_Element>& levelMarkers, ZR_List<API_Element>& pointMarkers) {
  if (!ActivatePlanWindow(false))
    return kStatusDatabase;
  if (!LoadSettings(levelMarkers, pointMarkers))
    return kStatusModify;
  std::fill(std::begin(changed), std::end(changed), 0);
  const bool onlyPoints = levelMarkers.GetCount() == 0 && pointMarkers.GetCount() > 0;
  if (ui_ == nullptr || !ui_->RunMarkerDialog(settings, false, true, onlyPoints, changed))
    return 0;
  // Reached only after the dialog was accepted. The edited values go to the selected markers and
  // are not stored as the command's remembered settings.
  UndoStep step;
  return ApplyChangedSettings(levelMarkers, pointMarkers) ? 0 : kStatusModify;
}

namespace {

template <typename LP>
bool ApplyToMarkers(ZR_List<API_Element>& markers, const uint8_t (&changed)[kMarkerChangeCount],
                    const MarkerSettings& settings) {
  // Flag 1 is the layer. The header of each copy receives the chosen layer anyway, but the mask
  // names that field only when the flag is set.
  API_Element mask{};
  if (changed[1] != 0)
    API_ELEMENT_MASK_SETHEAD(mask, layer);
  for (int32_t i = 0; i < markers.GetCount(); ++i) {
    API_Element object = markers[i];
    object.header.layer = settings.layer;
    LP lp;
    // Each marker's own settings are the base and only flagged items are overwritten, so markers
    // that differ in other items keep their differences.
    if (!ChangeObjectSettings<MarkerSettings>(object, lp, mask,
                                [&](MarkerSettings& own) { CopyChangedMarkerSettings(changed, own, settings); }))
      return false;
    markers[i] = object;
  }
  return true;
}

}  // namespace

bool MarkerCls::ApplyChangedSettings(ZR_List<API_Element>& levelMarkers, ZR_List<API_Element>& pointMarkers) {
  // With no flag set the markers are not touched and the edit counts as successful.
  if (!AnySet(changed))
    return true;
  ZR_DeselectAll();
  return ApplyToMarkers<MarkerLP>(levelMarkers, changed, settings) &&
         ApplyToMarkers<MarkerPtLP>(pointMarkers, changed, settings);
}

void CopyChangedMarkerSettings(const uint8_t flags[kMarkerChangeCount], MarkerSettings& to, const MarkerSettings& from) {
  // Items are grouped by value type: short, double, and the font name as item 7. Item 1, the
  // layer, is missing here because it is written to the element header. With only flag 5 set, one
  // double is copied and the rest of the target stays.
  for (int16_t item : {0, 2, 4, 6, 9, 10, 11})
    if (flags[item] != 0)
      to.SetShort(item, from.GetShort(item));
  for (int16_t item : {3, 5, 8, 12, 13})
    if (flags[item] != 0)
      to.SetDouble(item, from.GetDouble(item));
  if (flags[7] != 0)
    to.fontName = from.fontName;
}

// --- Data update ----------------------------------------------------------------------------------------

bool MarkerCls::MoveToGridOrigin(API_Element& marker) {
  API_Element mask{};
  API_ELEMENT_MASK_SET(mask, object, pos);
  // The stored levels count from the grid origin, which can move when the terrain's box changes.
  // With reference 3 and step 5, a box minimum going from 0 to -4 moves the origin from -2 to -7.
  marker.object.pos = {originX, originY};
  return HostElementChange(&marker, &mask, nullptr, 0, true) == NoError;
}

int32_t MarkerCls::UpdateData(const API_Element& terrain, const API_Element& marker) {
  ZR_DeselectAll();
  UndoStep step;
  MemoHolder memo;
  API_Element object = marker;
  if (ZR_GetElementMemo(&memo.memo, object) != NoError)
    return kStatusModify;
  ZR_Poly outline;
  if (!LoadTerrain(terrain, true) || !outline.SetFromElement(terrain.header, 1))
    return kStatusModify;
  MarkerLP lp;
  lp.AttachMemoParams(memo.memo, true, true);
  // Detaches the parameters on every return path. It is declared after the memo and the
  // parameters, so it is destroyed before them and the memo is no longer attached when it goes.
  struct Detach {
    MarkerLP& lp;
    ~Detach() { lp.AttachParams(nullptr, true, true); }
  } detach{lp};
  // A last argument of 0 reads the parameter into the variable, and 1 writes it.
  int16_t map = 0;
  if (!lp.TransferShort(map, kParamMap, 0))
    return kStatusModify;

  if (map == 0) {
    // A single marker keeps its place and only its level is renewed. If the terrain no longer
    // reaches the point, the marker is deleted, and a successful deletion counts as a successful
    // update.
    point = {object.object.pos.x, object.object.pos.y, 0.0};
    if (!OnTerrain(outline, {point.x, point.y}))
      return ZR_DeleteElement(object.header) == NoError ? 0 : kStatusModify;
    double level = 0.0;
    if (!MeasurePoint(outline, {point.x, point.y}, level))
      return kStatusModify;
    if (!lp.TransferDouble(level, kParamSingleLevel, 1))
      return kStatusModify;
    API_Element mask{};
    return ZR_ChangeElement(&object, &memo.memo, &mask) == NoError ? 0 : kStatusModify;
  }

  // The grid is rebuilt from the values stored in the map itself, not from the command's settings,
  // which are cleared first.
  settings.Clear();
  API_Coord reference{};
  if (!lp.TransferReferencePoint(reference, 0) || !lp.TransferDouble(settings.stepX, kParamStepX, 0) ||
      !lp.TransferDouble(settings.stepY, kParamStepY, 0))
    return kStatusModify;
  point = {reference.x, reference.y, 0.0};
  if (!OnTerrain(outline, reference))
    return ZR_DeleteElement(object.header) == NoError ? 0 : kStatusModify;
  // Steps of 0 or less (changed outside the add-on) would never end the grid: the map stays as it is.
  if (!GridFits())
    return kStatusModify;
  // The update asks for the same confirmation as a new map; declining leaves the map as it is and
  // returns 0.
  if (!ComputeGrid())
    return 0;
  if (!ComputeGridLevels(outline))
    return kStatusModify;
  // Rows and columns are written together with the levels, as the changed box may give the grid
  // another size.
  int32_t dim1 = rows, dim2 = columns;
  if (!lp.TransferLevels(levels, dim1, dim2, 1))
    return kStatusModify;
  if (ZR_ChangeElementMemo(&object, &memo.memo) != NoError)
    return kStatusModify;
  // The memo change may give the object a new index: its record is read again by GUID.
  if (ZR_GetElementByGuid(&object, object.header.guid, APIElem::Object) != NoError)
    return kStatusModify;
  return MoveToGridOrigin(object) ? 0 : kStatusModify;
}
