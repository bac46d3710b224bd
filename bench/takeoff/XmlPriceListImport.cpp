// Importing an outside XML price list of 10^3, 10^4 and 10^5 products, in two families as programs write
// them: an STR list (every field an attribute, long descriptions) and an ACCA list (every field a leaf
// element with its text, one level deeper). Side by side in one run:
//   - irrXML's own pull read of the text (every node, name, attribute and text touched, nothing kept):
//     the floor under anything built on it, since irrXML is the reader the add-ons are built on;
//   - our tree alone (ZR_XML_BuildTree over irrXML), and the tree read by the format's reader into its
//     product records (the import);
//   - pugixml, as its users use it: the text parsed into its document, then the same products walked
//     into records of the same fields.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "common/xml/ZR_XML.h"
#include "takeoff/database/PriceList.h"

// Declared outside the unnamed namespace to keep external linkage; inside it, the name would
// belong to this translation unit alone.
std::size_t IrrXmlPullRead(const std::string& text);

namespace {

// The values are fixed because they travel as benchmark arguments and also index the first
// dimension of the text cache.
enum Family { Str = 0, Acca = 1 };

// Every hundredth product, starting with the first, is a chapter without unit or price, so 1000
// products give 10 chapters and 990 items. Product 205 gets code 2.5, unit 205 % 20 + 1 = 6 and
// price 256.250000.
std::string StrText(int products) {
  std::string t = "<?xml version=\"1.0\"?><Documento xmlns=\"six.xsd\"><intestazione lingua=\"it-IT\"/>"
                  "<prezzario prezzarioId=\"1\" przId=\"EPU\">";
  for (int u = 1; u <= 20; ++u)
    t += "<unitaDiMisura unitaDiMisuraId=\"" + std::to_string(u) + "\" udmId=\"" + std::to_string(u) +
         "\" simbolo=\"u" + std::to_string(u) + "\" decimali=\"2\"/>";
  // With the 17 characters put before it, each long description comes to 877 characters, which
  // makes up most of a product's text.
  const std::string words(860, 'a');
  for (int p = 0; p < products; ++p) {
    const std::string code = std::to_string(p / 100) + "." + std::to_string(p % 100);
    const bool chapter = p % 100 == 0;
    t += "<prodotto prodottoId=\"" + std::to_string(p + 3) + "\" prdId=\"" + code + "\"" +
         (chapter ? std::string(" voce=\"true\"") : " unitaDiMisuraId=\"" + std::to_string(p % 20 + 1) + "\"") + ">";
    t += "<prdDescrizione lingua=\"it-IT\" breve=\"Voce " + code + "\" estesa=\"Fornitura e posa " + words + "\"/>";
    if (!chapter)
      t += "<prdQuotazione valore=\"" + std::to_string(p * 1.25) + "\"/>";
    t += "</prodotto>\n";
  }
  return t + "</prezzario></Documento>";
}

// There are no chapters in this family, so each EPItem counts as an imported product. Product 205
// gets ID 206, code A.2.5 and price 256.250000. Fields without a value are still written as empty
// elements, so every item costs a parser the same fifteen child elements.
std::string AccaText(int products) {
  std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PweDocumento>\n"
                  "<CopyRight>Copyright ACCA software S.p.A.</CopyRight>\n<TipoDocumento>1</TipoDocumento>\n"
                  "<PweMisurazioni>\n<PweElencoPrezzi>\n";
  const std::string words(420, 'a');
  for (int p = 0; p < products; ++p) {
    const std::string code = "A." + std::to_string(p / 100) + "." + std::to_string(p % 100);
    t += "<EPItem ID=\"" + std::to_string(p + 1) + "\">\n<TipoEP>0</TipoEP>\n<Tariffa>" + code +
         "</Tariffa>\n<Articolo></Articolo>\n<DesRidotta></DesRidotta>\n<DesEstesa>Fornitura e posa " + words +
         "</DesEstesa>\n<DesBreve>Voce " + code + "</DesBreve>\n<UnMisura>m2</UnMisura>\n<Prezzo1>" +
         std::to_string(p * 1.25) + "</Prezzo1>\n<IDSpCap>0</IDSpCap>\n<IDCap>0</IDCap>\n<IDSbCap>0</IDSbCap>\n"
         "<Flags>0</Flags>\n<Data></Data>\n<AdrInternet></AdrInternet>\n<PweEPAnalisi></PweEPAnalisi>\n</EPItem>\n";
  }
  return t + "</PweElencoPrezzi>\n</PweMisurazioni>\n</PweDocumento>\n";
}

// Each text is generated on first use and then kept, since the benchmark library may call a
// function several times while it settles the iteration count. Callers fetch the text before their
// timed loop, which keeps generation out of the measurement.
const std::string& Text(int family, int products) {
  static std::string texts[2][3];
  // Any count other than 1000 or 10000 lands in slot 2. A further size added to Sizes needs a slot
  // of its own here, or it would share the text of whichever size filled slot 2 first.
  const int size = products == 1000 ? 0 : products == 10000 ? 1 : 2;
  std::string& text = texts[family][size];
  // An empty string marks a slot not yet filled; both generators return at least the enclosing
  // elements, even for zero products.
  if (text.empty())
    text = family == Str ? StrText(products) : AccaText(products);
  return text;
}

// The products an import of the family reads.
int Imported(int family, int products) { return family == Str ? products - (products + 99) / 100 : products; }

// Called after the timed loop, when state.iterations() holds the final number. Multiplying it by
// the text size gives the total bytes, from which the library reports throughput, so that runs of
// different sizes can be compared.
void Label(benchmark::State& state, int family, const std::string& text) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetLabel(family == Str ? "STR, attributes" : "ACCA, leaf texts");
}

// Argument 0 is the family and argument 1 the product count, in the order in which Sizes passes
// them; the other benchmarks here read them the same way.
void BM_IrrXmlPullRead(benchmark::State& state) {
  const int family = static_cast<int>(state.range(0));
  const std::string& text = Text(family, static_cast<int>(state.range(1)));
  for (auto _ : state)
    benchmark::DoNotOptimize(IrrXmlPullRead(text));
  Label(state, family, text);
}

void BM_OurTree(benchmark::State& state) {
  const int family = static_cast<int>(state.range(0));
  const std::string& text = Text(family, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    // The root is local to the iteration, so each build starts from an empty node, and freeing the
    // finished tree is part of the measured time.
    ZR_XML_Node root;
    if (ZR_XML_BuildTree(root, text.c_str()) != ZR_XML_Complete)
      state.SkipWithError("the tree was not built");
    benchmark::DoNotOptimize(root.children.GetCount());
  }
  Label(state, family, text);
}

void BM_OurTreeAndImport(benchmark::State& state) {
  ZR_LanguageOffset = 0;
  const int family = static_cast<int>(state.range(0));
  const int products = static_cast<int>(state.range(1));
  const std::string& text = Text(family, products);
  for (auto _ : state) {
    // The kind given here has to agree with the import method and the record list chosen below,
    // all three being picked by the same family test.
    CPriceList document(family == Str ? KindStr : KindAcca);
    if (ZR_XML_BuildTree(document.xmlRoot, text.c_str()) != ZR_XML_Complete)
      state.SkipWithError("the tree was not built");
    bool cancelled = false;
    const bool read = family == Str ? document.ImportStr(cancelled) : document.ImportAcca(cancelled);
    const int32_t count = family == Str ? document.strItemProducts.GetCount() : document.accaItems.GetCount();
    // For STR the expected count leaves out the chapters, rounding their number up: 1000 - (1000 +
    // 99) / 100 = 990. For ACCA it is the full 1000.
    if (!read || count != Imported(family, products))
      state.SkipWithError("the products were not read");
    benchmark::DoNotOptimize(count);
  }
  Label(state, family, text);
}

struct Product {
  std::string code, brief, description, unit;
  std::vector<std::string> prices;
};

// Units are collected first, then each product's unit id is looked up among them by a linear
// search that stops at the match. Chapters have no unit id, so they run through all twenty and
// keep an empty unit. They still become records, so the result has as many entries as there are
// prodotto elements.
std::vector<Product> PugiStr(const pugi::xml_document& document) {
  const pugi::xml_node list = document.child("Documento").child("prezzario");
  std::vector<std::pair<std::string, std::string>> units;
  for (pugi::xml_node u : list.children("unitaDiMisura"))
    units.emplace_back(u.attribute("unitaDiMisuraId").value(), u.attribute("simbolo").value());
  std::vector<Product> products;
  for (pugi::xml_node p : list.children("prodotto")) {
    Product record;
    record.code = p.attribute("prdId").value();
    const std::string unitId = p.attribute("unitaDiMisuraId").value();
    for (const auto& [id, symbol] : units)
      if (id == unitId) {
        record.unit = symbol;
        break;
      }
    const pugi::xml_node d = p.child("prdDescrizione");
    record.brief = d.attribute("breve").value();
    record.description = d.attribute("estesa").value();
    for (pugi::xml_node q : p.children("prdQuotazione"))
      record.prices.emplace_back(q.attribute("valore").value());
    products.push_back(std::move(record));
  }
  return products;
}

// Fields are found in one pass over an item's children, comparing names, rather than by one search
// per field. Elements with other names are passed over, and a missing field leaves its string
// empty. The walk relies on the exact nesting of the three outer elements; if one is absent,
// pugixml yields an empty node and the result is an empty vector.
std::vector<Product> PugiAcca(const pugi::xml_document& document) {
  std::vector<Product> products;
  const pugi::xml_node list = document.child("PweDocumento").child("PweMisurazioni").child("PweElencoPrezzi");
  for (pugi::xml_node item : list.children("EPItem")) {
    Product record;
    for (pugi::xml_node field : item.children()) {
      // The view points into the document's own storage, so comparing names allocates nothing; it
      // is valid because the document outlives this walk.
      const std::string_view name = field.name();
      if (name == "Tariffa")
        record.code = field.child_value();
      else if (name == "DesEstesa")
        record.description = field.child_value();
      else if (name == "DesBreve")
        record.brief = field.child_value();
      else if (name == "UnMisura")
        record.unit = field.child_value();
      else if (name == "Prezzo1")
        record.prices.emplace_back(field.child_value());
    }
    products.push_back(std::move(record));
  }
  return products;
}

void BM_PugixmlParseAndWalk(benchmark::State& state) {
  const int family = static_cast<int>(state.range(0));
  const int products = static_cast<int>(state.range(1));
  const std::string& text = Text(family, products);
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
      state.SkipWithError("pugixml refused the text");
    // The records own copies of their strings, so the cost of filling them is counted, as it is
    // not in the pull read, which keeps nothing.
    const std::vector<Product> read = family == Str ? PugiStr(document) : PugiAcca(document);
    if (static_cast<int>(read.size()) != (family == Str ? products : products))
      state.SkipWithError("the products were not read");
    benchmark::DoNotOptimize(read.size());
  }
  Label(state, family, text);
}

// Registers six runs for each benchmark, two families by three sizes. The order inside Args must
// stay family first, then products, because the benchmarks read them by position.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int family : {Str, Acca})
    for (int products : {1000, 10000, 100000})
      b->Args({family, products});
}

BENCHMARK(BM_IrrXmlPullRead)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurTree)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurTreeAndImport)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseAndWalk)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
