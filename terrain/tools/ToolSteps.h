#pragma once
// Scoped helpers the terrain tools share while they build their objects: the undo step, the operators
// layer opened for the build, a memo freed on every exit, and small element-record chores.
#include <cstring>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Elements.h"
#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "host/glue/HostCalls.h"
#include "terrain/model/AddonLayers.h"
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

// Editing the selected objects' settings, from the plan when the 3D window is in front: the first
// object's settings, the tool's dialog, then the changed items applied in one undo step. Answers 0, or
// `failed` when the settings cannot be read or applied; only an unread first object may leave the 3D
// window without a rebuild.
template <typename Read, typename Dialog, typename Apply>
int32_t EditSettingsInPlan(int32_t failed, bool rebuildWhenUnread, Read read, Dialog dialog, Apply apply) {
  ZR_DeselectAll();
  const PlanFrom3D view;
  if (!view.Enter())
    return 0;
  if (!read()) {
    view.Back(rebuildWhenUnread);
    return failed;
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
  view.Back(true);
  return done ? 0 : failed;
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

}  // namespace ToolSteps
