// Imported price lists become own database files: the records of an ArchiCAD database, an STR file, an
// ACCA file or a MASTRO2k archive turned into chapter and component lines, and the name dialog and
// writing that put the result into the data folder.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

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

// The item parents' codes as a tree of their dotted parts, so that one walk along an item's code meets
// every parent the item lies under. An item lies under a parent when its code is the parent's followed
// by "." and more: codes are dotted, so "01.020" is not under "01.02", and an empty parent code holds
// nothing. A walk costs the item code's length whatever the number of parents; a search of all parents
// per item grows with the square of a list, and lists hold tens of thousands of each. The parts are
// views into the parents' codes, which stay in place while the index lives.
class ParentCodeIndex {
public:
  explicit ParentCodeIndex(int32_t parentCount)
      : nextParent_(static_cast<std::size_t>(std::max(parentCount, 0)), -1) {
    children_.reserve(nextParent_.size());
    firstParent_.push_back(-1);
    lastParent_.push_back(-1);
  }

  // Parents are added in their order, numbered below the count given; an empty code is left out.
  void Add(const ZR_String& code, int32_t parent) {
    const std::string_view text(code.GetText());
    if (text.empty())
      return;
    std::size_t node = 0;
    for (std::size_t start = 0;;) {
      const std::size_t dot = text.find('.', start);
      const std::size_t end = dot == std::string_view::npos ? text.size() : dot;
      const std::string_view part = text.substr(start, end - start);
      const auto [at, added] = children_.try_emplace(Child{node, part}, firstParent_.size());
      if (added) {
        firstParent_.push_back(-1);
        lastParent_.push_back(-1);
      }
      node = at->second;
      if (dot == std::string_view::npos)
        break;
      start = dot + 1;
    }
    // Parents of one code stay in their order: each new one ends its code's chain.
    if (lastParent_[node] < 0)
      firstParent_[node] = parent;
    else
      nextParent_[static_cast<std::size_t>(lastParent_[node])] = parent;
    lastParent_[node] = parent;
  }

  // The parents the item lies under, in their order.
  void Find(const ZR_String& item, std::vector<int32_t>& parents) const {
    parents.clear();
    const std::string_view text(item.GetText());
    std::size_t node = 0;
    // Only a code followed by a dot can hold the item, so the part after the last dot is never looked up.
    for (std::size_t start = 0, dot = text.find('.'); dot != std::string_view::npos;
         start = dot + 1, dot = text.find('.', start)) {
      const auto at = children_.find(Child{node, text.substr(start, dot - start)});
      if (at == children_.end())
        break;
      node = at->second;
      if (dot + 1 < text.size())
        for (int32_t p = firstParent_[node]; p >= 0; p = nextParent_[static_cast<std::size_t>(p)])
          parents.push_back(p);
    }
    std::sort(parents.begin(), parents.end());
  }

private:
  // A node's child: the node, and the code part that leads from it (node 0 is the empty code).
  struct Child {
    std::size_t node;
    std::string_view part;
    bool operator==(const Child& other) const { return node == other.node && part == other.part; }
  };
  struct ChildHash {
    std::size_t operator()(const Child& child) const {
      return std::hash<std::string_view>()(child.part) ^ (child.node * 0x9E3779B97F4A7C15ULL);
    }
  };

  std::unordered_map<Child, std::size_t, ChildHash> children_;
  std::vector<int32_t> firstParent_;  // per node, the first and the last parent whose code ends there
  std::vector<int32_t> lastParent_;
  std::vector<int32_t> nextParent_;   // per parent, the next one of the same code
};

// The parents' texts of one field, the last parent's outermost, followed by the item's own: what
// prepending each parent's text in turn gives, built once. A text missing anywhere leaves none, as
// with concatenation.
ZR_String WithParentTexts(const ZR_List<CMASTROProduct>& parents, const std::vector<int32_t>& under,
                          ZR_String CMASTROProduct::*field, const ZR_String& own) {
  if (own.GetLength() < 0)
    return ZR_String();
  std::string text;
  for (auto p = under.rbegin(); p != under.rend(); ++p) {
    const ZR_String& part = parents[*p].*field;
    if (part.GetLength() < 0)
      return ZR_String();
    text.append(part.GetText(), static_cast<std::size_t>(part.GetLength()));
  }
  text.append(own.GetText(), static_cast<std::size_t>(own.GetLength()));
  return ZR_String(text.c_str());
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
  ParentCodeIndex index(mastroItemParents.GetCount());
  for (int32_t p = 0; p < mastroItemParents.GetCount(); ++p) {
    StepProgress(p, false);
    index.Add(mastroItemParents[p].code, p);
  }
  std::vector<int32_t> under;
  for (int32_t i = 0; i < mastroItems.GetCount(); ++i) {
    CMASTROProduct& item = mastroItems[i];
    index.Find(item.code, under);
    if (under.empty())
      continue;
    item.description1 = WithParentTexts(mastroItemParents, under, &CMASTROProduct::description1, item.description1);
    item.description2 = WithParentTexts(mastroItemParents, under, &CMASTROProduct::description2, item.description2);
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
