#pragma once
// Scoped helpers the terrain tools share while they build their objects: the undo step, the operators
// layer opened for the build, a memo freed on every exit, and small element-record chores.
#include <cstring>

#include "common/ZR_Language.h"
#include "common/ZR_String.h"
#include "host/api/APIElements.h"
#include "host/glue/HostCalls.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/ui/TerrainTexts.h"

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

}  // namespace ToolSteps
