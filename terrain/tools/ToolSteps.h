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
#include "host/glue/HostCalls.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/reactions/ResultGroups.h"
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

template <typename Settings, size_t N, typename MakeLP, typename Fold>
bool WriteChangedItems(const ChangedItemsRow& row, const uint8_t (&changed)[N], const RecordValues& values,
                       ZR_List<API_Element>& objects, MakeLP makeLP, Fold fold) {
  return WriteChangedItems<Settings>(row, changed, false, values, objects, makeLP, fold,
                                     [](const Settings&, auto&) { return true; });
}

}  // namespace ToolSteps
