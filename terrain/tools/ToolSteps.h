#pragma once
// Scoped helpers the terrain tools share while they build their objects: the undo step, the operators
// layer opened for the build, a memo freed on every exit, and small element-record chores.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Elements.h"
#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/glue/HostCalls.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/reactions/ResultGroups.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/shell/TerrainTexts.h"

namespace ToolSteps {

// The "External command" step, closed on every exit when it was opened.
class UndoStep {
public:
  explicit UndoStep(bool open = true) {
    if (!open)
      return;
    const ZR_String name = ZR_GetLangString(static_cast<int16_t>(TerrainUndoNames + ZR_LanguageOffset), 2);
    opened_ = HostUndoOpen(name.GetLength() >= 0 ? name.GetText() : "") == NoError;
  }
  ~UndoStep() {
    if (opened_)
      HostUndoClose();
  }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

private:
  bool opened_ = false;
};

constexpr int32_t kOperatorsLayer = 3;  // add-on layer "GD_Operators"

// The operators layer shown and unlocked while the objects are made; its state given back on every exit.
class OperatorsLayerOpen {
public:
  OperatorsLayerOpen() : index_(TheAddonLayers.GetLayerIndex(kOperatorsLayer)) {
    if (index_ != 1) {
      TheAddonLayers.ChangeState(previous_, kOperatorsLayer);
      changed_ = true;
    }
  }
  ~OperatorsLayerOpen() {
    if (changed_)
      TheAddonLayers.SetState(kOperatorsLayer, previous_);
  }
  OperatorsLayerOpen(const OperatorsLayerOpen&) = delete;
  OperatorsLayerOpen& operator=(const OperatorsLayerOpen&) = delete;
  int16_t Index() const { return index_; }

private:
  int16_t index_;
  LayerState previous_;
  bool changed_ = false;
};

// A memo freed on every exit.
struct MemoHolder {
  API_ElementMemo memo{};
  ~MemoHolder() { HostElementMemoFree(&memo); }
};

inline void CopyIdText(API_Element& record, const ZR_String& text) {
  std::strncpy(record.object.idText, text.GetText(), sizeof record.object.idText - 1);
  record.object.idText[sizeof record.object.idText - 1] = '\0';
}

// A listing ID as the objects store it: its first 255 characters.
inline ZR_String ListingId(const ZR_String& name) { return name.GetLength() > 255 ? name.Mid(0, 255) : name; }

// A link taken off, or one that was not there: either way the element is no longer linked.
inline bool LinkRemoved(GSErrCode err) {
  return err == NoError || err == APIERR_LINKEXIST || err == APIERR_LINKNOTFOUND;
}

// An edit started from the 3D window works in the floor plan; `Back` returns to the 3D window,
// rebuilt when the edit changed something.
class PlanFrom3D {
public:
  PlanFrom3D() : front3D_(ZR_Is3DWindowFront()) {}
  bool Enter() const { return !front3D_ || ZR_SetCurrentDatabaseKind(1) == NoError; }
  void Back(bool rebuild) const {
    if (!front3D_)
      return;
    ZR_SetCurrentDatabaseKind(4);
    if (rebuild)
      ZR_Rebuild(0);
  }

private:
  bool front3D_;
};

// How a tool's edit of the selected objects runs around its dialog.
struct PlanEditRow {
  int32_t failed;                // the answer when the settings cannot be read or applied
  bool rebuildWhenUnread;        // the 3D window rebuilt even when the first object's settings were unread
  bool deselectBeforePlan;       // the selection cleared before the switch to the plan, else after it
  bool rebuildWhenApplyFailed;   // the 3D window rebuilt even when the changes were not all applied
};

// Editing the selected objects' settings, from the plan when the 3D window is in front: the first
// object's settings, the tool's dialog, then the changed items applied in one undo step. Answers 0, or
// `row.failed` when the settings cannot be read or applied.
template <typename Read, typename Dialog, typename Apply>
int32_t EditSettingsInPlan(const PlanEditRow& row, Read read, Dialog dialog, Apply apply) {
  if (row.deselectBeforePlan)
    ZR_DeselectAll();
  const PlanFrom3D view;
  if (!view.Enter())
    return 0;
  if (!row.deselectBeforePlan)
    ZR_DeselectAll();
  if (!read()) {
    view.Back(row.rebuildWhenUnread);
    return row.failed;
  }
  if (!dialog()) {
    view.Back(true);
    return 0;
  }
  bool done = false;
  {
    UndoStep step;
    done = apply();
  }
  view.Back(done || row.rebuildWhenApplyFailed);
  return done ? 0 : row.failed;
}

// After OK in a tool's dialog on the selected objects' settings, the dialog's change flags become the
// tool's; answers whether the dialog closed with OK.
template <typename Result>
bool TakeChanges(bool ok, const Result& result, uint8_t* changed) {
  if (ok)
    std::copy(std::begin(result.changed), std::end(result.changed), changed);
  return ok;
}

// The object's own settings read through its parameter class.
template <typename LP, typename Settings>
bool ReadObjectSettings(const API_Element& object, LP& lp, Settings& settings) {
  MemoHolder memo;
  if (ZR_GetElementMemoPart(&memo.memo, object) != NoError)
    return false;
  lp.AttachMemoParams(memo.memo, true, true);
  const bool read = lp.TransferSettings(settings, 0);
  lp.AttachParams(nullptr, true, true);
  return read;
}

// The host's change of one placed object's parameters under the mask, with its record read back.
inline bool ChangeObjectParams(API_Element& object, API_ElementMemo& memo, const API_Element& mask) {
  GSHandle heads = BMAllocateHandle(static_cast<GSSize>(sizeof(API_Elem_Head)), ALLCLEAR, 0);
  if (heads == nullptr)
    return false;
  *reinterpret_cast<API_Elem_Head*>(*heads) = object.header;
  const GSErrCode err = HostElementChangeParams(heads, 1, &object, &memo, &mask);
  if (err == NoError)
    object.header = *reinterpret_cast<API_Elem_Head*>(*heads);
  BMKillHandle(&heads);
  return err == NoError && ZR_GetElementByGuid(&object, object.header.guid, APIElem::Object) == NoError;
}

// Rewrites a placed object's own settings: reads them through its parameter class, lets `fold` put in
// the items the user changed, writes them back (then `more`, for parameters outside the settings) and
// has the host change the object. Items the user left alone keep each object's own value.
template <typename Settings, typename LP, typename Fold, typename More>
bool ChangeObjectSettings(API_Element& object, LP& lp, const API_Element& mask, Fold fold, More more) {
  MemoHolder memo;
  if (ZR_GetElementMemo(&memo.memo, object) != NoError)
    return false;
  lp.AttachMemoParams(memo.memo, true, true);
  Settings own;
  bool ok = lp.TransferSettings(own, 0);
  if (ok) {
    fold(own);
    ok = lp.TransferSettings(own, 1) && more(own, lp);
  }
  lp.AttachParams(nullptr, true, true);
  return ok && ChangeObjectParams(object, memo.memo, mask);
}

template <typename Settings, typename LP, typename Fold>
bool ChangeObjectSettings(API_Element& object, LP& lp, const API_Element& mask, Fold fold) {
  return ChangeObjectSettings<Settings>(object, lp, mask, fold, [](const Settings&, LP&) { return true; });
}

// The items of a tool's dialog that stand for fields of the object's own record; -1 where the dialog
// has no such item.
struct RecordItems {
  int16_t layer = -1;
  int16_t idText = -1;
  int16_t pen = -1;
  int16_t lineType = -1;
};

// The values the record's fields take; the listing ID already in the form the tool writes it.
struct RecordValues {
  int16_t layer = 0;
  int16_t pen = 0;
  int16_t lineType = 0;
  ZR_String name{""};
};

enum class RecordWrite {
  // Only the changed fields are written, straight into the list's records: every object keeps its own
  // value of what the user left alone.
  ChangedOnly,
  // All the fields are written into a copy that goes back into the list once the host took it; the
  // mask keeps the host to the changed ones.
  AllOnCopy,
};

// How a tool writes the items changed in its dialog into the selected objects.
struct ChangedItemsRow {
  RecordItems items;
  RecordWrite write;
  bool deselectFirst;      // the selection cleared before the objects change
  int32_t resultGroupKind; // the result group synced after each object, for this kind; -1: none
};

// Writes the changed items into every object: the record's fields by the row, the object's own settings
// through its parameter class (`makeLP` gives a fresh one per object, `fold` puts the changed items in,
// `more` writes parameters outside the settings). Nothing happens when nothing changed, `otherChange`
// counting as a change too. Stops at the first object the host does not take.
template <typename Settings, size_t N, typename MakeLP, typename Fold, typename More>
bool WriteChangedItems(const ChangedItemsRow& row, const uint8_t (&changed)[N], bool otherChange,
                       const RecordValues& values, ZR_List<API_Element>& objects, MakeLP makeLP, Fold fold,
                       More more) {
  const auto isChanged = [&](int16_t item) { return item >= 0 && changed[item] != 0; };
  if (!otherChange && std::none_of(std::begin(changed), std::end(changed), [](uint8_t flag) { return flag != 0; }))
    return true;
  if (row.deselectFirst)
    ZR_DeselectAll();
  const RecordItems& items = row.items;
  API_Element mask{};
  if (isChanged(items.layer))
    API_ELEMENT_MASK_SETHEAD(mask, layer);
  if (isChanged(items.idText))
    API_ELEMENT_MASK_SET(mask, object, idText);
  if (isChanged(items.pen))
    API_ELEMENT_MASK_SET(mask, object, pen);
  if (isChanged(items.lineType))
    API_ELEMENT_MASK_SET(mask, object, ltypeInd);
  const bool all = row.write == RecordWrite::AllOnCopy;
  const auto writes = [&](int16_t item) { return item >= 0 && (all || changed[item] != 0); };
  for (int32_t i = 0; i < objects.GetCount(); ++i) {
    API_Element object = objects[i];
    if (writes(items.layer))
      object.header.layer = values.layer;
    if (writes(items.pen))
      object.object.pen = values.pen;
    if (writes(items.lineType))
      object.object.ltypeInd = values.lineType;
    if (writes(items.idText))
      CopyIdText(object, values.name);
    auto lp = makeLP();
    const bool ok = ChangeObjectSettings<Settings>(object, lp, mask, fold, more) &&
                    (row.resultGroupKind < 0 || SyncResultGroup(object.header, row.resultGroupKind, false));
    // Written straight into the list, the record keeps what was written even when the host refused it.
    if (ok || !all)
      objects[i] = object;
    if (!ok)
      return false;
  }
  return true;
}

// The fields of a tool's settings that its objects keep in their own record, taken from the object by
// the row's items: the layer, the listing ID, the pen and the line type, each where the item is not -1.
template <typename Settings>
void TakeRecordFields(const RecordItems& items, const API_Element& object, Settings& settings) {
  settings.SetShort(items.layer, object.header.layer);
  settings.SetShort(items.pen, object.object.pen);
  settings.SetShort(items.lineType, object.object.ltypeInd);
  if constexpr (requires { settings.name; })
    if (items.idText >= 0)
      settings.name = object.object.idText;
}

// The first object's settings, through its parameter class, with the fields of its record by the items.
// False for no objects or settings that cannot be read. Without clearFirst the fields the parameters do
// not hold keep the tool's values.
template <typename LP, typename Settings>
bool ReadFirstSettings(const RecordItems& items, const ZR_List<API_Element>& objects, LP lp, Settings& settings,
                       bool clearFirst = true) {
  if (objects.GetCount() == 0)
    return false;
  const API_Element& first = objects[0];
  if (clearFirst)
    settings.Clear();
  if (!ReadObjectSettings(first, lp, settings))
    return false;
  TakeRecordFields(items, first, settings);
  return true;
}

template <typename Settings, size_t N, typename MakeLP, typename Fold>
bool WriteChangedItems(const ChangedItemsRow& row, const uint8_t (&changed)[N], const RecordValues& values,
                       ZR_List<API_Element>& objects, MakeLP makeLP, Fold fold) {
  return WriteChangedItems<Settings>(row, changed, false, values, objects, makeLP, fold,
                                     [](const Settings&, auto&) { return true; });
}

// A new object of the library part, its parameters in `memo`: the template's record made new (no GUID,
// no index) where one is given, else the host's object defaults with `fresh` filling in the record.
// Answers the part's index, or 0 when the part is not loaded or the host gives no defaults.
template <typename Fresh>
int32_t StartPartObject(const char* part, const API_Element* templateElement, API_Element& object,
                        MemoHolder& memo, Fresh fresh) {
  object = API_Element{};
  object.header.typeID = APIElem::Object;
  if (HostElementGetDefaults(&object, nullptr) != NoError)
    return 0;
  const int32_t libInd = ZR_FindLibPart(part, ZR_LibPartTypeObject);
  if (libInd <= 0 || HostLibPartGetParams(libInd, nullptr, nullptr, nullptr, &memo.memo.params) != NoError)
    return 0;
  if (templateElement != nullptr) {
    object = *templateElement;
    object.header.guid = API_Guid{};
    object.header.index = 0;
  } else {
    fresh(object, libInd);
  }
  object.header.typeID = APIElem::Object;
  return libInd;
}

// The object created with its memo as the tool's target, observed by the host unless told otherwise.
// The self-edit flag stays set, so that the monitor passes over the new element; false, with the flag
// cleared, when the host refused it.
inline bool CreateTarget(BaseCls& tool, API_Element& object, API_ElementMemo& memo, bool observe = true) {
  SelfEditFlag = true;
  if (ZR_CreateElement(&object, &memo, false) != NoError) {
    SelfEditFlag = false;
    return false;
  }
  tool.target = object;
  if (observe)
    HostElementObserve(&tool.target.header, 0);
  return true;
}

// The tool's target tagged (of the kind) with its terrain and linked to it, so that it cuts the terrain.
inline bool TagAndLinkTarget(BaseCls& tool, int32_t kind) {
  ElementTag tag;
  tag.Clear();
  tag.terrainLink = ZR_GuidToString(tool.source.header.guid);
  return tag.Write(kind, tool.target.header) && LinkToTerrain(tool.source.header, tool.target);
}

// The statuses of placing an object on a terrain again.
constexpr int32_t kStatusLevels = 26;    // the terrain's levels could not be measured
constexpr int32_t kStatusDatabase = 42;  // no floor plan to work in
constexpr int32_t kStatusModify = 43;
constexpr int32_t kStatusLinked = 50;    // the object still stands on a terrain

// How a tool's object is placed on a terrain again: its tag kind, the fields of the settings its record
// holds, and whether the terrain's story is made current first.
struct ReapplyRow {
  int32_t kind;
  RecordItems items;
  bool changeStory;
};

// `body` run from the plan in one undo step, the 3D window in front again afterwards when it was; its
// answer, or 42 when there is no plan to work in.
template <typename Body>
int32_t RunFromPlan(Body body) {
  const bool front3D = ZR_Is3DWindowFront();
  if (!ActivatePlanWindow(false))
    return kStatusDatabase;
  int32_t status = kStatusModify;
  {
    UndoStep step;
    status = body();
  }
  if (front3D)
    ActivateWindowKind4(false);
  return status;
}

// The steps both kinds of object share when placed again: the terrain loaded, the object's own
// parameters read through `lp` with its memo attached (`read` answers whether they were there), the
// fields of its record into the settings by the row's items, then `place` makes the new object or group
// and answers 0 or a status; on 0 the old object goes.
template <typename LP, typename Settings, typename Read, typename Place>
int32_t PlaceAgain(BaseCls& tool, const ReapplyRow& row, LP& lp, const API_Element& object,
                   const API_Element& terrain, Settings& settings, Read read, Place place) {
  if (!tool.LoadTerrain(terrain, false))
    return kStatusModify;
  {
    MemoHolder memo;
    if (ZR_GetElementMemo(&memo.memo, object) != NoError)
      return kStatusModify;
    lp.AttachMemoParams(memo.memo, true, true);
    const bool ok = read(lp);
    lp.AttachParams(nullptr, true, true);
    if (!ok)
      return kStatusModify;
  }
  TakeRecordFields(row.items, object, settings);
  const int32_t placed = place();
  if (placed == 0)
    ZR_DeleteElement(object.header);
  return placed;
}

// A result group's result object whose cut and fill are gone, placed on the terrain again from the plan
// (RunFromPlan): its links read (50 while a cut or fill is still there), then PlaceAgain; on success the
// terrain's contour lines are made again. Answers 0, 42, 43, 50 or what `place` answers.
template <typename LP, typename Settings, typename Read, typename Place>
int32_t ReapplyResultObject(BaseCls& tool, const ReapplyRow& row, LP lp, const API_Element& object,
                            const API_Element& terrain, Settings& settings, Read read, Place place) {
  return RunFromPlan([&] {
    API_Guid result{}, cut{}, fill{};
    ZR_String operatorText("");
    if (!lp.LoadWithResultLinks(object, &result, &cut, &fill, &operatorText, row.kind, false) ||
        std::strcmp(operatorText.GetText(), "result") != 0)
      return kStatusModify;
    if (!cut.IsNull() || !fill.IsNull())
      return kStatusLinked;
    const int32_t placed = PlaceAgain(tool, row, lp, object, terrain, settings, read, place);
    if (placed == 0)
      ContourLinesRebuildForTerrain(tool.source.header, nullptr);
    return placed;
  });
}

// An object linked to one terrain, unlinked now, placed on the terrain again from the plan in one undo
// step: 50 while it is still linked, then PlaceAgain. Answers 0, 42, 43, 50 or what `place` answers.
template <typename LP, typename Settings, typename Read, typename Place>
int32_t ReapplyLinkedObject(BaseCls& tool, const ReapplyRow& row, LP lp, const API_Element& object,
                            const API_Element& terrain, Settings& settings, Read read, Place place) {
  if (!ActivatePlanWindow(false) || (row.changeStory && !ZR_ChangeStory(terrain.header.story)))
    return kStatusDatabase;
  UndoStep step;
  API_Guid linked{};
  if (!lp.LoadLinkedTerrain(row.kind, object, &linked, false))
    return kStatusModify;
  if (!linked.IsNull())
    return kStatusLinked;
  return PlaceAgain(tool, row, lp, object, terrain, settings, read, place);
}

}  // namespace ToolSteps
