/*
 * Turns clicks into tagged hotspots, writes dialog edits into selected ones and repairs the plan
 * after element notifications. Insertion loops over AskPosition, a palette read and CreatePoint,
 * passing the click through position and the point's data through settings. Editing loads the
 * first point, runs the dialog and writes the flagged fields into each selected point.
 * Notifications enter through HandlePointNotification and reach static handlers, which collect the
 * tagged elements anew on each call and keep no state between calls. SelfEditFlag links both
 * paths: while insertion holds it set, a code 1 notification is ignored.
 */
#include "terrain/tools/SurveyPoints.h"

#include <cmath>
#include <cstring>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/elements/ZR_Elements.h"
#include "common/elements/ZR_Input.h"
#include "common/addon/ZR_Language.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainTexts.h"

namespace {

constexpr int32_t kSurveyPointKind = 1;
constexpr int32_t kConstraintLineKind = 2;
constexpr int16_t kPromptList = 32525;
constexpr int32_t kPointPrompt = 7;

// Each axis is tested alone, so points 9e-8 apart in both x and y still coincide although their
// distance is about 1.27e-7. Heights play no part.
bool Coincide(const API_Coord& a, const API_Coord& b) {
  return std::fabs(a.x - b.x) < kSurveyPointTolerance && std::fabs(a.y - b.y) < kSurveyPointTolerance;
}

// One "External command" step around a change of the project.
struct UndoStep {
  // The destructor closes the step, so early returns inside the scope cannot leave it open.
  // Copying is deleted because a copy would close the step a second time.
  UndoStep() { ZR_BeginUndoCommand(static_cast<int16_t>(TerrainUndoNames + ZR_LanguageOffset), 2, nullptr, false); }
  ~UndoStep() { ZR_EndUndoCommand(); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;
};

int32_t IndexByGuid(const ZR_List<API_Element>& list, const API_Guid& guid) {
  for (int32_t i = 0; i < list.GetCount(); ++i)
    if (ZR_GuidsEqual(list[i].header.guid, guid))
      return i;
  return -1;
}

// Another survey point (a different GUID) at the element's position.
bool OtherPointAt(const ZR_List<API_Element>& points, const API_Element& element) {
  // The collected points can include the element itself, so its own GUID is passed over; otherwise
  // every point would count as standing on another.
  for (int32_t i = 0; i < points.GetCount(); ++i)
    if (ZR_GuidsDiffer(points[i].header.guid, element.header.guid) && Coincide(points[i].hotspot.pos, element.hotspot.pos))
      return true;
  return false;
}

// Keeps out in step with heads, entry for entry, which HandleNewPoints relies on when it deletes
// from both lists by one index. The caller passes an empty list; one unreadable element fails the
// whole call.
bool ReadNotified(const ZR_List<API_Elem_Head>& heads, ZR_List<API_Element>& out) {
  for (int32_t i = 0; i < heads.GetCount(); ++i) {
    API_Element element{};
    if (ZR_GetElementByGuid(&element, heads[i].guid, heads[i].typeID) != NoError)
      return false;
    out.Insert(element, -1);
  }
  return true;
}

bool IsSurveyPoint(const API_Element& element) {
  ElementTag tag;
  return element.header.typeID == APIElem::Hotspot && tag.ReadFromHead(kSurveyPointKind, element.header, false);
}

}  // namespace

// The second read runs only when the head carries the tag, and both fill the same object, so the
// tag's contents count only after true.
bool ReadSurveyPointTag(const API_Elem_Head& head, ElementTag& tag) {
  return tag.ReadFromHead(kSurveyPointKind, head, false) &&
         tag.ReadByIndex(kSurveyPointKind, head.index, APIElem::Hotspot, false);
}

// The type is tested first because hotspot.pos has a meaning only for hotspots; any other element
// simply gives false.
bool IsHotspotAt(const API_Element& element, const API_Coord& position) {
  return element.header.typeID == APIElem::Hotspot && Coincide(element.hotspot.pos, position);
}

PointTool::PointTool(CommandSettings& manager, PointToolUi* ui) : manager_(manager), ui_(ui) {}

// --- Insertion --------------------------------------------------------------------------------------

int32_t PointTool::InsertPoints() {
  if (!ActivatePlanWindow(false))
    return 42;
  settings = manager_.pointSettings;
  ui_->OpenPalette(1);
  SelfEditFlag = true;
  bool made = false;
  int32_t status = 0;
  while (AskPosition(status)) {
    // Read after the click, so values typed into the palette while the input was waiting already
    // apply to this point.
    ui_->ReadPalette(manager_.pointSettings);
    settings = manager_.pointSettings;
    // A layer the user will not show or unlock takes no point; the input goes on.
    if (!ZR_CheckLayerUsable(settings.layer))
      continue;
    bool created;
    {
      // The host may hand over the notifications of each step as soon as it closes, and the monitor's
      // reaction then clears the flag: it is set again for every point the tool makes.
      SelfEditFlag = true;
      // Every point gets its own undo step. The inner block closes it before the palette is
      // refilled or an error is shown, which is why created is declared outside.
      UndoStep step;
      created = CreatePoint();
    }
    if (created) {
      // CreatePoint has already stored the advanced number in the manager, so the palette now
      // shows what the next click will get.
      ui_->FillPalette(manager_.pointSettings);
      made = true;
    } else {
      ReportCommandError(43, -1);
    }
  }
  ui_->ClosePalette();
  // With at least one point made, the flag stays set for notifications still to come. With none
  // made it is cleared here, else the next code 1 notification would be skipped.
  if (!made)
    SelfEditFlag = false;
  return status;
}

bool PointTool::AskPosition(int32_t& status) {
  const ZR_String prompt = TerrainText(kPromptList, kPointPrompt);
  // Left only by a return: cancel ends with 0, a failed input with 12, a usable click with true.
  for (;;) {
    API_Coord3D point{};
    API_Neig neig{};
    GSErrCode err = ZR_GetPoint(&point, &neig, prompt.GetText(), nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                                nullptr, false);
    if (err == APIERR_CANCEL) {
      status = 0;
      return false;
    }
    if (err != NoError) {
      status = 12;
      return false;
    }
    ElementTag tag;
    // Goes by the element the host reports under the cursor; a hotspot without the survey tag is
    // no obstacle and its position is accepted.
    if (neig.neigID == APINeig::Hotspot && tag.ReadByGuid(kSurveyPointKind, neig.guid, APIElem::Hotspot, false)) {
      ReportCommandError(31, -1);
      continue;
    }
    position = point;
    status = 0;
    return true;
  }
}

bool PointTool::CreatePoint() {
  API_Element element{};
  element.header.typeID = APIElem::Hotspot;
  // The defaults fill the whole element, so they come before the tool's own values; the other way
  // round they would overwrite them.
  if (HostElementGetDefaults(&element, nullptr) != NoError)
    return false;
  element.header.layer = settings.layer;
  element.header.guid = API_Guid{};
  element.header.story = ZR_GetCurrentStory();
  element.hotspot.pen = settings.pen2D;
  // The z of the click is dropped and the height stays 0; the altitude lives in the tag alone.
  element.hotspot.pos = {position.x, position.y};
  element.hotspot.height = 0.0;
  if (ZR_CreateElement(&element, nullptr, false) != NoError)
    return false;
  // Observing and tagging need the index and head that the host fills in on creation, so both
  // follow ZR_CreateElement.
  if (ZR_ObserveElement(element.header.typeID, element.header.index) != NoError)
    return false;
  ElementTag tag;
  tag.code = settings.code;
  tag.number = settings.nextNumber;
  tag.level = settings.elevation;
  tag.hasNumber = 1;
  if (!tag.Write(kSurveyPointKind, element.header))
    return false;
  // The number advances only once the tag is written, so a failed attempt leaves it for the next
  // click. Storing the settings in the manager carries it on to later points and commands.
  settings.AdvancePointNumber();
  manager_.pointSettings = settings;
  return true;
}

// --- Edit of selected points ------------------------------------------------------------------------

bool PointTool::LoadFromPoint(const ZR_List<API_Element>& points) {
  // An empty selection has no first point to show in the dialog, and EditSelected turns this false
  // into 43.
  if (points.GetCount() == 0)
    return false;
  const API_Element& first = points[0];
  ElementTag tag;
  if (!ReadSurveyPointTag(first.header, tag))
    return false;
  settings.pen2D = first.hotspot.pen;
  settings.layer = first.header.layer;
  settings.code = tag.code;
  settings.nextNumber = tag.number;
  settings.elevation = tag.level;
  return true;
}

int32_t PointTool::EditSelected(const ZR_List<API_Element>& points) {
  if (!LoadFromPoint(points))
    return 43;
  // The dialog fills a local array that is copied to changes only after OK, so Cancel leaves the
  // member's earlier flags alone.
  uint8_t flags[PointChange::Count] = {};
  if (!ui_->RunPointDialog(settings, flags))
    return 0;
  std::memcpy(changes, flags, sizeof changes);
  bool applied;
  {
    UndoStep step;
    applied = ApplyEdits(points);
  }
  if (!applied)
    return 43;
  ZR_Rebuild(0);
  return 0;
}

bool PointTool::ApplyEdits(const ZR_List<API_Element>& points) {
  bool any = false;
  for (uint8_t flag : changes)
    any = any || flag != 0;
  // OK without a change counts as success and returns before the deselection, so the selection
  // survives.
  if (!any)
    return true;
  ZR_DeselectAll();
  const bool tagChange = changes[PointChange::Code] || changes[PointChange::Number] || changes[PointChange::Altitude];
  for (int32_t i = 0; i < points.GetCount(); ++i) {
    API_Element element = points[i];
    element.hotspot.pen = settings.pen2D;
    element.header.layer = settings.layer;
    // The zeroed mask means that no field changes; bytes set to 0xFF mark the fields to take over.
    // Pen and layer are put into every element above, but with only Pen flagged each point keeps
    // its own layer.
    API_Element mask{};
    if (changes[PointChange::Pen])
      std::memset(&mask.hotspot.pen, 0xFF, sizeof mask.hotspot.pen);
    if (changes[PointChange::Layer])
      std::memset(&mask.header.layer, 0xFF, sizeof mask.header.layer);
    // Each point's own tag is read and only flagged fields replaced: changing the code of points 7
    // and 8 leaves them numbered 7 and 8. Without a tag change the read is saved.
    if (tagChange) {
      ElementTag tag;
      if (!ReadSurveyPointTag(element.header, tag))
        return false;
      if (changes[PointChange::Code])
        tag.code = settings.code;
      if (changes[PointChange::Number])
        tag.number = settings.nextNumber;
      if (changes[PointChange::Altitude])
        tag.level = settings.elevation;
      tag.hasNumber = 1;
      if (!tag.Write(kSurveyPointKind, element.header))
        return false;
    }
    // A failure stops at this point with the earlier ones already changed; the caller's undo step
    // holds them together.
    if (ZR_ChangeElement(&element, nullptr, &mask) != NoError)
      return false;
  }
  return true;
}

// --- Reactions to the user's edits ------------------------------------------------------------------

bool PointTool::HandleNewPoints(CommandSettings& manager, ZR_List<API_Elem_Head>& heads) {
  PlanDatabase plan;
  if (!plan.Enter(ZR_Is3DWindowFront()))
    return false;
  ZR_List<API_Element> points;
  ZR_List<API_Element> notified;
  if (!CollectTaggedElements(kSurveyPointKind, APIElem::Hotspot, false, points) || !ReadNotified(heads, notified))
    return false;
  // The index moves on only for elements that stay. After a deletion the next element slides into
  // the same slot and would be missed by an increment.
  for (int32_t i = 0; i < notified.GetCount();) {
    API_Element& element = notified[i];
    if (!IsSurveyPoint(element)) {
      ++i;
      continue;
    }
    if (OtherPointAt(points, element)) {
      if (ZR_DeleteElement(element.header) != NoError)
        return false;
      // The removed copy no longer stands where the next copies are compared.
      if (int32_t at = IndexByGuid(points, element.header.guid); at >= 0)
        points.Delete(at);
      // heads belongs to the caller, so the removed copy leaves it too and no head of a deleted
      // element is handed back.
      heads.Delete(i);
      notified.Delete(i);
      continue;
    }
    if (ZR_ObserveElement(element.header.typeID, element.header.index) != NoError)
      return false;
    ElementTag tag;
    if (!ReadSurveyPointTag(element.header, tag))
      return false;
    // A copy arrives with the original's tag. Only its altitude is kept; code and number come from
    // the current settings, and the number advances per copy so that several copies do not share
    // one.
    const double altitude = tag.level;
    tag.Clear();
    tag.number = manager.pointSettings.nextNumber;
    tag.code = manager.pointSettings.code;
    tag.level = altitude;
    tag.hasNumber = 1;
    if (!tag.Write(kSurveyPointKind, element.header))
      return false;
    manager.pointSettings.AdvancePointNumber();
    ++i;
  }
  return true;
}

bool PointTool::HandleMovedPoints(ZR_List<API_Elem_Head>& heads, const ParentLookup& parents) {
  PlanDatabase plan;
  if (!plan.Enter(ZR_Is3DWindowFront()))
    return false;
  ZR_List<API_Element> points;
  ZR_List<API_Element> lines;
  ZR_List<API_Element> moved;
  if (!CollectTaggedElements(kSurveyPointKind, APIElem::Hotspot, false, points) ||
      !CollectTaggedElements(kConstraintLineKind, APIElem::Line, false, lines) || !ReadNotified(heads, moved))
    return false;
  for (int32_t i = 0; i < moved.GetCount();) {
    API_Element& element = moved[i];
    const API_Element* before = parents.Find(element.header.guid);
    // Going back needs the state before the edit, so a point unknown to parents stays where it is.
    // A returned point leaves the moved list, since lines on its old position must not follow.
    if (IsSurveyPoint(element) && OtherPointAt(points, element) && before != nullptr) {
      element.hotspot.pos = before->hotspot.pos;
      API_Element mask{};
      std::memset(&mask.hotspot.pos, 0xFF, sizeof mask.hotspot.pos);
      if (ZR_ChangeElement(&element, nullptr, &mask) != NoError)
        return false;
      moved.Delete(i);
      continue;
    }
    ++i;
  }
  // A line end on the previous position of a moved point takes the point's new position.
  auto follow = [&](API_Coord& end) {
    // Stops at the first match, so an end is shifted once. If A moves from (0,0) to (5,0) and B
    // from (5,0) to (9,0), a line end at (0,0) lands on (5,0) and is not carried on to (9,0).
    for (int32_t m = 0; m < moved.GetCount(); ++m) {
      const API_Element* before = parents.Find(moved[m].header.guid);
      if (before != nullptr && IsHotspotAt(*before, end)) {
        end = moved[m].hotspot.pos;
        return true;
      }
    }
    return false;
  };
  for (int32_t l = 0; l < lines.GetCount(); ++l) {
    API_Element line = lines[l];
    // Both ends are worked out before they are combined; a direct || would skip the second end
    // whenever the first had moved.
    const bool startMoved = follow(line.line.begC);
    const bool endMoved = follow(line.line.endC);
    const bool changed = startMoved || endMoved;
    if (!changed)
      continue;
    API_Element mask{};
    // Both ends are masked even if one moved; the other is written back with its unchanged value.
    std::memset(&mask.line.begC, 0xFF, sizeof mask.line.begC);
    std::memset(&mask.line.endC, 0xFF, sizeof mask.line.endC);
    if (ZR_ChangeElement(&line, nullptr, &mask) != NoError)
      return false;
  }
  return true;
}

bool PointTool::HandleDeletedPoints() {
  // With the 3D window in front nothing is checked, and that counts as success.
  if (ZR_Is3DWindowFront())
    return true;
  ZR_List<API_Element> points;
  ZR_List<API_Element> lines;
  if (!CollectTaggedElements(kSurveyPointKind, APIElem::Hotspot, false, points) ||
      !CollectTaggedElements(kConstraintLineKind, APIElem::Line, false, lines))
    return false;
  auto onPoint = [&](const API_Coord& end) {
    for (int32_t i = 0; i < points.GetCount(); ++i)
      if (Coincide(points[i].hotspot.pos, end))
        return true;
    return false;
  };
  // Checks every collected constraint line against the points still there: one end without a point
  // is enough to delete the line, so removing P2 also removes a line from P1 to P2.
  for (int32_t i = 0; i < lines.GetCount(); ++i)
    if (!onPoint(lines[i].line.begC) || !onPoint(lines[i].line.endC))
      if (ZR_DeleteElement(lines[i].header) != NoError)
        return false;
  return true;
}

bool HandlePointNotification(int32_t code, ZR_List<API_Elem_Head>& heads, const ParentLookup& parents) {
  switch (code) {
    // Code 1 yields to the flag because insertion has already numbered and observed its points;
    // handling them again would renumber them. Code 2 runs regardless of the flag.
    case 1:
      if (SelfEditFlag)
        return true;
      return PointTool::HandleNewPoints(TheCommandManager(), heads);
    case 2:
      return PointTool::HandleNewPoints(TheCommandManager(), heads);
    case 4:
      return PointTool::HandleMovedPoints(heads, parents);
    case 5:
      return PointTool::HandleDeletedPoints();
    default:
      return true;
  }
}
