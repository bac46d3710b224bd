// The rules behind the editor's Save and Delete: whether an entry may be stored under its code, the
// questions before an entry is replaced or deleted, and the writing of the file after every accepted
// change.
#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "takeoff/components/pricelist/PriceListEditor.h"
#include "takeoff/components/pricelist/ReplaceDialogs.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int32_t kDeleteQuestionEntry = 111;
constexpr int32_t kYesEntry = 25;
constexpr int32_t kNoEntry = 26;
constexpr int32_t kMastroQuestionEntry = 3;

// The first component with exactly that code, of any marker (-1: none); with realOnly only marker 0.
int32_t FindComponent(const ZR_List<Comp>& components, const ZR_String& code, bool realOnly) {
  for (int32_t i = 0; i < components.GetCount(); ++i)
    if (ZR_String::Equal(components[i].code.GetText(), code.GetText()) &&
        (!realOnly || components[i].placeholder == 0))
      return i;
  return -1;
}

// A proper prefix of the code (longest first) that a real component holds: nothing may lie below it.
bool BelowAComponent(const ZR_List<Comp>& components, const ZR_List<ZR_String>& parts) {
  // For parts 1, 2, 3 this tests "1.2" and then "1". The full code is left out, since the callers
  // handle an entry with the same code themselves.
  for (int32_t k = parts.GetCount() - 1; k >= 1; --k)
    if (FindComponent(components, JoinCodeParts(parts, k), true) >= 0)
      return true;
  return false;
}

// Removes the chapter's placeholder component (same code and description, marker 1), when it has one.
void RemovePlaceholderOf(ZR_List<Comp>& components, const CFather& chapter) {
  // The description must match too, so call this while the chapter still has its old text. Only
  // the first match goes, and the components after it move down by one index.
  for (int32_t i = 0; i < components.GetCount(); ++i)
    if (components[i].placeholder != 0 && ZR_String::Equal(components[i].code.GetText(), chapter.code.GetText()) &&
        ZR_String::Equal(components[i].description.GetText(), chapter.description.GetText())) {
      components.Delete(i);
      return;
    }
}

int32_t FindChapter(const ZR_List<CFather>& chapters, const ZR_String& code) {
  int32_t index = -1;
  return chapters.Find(CodeEquals, index, &code) ? index : -1;
}

// Unlike FindComponent this also sees chapter nodes, so a component cannot take a code that
// already stands for a branch of the tree.
bool AnyTreeNodeHasCode(const ZR_List<CBranch>& tree, const ZR_String& code) {
  for (int32_t level = 0; level < tree.GetCount(); ++level)
    for (int32_t i = 0; i < tree[level].leaves.GetCount(); ++i)
      if (ZR_String::Equal(tree[level].leaves[i].FullCode().GetText(), code.GetText()))
        return true;
  return false;
}

// A refusal: the message, and the editor keeps its state and the typed values.
bool Refused(int32_t message) {
  TakeoffShowError(message, -1);
  return false;
}

}  // namespace

// The caller must have read the typed values before this, because success empties the fields. They
// are cleared only once the file is settled, so giving up in the name dialog keeps what was typed.
bool CDlgCmpsHdl::StartStoring() {
  if (!EnsureOwnDatabaseFile())
    return false;
  ClearFields(false);
  EnableEditFields(false);
  return true;
}

// Ends the edit and returns true, so that a store function can finish with it and Save then moves
// to the entry. It leaves the list selection and the buttons to the caller.
bool CDlgCmpsHdl::Done() {
  ClearFields(false);
  EnableEditFields(false);
  adding = 0;
  modifying = 0;
  modifiedRow = 0;
  return true;
}

void CDlgCmpsHdl::Deselect() {
  DGListSelectItem(Id(), CmpsItem::List, 0);
  selectedRow = 0;
  ShowDetails(-1);
}

void CDlgCmpsHdl::ShowPlaceholdersInTree() {
  for (int32_t i = 0; i < model->components.GetCount(); ++i) {
    const Comp& component = model->components[i];
    if (component.placeholder == 0)
      continue;
    // A node sits at the level of its last code part, so the levels must exist first: a code of
    // three parts needs levels 0 to 2.
    while (model->tree.GetCount() < component.codeParts.GetCount())
      model->tree.Insert(CBranch(), -1);
    model->AddComponentToTree(component);
  }
}

bool CDlgCmpsHdl::SaveNewEntry(const ZR_List<ZR_String>& parts, const Comp& entry) {
  return mode == 0 ? SaveChapter(parts, entry) : SaveComponent(parts, entry);
}

// The checks run from refusal to storing: a real component above the code, a placeholder with the
// code, a real component with the code, then any tree node with the code. Only an entry that
// passes them all is appended. Returns true also when the stored component is equal or the user
// declines the replacement, so the view still moves to it.
bool CDlgCmpsHdl::SaveComponent(const ZR_List<ZR_String>& parts, const Comp& entry) {
  ZR_List<Comp>& components = model->components;
  // Without components neither the tree nor the list is checked, and the entry is stored directly.
  if (components.GetCount() > 0) {
    if (BelowAComponent(components, parts))
      return Refused(16);
    const int32_t found = FindComponent(components, entry.code, false);
    if (found >= 0 && components[found].placeholder != 0)
      return Refused(4);
    if (found >= 0) {
      if (components[found].Compare(entry) != 0) {
        ReplaceRecord record;
        if (ReplaceComponentDialog(record, components[found], entry)) {
          if (!EnsureOwnDatabaseFile())
            return false;
          model->components[found].SetFrom(entry);
          model->LoadSaveDatabase(1, nullptr);
          RefreshUnits(entry.unit);
        }
      }
      return Done();
    }
    if (AnyTreeNodeHasCode(model->tree, entry.code))
      return Refused(4);
  }
  if (!StartStoring())
    return false;
  // The entry goes to the end of the list because AddLastComponentToTree takes no index and
  // depends on that position.
  model->components.Insert(entry, -1);
  model->LoadSaveDatabase(2, nullptr);
  model->AddLastComponentToTree();
  RefreshUnits(entry.unit);
  return Done();
}

// An existing chapter is looked for before a component with the code, because the chapter's own
// placeholder carries the same code and would otherwise cause a refusal. As in SaveComponent, an
// equal entry or a declined replacement still returns true.
bool CDlgCmpsHdl::SaveChapter(const ZR_List<ZR_String>& parts, const Comp& entry) {
  if (parts.GetCount() >= 1 && model->components.GetCount() > 0 && BelowAComponent(model->components, parts))
    return Refused(16);
  const int32_t existing = FindChapter(*chapters, entry.code);
  if (existing >= 0) {
    const CFather& stored = (*chapters)[existing];
    if (stored.Compare(entry.code, entry.description) != 0) {
      Comp old(stored.code, stored.description, "", "", 0.0);
      ReplaceRecord record;
      if (ReplaceChapterDialog(record, old, entry)) {
        if (!EnsureOwnDatabaseFile())
          return false;
        // The placeholder is matched by the old description, so it has to go before the new one is
        // set. AddChapterPlaceholder then works from the new text.
        RemovePlaceholderOf(model->components, (*chapters)[existing]);
        (*chapters)[existing].description = entry.description;
        model->LoadSaveDatabase(1, nullptr);
        model->AddChapterPlaceholder(existing);
        ShowPlaceholdersInTree();
      }
    }
    return Done();
  }
  if (FindComponent(model->components, entry.code, false) >= 0)
    return Refused(16);
  if (!StartStoring())
    return false;
  chapters->Insert(CFather(entry.code, entry.description), -1);
  const int32_t added = chapters->GetCount() - 1;
  model->UpdateChapterFlags(added);
  model->LoadSaveDatabase(2, nullptr);
  // The count shows whether AddChapterPlaceholder really added a component. If it did not, the
  // last component belongs to some other entry and must not be put in the tree here.
  const int32_t before = model->components.GetCount();
  model->AddChapterPlaceholder(added);
  if (model->components.GetCount() > before && !(*chapters)[added].exactCode && (*chapters)[added].empty)
    model->AddLastComponentToTree();
  return Done();
}

// Changing code 01.02 to 01.03 leaves 01.02 as it is and stores 01.03 through SaveComponent, with
// all its checks. With the same code the component is changed in place.
bool CDlgCmpsHdl::SaveChangedComponent(const ZR_List<ZR_String>& parts, const Comp& entry) {
  const int32_t stored = FindRowComponent(modifiedRow);
  if (stored < 0)
    return Refused(13);
  if (!ZR_String::Equal(entry.code.GetText(), model->components[stored].code.GetText())) {
    if (!ConfirmMastroChange())
      return false;
    Deselect();
    // The stored component stays: a changed code stores a further component.
    return SaveComponent(parts, entry);
  }
  // Nothing was changed, so the edit ends without writing the file. False makes Save skip its
  // refresh, which is why the buttons are updated here.
  if (model->components[stored].Compare(entry) == 0) {
    Done();
    UpdateButtons();
    return false;
  }
  // The question comes first: answering No there already cancels the edit, and StartStoring could
  // otherwise ask for a file name for nothing.
  if (!ConfirmMastroChange() || !StartStoring())
    return false;
  model->components[stored].SetFrom(entry);
  model->LoadSaveDatabase(1, nullptr);
  RefreshUnits(entry.unit);
  Deselect();
  modifiedRow = 0;
  modifying = 0;
  return true;
}

// The last code part decides the way: from 01.02 to 01.03 the entry goes through SaveChapter and
// the stored chapter stays. With an equal last part the chapter is rewritten in place.
bool CDlgCmpsHdl::SaveChangedChapter(const ZR_List<ZR_String>& parts, const Comp& entry) {
  const int32_t stored = FindRowChapter(modifiedRow);
  if (stored < 0)
    return Refused(13);
  const CFather& chapter = (*chapters)[stored];
  // A chapter without code parts is compared by its whole code.
  const ZR_String& storedLast = chapter.codeParts.GetCount() > 0 ? chapter.codeParts[chapter.codeParts.GetCount() - 1]
                                                                  : chapter.code;
  const ZR_String& entryLast = parts.GetCount() > 0 ? parts[parts.GetCount() - 1] : entry.code;
  if (ZR_String::Equal(storedLast.GetText(), entryLast.GetText())) {
    if (chapter.Compare(entry.code, entry.description) == 0) {
      Done();
      UpdateButtons();
      return false;
    }
    if (!ConfirmMastroChange() || !StartStoring())
      return false;
    // This must run before the chapter is overwritten, since the placeholder is found by the old
    // code and description.
    RemovePlaceholderOf(model->components, (*chapters)[stored]);
    CFather& changed = (*chapters)[stored];
    changed = CFather(entry.code, entry.description);
    model->LoadSaveDatabase(1, nullptr);
    model->AddChapterPlaceholder(stored);
    ShowPlaceholdersInTree();
    Deselect();
    modifiedRow = 0;
    modifying = 0;
    return true;
  }
  if (!ConfirmMastroChange())
    return false;
  Deselect();
  return SaveChapter(parts, entry);
}

void CDlgCmpsHdl::DeleteEntry() {
  const int16_t answer = DGAlert(DG_ALERT_QUESTION, "", TakeoffString(TakeoffMainList, kDeleteQuestionEntry).GetText(),
                                 "", TakeoffString(TakeoffMainList, kYesEntry).GetText(),
                                 TakeoffString(TakeoffMainList, kNoEntry).GetText(), nullptr);
  // 1 is the first button, Yes. The file is settled before anything is removed, so giving up in
  // the name dialog deletes nothing.
  if (answer != 1 || !EnsureOwnDatabaseFile())
    return;
  int32_t levels = model->tree.GetCount();
  if (mode == 0) {
    const int32_t index = FindRowChapter(selectedRow);
    if (index < 0) {
      TakeoffShowError(13, -1);
      return;
    }
    // Deleting ends the stored chapter's life, but its code and description are still needed for
    // the placeholder and the tree.
    const CFather copy = (*chapters)[index];
    chapters->Delete(index);
    RemovePlaceholderOf(model->components, copy);
    Comp removed(copy.code, copy.description, "", "", 0.0);
    removed.placeholder = 1;
    // The chapter's node goes only when nothing lies below it: its components stay in the list.
    const int32_t depth = removed.codeParts.GetCount();
    bool below = false;
    if (depth < model->tree.GetCount()) {
      const ZR_List<CLeave>& next = model->tree[depth].leaves;
      for (int32_t i = 0; i < next.GetCount() && !below; ++i)
        below = next[i].HasParent(copy.code);
    }
    if (below)
      model->LoadSaveDatabase(1, nullptr);
    else
      model->LoadSaveDatabase(3, nullptr, &levels, &removed, true);
  } else {
    const int32_t index = FindRowComponent(selectedRow);
    if (index < 0) {
      TakeoffShowError(13, -1);
      return;
    }
    // Copied for the same reason as the chapter above: the save call needs the component after it
    // has left the list.
    const Comp copy = model->components[index];
    model->components.Delete(index);
    model->LoadSaveDatabase(3, nullptr, &levels, &copy, false);
  }
  ShowPlaceholdersInTree();
  // The level shown is the deepest chapter of the path that is still in the tree.
  if (level > model->tree.GetCount())
    level = model->tree.GetCount();
  while (path.GetCount() > level)
    path.Delete(path.GetCount() - 1);
  // Each round looks for the last chapter of the path under its own parent. With path 01, 02, 03
  // it searches for 03 in level 2 under "01.02"; if that is gone, it drops 03 and searches for 02
  // in level 1 under "01". It stops at the top at the latest.
  while (level > 0 && model->FindTreeNode(level - 1, JoinCodeParts(path, level - 1), path[level - 1]) < 0) {
    path.Delete(path.GetCount() - 1);
    --level;
  }
  // FillList does not sort, and ShowPlaceholdersInTree may have added nodes, so the levels down to
  // the one shown are put in order first.
  for (int32_t k = 0; k <= level && k < model->tree.GetCount(); ++k)
    model->SortTreeLevel(k);
  DGListSelectItem(Id(), CmpsItem::List, 0);
  selectedRow = 0;
  FillList();
  ClearFields(true);
  EnableEditFields(false);
  UpdateButtons();
}

// Lists of any other origin pass without a question. No also ends the edit through CancelEditing,
// so after false the caller must simply return: the fields are empty and modifiedRow is 0.
bool CDlgCmpsHdl::ConfirmMastroChange() {
  if (TakeoffDatabaseOrigin != OriginMastro)
    return true;
  const ZR_String question = ZR_GetLangString(TakeoffItalianList, kMastroQuestionEntry);
  const int16_t answer = DGAlert(DG_ALERT_QUESTION, "", question.GetText(), "",
                                 TakeoffString(TakeoffMainList, kYesEntry).GetText(),
                                 TakeoffString(TakeoffMainList, kNoEntry).GetText(), nullptr);
  if (answer == 1)
    return true;
  CancelEditing();
  return false;
}

// Keeps changes out of the default price list: the first one asks for a name and continues in a
// new file. Once the list has its own file this returns true at once, so it may be called
// repeatedly. On false the name and origin are as before.
bool CDlgCmpsHdl::EnsureOwnDatabaseFile() {
  if (!IsDefaultDatabasePath(model->databaseName))
    return true;
  NameDialogData name;
  if (NewNameDialog(name) != DG_OK || !CheckDataFolder())
    return false;
  // Both values are kept to undo the switch if writing fails. The new name must already be in the
  // model when saving, because the call is given no path.
  const ZR_String previous = model->databaseName;
  const int32_t previousOrigin = TakeoffDatabaseOrigin;
  model->databaseName = DataFolderFile(name.GetName() + ".txt");
  TakeoffDatabaseOrigin = OriginOwn;
  // The new file must exist before the change is stored in it; otherwise the default stays current.
  if (!model->LoadSaveDatabase(2, nullptr)) {
    model->databaseName = previous;
    TakeoffDatabaseOrigin = previousOrigin;
    return false;
  }
  DGSetDialogTitle(Id(), ZR_Location(model->databaseName.GetText()).GetFileName().GetText());
  return true;
}
