// The ACCA exchange file (XMLPwe): the take-off written as one, and an ACCA price list read into its
// price items.
#include <utility>

#include "common/addon/ZR_Language.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/exchange/ExportRows.h"
#include "takeoff/exchange/Recognisers.h"
#include "takeoff/exchange/TreeWalk.h"
#include "takeoff/exchange/XmlFile.h"
#include "takeoff/exchange/XmlWriting.h"

namespace {

ZR_String Number(int32_t n) { return ZR_String::FromLong(n, 0); }

// Writes each name as an element that is present but has no content.
void EmptyLeaves(XmlPieceWriter& out, std::initializer_list<const char*> names) {
  for (const char* name : names)
    out.LeafAsIs(name, "");
}

// Writes a fixed skeleton that takes nothing from the document. Elements nest, so every Open needs
// its Close in reverse order.
void WriteGeneralData(XmlPieceWriter& out) {
  out.Open("PweDatiGenerali");
  out.Open("PweDGProgetto");
  out.Open("PweDGDatiGenerali");
  EmptyLeaves(out, {"PercPrezzi", "Comune", "Provincia", "Oggetto", "Committente", "Impresa", "ParteOpera"});
  out.Close("PweDGDatiGenerali");
  out.Close("PweDGProgetto");
  EmptyLeaves(out, {"PweDGCapitoliCategorie"});
  out.Open("PweDGModuli");
  out.Open("PweDGAnalisi");
  EmptyLeaves(out, {"SpeseUtili", "SpeseGenerali", "UtiliImpresa", "OneriAccessoriSc", "ConfQuantita"});
  out.Close("PweDGAnalisi");
  out.Close("PweDGModuli");
  out.Open("PweDGConfigurazione");
  out.Open("PweDGConfigNumeri");
  EmptyLeaves(out, {"Divisa", "ConversioniIN", "FattoreConversione", "Cambio", "PartiUguali", "Lunghezza", "Larghezza",
                    "HPeso", "Quantita", "Prezzi", "PrezziTotale", "ConvPrezzi", "ConvPrezziTotale",
                    "IncidenzaPercentuale", "Aliquote"});
  out.Close("PweDGConfigNumeri");
  out.Close("PweDGConfigurazione");
  out.Close("PweDatiGenerali");
}

// Writes one price item under the current counter and then advances it. The bill items refer back
// to this number, so the counter must move once per component.
void WritePriceItem(XmlPieceWriter& out, int32_t& counter, const CQntComp& measured) {
  const Comp& component = measured.component;
  out.Open("EPItem", {{"ID", Number(counter)}});
  out.LeafAsIs("TipoEP", "0");
  out.Leaf("Tariffa", component.code);
  EmptyLeaves(out, {"Articolo", "DesRidotta"});
  out.Leaf("DesEstesa", component.description);
  out.Leaf("DesBreve", component.brief);
  out.Leaf("UnMisura", component.unit);
  // Uses the exact price text, so the currency decimals of the settings do not round the exported
  // price.
  out.LeafAsIs("Prezzo1", component.GetPriceShortText());
  for (const char* zero : {"Prezzo2", "Prezzo3", "Prezzo4", "Prezzo5", "IDSpCap", "IDCap", "IDSbCap", "Flags"})
    out.LeafAsIs(zero, "0");
  EmptyLeaves(out, {"Data", "AdrInternet", "PweEPAnalisi"});
  out.Close("EPItem");
  ++counter;
}

// Writes one row per measured element, numbered from 1 again within each bill item.
void WriteMeasureRows(XmlPieceWriter& out, const CPriceList& document, const ZR_String& unit,
                      const ZR_List<CQntCompData>& rows) {
  for (int32_t m = 0; m < rows.GetCount(); ++m) {
    const CQntCompData& row = rows[m];
    const ZR_String quantity = ExportQuantityText(row.quantity, unit, row.number);
    out.Open("RGItem", {{"ID", Number(m + 1)}});
    out.LeafAsIs("IDVV", "-2");
    out.Leaf("Descrizione", document.ComposeDescription(row.internalId, row.id, row.typeName, row.story, row.formula, false));
    // The quantity goes in as the count of equal parts with the dimensions left empty, and again
    // as the row's total, so both carry the same text.
    out.Leaf("PartiUguali", quantity);
    EmptyLeaves(out, {"Lunghezza", "Larghezza", "HPeso"});
    out.Leaf("Quantita", quantity);
    out.LeafAsIs("Flags", "0");
    out.Close("RGItem");
  }
}

}  // namespace

// Appends the document to lines in two passes over the same components, first the price items and
// then the bill items that point to them.
void CPriceList::WriteAccaFile() {
  // Remembers where this document starts, so that the conversion at the end leaves earlier lines
  // alone.
  const int32_t first = lines.GetCount();
  XmlPieceWriter out(lines);
  out.Declaration();
  out.Open("PweDocumento");
  out.LeafAsIs("CopyRight", "Norbeck Factory S.r.l.");
  out.LeafAsIs("TipoDocumento", "1");
  out.LeafAsIs("TipoFormato", "XMLPwe");
  EmptyLeaves(out, {"Versione", "SourceVersione"});
  out.LeafAsIs("SourceNome", "ArchiCAD");
  out.Leaf("FileNameDocumento", name);
  WriteGeneralData(out);

  out.Open("PweMisurazioni");
  out.Open("PweElencoPrezzi");
  int32_t counter = 1;
  ForEachExportComponent([&](const CQntComp& measured) { WritePriceItem(out, counter, measured); });
  out.Close("PweElencoPrezzi");
  out.Open("PweVociComputo");
  // Bill and price numbers rise together, so the third bill item refers to price item 3. This
  // holds only while both passes visit the components in the same order.
  int32_t bill = 1;
  int32_t price = 1;
  ForEachExportComponent([&](const CQntComp& measured) {
    out.Open("VCItem", {{"ID", Number(bill)}});
    out.LeafAsIs("IDEP", Number(price));
    // The status goes along with the quantity because an undefined or infinite one prints as a
    // state, not as a number.
    out.Leaf("Quantita", ExportQuantityText(measured.quantity, measured.component.unit, measured.status));
    out.LeafAsIs("DataMis", "");
    for (const char* zero : {"Flags", "IDSpCat", "IDCat", "IDSbCat"})
      out.LeafAsIs(zero, "0");
    out.Open("PweVCMisure");
    WriteMeasureRows(out, *this, measured.component.unit, measured.rows);
    out.Close("PweVCMisure");
    out.Close("VCItem");
    ++bill;
    ++price;
  });
  out.Close("PweVociComputo");
  out.Close("PweMisurazioni");
  out.Close("PweDocumento");
  // No encoding is declared, so readers take UTF-8: the code page's accented letters are converted.
  LinesToUtf8(lines, first);
}

// The first matching node decides, whichever way it turns out. The flags are only ever set to a
// result here, so the caller must pass both in as false.
void IsAccaFile(const ZR_XML_Node& node, bool& found, bool& isAcca) {
  WalkXmlTree(node, [&](const ZR_XML_Node& n) {
    if (found)
      return WalkStep::Stop;
    if (XmlNameIs(n, "CopyRight")) {
      // The text may stand anywhere in the value, not just at its start.
      isAcca = n.value.Find("Copyright ACCA software S.p.A.", 0) >= 0;
      found = true;
      return WalkStep::Stop;
    }
    return WalkStep::Descend;
  });
}

namespace {

bool BeginsWith(const ZR_String& text, const char* start) { return text.ContainsAt(start, 0); }

}  // namespace

// Reads the price items from the parsed tree into accaItems. A false result with cancelled set
// means no price column was chosen; without it, the language or the file did not qualify.
bool CPriceList::ImportAcca(bool& cancelled) {
  cancelled = false;
  if (ZR_LanguageOffset != 0)
    return false;
  bool found = false;
  bool isAcca = false;
  IsAccaFile(xmlRoot, found, isAcca);
  if (!isAcca)
    return false;

  // The price columns are the Prezzo... children of the first price item.
  accaPriceNames.Clear();
  // Only the first price item is looked at, so a column that appears solely in later items is not
  // offered.
  WalkXmlTree(xmlRoot, [&](const ZR_XML_Node& n) {
    if (!XmlNameIs(n, "EPItem"))
      return WalkStep::Descend;
    for (int32_t i = 0; i < n.children.GetCount(); ++i)
      if (BeginsWith(n.children[i].name, "Prezzo"))
        accaPriceNames.Insert(n.children[i].name, -1);
    return WalkStep::Stop;
  });
  // The chosen index is kept beside the names, and ConvertACCA later uses it to pick the price out
  // of each item.
  if (!ChooseImportPriceColumn(accaPriceNames, accaPriceIndex)) {
    cancelled = true;
    return false;
  }

  WalkXmlTree(xmlRoot, [&](const ZR_XML_Node& n) {
    if (!XmlNameIs(n, "EPItem"))
      return WalkStep::Descend;
    CACCAComp item;
    // Every column gets an empty text first, so prices[k] belongs to accaPriceNames[k] even when
    // an item lacks some columns, and the assignment below always finds its place.
    for (int32_t k = 0; k < accaPriceNames.GetCount(); ++k)
      item.prices.Insert(ZR_String(""), -1);
    for (int32_t i = 0; i < n.children.GetCount(); ++i) {
      const ZR_XML_Node& child = n.children[i];
      if (XmlNameIs(child, "Tariffa")) {
        item.code = XmlText(child.value);
      } else if (XmlNameIs(child, "DesEstesa")) {
        item.description = XmlText(child.value);
      } else if (XmlNameIs(child, "DesBreve")) {
        item.brief = XmlText(child.value);
      } else if (XmlNameIs(child, "UnMisura")) {
        item.unit = XmlText(child.value);
      } else {
        // Any other child is matched against the column names and ignored when none fits. If an
        // item repeats a column, the last value stays.
        for (int32_t k = 0; k < accaPriceNames.GetCount(); ++k)
          if (ZR_String::Equal(accaPriceNames[k].GetText(), child.name.GetText()))
            item.prices[k] = XmlText(child.value);
      }
    }
    // Prices are stored as text here; they become numbers when the records are checked and
    // converted.
    accaItems.Insert(std::move(item), -1);
    // The children have just been read, so the walk passes over them and goes on to the next item.
    return WalkStep::Skip;
  });
  return true;
}
