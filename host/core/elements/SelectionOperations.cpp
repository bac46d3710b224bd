// Selection, undoable steps and element notifications.
#include <cstring>

#include "host/core/attributes/Attributes.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/UniString.h"

using HostCore::ElementDatabase;

namespace {

ElementDatabase& Db() { return ElementDatabase::Instance(); }

// Items whose element is gone (deleted, undone) drop out of the selection.
std::vector<API_Neig>& LiveSelection() {
  // The stored selection itself is pruned through this reference, so even a mere query changes it.
  // Callers may then look up each item's element without testing for a miss, as long as nothing is
  // deleted in between.
  auto& selection = Db().Selection();
  std::erase_if(selection, [](const API_Neig& n) { return !Db().FindGuid(n.guid); });
  return selection;
}

}  // namespace

// An item is editable when its element is on an unlocked layer; with onlyEditable the handle holds
// only those (and may then be empty).
HOST_CORE_OPERATION(HostSelectionGet, (API_SelectionInfo* info, GSHandle* neigs, bool onlyEditable)) {
  if (info == nullptr)
    return APIERR_BADPARS;
  *info = API_SelectionInfo{};
  if (neigs != nullptr)
    *neigs = nullptr;
  const auto& selection = LiveSelection();
  // By now info is zeroed and the handle is null, so a caller that gets APIERR_NOSEL finds no
  // stale values in either.
  if (selection.empty())
    return APIERR_NOSEL;
  std::vector<API_Neig> editable;
  for (const API_Neig& n : selection)
    if (!HostCore::LayerLocked(Db().Find(*Db().FindGuid(n.guid))->record.header.layer))
      editable.push_back(n);
  // The counts ignore onlyEditable, which decides just the handle's contents. With three items
  // selected, one of them on a locked layer, sel_nElem is 3 and sel_nElemEdit is 2, while the
  // handle holds 2 items with onlyEditable and 3 without.
  const std::vector<API_Neig>& handed = onlyEditable ? editable : selection;
  info->typeID = 1;
  info->sel_nElem = static_cast<int32_t>(selection.size());
  info->sel_nElemEdit = static_cast<int32_t>(editable.size());
  // When nothing is editable and onlyEditable is set, the handle stays null and the call still
  // succeeds, so callers must test it before dereferencing.
  if (neigs != nullptr && !handed.empty()) {
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(handed.size() * sizeof(API_Neig)), ALLCLEAR, 0);
    if (h == nullptr)
      return APIERR_MEMFULL;
    std::memcpy(*h, handed.data(), handed.size() * sizeof(API_Neig));
    *neigs = h;
  }
  return NoError;
}

// Items naming no element are refused and nothing changes.
HOST_CORE_OPERATION(HostSelectionSet, (GSHandle neigs, int32_t count, bool add)) {
  if (count < 0 || (count > 0 && (neigs == nullptr || *neigs == nullptr ||
                                  BMGetHandleSize(neigs) < static_cast<GSSize>(count * sizeof(API_Neig)))))
    return APIERR_BADPARS;
  auto& selection = LiveSelection();
  // An empty list needs no handle. Removing with count 0 deselects everything, while adding with
  // count 0 changes nothing.
  if (count == 0) {
    if (!add) {
      selection.clear();
      HostCore::Journal("selection cleared");
    }
    return NoError;
  }
  const auto* items = reinterpret_cast<const API_Neig*>(*neigs);
  // The whole list is checked before the first change, because an unknown item found halfway
  // through the next loop would leave the selection partly updated.
  for (int32_t i = 0; i < count; ++i)
    if (!Db().FindGuid(items[i].guid))
      return APIERR_BADID;
  for (int32_t i = 0; i < count; ++i) {
    // Erasing before adding keeps each element in the selection once and moves a repeated one to
    // the end: adding A to A, B, C gives B, C, A.
    std::erase_if(selection, [&](const API_Neig& n) { return n.guid == items[i].guid; });
    if (add)
      selection.push_back(items[i]);
  }
  HostCore::Journal(std::string("selection ") + (add ? "add " : "remove ") + std::to_string(count));
  return NoError;
}

HOST_CORE_OPERATION(HostNeigToElemType, (int32_t neigID, int32_t* typeID)) {
  if (typeID == nullptr)
    return APIERR_BADPARS;
  *typeID = APINeig::ToElemType(neigID);
  // Type 0 stands for no match; it has already been written to typeID when the error is returned.
  return *typeID != 0 ? NoError : APIERR_BADPARS;
}

HOST_CORE_OPERATION(HostUndoOpen, (const char* name)) {
  return Db().OpenStep(GS::UniString(name != nullptr ? name : "").ToUtf8());
}

HOST_CORE_OPERATION(HostUndoClose, ()) { return Db().CloseStep(); }

HOST_CORE_OPERATION(HostNotifyElementObserver, (API_ElementEventProc handler)) {
  Db().SetObserverHandler(handler);
  HostCore::Journal(handler != nullptr ? "element observer installed" : "element observer removed");
  return NoError;
}

HOST_CORE_OPERATION(HostNotifyCatchNewElements, (int32_t typeID, API_ElementEventProc handler)) {
  if (typeID < 0 || typeID > APIElem::Last)
    return APIERR_BADPARS;
  Db().CatchNewElements(typeID, handler);
  HostCore::Journal("new elements of type " + std::to_string(typeID) + " caught");
  return NoError;
}

HOST_CORE_OPERATION(HostNotifyGetParentElement, (API_Element* element, API_ElementMemo* memo, uint32_t memoMask)) {
  const HostCore::StoredElement* parent = Db().NotifiedParent();
  if (element == nullptr || parent == nullptr)
    return APIERR_BADPARS;
  *element = parent->record;
  // The element has been copied by this point, so it is filled in even if converting the memo
  // fails.
  if (memo != nullptr)
    return HostCore::MemoToApi(parent->memo, memoMask, *memo);
  return NoError;
}

HOST_CORE_OPERATION(HostNotifyGetTransform, (API_ActTranPars* pars)) {
  const API_ActTranPars* transform = Db().NotifiedTransform();
  if (pars == nullptr || transform == nullptr)
    return APIERR_BADPARS;
  *pars = *transform;
  return NoError;
}
