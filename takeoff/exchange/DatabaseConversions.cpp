// Imported price lists become own database files: the records of an ArchiCAD database, an STR file, an
// ACCA file or a MASTRO2k archive turned into chapter and component lines, and the name dialog and
// writing that put the result into the data folder.
#include <cmath>
#include <cstring>
#include <utility>

#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/exchange/Recognisers.h"
#include "takeoff/shell/TakeoffLayers.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "takeoff/quantities/TakeoffData.h"
#include "common/addon/ZR_Language.h"
#include "host/dg/DG.h"

namespace {

constexpr int32_t kCreationEntry = 14;
constexpr int32_t kCodeTooLongEntry = 23;    // of the error list: an imported code a link cannot hold
constexpr int32_t kPriceNoNumberEntry = 24;  // an imported price that is no number
constexpr int32_t kMergeEntry = 13;

// The price text of the chosen column; a missing column, like a text without a number, reads 0.0.
double ChosenPrice(const ZR_List<ZR_String>& prices, int32_t index) {
  if (index < 0 || index >= prices.GetCount())
    return 0.0;
  return ReadPriceField(prices[index]);
}

// The item lies under the parent: its code is the parent's followed by "." and more. Codes are dotted,
// so "01.020" is not under "01.02"; an empty parent code holds nothing.
bool IsUnderParent(const ZR_String& item, const ZR_String& parent) {
  const int32_t n = parent.GetLength();
  return n > 0 && item.GetLength() > n + 1 && std::strncmp(item.GetText(), parent.GetText(), n) == 0 &&
         item.GetText()[n] == '.';
}

// Calls add for every record under progress entry 14.
template <typename Record, typename Add>
void ForEachRecord(CPriceList& document, const ZR_List<Record>& records, Add add) {
  document.StartProgress(records.GetCount(), kCreationEntry);
  for (int32_t i = 0; i < records.GetCount(); ++i) {
    document.StepProgress(i, false);
    add(records[i]);
  }
  document.EndProgress();
}

// Uses the add-on's progress palette for the document while it lives.
class PaletteScope {
public:
  explicit PaletteScope(CPriceList& document) : document_(document) { document_.progressPalette = &TakeoffProgress; }
  ~PaletteScope() { document_.progressPalette = nullptr; }
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

private:
  CPriceList& document_;
};

}  // namespace

void CPriceList::ConvertACDB() {
  lines.Clear();
  AddOriginLine(false);
  ForEachRecord(*this, acdbChapters, [&](const CACDBChapter& record) {
    CFather chapter(record.code, record.description);
    AddChapterLines(chapter, true);
  });
  ForEachRecord(*this, acdbComponents, [&](const CACDBComp& record) {
    ZR_String unit("");
    for (int32_t u = 0; u < acdbUnits.GetCount(); ++u)
      if (ZR_String::Equal(acdbUnits[u].code.GetText(), record.unitCode.GetText())) {
        unit = acdbUnits[u].description;
        break;
      }
    Comp component(record.chapterCode + "." + record.itemCode, record.description,
                   ClipToFirstLine(record.description, 32), unit, 0.0);
    AddComponentLines(component, true);
  });
}

void CPriceList::ConvertSTR() {
  if (ZR_LanguageOffset != 0)
    return;
  PaletteScope palette(*this);
  AddOriginLine(false);
  ForEachRecord(*this, strChapterProducts, [&](const CSTRProduct& record) {
    CFather chapter(record.code, record.description);
    AddChapterLines(chapter, true);
  });
  ForEachRecord(*this, strItemProducts, [&](const CSTRProduct& product) {
    Comp component(product.code, product.description, ClipToFirstLine(product.brief, 32), product.unitSymbol,
                   ChosenPrice(product.prices, strPriceIndex));
    AddComponentLines(component, true);
  });
}

void CPriceList::ConvertACCA() {
  if (ZR_LanguageOffset != 0)
    return;
  PaletteScope palette(*this);
  AddOriginLine(false);
  ForEachRecord(*this, accaItems, [&](const CACCAComp& item) {
    Comp component(item.code, item.description, ClipToFirstLine(item.brief, 32), item.unit,
                   ChosenPrice(item.prices, accaPriceIndex));
    AddComponentLines(component, true);
  });
}

void CPriceList::ConvertMASTRO() {
  if (ZR_LanguageOffset != 0)
    return;
  PaletteScope palette(*this);
  AddOriginLine(false);
  ForEachRecord(*this, mastroFolders, [&](const CMASTROProduct& record) {
    CFather chapter(record.code, record.description1);
    AddChapterLines(chapter, true);
  });
  ForEachRecord(*this, mastroItems, [&](const CMASTROProduct& item) {
    Comp component(item.code, item.description1, ClipToFirstLine(item.description2, 32), item.unit,
                   ReadPriceField(item.price));
    AddComponentLines(component, true);
  });
}

bool CPriceList::ImportMASTRO() {
  if (ZR_LanguageOffset != 0)
    return false;
  bool found = false;
  bool isMastro = false;
  IsMastroFile(xmlRoot, found, isMastro);
  if (!isMastro)
    return false;
  mastroRecords.Clear();
  ReadMastroRecords(xmlRoot);
  SortMASTRORecords();
  MergeMASTROParents();
  return true;
}

void CPriceList::SortMASTRORecords() {
  PaletteScope palette(*this);
  StartProgress(mastroRecords.GetCount(), kCreationEntry);
  for (int32_t i = 0; i < mastroRecords.GetCount(); ++i) {
    StepProgress(i, false);
    CMASTROProduct& record = mastroRecords[i];
    ZR_List<CMASTROProduct>& target = record.isFolder ? mastroFolders : record.isItemParent ? mastroItemParents : mastroItems;
    target.Insert(std::move(record), -1);
  }
  EndProgress();
  mastroRecords.Clear();
}

void CPriceList::MergeMASTROParents() {
  if (mastroItemParents.GetCount() == 0 || mastroItems.GetCount() == 0)
    return;
  PaletteScope palette(*this);
  StartProgress(mastroItemParents.GetCount(), kMergeEntry);
  for (int32_t p = 0; p < mastroItemParents.GetCount(); ++p) {
    StepProgress(p, false);
    const CMASTROProduct& parent = mastroItemParents[p];
    for (int32_t i = 0; i < mastroItems.GetCount(); ++i) {
      CMASTROProduct& item = mastroItems[i];
      if (!IsUnderParent(item.code, parent.code))
        continue;
      item.description1 = parent.description1 + item.description1;
      item.description2 = parent.description2 + item.description2;
    }
  }
  EndProgress();
  mastroItemParents.Clear();
}

namespace {

// A code as an error message names it: a long one cut, with "..." after it.
ZR_String CodeShown(const ZR_String& code) {
  constexpr int32_t kShown = 40;
  return code.GetLength() > kShown ? code.Mid(0, kShown) + "..." : code;
}

}  // namespace

bool CPriceList::CheckImportedRecords() {
  refusal = "";
  // The links keep a code in a field of CUData::FieldSize(Code) bytes with its terminating zero.
  const int32_t longestCode = CUData::FieldSize(CUData::Code) - 1;
  auto check = [this, longestCode](const ZR_String& code, double price) {
    if (refusal.GetLength() > 0)
      return;
    if (code.GetLength() > longestCode)
      refusal = TakeoffString(TakeoffErrorList, kCodeTooLongEntry) + " \"" + CodeShown(code) + "\"";
    else if (!std::isfinite(price))
      refusal = TakeoffString(TakeoffErrorList, kPriceNoNumberEntry) + " \"" + CodeShown(code) + "\"";
  };
  switch (kind) {
    case KindStr:
      for (int32_t i = 0; i < strChapterProducts.GetCount(); ++i)
        check(strChapterProducts[i].code, 0.0);
      for (int32_t i = 0; i < strItemProducts.GetCount(); ++i)
        check(strItemProducts[i].code, ChosenPrice(strItemProducts[i].prices, strPriceIndex));
      break;
    case KindAcca:
      for (int32_t i = 0; i < accaItems.GetCount(); ++i)
        check(accaItems[i].code, ChosenPrice(accaItems[i].prices, accaPriceIndex));
      break;
    case KindMastro:
      for (int32_t i = 0; i < mastroFolders.GetCount(); ++i)
        check(mastroFolders[i].code, 0.0);
      for (int32_t i = 0; i < mastroItems.GetCount(); ++i)
        check(mastroItems[i].code, ReadPriceField(mastroItems[i].price));
      break;
    case KindArchiCadComponents:
      for (int32_t i = 0; i < acdbChapters.GetCount(); ++i)
        check(acdbChapters[i].code, 0.0);
      for (int32_t i = 0; i < acdbComponents.GetCount(); ++i)
        check(acdbComponents[i].chapterCode + "." + acdbComponents[i].itemCode, 0.0);
      break;
    case KindExternalList:
      for (int32_t i = 0; i < ownChapters.GetCount(); ++i)
        check(ownChapters[i].code, 0.0);
      for (int32_t i = 0; i < ownComponents.GetCount(); ++i)
        check(ownComponents[i].code, ownComponents[i].price);
      break;
    default: break;
  }
  return refusal.GetLength() == 0;
}

bool CPriceList::SaveAsDatabase(bool& cancelled, bool withImport) {
  cancelled = false;
  if (!CheckImportedRecords())
    return false;
  ZR_String entered("");
  bool useImported = false;
  if (withImport) {
    ImportedNameDialogData data;
    if (ImportedNameDialog(data) != DG_OK) {
      cancelled = true;
      return false;
    }
    entered = data.name;
    useImported = data.useImported;
  } else {
    NameDialogData data;
    if (NewNameDialog(data) != DG_OK) {
      cancelled = true;
      return false;
    }
    entered = data.GetName();
  }
  if (!CheckDataFolder())
    return false;
  name = DataFolderFile(entered + ".txt");
  switch (kind) {
    case KindOwnFile:
      lines.Clear();
      AddOriginLine(false);
      return WriteLines(true);
    case KindArchiCadComponents: ConvertACDB(); break;
    case KindExternalList: ComposeImportedLines(); break;
    case KindStr: ConvertSTR(); break;
    case KindAcca: ConvertACCA(); break;
    case KindMastro: ConvertMASTRO(); break;
    default: return true;
  }
  // A file that could not be written is a failure the caller reports; the writing leaves no partial file.
  PaletteScope palette(*this);
  if (!WriteLines(false))
    return false;
  if (withImport && useImported) {
    const ZR_String path = name;
    TakeoffModel.OpenDatabase(&path, nullptr);
  }
  return true;
}
