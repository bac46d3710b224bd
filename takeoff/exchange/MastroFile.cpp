// The MASTRO2k archive (".mmx"): the take-off written as one (its price items in folders by chapter,
// then the measurements), and an archive read into its folder and item records.
#include <vector>

#include "takeoff/database/PriceList.h"
#include "takeoff/exchange/ExportRows.h"
#include "takeoff/exchange/Recognisers.h"
#include "takeoff/exchange/TreeWalk.h"
#include "takeoff/exchange/XmlWriting.h"
#include "takeoff/shell/TakeoffSettings.h"

namespace {

ZR_String Number(int32_t n) { return ZR_String::FromLong(n, 0); }

// True when code is a chapter above next: next is the code, "." and more. Our codes are dotted, so the
// test goes by whole parts: chapter 1 holds 1.2 but not 10.2. An empty code holds nothing.
bool HoldsCode(const ZR_String& code, const ZR_String& next) {
  // The length test comes first, so CharAt(n) reads a place that exists, and a code never holds an
  // equal one: with "1.2" and "1.2" both lengths are 3 and the answer is false. With "1.2" and
  // "1.2.5" the text matches and the character at 3 is the dot.
  const int32_t n = code.GetLength();
  return n > 0 && next.GetLength() > n && next.ContainsAt(code.GetText(), 0) && next.CharAt(n) == '.';
}

// The counter belongs to the caller and runs on through all rows, so ItemID does not start again
// in each folder.
void WritePriceItem(XmlPieceWriter& out, int32_t& counter, const CQntComp& measured) {
  const Comp& component = measured.component;
  out.Open("ITEM", {{"ItemID", Number(counter)}});
  out.Leaf("ItemCode", component.code);
  out.Leaf("ItemCodeAux", component.code);
  out.Leaf("ItemUM", component.unit);
  out.Leaf("ItemDescription1", component.description);
  out.Leaf("ItemDescription2", component.brief);
  out.Leaf("ItemPrice", {{"Date", ""}, {"Note", ""}}, component.GetPriceShortText());
  out.Close("ITEM");
  ++counter;
}

// The rows are a flat list while FOLDER elements nest, so the nesting is rebuilt from the codes.
// For chapter rows 1, 1.2 and 1.3, folder 1 stays open when 1.2 comes, since 1 holds it. Before
// 1.3 the folder of 1.2 is closed and that of 1 is kept, so 1.3 becomes its second subfolder.
void WritePricePart(XmlPieceWriter& out) {
  int32_t folder = 1;
  int32_t item = 1;
  int32_t depth = 0;
  std::vector<ZR_String> openCodes;
  std::vector<bool> openFlags;  // whether that row opened a FOLDER
  const ZR_List<CQuantityReal>& rows = TakeoffModel.rows;
  for (int32_t i = 0; i < rows.GetCount(); ++i) {
    const CQuantityReal& row = rows[i];
    const CFather* chapter = FindExportChapter(row.firstText);
    if (chapter != nullptr) {
      out.Open("FOLDER", {{"FolderID", Number(folder)}});
      out.Leaf("FolderCode", chapter->code);
      out.Leaf("FolderDescription1", chapter->description);
      for (const char* empty : {"FolderDescription2", "FolderNote1", "FolderNote2"})
        out.LeafAsIs(empty, "");
      ++folder;
      ++depth;
    }
    // A row without a chapter is entered too, with a false flag. Both vectors must keep equal
    // length, because the position found in openCodes is used to cut openFlags as well.
    openCodes.push_back(row.firstText);
    openFlags.push_back(chapter != nullptr);
    for (int32_t c = 0; c < row.components.GetCount(); ++c)
      WritePriceItem(out, item, row.components[c]);
    if (i + 1 < rows.GetCount() && depth > 0) {
      const ZR_String& next = rows[i + 1].firstText;
      std::size_t j = 0;
      // The search runs from the outermost row inwards and stops at the first one that does not
      // hold the next code. All that was opened after it lies inside it and has to close with it.
      while (j < openCodes.size() && HoldsCode(openCodes[j], next))
        ++j;
      if (j < openCodes.size()) {
        int32_t closing = 0;
        // Only rows that opened a FOLDER count here; an end tag for any other row would break the
        // nesting.
        for (std::size_t k = j; k < openFlags.size(); ++k)
          closing += openFlags[k] ? 1 : 0;
        depth -= closing;
        openCodes.resize(j);
        openFlags.resize(j);
        for (int32_t k = 0; k < closing; ++k)
          out.Close("FOLDER");
      }
    }
  }
  // After the last row there is no next code to compare with, so the folders still open are closed
  // here.
  for (; depth > 0; --depth)
    out.Close("FOLDER");
}

// ItemEPCode repeats the component code that the price part wrote as ItemCode, which ties a
// measurement to its price item. The counter starts at 1 and is independent of the ItemID numbers.
void WriteMeasurementPart(XmlPieceWriter& out, const CPriceList& document) {
  int32_t counter = 1;
  ForEachExportComponent([&](const CQntComp& measured) {
    out.Open("ITEM");
    out.Leaf("ItemEPCode", measured.component.code);
    // The archive's measurement numbers are quoted texts: the quotes belong to the value.
    out.LeafAsIs("ItemCode", ZR_String("\"") + Number(counter) + "\"");
    out.Leaf("ItemQta", ExportQuantityText(measured.quantity, measured.component.unit, measured.status));
    for (int32_t m = 0; m < measured.rows.GetCount(); ++m) {
      const CQntCompData& row = measured.rows[m];
      out.Open("Measure");
      out.Leaf("MeasIdArchiCAD", row.key);
      out.Leaf("MeasDescription",
               document.ComposeDescription(row.internalId, row.id, row.typeName, row.story, row.formula, false));
      // A measured row is formatted with its component's unit, as the total in ItemQta is.
      out.Leaf("MeasQta", ExportQuantityText(row.quantity, measured.component.unit, row.number));
      out.Close("Measure");
    }
    out.Close("ITEM");
    ++counter;
  });
}

}  // namespace

void CPriceList::WriteMastroFile() {
  // Taken before anything is written, so that the conversion at the end touches only the lines
  // added here and not those already in the list.
  const int32_t first = lines.GetCount();
  XmlPieceWriter out(lines);
  const ZR_String decimals = Number(TakeoffSettings.quantityDecimals);
  out.Declaration();
  out.Open("ARCHIVE", {{"version", "2.0"}, {"author", "Norbeck Factory S.r.l."}, {"currency", "Euro"}});
  out.Leaf("ArchiveName", FileBaseName(TakeoffModel.databaseName));
  out.Open("EPU", {{"DecPrezzo1", decimals}});
  WritePricePart(out);
  out.Close("EPU");
  out.Open("CMPT", {{"DecQta", decimals}});
  WriteMeasurementPart(out, *this);
  out.Close("CMPT");
  out.Close("ARCHIVE");
  // No encoding is declared, so readers take UTF-8: the code page's accented letters are converted.
  LinesToUtf8(lines, first);
}

void IsMastroFile(const ZR_XML_Node& node, bool& found, bool& isMastro) {
  WalkXmlTree(node, [&](const ZR_XML_Node& n) {
    // Once found is set the answer stands, also when the caller passes it in as true.
    if (found)
      return WalkStep::Stop;
    if (XmlNameIs(n, "ARCHIVE")) {
      bool has = false;
      const ZR_String& author = XmlAttributeValue(n, "author", &has);
      if (has) {
        isMastro = ZR_String::Equal(author.GetText(), "888 Software Products s.r.l.");
        // Set whether or not the author matched: the first ARCHIVE with an author decides, and a
        // later one cannot overrule it. One without an author leaves the search going.
        found = true;
        return WalkStep::Stop;
      }
    }
    return WalkStep::Descend;
  });
}

// The tree becomes a flat list in document order, a folder's record standing before those of its
// contents. How deep a record lay is not kept. An ordinary item is one with both flags false.
void CPriceList::ReadMastroRecords(const ZR_XML_Node& node) {
  WalkXmlTree(node, [&](const ZR_XML_Node& n) {
    const bool folder = XmlNameIs(n, "FOLDER");
    const bool item = XmlNameIs(n, "ITEM");
    const bool parent = XmlNameIs(n, "ITEM_PARENT");
    if (!folder && !item && !parent)
      return WalkStep::Descend;
    CMASTROProduct record;
    record.isFolder = folder;
    record.isItemParent = parent;
    for (int32_t i = 0; i < n.children.GetCount(); ++i) {
      const ZR_XML_Node& child = n.children[i];
      const ZR_String text = XmlText(child.value);
      if (folder) {
        if (XmlNameIs(child, "FolderCode"))
          record.code = text;
        else if (XmlNameIs(child, "FolderDescription1"))
          record.description1 = text;
        else if (XmlNameIs(child, "FolderDescription2"))
          record.description2 = text;
      } else {
        // Unit and price are taken from an ITEM only; an ITEM_PARENT gives its code and
        // descriptions.
        if (XmlNameIs(child, "ItemCode"))
          record.code = text;
        else if (XmlNameIs(child, "ItemDescription1"))
          record.description1 = text;
        else if (XmlNameIs(child, "ItemDescription2"))
          record.description2 = text;
        else if (item && XmlNameIs(child, "ItemUM"))
          record.unit = text;
        else if (item && XmlNameIs(child, "ItemPrice"))
          record.price = text;
      }
    }
    mastroRecords.Insert(record, -1);
    // The walk goes on below a recorded element, because folders contain further folders and
    // items.
    return WalkStep::Descend;
  });
}
