/*
 * Runs the small name dialogs through one callback template, with a traits type for each kind of
 * record, and a separate dialog for choosing a price column. On opening, the callback loads the
 * existing base names; on OK it passes the typed text and those names to CheckDatabaseName. Only a
 * name that passes is stored in the record and closes the dialog. Replacing a file during a rename
 * already deletes the old one inside that check, before the dialog returns.
 */
#include "takeoff/database/NameDialogs.h"

#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/dg/DG.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

constexpr int32_t kAlreadyExistsEntry = 24;
constexpr int32_t kYesEntry = 25;
constexpr int32_t kNoEntry = 26;

// False asks for base names, the form CheckDatabaseName compares with. FileOnDisk passes true to
// get the names with their extension.
void FillExisting(ZR_List<ZR_String>& existing) { ListDatabaseFiles(false, nullptr, existing); }

// The dialog's fixed texts: title from the title list, labels from the main list.
void SetTexts(int16_t dialId, int32_t titleEntry, std::initializer_list<std::pair<int16_t, int32_t>> labels) {
  DGSetDialogTitle(dialId, TakeoffString(TakeoffTitleList, titleEntry).GetText());
  DGSetItemText(dialId, 2, TakeoffString(TakeoffMainList, 1).GetText());
  for (const auto& [item, entry] : labels)
    DGSetItemText(dialId, item, TakeoffString(TakeoffMainList, entry).GetText());
}

// What tells the three name dialogs apart: title, labels, the name item, and what they read and write.
template <typename Data>
struct NameDialogTraits;

// A new name has no predecessor, so Previous is empty; the check reads it only when renaming.
template <>
struct NameDialogTraits<NameDialogData> {
  static constexpr NameCheckKind kind = NameCheckKind::NewName;
  static constexpr int32_t title = 15;
  static constexpr int16_t nameItem = 4;
  static void Init(int16_t dialId, NameDialogData&) { SetTexts(dialId, title, {{3, 109}}); }
  static void BeforeCheck(int16_t, NameDialogData&) {}
  static ZR_String Previous(const NameDialogData&) { return ZR_String(""); }
  static ZR_String& Name(NameDialogData& data) { return data.name; }
};

// Item 4 shows the present name and item 6 takes the new one, so nameItem differs from the other
// two dialogs.
template <>
struct NameDialogTraits<RenameDialogData> {
  static constexpr NameCheckKind kind = NameCheckKind::Rename;
  static constexpr int32_t title = 14;
  static constexpr int16_t nameItem = 6;
  static void Init(int16_t dialId, RenameDialogData& data) {
    SetTexts(dialId, title, {{3, 107}, {5, 108}});
    DGSetItemText(dialId, 4, data.previousName.GetText());
  }
  static void BeforeCheck(int16_t, RenameDialogData&) {}
  static ZR_String Previous(const RenameDialogData& data) { return data.previousName; }
  static ZR_String& Name(RenameDialogData& data) { return data.newName; }
};

template <>
struct NameDialogTraits<ImportedNameDialogData> {
  static constexpr NameCheckKind kind = NameCheckKind::Imported;
  static constexpr int32_t title = 15;
  static constexpr int16_t nameItem = 4;
  static void Init(int16_t dialId, ImportedNameDialogData&) {
    SetTexts(dialId, title, {{3, 109}});
    DGSetItemText(dialId, 5, ZR_GetLangString(TakeoffItalianList, 4).GetText());
    // The switch starts on, so an imported list becomes current unless the user turns it off.
    DGSetItemValLong(dialId, 5, 1);
  }
  // The switch is taken before the name is checked, as the user left it.
  static void BeforeCheck(int16_t dialId, ImportedNameDialogData& data) { data.useImported = DGGetItemValLong(dialId, 5) != 0; }
  static ZR_String Previous(const ImportedNameDialogData&) { return ZR_String(""); }
  static ZR_String& Name(ImportedNameDialogData& data) { return data.name; }
};

template <typename Data>
int16_t NameCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData) {
  using Traits = NameDialogTraits<Data>;
  // The cast is unchecked: the record given to Run must be of the type this callback was
  // instantiated with.
  auto& data = *reinterpret_cast<Data*>(userData);
  if (message == DG_MSG_INIT) {
    data.dialogId = dialId;
    Traits::Init(dialId, data);
    FillExisting(data.existing);
    DGSetFocus(dialId, Traits::nameItem);
  } else if (message == DG_MSG_CLICK && item == DG_OK) {
    Traits::BeforeCheck(dialId, data);
    // The check writes to a local name, so a refused name leaves the record's own name as it was.
    ZR_String name("");
    if (!CheckDatabaseName(Traits::kind, ZR_GetItemText(dialId, Traits::nameItem), data.existing, Traits::Previous(data), name))
      return 0;
    Traits::Name(data) = name;
    return DG_OK;
  } else if (message == DG_MSG_CLICK && item == DG_CANCEL) {
    return DG_CANCEL;
  } else if (message == DG_MSG_FILTERCHAR && item == Traits::nameItem) {
    // A result of 1 drops the typed character. CheckDatabaseName still cuts at a dot, for text
    // that did not come through this filter.
    return msgData == '.' ? 1 : 0;  // a name never holds a dot: the extension is the add-on's
  } else if (message == DG_MSG_CLOSE) {
    data.dialogId = 0;
  }
  return 0;
}

// The void pointer loses the record's type, so each caller has to pair its callback with the
// matching record.
int16_t Run(int16_t resId, DGDialCallBack callback, void* data) {
  int16_t result = 0;
  ZR_ModalDialog(resId, callback, reinterpret_cast<DGUserData>(data), &result);
  return result;
}

// The data folder's file of that base name, as it is spelt on disk ("" when there is none).
ZR_String FileOnDisk(const ZR_String& baseName) {
  ZR_List<ZR_String> files;
  ListDatabaseFiles(true, nullptr, files);
  for (int32_t i = 0; i < files.GetCount(); ++i)
    if (ZR_String::EqualNoCase(ZR_Location(files[i].GetText()).GetBaseName().GetText(), baseName.GetText()))
      return files[i];
  return ZR_String("");
}

}  // namespace

bool CheckDatabaseName(NameCheckKind kind, const ZR_String& typed, const ZR_List<ZR_String>& existing,
                       const ZR_String& previousName, ZR_String& name) {
  // The output is overwritten from the start, so it means something only when the function returns
  // true.
  name = typed;
  const int32_t dot = name.FindChar('.', 0);
  // "Listino.txt" becomes "Listino", while ".txt" becomes empty and is refused below with error
  // 19.
  if (dot >= 0)
    name = name.Mid(0, dot);
  if (name.GetLength() == 0) {
    TakeoffShowError(19, -1);
    return false;
  }
  if (name.FindChar('/', 0) >= 0 || name.FindChar('\\', 0) >= 0) {
    TakeoffShowError(11, -1);
    return false;
  }
  if (IsDefaultDatabaseName(name)) {
    TakeoffShowError(18, -1);
    return false;
  }
  const ZR_String currentBase = ZR_Location(CurrentDatabaseName().GetText()).GetBaseName();
  // Tested before the question about existing files, so outside renaming the user cannot answer
  // "Yes" to replacing the current database. Without a current database the test is skipped.
  if (kind != NameCheckKind::Rename && CurrentDatabaseName().GetLength() > 0 &&
      ZR_String::EqualNoCase(name.GetText(), currentBase.GetText())) {
    TakeoffShowError(22, -1);
    return false;
  }
  // Renaming a file to its own name in other letter case touches no other file.
  if (kind == NameCheckKind::Rename &&
      ZR_String::EqualNoCase(name.GetText(), ZR_Location(previousName.GetText()).GetBaseName().GetText()))
    return true;
  // Stays -1 when no name matches; the loop stops at the first match.
  int32_t at = -1;
  for (int32_t i = 0; i < existing.GetCount() && at < 0; ++i)
    if (ZR_String::EqualNoCase(existing[i].GetText(), name.GetText()))
      at = i;
  if (at < 0)
    return true;
  const int16_t answer = DGAlert(DG_ALERT_QUESTION, "", TakeoffString(TakeoffMainList, kAlreadyExistsEntry).GetText(), "",
                                 TakeoffString(TakeoffMainList, kYesEntry).GetText(),
                                 TakeoffString(TakeoffMainList, kNoEntry).GetText(), nullptr);
  // The first button, "Yes", answers 1; anything else returns to the dialog with nothing deleted.
  if (answer != 1)
    return false;
  // Typing "LISTINO" beside an existing "Listino" gives "Listino", so no second spelling arises.
  name = existing[at];
  // Only a rename removes the file here; for a new or imported name it stays in place when the
  // check returns.
  if (kind == NameCheckKind::Rename) {
    // The name has no extension, so the full file name is looked up in the data folder, and
    // nothing is deleted if none is found.
    const ZR_String onDisk = FileOnDisk(name);
    if (onDisk.GetLength() > 0)
      ZR_DeleteFile(DataFolderFile(onDisk).GetText());
  }
  return true;
}

int16_t NewNameDialog(NameDialogData& data) { return Run(NewNameDialogId, &NameCallback<NameDialogData>, &data); }

int16_t RenameDialog(RenameDialogData& data, const ZR_String& previousName) {
  // Stored before the dialog runs, as both its opening text and the name check read it.
  data.previousName = previousName;
  return Run(RenameDialogId, &NameCallback<RenameDialogData>, &data);
}

int16_t ImportedNameDialog(ImportedNameDialogData& data) {
  return Run(ImportedNameDialogId, &NameCallback<ImportedNameDialogData>, &data);
}

namespace {

int16_t PriceChoiceCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  auto& data = *reinterpret_cast<PriceChoiceData*>(userData);
  if (message == DG_MSG_INIT) {
    data.dialogId = dialId;
    DGSetDialogTitle(dialId, ZR_GetLangString(TakeoffItalianList, 14).GetText());
    DGSetItemText(dialId, DG_CANCEL, TakeoffString(TakeoffMainList, 1).GetText());
    // A null list inserts no rows. Pop-up rows count from 1, so price i goes into row i + 1.
    for (int32_t i = 0; data.prices != nullptr && i < data.prices->GetCount(); ++i) {
      DGPopUpInsertItem(dialId, 3, DG_POPUP_BOTTOM);
      DGPopUpSetItemText(dialId, 3, static_cast<int16_t>(i + 1), (*data.prices)[i].GetText());
    }
    DGPopUpSelectItem(dialId, 3, 1);
  } else if (message == DG_MSG_CLICK && (item == DG_OK || item == DG_CANCEL)) {
    // Only OK changes chosen; row 1 becomes index 0. After Cancel it keeps the value it had.
    if (item == DG_OK)
      data.chosen = static_cast<int16_t>(DGPopUpGetSelected(dialId, 3) - 1);
    return item;
  } else if (message == DG_MSG_CLOSE) {
    data.dialogId = 0;
  }
  return 0;
}

}  // namespace

int16_t ChoosePriceDialog(PriceChoiceData& data, const ZR_List<ZR_String>& prices) {
  // Only the address is kept, and it stays in the record after the return, so it is valid no
  // longer than the caller's list.
  data.prices = &prices;
  return Run(PriceChoiceDialogId, &PriceChoiceCallback, &data);
}
