/*
 * Works on the "GD3_ROAD" objects that show a road in section. Create fills the host's object tool
 * from a road and remembers the road's result object in PendingSectionLink; when the host reports
 * the placed object, TagNewSections writes that link into its tag. From then on the tag joins the
 * two: a road update searches the floor plan and the section windows for objects with a matching
 * link and rewrites their geometry, while SectionCls::Update carries levels the other way and ends
 * in RoadCls::Update. Database switches frame most of the work, because elements are read and
 * written in the current database.
 */
#include "terrain/tools/objects/RoadSections.h"

#include <algorithm>

#include "common/elements/ZR_Elements.h"
#include "common/dialogs/ZR_Fonts.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/api/APIDatabase.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/objects/Roads.h"
#include "terrain/tools/ToolSteps.h"
#include "terrain/tools/objects/SettingsEditRows.h"
#include "terrain/shell/TerrainPalette.h"

// Shared state between SectionCls::Create, which sets it, and TagNewSections, which consumes it in
// a later host notification. A second Create before the placement overwrites it, so the next
// section placed belongs to the road chosen last.
API_Guid PendingSectionLink{};

namespace {

using ToolSteps::ChangeObjectSettings;
using ToolSteps::MemoHolder;
using ToolSteps::PlanFrom3D;
using ToolSteps::UndoStep;

constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusModify = 43;

constexpr int32_t kSectionKind = SectionCls::Kind;
// A value other than 0 in this parameter makes the object a section; the road's own objects read
// as 0 and are dropped by FilterRoadSections.
constexpr int32_t kSectionParam = 46;
// Set back to 0 whenever the code here writes or takes over a section's geometry, in the section
// and, after levels were carried over, in the road too.
constexpr int32_t kFlagModifiedParam = 63;
constexpr const char* kRoadPart = "GD3_ROAD";

// "sezione" of a "GD3_ROAD" object; false when its parameters cannot be read.
bool ReadSectionFlag(const API_Element& object, int16_t& section) {
  MemoHolder memo;
  if (ZR_GetElementMemoPart(&memo.memo, object) != NoError)
    return false;
  // The last argument of the Transfer calls gives the direction: 0 reads the parameter into the
  // variable, 1 writes the variable into the parameter.
  RoadLP lp(RoadCls::Kind);
  lp.AttachMemoParams(memo.memo, true, true);
  const bool read = lp.TransferShort(section, kSectionParam, 0);
  // Detaches the reader from the memo's parameters, which belong to the memo holder and not to lp.
  // The same step follows each use of a RoadLP in these functions, on failure as well.
  lp.AttachParams(nullptr, true, true);
  return read;
}

// The element of the head, read again from the current database.
bool ReadHead(const API_Elem_Head& head, API_Element& element) {
  element = API_Element{};
  element.header.typeID = head.typeID;
  element.header.index = head.index;
  element.header.guid = head.guid;
  return HostElementGet(&element) == NoError;
}

// The front window as the host describes it; a window the host cannot name counts as the floor plan.
API_WindowInfo FrontWindow() {
  API_WindowInfo front{};
  if (HostDatabaseRequest(HostOps::FourCC("GWIN"), &front, nullptr) != NoError)
    front.typeID = APIWind::FloorPlan;
  return front;
}

// The section's edge-line levels into the road's nodes of the same index (left with left, right with
// right); a node only one of the two lines has keeps the road's level.
void TakeSectionLevels(ZR_List<ZR_Coord3DLong>& road, const ZR_List<ZR_Coord3DLong>& section) {
  // Pairs nodes by index up to the shorter line. With 4 road nodes and 3 section nodes, nodes 0 to
  // 2 take the section's z and node 3 keeps its own. x and y are left alone, so a section can
  // change a road's heights but not its course.
  const int32_t common = std::min(road.GetCount(), section.GetCount());
  for (int32_t i = 0; i < common; ++i)
    road[i].z = section[i].z;
}

}  // namespace

// --- Telling sections from roads ---------------------------------------------------------------------

bool IsRoadObject(int32_t libInd, const API_Element& element, bool& flag) {
  // The flag repeats the return value, which lets a caller test the object and its parameters in
  // one condition and still know afterwards which part of the test failed.
  flag = element.header.typeID == APIElem::Object && element.object.libInd == libInd &&
         ZR_IsLibPartPresent(element.object.libInd);
  return flag;
}

bool FilterRoadSections(ZR_List<API_Element>& list) {
  // An empty list is answered before the library part is looked up, so it succeeds even when
  // "GD3_ROAD" is not loaded.
  if (list.GetCount() == 0)
    return true;
  const int32_t libInd = ZR_FindLibPart(kRoadPart, ZR_LibPartTypeObject);
  if (libInd < 0)
    return false;
  // With the 3D window in front the parameters are read from the floor plan database; the 3D
  // database is made current again below, also after a failed read.
  const bool front3D = ZR_Is3DWindowFront();
  if (front3D && ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) != NoError)
    return false;
  bool read = true;
  // The index moves on only past an element that stays. Deleting entry i brings the next one to
  // the same index, so a step forward there would skip it.
  for (int32_t i = 0; i < list.GetCount();) {
    bool road = false;
    int16_t section = 0;
    // The parameters are read only for objects of the road part; other elements leave road false
    // and are removed without a read. A failed read stops the loop, and the list then still holds
    // entries that were not checked.
    if (IsRoadObject(libInd, list[i], road) && !ReadSectionFlag(list[i], section)) {
      read = false;
      break;
    }
    if (road && section != 0)
      ++i;
    else
      list.Delete(i);
  }
  if (front3D) {
    ZR_SetCurrentDatabaseKind(APIWind::ThreeD);
    ZR_Rebuild(0);
  }
  return read;
}

// --- New sections ------------------------------------------------------------------------------------

// Only new elements concern the sections: a section placed with the prepared object tool.
bool RoadCls::ReactToNotification(int32_t code, ZR_List<API_Elem_Head>& heads) {
  if (code != APINotifyElement::New)
    return true;
  return TagNewSections(heads);
}

bool TagNewSections(ZR_List<API_Elem_Head>& heads) {
  if (heads.GetCount() == 0)
    return true;
  const int32_t libInd = ZR_FindLibPart(kRoadPart, ZR_LibPartTypeObject);
  if (libInd < 0)
    return false;
  // Entering the plan database comes before the heads are read, since ReadHead fetches each
  // element from whatever database is current.
  PlanDatabase plan;
  if (!plan.Enter())
    return false;
  // All heads are read before anything is tagged, so one unreadable head ends the call with no tag
  // written and the pending link still in place.
  ZR_List<API_Element> elements;
  for (int32_t i = 0; i < heads.GetCount(); ++i) {
    API_Element element;
    if (!ReadHead(heads[i], element))
      return false;
    elements.Insert(element, -1);
  }
  bool tied = false;
  for (int32_t i = 0; i < elements.GetCount(); ++i) {
    API_Element& element = elements[i];
    bool road = false;
    int16_t section = 0;
    // New elements that are no sections, or whose parameters cannot be read, are passed over and
    // do not fail the notification.
    if (!IsRoadObject(libInd, element, road) || !ReadSectionFlag(element, section) || section == 0)
      continue;
    // Observation covers tagged and untagged sections alike; only the link below depends on the
    // missing tag.
    ZR_ObserveElement(APIElem::Object, element.header.index);
    ElementTag tag;
    // Only the placement the section command prepared is tied to its road, and only once: a section
    // pasted later carries no road of ours and stays untied.
    if (!tag.ReadFromHead(kSectionKind, element.header, false) && !PendingSectionLink.IsNull()) {
      tag.Clear();
      tag.roadLink = ZR_GuidToString(PendingSectionLink);
      if (!tag.Write(kSectionKind, element.header))
        return false;
      tied = true;
    }
    // The caller's list gets the head as it stands after the tag was written. The index i fits
    // both lists because elements was filled in the order of heads.
    heads[i] = element.header;
  }
  // Cleared after the loop and only if a section was tied. A notification about other elements
  // leaves the link waiting for the placement still to come.
  if (tied)
    PendingSectionLink = API_Guid{};
  return true;
}

// --- SectionCls --------------------------------------------------------------------------------------

SectionCls::SectionCls(CommandSettings& manager, SectionToolUi* ui) : manager_(manager), ui_(ui) {
  settings.SetDefaults(ZR_GetDefaultFontName().GetText());
}

void SectionCls::EditDefaults() {
  // The dialog works on a fresh copy of the stored defaults, so a cancel leaves the manager's
  // settings as they were.
  settings = manager_.sectionSettings;
  if (ui_ != nullptr && ui_->RunSectionDialog(settings, changed))
    manager_.sectionSettings = settings;
}

int32_t SectionCls::Create(const API_Element& road) {
  ZR_DeselectAll();
  if (!ActivatePlanWindow(false))
    return kStatusDatabase;
  settings = manager_.sectionSettings;
  if (ui_ == nullptr || !ui_->RunSectionDialog(settings, changed))
    return 0;
  // OK in the dialog stores the settings as new defaults at this point, and they stay stored even
  // if one of the later steps answers 43.
  manager_.sectionSettings = settings;

  const int32_t libInd = ZR_FindLibPart(kRoadPart, ZR_LibPartTypeObject);
  MemoHolder memo;
  // The section starts as a copy of the road's own parameters, so its geometry is already that of
  // the road; the writes below change only what makes it a section.
  if (libInd < 0 || ZR_GetElementMemo(&memo.memo, road) != NoError)
    return kStatusModify;
  RoadLP lp(RoadCls::Kind);
  lp.AttachMemoParams(memo.memo, true, true);
  SectionSettings written = settings;
  int16_t section = 1, modified = 0;
  // The section records the GUID of the road it was made from here, whereas
  // RoadCls::CreateGroupObject writes a null GUID to the same parameter for the road's own
  // objects.
  API_Guid original = road.header.guid;
  const bool prepared = lp.TransferSectionSettings(written, 1) && lp.TransferShort(section, kSectionParam, 1) &&
                        lp.TransferOriginalFlag(original, 1) && lp.TransferShort(modified, kFlagModifiedParam, 1);
  lp.AttachParams(nullptr, true, true);
  if (!prepared)
    return kStatusModify;
  // The road also supplies the element defaults of the object tool. Only the layer is replaced, by
  // the one from the section settings.
  API_Element object = road;
  object.header.layer = settings.layer;

  // The road's tag names its result object, the one its sections are tied to.
  ElementTag tag;
  API_Guid result{};
  if (!tag.ReadResultLinks(RoadCls::Kind, road.header, &result, nullptr, nullptr, false))
    return kStatusModify;
  // Must be set before the user can place anything: the section itself is created later by the
  // host, and TagNewSections has no other way to learn its road.
  PendingSectionLink = result;
  return ZR_SetToolLibPartDefaults(libInd, memo.memo.params, &object, nullptr, APIElem::Object, 0) == NoError
             ? 0
             : kStatusModify;
}

bool SectionCls::ReadFirstSettings(const ZR_List<API_Element>& sections) {
  return ToolSteps::ReadFirstSettings(ToolSteps::kSectionItems.items, sections, RoadLP(RoadCls::Kind), settings);
}

int32_t SectionCls::EditSelected(ZR_List<API_Element>& sections) {
  // Reading, dialog and writing are handed over as callbacks that share settings and changed, so
  // the flags set by the dialog decide what ApplyChangedSettings writes.
  return ToolSteps::EditSettingsInPlan(
      ToolSteps::kSectionEdit, [&] { return ReadFirstSettings(sections); },
      [&] { return ui_ != nullptr && ui_->RunSectionDialog(settings, changed); },
      [&] { return ApplyChangedSettings(sections); });
}

bool SectionCls::ApplyChangedSettings(ZR_List<API_Element>& sections) {
  // Each section's own settings are the target of the copy and the dialog's are the source, so
  // items without a flag keep their differing values from section to section.
  return ToolSteps::WriteChangedItems<SectionSettings>(
      ToolSteps::kSectionItems, changed, {settings.layer, 0, 0, ZR_String("")}, sections,
      [] { return RoadLP(RoadCls::Kind); },
      [&](SectionSettings& own) { SectionSettings::CopyChanged(changed, own, settings); });
}

int32_t SectionCls::Update(const API_Element& target) {
  // The front window is noted before any database switch, as it decides where the section is
  // stored and which window comes back at the end.
  const API_WindowInfo front = FrontWindow();
  const bool from3D = front.typeID == APIWind::ThreeD;
  const bool fromSection = front.typeID == APIWind::Section;
  auto backToFront = [&] {
    if (from3D || fromSection)
      ZR_ChangeWindow(front);
  };
  int32_t status = kStatusModify;
  {
    // One undo step spans the section, its road and all that the road's update rewrites. That is
    // why the road is updated below without a step of its own.
    UndoStep step;
    if (from3D && ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) != NoError)
      return kStatusModify;
    API_Element section = target;
    MemoHolder sectionMemo;
    RoadLP sectionLp(RoadCls::Kind);
    int16_t unmodified = 0;
    API_Guid road{};
    ElementTag tag;
    if (ZR_GetElementMemo(&sectionMemo.memo, section) != NoError) {
      backToFront();
      return kStatusModify;
    }
    sectionLp.AttachMemoParams(sectionMemo.memo, true, true);
    // The flag is cleared in the memo only; it reaches the element with the ZR_ChangeElementMemo
    // call that stores the section.
    const bool reset = sectionLp.TransferShort(unmodified, kFlagModifiedParam, 1);
    sectionLp.AttachParams(nullptr, true, true);
    // A section window's section is stored at once, before the work moves to the floor plan.
    if (!reset || !tag.ReadLinkGuid(kSectionKind, section.header, &road, false) ||
        (fromSection && ZR_ChangeElementMemo(&section, &sectionMemo.memo) != NoError)) {
      backToFront();
      return kStatusModify;
    }
    if (road.IsNull()) {
      // Tied to no road: the section has nothing to show.
      const bool deleted = ZR_DeleteElement(section.header) == NoError;
      if (from3D)
        ZR_SetCurrentDatabaseKind(APIWind::ThreeD);
      return deleted ? 0 : kStatusModify;
    }
    if (fromSection && ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) != NoError)
      return kStatusModify;
    status = [&] {
      API_Element roadObject{};
      MemoHolder roadMemo;
      if (ZR_GetElementByGuid(&roadObject, road, APIElem::Object) != NoError ||
          ZR_GetElementMemo(&roadMemo.memo, roadObject) != NoError)
        return kStatusModify;
      ZR_List<ZR_Coord3DLong> sectionLeft, sectionRight, roadLeft, roadRight;
      // The levels come from the memo read at the start, which is still valid after the switch to
      // the floor plan. The road object is fetched by the GUID in the tag.
      sectionLp.AttachMemoParams(sectionMemo.memo, true, true);
      bool ok = sectionLp.TransferLeftBasePerimeter(sectionLeft, 0) &&
                sectionLp.TransferRightBasePerimeter(sectionRight, 0);
      sectionLp.AttachParams(nullptr, true, true);
      RoadLP roadLp(RoadCls::Kind);
      roadLp.AttachMemoParams(roadMemo.memo, true, true);
      // The road's lines are read, given the new levels and written back to the same memo. Both
      // sides are in stored order, so the right line needs no reversal here.
      if (ok && roadLp.TransferLeftBasePerimeter(roadLeft, 0) && roadLp.TransferRightBasePerimeter(roadRight, 0)) {
        TakeSectionLevels(roadLeft, sectionLeft);
        TakeSectionLevels(roadRight, sectionRight);
        int16_t roadUnmodified = 0;
        ok = roadLp.TransferLeftBasePerimeter(roadLeft, 1) && roadLp.TransferRightBasePerimeter(roadRight, 1) &&
             roadLp.TransferShort(roadUnmodified, kFlagModifiedParam, 1);
      } else {
        ok = false;
      }
      roadLp.AttachParams(nullptr, true, true);
      // The road is stored first, then the section unless its window already did so, and then the
      // result group is synchronised, so that the road's update starts from the new levels.
      if (!ok || ZR_ChangeElementMemo(&roadObject, &roadMemo.memo) != NoError ||
          (!fromSection && ZR_ChangeElementMemo(&section, &sectionMemo.memo) != NoError) ||
          !SyncResultGroup(roadObject.header, RoadCls::Kind, false))
        return kStatusModify;
      // The section takes the road's new geometry through the road's update; a road that cannot be
      // updated leaves the section's levels in a road that no longer matches its terrain, which the
      // user must hear of.
      RoadCls tool(manager_, nullptr);
      return tool.Update(roadObject, false) == 0 ? 0 : kStatusModify;
    }();
    backToFront();
  }
  if (status == 0 && fromSection)
    TerrainPaletteArrangeForWindow();
  return status;
}

// --- A road's geometry into its sections ------------------------------------------------------------

bool UpdateSectionsInCurrentDatabase(const API_Guid& result, const SectionGeometry& geometry, int32_t& changed) {
  // Reset first, so the count refers to this database alone even when the call fails early.
  changed = 0;
  ZR_List<API_Element> sections;
  if (!CollectElementsOfType(APIElem::Object, sections) || !FilterRoadSections(sections))
    return false;
  for (int32_t i = 0; i < sections.GetCount(); ++i) {
    API_Element section = sections[i];
    ElementTag tag;
    API_Guid link{};
    if (!tag.ReadLinkGuid(kSectionKind, section.header, &link, false))
      return false;
    // Compared with the road's result object, the GUID that Create put into the pending link.
    // Sections of other roads are left untouched.
    if (!(link == result))
      continue;
    ToolSteps::MemoHolder memo;
    if (ZR_GetElementMemo(&memo.memo, section) != NoError)
      return false;
    RoadLP lp(6);
    lp.AttachMemoParams(memo.memo, true, true);
    // The geometry is shared by all sections and held by const reference, so each section writes
    // from copies of its own.
    ZR_List<ZR_Coord3DLong> left = geometry.leftEdge, right = geometry.rightEdge;
    ZR_List<API_Coord3D> leftRoad = geometry.leftRoad, rightRoad = geometry.rightRoad;
    int16_t modified = 0;
    const bool ok = lp.TransferLeftBasePerimeter(left, 1) && lp.TransferRightBasePerimeter(right, 1) &&
                    lp.TransferLeftEdge(leftRoad, 1) && lp.TransferRightEdge(rightRoad, 1) &&
                    lp.TransferShort(modified, kFlagModifiedParam, 1);
    lp.AttachParams(nullptr, true, true);
    if (!ok || ZR_ChangeElementMemo(&section, &memo.memo) != NoError)
      return false;
    ++changed;
  }
  return true;
}

bool UpdateSectionsInPlan(const API_Guid& result, const SectionGeometry& geometry) {
  int32_t changed = 0;
  return UpdateSectionsInCurrentDatabase(result, geometry, changed);
}

bool UpdateSectionsInWindows(const API_Guid& result, const SectionGeometry& geometry) {
  ZR_List<API_Element> markers;
  // The markers are collected once, from the database current at the call, before the loop starts
  // switching to the section databases.
  if (!CollectElementsOfType(APIElem::SectionMarker, markers))
    return false;
  bool ok = true;
  bool earlierChanged = false;
  for (int32_t i = 0; i < markers.GetCount() && ok; ++i) {
    API_DatabaseInfo window{};
    window.typeID = APIWind::Section;
    window.databaseId[0] = markers[i].marker.databaseId[0];
    window.databaseId[1] = markers[i].marker.databaseId[1];
    if (ZR_SetCurrentDatabase(window) != NoError) {
      ok = false;
      break;
    }
    ZR_DeselectAll();
    int32_t changed = 0;
    ok = UpdateSectionsInCurrentDatabase(result, geometry, changed);
    // Once one window has changed, the windows after it are rebuilt too. If the second of four
    // holds the road's section, windows 2, 3 and 4 are rebuilt and window 1 is not.
    if (ok && (changed > 0 || earlierChanged))
      ZR_Rebuild(0);
    earlierChanged = earlierChanged || changed > 0;
  }
  // Back to the floor plan whatever happened in the windows.
  return ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) == NoError && ok;
}
