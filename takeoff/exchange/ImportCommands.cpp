// The import commands: choose the file or files, read them into one document, convert and save the
// result as a new database file. Error 9 is their one message; every cancel ends them silently.
#include "takeoff/exchange/ImportCommands.h"

#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "common/files/ZR_FileDialogs.h"
#include "host/dg/DG.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/exchange/FileManagementDialog.h"
#include "takeoff/database/ImportTemplateDialog.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/exchange/OutsideFileTypes.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

constexpr int32_t kReadError = 9;
constexpr int32_t kUnmappedEntry = 25;  // of the error list: characters the code page lacks, replaced

// An external list has no case of its own and gets the empty title.
ZR_String ChooserTitle(int32_t kind) {
  switch (kind) {
    case KindNone: return ZR_GetLangString(TakeoffItalianList, 1);
    case KindArchiCadChapters: return TakeoffString(TakeoffMainList, 115);
    case KindArchiCadUnits: return TakeoffString(TakeoffMainList, 116);
    case KindArchiCadComponents: return TakeoffString(TakeoffMainList, 117);
    default: return ZR_String("");
  }
}

// Kind and name are set only after a file was chosen and its extension fits the chosen type, so a
// refusal leaves both as they were. With filter 1, the XPWE type, Prices.xpwe sets KindAcca and
// Prices.xml returns false.
bool ChooseOutsideFile(CPriceList& document, const ZR_String& title) {
  const ZR_List<FTM::GeneralID> types = RegisterOutsideFileTypes(OutsideImportTypeCount);
  const ZR_Location start(document.secondText.GetText());
  ZR_Location chosen;
  int32_t filter = 0;
  if (!ZR_OpenFileDialog(chosen, &start, title.GetText(), &types, &filter))
    return false;
  // A filter index outside the offered types falls back to entry 2, the MMX type.
  const OutsideFileType& type = OutsideFileTypes[filter >= 0 && filter < OutsideImportTypeCount ? filter : 2];
  if (!ZR_String::EqualNoCase(chosen.GetExtension().GetText(), type.extension))
    return false;
  document.kind = type.kind;
  document.name = chosen.GetPath();
  return true;
}

// A refused import names its record; any other failure is error 9.
void ShowImportFailure(const CPriceList& document) {
  if (document.refusal.GetLength() > 0)
    ZR_Alert(-1, TakeoffString(TakeoffErrorList, 3).GetText(), document.refusal.GetText(), "");
  else
    TakeoffShowError(kReadError, -1);
}

// Told once, after the import was saved: the characters the code page lacks.
void ShowImportNotes(const CPriceList& document) {
  if (document.unmappedCharacters <= 0)
    return;
  const ZR_String text =
      TakeoffString(TakeoffErrorList, kUnmappedEntry) + " " + ZR_String::FromLong(document.unmappedCharacters, 0);
  ZR_Alert(-1, TakeoffString(TakeoffErrorList, 3).GetText(), text.GetText(), "");
}

}  // namespace

// The document's kind picks the chooser: KindNone offers the outside formats, and only at language
// offset 0, while the other kinds ask for a TXT file. A cancel and a wrong extension both return
// false, so callers cannot tell them apart and end without a message.
bool ChooseImportFile(CPriceList& document) {
  if (document.kind == KindNone && ZR_LanguageOffset != 0)
    return false;
  const ZR_String title = ChooserTitle(document.kind);
  if (document.kind == KindNone)
    return ChooseOutsideFile(document, title);
  ZR_Location start(document.secondText.GetText());
  ZR_Location chosen;
  if (!ZR_GetOpenFile(chosen, title.GetText(), "Text Files", "TXT", kTextFileType, &start))
    return false;
  if (!ZR_String::EqualNoCase(chosen.GetExtension().GetText(), "TXT"))
    return false;
  document.name = chosen.GetPath();
  // The folder of the chapters file is kept in secondText, where the choosers for units and
  // components then start, because ImportArchiCADDatabase passes the same document each time.
  if (document.kind == KindArchiCadChapters) {
    ZR_Location folder = chosen;
    folder.CutLastComponent();
    document.secondText = folder.GetPath();
  }
  return true;
}

// The order is fixed: choose, load the XML, convert by the kind the chooser set, save. The
// cancelled flag separates a step the user ended, which stays silent, from one that failed.
void ImportOutsideDatabase() {
  CPriceList document;
  if (ZR_LanguageOffset != 0 || !ChooseImportFile(document))
    return;
  if (!document.LoadXMLFile()) {
    TakeoffShowError(kReadError, -1);
    return;
  }
  bool cancelled = false;
  bool imported = false;
  switch (document.kind) {
    case KindStr: imported = document.ImportStr(cancelled); break;
    case KindAcca: imported = document.ImportAcca(cancelled); break;
    // This import has no way to report a cancel, so a false result from it shows error 9.
    case KindMastro: imported = document.ImportMASTRO(); break;
    default: break;
  }
  if (!imported) {
    if (!cancelled)
      TakeoffShowError(kReadError, -1);
    return;
  }
  if (document.SaveAsDatabase(cancelled, true))
    ShowImportNotes(document);
  else if (!cancelled)
    ShowImportFailure(document);
}

// Takes chapters, units and components in that order into one document, changing its kind before
// each choice. Saving comes after the loop, so a cancel at the third file leaves no new database
// behind.
bool ImportArchiCADDatabase() {
  CPriceList document;
  for (int32_t kind : {KindArchiCadChapters, KindArchiCadUnits, KindArchiCadComponents}) {
    document.kind = kind;
    if (!ChooseImportFile(document))
      return false;
    int32_t first = 0;
    // Every line is parsed before the answer counts, so a short line anywhere fails the whole import.
    if (!document.ReadLines(-1, false) || !document.ParseLines(first)) {
      TakeoffShowError(kReadError, -1);
      return false;
    }
  }
  bool cancelled = false;
  if (document.SaveAsDatabase(cancelled, false))
    return true;
  if (!cancelled)
    ShowImportFailure(document);
  return false;
}

// Reads the file twice: up to 35 lines first, from which the import template is set up for the
// layout dialog, then again without that limit once the user has confirmed the layout. The result
// is true only when the new database was written, which tells the caller to refill its list.
bool ImportExternalTextDatabase(FileManagementData& data) {
  constexpr int32_t kPreviewLines = 35;
  CPriceList document;
  document.kind = KindExternalList;
  if (!ChooseImportFile(document))
    return false;
  if (!document.ReadLines(kPreviewLines, false)) {
    TakeoffShowError(kReadError, -1);
    return false;
  }
  document.SetupImportTemplate(0);
  if (document.importTemplate.IsEmpty())
    return false;
  ImportTemplateData layout;
  layout.document = &document;
  if (ImportTemplateDialog(layout) != DG_OK)
    return false;
  // With no used row or no mapped cell there is nothing to convert, so the import ends here
  // without a message.
  if (document.HasNoUsedRow() || document.importTemplate.HasNoMappedCell())
    return false;
  // The dialog's buttons rest while the file is read and converted.
  const int16_t items[] = {1, 5, 9, 10, 11, 12, 13, 14};
  for (int16_t item : items)
    DGDisableItem(data.dialogId, item);
  // Has to run on every way out from here on, or the dialog's items, Ok among them, stay disabled.
  // The returns above come before the disabling and do not need it.
  auto enable = [&] {
    for (int16_t item : items)
      DGEnableItem(data.dialogId, item);
  };
  document.progressDialog = &data;
  if (!document.ReadLines(-1, false)) {
    enable();
    TakeoffShowError(kReadError, -1);
    return false;
  }
  // Parsing starts with the skip count from the layout dialog, where the ArchiCAD import starts at
  // 0.
  int32_t first = layout.skipCount;
  document.ParseLines(first);
  bool cancelled = false;
  const bool written = document.SaveAsDatabase(cancelled, false);
  document.progressDialog = nullptr;
  enable();
  if (!written && !cancelled)
    ShowImportFailure(document);
  return written;
}
