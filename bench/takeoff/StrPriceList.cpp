// Importing a generated STR price list of 10^4 products (about 10 MB, long descriptions as such lists
// have them): the file's text turned into the tree (ZR_XML_BuildTree over irrXML) and read by the STR
// reader into its unit and product records, against pugixml parsing the same text and walking the same
// products into the same fields.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "common/xml/ZR_XML.h"
#include "takeoff/database/PriceList.h"

namespace {

// One product in a hundred becomes a chapter, so the list holds 100 chapters and 9900 priced
// items. The count check on the STR reader follows from this.
constexpr int kProducts = 10000;

// The text is built on the first call and kept until the program ends. Each benchmark takes the
// reference before its timed loop, so generation is not measured and all of them read the same
// bytes.
const std::string& StrText() {
  static const std::string text = [] {
    std::string t = "<?xml version=\"1.0\"?><Documento xmlns=\"six.xsd\"><intestazione lingua=\"it-IT\"/>"
                    "<prezzario prezzarioId=\"1\" przId=\"EPU\">";
    for (int u = 1; u <= 20; ++u)
      t += "<unitaDiMisura unitaDiMisuraId=\"" + std::to_string(u) + "\" udmId=\"" + std::to_string(u) +
           "\" simbolo=\"u" + std::to_string(u) + "\" decimali=\"2\"/>";
    const std::string words(860, 'a');
    for (int p = 0; p < kProducts; ++p) {
      const std::string code = std::to_string(p / 100) + "." + std::to_string(p % 100);
      // Product 205 gets code 2.5, unit 6 and price 256.250000. Product 200 gets code 2.0 and is a
      // chapter: it carries voce in place of a unit and has no prdQuotazione.
      const bool chapter = p % 100 == 0;
      t += "<prodotto prodottoId=\"" + std::to_string(p + 3) + "\" prdId=\"" + code + "\"" +
           (chapter ? std::string(" voce=\"true\"") : " unitaDiMisuraId=\"" + std::to_string(p % 20 + 1) + "\"") + ">";
      t += "<prdDescrizione lingua=\"it-IT\" breve=\"Voce " + code + "\" estesa=\"Fornitura e posa " + words + "\"/>";
      if (!chapter)
        t += "<prdQuotazione valore=\"" + std::to_string(p * 1.25) + "\"/>";
      t += "</prodotto>\n";
    }
    return t + "</prezzario></Documento>";
  }();
  return text;
}

void BM_StrTreeAndReader(benchmark::State& state) {
  ZR_LanguageOffset = 0;
  const std::string& text = StrText();
  for (auto _ : state) {
    // A new document per iteration keeps the records of one import out of the next one's count.
    // Its construction and destruction are therefore timed as well.
    CPriceList document(KindStr);
    if (ZR_XML_BuildTree(document.xmlRoot, text.c_str()) != ZR_XML_Complete)
      state.SkipWithError("the tree was not built");
    bool cancelled = false;
    // Chapters must not appear among the item products: 10000 - 10000 / 100 = 9900. Comparing the
    // exact count makes a partly read list an error instead of a fast result.
    if (!document.ImportStr(cancelled) || document.strItemProducts.GetCount() != kProducts - kProducts / 100)
      state.SkipWithError("the products were not read");
    benchmark::DoNotOptimize(document.strItemProducts.GetCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// The tree alone, to tell the builder's share from the reader's.
void BM_StrTreeOnly(benchmark::State& state) {
  const std::string& text = StrText();
  for (auto _ : state) {
    ZR_XML_Node root;
    if (ZR_XML_BuildTree(root, text.c_str()) != ZR_XML_Complete)
      state.SkipWithError("the tree was not built");
    benchmark::DoNotOptimize(root.children.GetCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

struct Product {
  std::string code, brief, description, unit;
  std::vector<std::string> prices;
};

void BM_StrPugixml(benchmark::State& state) {
  const std::string& text = StrText();
  for (auto _ : state) {
    pugi::xml_document document;
    // load_buffer parses its own copy, so the shared text stays unchanged for the next iteration.
    if (!document.load_buffer(text.data(), text.size()))
      state.SkipWithError("pugixml refused the text");
    const pugi::xml_node list = document.child("Documento").child("prezzario");
    // Units are gathered before the products because a product names its unit only by id.
    std::vector<std::pair<std::string, std::string>> units;
    for (pugi::xml_node u : list.children("unitaDiMisura"))
      units.emplace_back(u.attribute("unitaDiMisuraId").value(), u.attribute("simbolo").value());
    std::vector<Product> products;
    for (pugi::xml_node p : list.children("prodotto")) {
      Product record;
      record.code = p.attribute("prdId").value();
      const std::string unitId = p.attribute("unitaDiMisuraId").value();
      // A chapter has no unit attribute, for which pugixml returns an empty string, so it matches
      // none of the twenty ids and its unit stays empty.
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
      // Chapters are kept here too, so this walk ends with 10000 records.
      products.push_back(std::move(record));
    }
    benchmark::DoNotOptimize(products.size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_StrTreeAndReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrTreeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrPugixml)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
