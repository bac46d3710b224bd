// The STR exchange file ("six.xsd"): the take-off written as one, and an STR price list read into its
// units and products.
#include <utility>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/exchange/ExportRows.h"
#include "takeoff/exchange/Recognisers.h"
#include "takeoff/exchange/TreeWalk.h"
#include "takeoff/exchange/XmlFile.h"
#include "takeoff/exchange/XmlWriting.h"
#include "takeoff/shell/TakeoffLayers.h"
#include "takeoff/shell/TakeoffSettings.h"

namespace {

// The texts of the two progress runs in ImportStr: handing parent texts down, then sorting the
// products into items and chapters.
constexpr int32_t kInterpretationEntry = 13;
constexpr int32_t kCreationEntry = 14;

ZR_String Number(int32_t n) { return ZR_String::FromLong(n, 0); }

// Writes one export; the product table maps each component code written to its product number.
class StrWriter {
public:
  // The writer appends straight to the document's lines, so the document must outlive this object.
  StrWriter(CPriceList& document) : document_(document), out_(document.lines) {}

  // The order matters: the products have to be written before the project, since each measurement
  // refers to a product by the number it was given there. The units are taken from strUnits as it
  // stands, so BuildStrUnits must have run before.
  void Write() {
    out_.Declaration();
    out_.Open("Documento", {{"xmlns", "six.xsd"}});
    out_.Empty("intestazione", {{"lingua", "it-IT"},
                                {"separatore", ","},
                                {"separatoreParametri", ";"},
                                {"valuta", "EUR"},
                                {"autore", "Norbeck Factory S.r.l."}});
    out_.Open("prezzario", {{"prezzarioId", "1"}, {"przId", "EPU"}});
    // Numbers 1 and 2 are taken by the price list and the project. With one chapter of two
    // components, the chapter gets 3, the components 4 and 5, the general data 6, the estimate 7
    // and the first measurement 8.
    int32_t counter = 3;
    WriteUnits();
    WriteProducts(counter);
    out_.Close("prezzario");
    out_.Open("progetto", {{"prgId", "2"}}, true);
    WriteProject(counter);
    out_.Close("progetto");
    out_.Close("Documento");
  }

private:
  void WriteUnits() {
    for (int32_t i = 0; i < document_.strUnits.GetCount(); ++i) {
      const CSTRUdm& unit = document_.strUnits[i];
      out_.Empty("unitaDiMisura",
                 {{"unitaDiMisuraId", unit.id}, {"udmId", unit.udmId}, {"simbolo", unit.symbol}, {"decimali", unit.decimals}});
    }
  }

  // Chapters and components are written side by side as products, not nested; only their codes
  // show what belongs where.
  void WriteProducts(int32_t& counter) {
    for (int32_t r = 0; r < TakeoffModel.rows.GetCount(); ++r) {
      const CQuantityReal& row = TakeoffModel.rows[r];
      WriteChapterProduct(counter, FindExportChapter(row.firstText));
      for (int32_t c = 0; c < row.components.GetCount(); ++c)
        WriteComponentProduct(counter, row.components[c]);
    }
  }

  void WriteChapterProduct(int32_t& counter, const CFather* chapter) {
    if (chapter == nullptr)
      return;
    out_.Open("prodotto", {{"prodottoId", Number(counter)}, {"prdId", chapter->code}}, true);
    out_.Empty("prdDescrizione", {{"lingua", "it-IT"}, {"breve", chapter->description}, {"estesa", chapter->description}});
    out_.Close("prodotto");
    // The chapter uses up a number but is not entered in the product table, as measurements refer
    // to components only.
    ++counter;
  }

  void WriteComponentProduct(int32_t& counter, const CQntComp& measured) {
    const Comp& component = measured.component;
    out_.Open("prodotto", {{"prodottoId", Number(counter)}, {"prdId", component.code}, {"unitaDiMisuraId", UnitId(component.unit)}});
    out_.Empty("prdDescrizione", {{"lingua", "it-IT"}, {"breve", component.brief}, {"estesa", component.description}});
    out_.Empty("prdQuotazione", {{"valore", component.GetPriceShortText()}});
    out_.Close("prodotto");
    // Both vectors grow together, so the same index gives a code and its number. The number is
    // stored before the counter moves on.
    productCodes_.push_back(component.code);
    productNumbers_.push_back(counter);
    ++counter;
  }

  // Case is ignored here just as in BuildStrUnits. That table keeps one entry for "m2" and "M2",
  // so an exact comparison would leave the second spelling without an identifier. A unit not in
  // the table gives an empty one.
  ZR_String UnitId(const ZR_String& unit) const {
    for (int32_t i = 0; i < document_.strUnits.GetCount(); ++i)
      if (ZR_String::EqualNoCase(document_.strUnits[i].symbol.GetText(), unit.GetText()))
        return document_.strUnits[i].id;
    return ZR_String("");
  }

  // Codes are compared exactly, and a code written more than once gives the number of its first
  // product. The 0 for an unknown code cannot be mistaken for a product, since numbering starts at
  // 3.
  int32_t ProductNumber(const ZR_String& code) const {
    for (std::size_t i = 0; i < productCodes_.size(); ++i)
      if (ZR_String::Equal(productCodes_[i].GetText(), code.GetText()))
        return productNumbers_[i];
    return 0;
  }

  void WriteProject(int32_t& counter) {
    const ZR_String name = FileBaseName(document_.name);
    out_.Empty("prgDescrizione", {{"lingua", "it-IT"}, {"breve", ZR_String("Progetto ") + name}});
    out_.Empty("prgPrezzario", {{"prezzarioId", "1"}});
    // Kept in a variable because it is written twice: as the general data's own identifier and as
    // the estimate's reference to it.
    const int32_t general = counter++;
    out_.Empty("datiGenerali", {{"datiGeneraliId", Number(general)}, {"oneriSicurezzaSpeciali", "true"}});
    out_.Open("preventivo", {{"preventivoId", Number(counter++)}, {"prezzarioId", "1"}, {"datiGeneraliId", Number(general)}});
    out_.Empty("prvDescrizione", {{"lingua", "it-IT"}, {"breve", ZR_String("Preventivo ") + name}});
    // The running position goes 10, 20, 30 and is counted apart from the identifiers, which
    // continue the document's common numbering.
    int32_t sequence = 10;
    ForEachExportComponent([&](const CQntComp& measured) { WriteMeasurement(counter, sequence, measured); });
    out_.Close("preventivo");
  }

  void WriteMeasurement(int32_t& counter, int32_t& sequence, const CQntComp& measured) {
    out_.Open("prvRilevazione", {{"prvRilevazioneId", Number(counter)},
                                 {"rilevazione", "Misura"},
                                 {"progressivo", Number(sequence)},
                                 {"prodottoId", Number(ProductNumber(measured.component.code))},
                                 {"categoriaMisura", "Formula"}});
    // Each measured row becomes one prvMisura with its quantity and its comment; a component
    // without rows still gets its prvRilevazione, left without measures.
    for (int32_t i = 0; i < measured.rows.GetCount(); ++i) {
      const CQntCompData& row = measured.rows[i];
      out_.Open("prvMisura");
      out_.Empty("prvCella", {{"testo", ExportQuantityText(row.quantity, measured.component.unit, row.number)},
                              {"posizione", "0"}});
      // Escaped once, by the writer, as every attribute value is.
      out_.Empty("prvCommento",
                 {{"estesa", document_.ComposeDescription(row.internalId, row.id, row.typeName, row.story, row.formula, false)}});
      out_.Close("prvMisura");
    }
    out_.Close("prvRilevazione");
    ++counter;
    sequence += 10;
  }

  CPriceList& document_;
  XmlPieceWriter out_;
  std::vector<ZR_String> productCodes_;
  std::vector<int32_t> productNumbers_;
};

}  // namespace

// The reverse of UnitId: from identifier to symbol. An unknown identifier gives an empty text, not
// an error.
ZR_String CPriceList::FindSTRUnitText(const ZR_String& id) const {
  for (int32_t i = 0; i < strUnits.GetCount(); ++i)
    if (ZR_String::EqualNoCase(strUnits[i].id.GetText(), id.GetText()))
      return strUnits[i].symbol;
  return ZR_String("");
}

// Collects each unit of the exported components once, in order of first use. Components in "m",
// "m2", "M2" and "kg" give three records numbered 1, 2 and 3, "M2" sharing the one of "m2". The
// list is emptied first, so units of an earlier import or export do not remain.
void CPriceList::BuildStrUnits() {
  strUnits.Clear();
  int32_t counter = 1;
  ForEachExportComponent([&](const CQntComp& measured) {
    const ZR_String& unit = measured.component.unit;
    // The return below leaves only the function called for this component; the remaining
    // components are still visited.
    for (int32_t i = 0; i < strUnits.GetCount(); ++i)
      if (ZR_String::EqualNoCase(strUnits[i].symbol.GetText(), unit.GetText()))
        return;
    CSTRUdm record;
    record.id = Number(counter);
    record.udmId = Number(counter);
    record.symbol = unit.GetLength() < 0 ? ZR_String("") : unit;
    record.decimals = Number(TakeoffSettings.quantityDecimals);
    strUnits.Insert(record, -1);
    ++counter;
  });
}

// Uses strUnits without filling it: BuildStrUnits has to be called first, or the products carry
// empty or outdated unit identifiers.
void CPriceList::WriteStrFile() {
  const int32_t first = lines.GetCount();
  StrWriter(*this).Write();
  // No encoding is declared, so readers take UTF-8: the code page's accented letters are converted.
  LinesToUtf8(lines, first);
}

void IsStrFile(const ZR_XML_Node& node, bool& found, bool& isStr) {
  WalkXmlTree(node, [&](const ZR_XML_Node& n) {
    if (found)
      return WalkStep::Stop;
    if (XmlNameIs(n, "Documento")) {
      bool has = false;
      const ZR_String& xmlns = XmlAttributeValue(n, "xmlns", &has);
      if (has)
        isStr = ZR_String::Equal(xmlns.GetText(), "six.xsd");
      // Set even when xmlns is absent, so the first Documento ends the search in every case and
      // isStr then keeps its starting value.
      found = true;
      return WalkStep::Stop;
    }
    return WalkStep::Descend;
  });
}

namespace {

// The columns have no names in the file, so they are called by position: a first quoted product
// with three prdQuotazione elements gives "1", "2" and "3". That product alone decides what the
// user can choose from.
void CollectStrPriceColumns(const ZR_XML_Node& root, ZR_List<ZR_String>& names) {
  WalkXmlTree(root, [&](const ZR_XML_Node& n) {
    if (!XmlNameIs(n, "prodotto"))
      return WalkStep::Descend;
    int32_t number = 0;
    for (int32_t i = 0; i < n.children.GetCount(); ++i)
      if (XmlNameIs(n.children[i], "prdQuotazione"))
        names.Insert(Number(++number), -1);
    // A product without quotations does not decide: the search goes on, also below it.
    return number > 0 ? WalkStep::Stop : WalkStep::Descend;
  });
}

// Attributes are matched by name, so their order in the file does not matter, and one that is
// absent leaves its field as constructed.
void ReadStrUnits(const ZR_XML_Node& root, ZR_List<CSTRUdm>& units) {
  WalkXmlTree(root, [&](const ZR_XML_Node& n) {
    if (!XmlNameIs(n, "unitaDiMisura"))
      return WalkStep::Descend;
    CSTRUdm unit;
    for (int32_t i = 0; i < n.attributes.GetCount(); ++i) {
      const ZR_XML_Attribute& a = n.attributes[i];
      if (ZR_String::Equal(a.name.GetText(), "unitaDiMisuraId"))
        unit.id = a.value;
      else if (ZR_String::Equal(a.name.GetText(), "udmId"))
        unit.udmId = a.value;
      else if (ZR_String::Equal(a.name.GetText(), "simbolo"))
        unit.symbol = a.value;
      else if (ZR_String::Equal(a.name.GetText(), "decimali"))
        unit.decimals = a.value;
    }
    units.Insert(unit, -1);
    return WalkStep::Skip;
  });
}

// The document is needed only to look up unit symbols, which is why its units must have been read
// before this is called.
void ReadStrProducts(const ZR_XML_Node& root, const CPriceList& document, ZR_List<CSTRProduct>& products) {
  WalkXmlTree(root, [&](const ZR_XML_Node& n) {
    if (!XmlNameIs(n, "prodotto"))
      return WalkStep::Descend;
    CSTRProduct product;
    for (int32_t i = 0; i < n.attributes.GetCount(); ++i) {
      const ZR_XML_Attribute& a = n.attributes[i];
      const char* name = a.name.GetText();
      if (ZR_String::Equal(name, "prodottoId")) {
        product.productId = a.value;
      } else if (ZR_String::Equal(name, "prdId")) {
        product.code = a.value;
      } else if (ZR_String::Equal(name, "titolo")) {
        product.title = a.value;
      } else if (ZR_String::Equal(name, "voce")) {
        product.item = a.value;
      } else if (ZR_String::Equal(name, "unitaDiMisuraId")) {
        product.unitId = a.value;
        // Says that the product names a unit, even if the identifier is unknown and the symbol
        // stays empty.
        product.hasUnit = true;
        product.unitSymbol = document.FindSTRUnitText(a.value);
      }
    }
    for (int32_t c = 0; c < n.children.GetCount(); ++c) {
      const ZR_XML_Node& child = n.children[c];
      if (XmlNameIs(child, "prdDescrizione")) {
        for (int32_t i = 0; i < child.attributes.GetCount(); ++i) {
          const ZR_XML_Attribute& a = child.attributes[i];
          if (ZR_String::Equal(a.name.GetText(), "breve"))
            product.brief = a.value;
          else if (ZR_String::Equal(a.name.GetText(), "estesa"))
            product.description = a.value;
        }
      } else if (XmlNameIs(child, "prdQuotazione")) {
        // The element alone sets this, whatever its value. ImportStr later relies on it to tell
        // items from chapters and to decide which products inherit texts.
        product.hasPrice = true;
        for (int32_t i = 0; i < child.attributes.GetCount(); ++i)
          if (ZR_String::Equal(child.attributes[i].name.GetText(), "valore"))
            product.prices.Insert(child.attributes[i].value, -1);
      }
    }
    products.Insert(std::move(product), -1);
    // A product is read whole from its own attributes and direct children, so the walk does not go
    // below it.
    return WalkStep::Skip;
  });
}

// Joins two texts, an empty side adding nothing.
ZR_String Joined(const ZR_String& a, const ZR_String& b) {
  // No separator is put between the two texts.
  return ZR_String(a.GetText()) + b.GetText();
}

}  // namespace

// Recognises the tree, lets the user choose a price column, reads units and products, hands parent
// texts down and sorts the result into strItemProducts and strChapterProducts. False with
// cancelled unset means that the file is not for this reader; cancelled tells the caller that it
// was, but the user stopped.
bool CPriceList::ImportStr(bool& cancelled) {
  cancelled = false;
  if (ZR_LanguageOffset != 0)
    return false;
  // Both must start false: IsStrFile ends at once if found is set, and leaves isStr alone when no
  // Documento is met.
  bool found = false;
  bool isStr = false;
  IsStrFile(xmlRoot, found, isStr);
  if (!isStr)
    return false;
  strPriceNames.Clear();
  CollectStrPriceColumns(xmlRoot, strPriceNames);
  // Asked before units and products are read, so cancelling leaves those lists as they were.
  if (!ChooseImportPriceColumn(strPriceNames, strPriceIndex)) {
    cancelled = true;
    return false;
  }
  // Units come first, because ReadStrProducts turns each unit identifier into its symbol while
  // reading.
  ReadStrUnits(xmlRoot, strUnits);
  ReadStrProducts(xmlRoot, *this, strProducts);

  // An item with sub-items hands its texts on to the priced products after it whose code its own begins.
  progressPalette = &TakeoffProgress;
  StartProgress(strProducts.GetCount(), kInterpretationEntry);
  int32_t counter = 0;
  // The index is moved in the body: by one past an ordinary product, or past the whole run of
  // children after a parent.
  for (int32_t i = 0; i < strProducts.GetCount();) {
    StepProgress(counter, true);
    if (!ZR_String::EqualNoCase(strProducts[i].item.GetText(), "true")) {
      ++i;
      continue;
    }
    const CSTRProduct parent = strProducts[i];
    int32_t j = i + 1;
    // The run ends at the first product that has no price or another code. With parent "A.01"
    // followed by priced "A.01.a", "A.01.b" and "A.02", the first two get the parent's texts in
    // front of their own and j stops at "A.02".
    for (; j < strProducts.GetCount(); ++j) {
      CSTRProduct& child = strProducts[j];
      if (!child.hasPrice || !child.code.ContainsAt(parent.code.GetText(), 0))
        break;
      // Children are counted here because the outer loop jumps over them; so each product advances
      // the progress exactly once.
      StepProgress(counter, true);
      child.description = Joined(parent.description, child.description);
      child.brief = Joined(parent.brief, child.brief);
    }
    // The product that ended the run is looked at next, as it may be a parent itself. Without
    // children j is i + 1, so the loop still moves on.
    i = j;
  }
  EndProgress();

  StartProgress(strProducts.GetCount(), kCreationEntry);
  // The second run counts the same products again from the start.
  counter = 0;
  // Products with a quotation become items and the others chapters, each list keeping the file's
  // order.
  for (int32_t i = 0; i < strProducts.GetCount(); ++i) {
    StepProgress(counter, true);
    // Moved, not copied: the list of all products is emptied right after.
    (strProducts[i].hasPrice ? strItemProducts : strChapterProducts).Insert(std::move(strProducts[i]), -1);
  }
  EndProgress();
  progressPalette = nullptr;
  // Its elements have been moved from, so their contents must not be used any more.
  strProducts.Clear();
  return true;
}
