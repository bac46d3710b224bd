// Reading a generated price list of 10^4 products (about 10 MB, as a program writes it) into a tree and
// walking its products: ZR_XML_BuildTree over irrXML against pugixml parsing the same text. Two shapes:
// products with a few long texts, and products with many short fields.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>

#include "common/xml/ZR_XML.h"

namespace {

// Generates XML price lists in memory, then times parsing plus a full walk for each of the two
// parsers. Both walks sum the text length of every product's fields, so the parsers must deliver
// the same content. The tree is local to each pass, so its destruction is timed too.
constexpr int kProducts = 10000;

// Both shapes share this layout. Each product holds fields * textLength bytes of filler: 4 * 240 =
// 960 for the long texts, 40 * 16 = 640 for the short ones, where markup weighs more.
std::string PriceList(int fields, int textLength) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Documento xmlns=\"six.xsd\"><prezzario>";
  const std::string filler(static_cast<std::size_t>(textLength), 'x');
  for (int p = 0; p < kProducts; ++p) {
    text += "<prodotto prdId=\"" + std::to_string(p) + "\" voce=\"FALSE\">";
    for (int f = 0; f < fields; ++f)
      text += "<campo" + std::to_string(f) + " lingua=\"it\">" + filler + "</campo" + std::to_string(f) + ">";
    text += "<prdQuotazione valore=\"" + std::to_string(p * 1.25) + "\"/></prodotto>\n";
  }
  return text + "</prezzario></Documento>";
}

const std::string& LongTexts() {
  // Built on the first call and then shared by both parsers' benchmarks. That call happens while
  // the argument is evaluated, before the timed loop starts.
  static const std::string text = PriceList(4, 240);
  return text;
}
const std::string& ShortFields() {
  static const std::string text = PriceList(40, 16);
  return text;
}

// The walk a format reader makes: every product's fields, counting their text.
std::size_t WalkTree(const ZR_XML_Node& root) {
  std::size_t bytes = 0;
  // The root node stands for Documento itself, so its first child is prezzario and that node's
  // children are the products. The closing prdQuotazione of each product is visited as well, but
  // has no text to add.
  const ZR_XML_Node& list = root.children[0];
  for (int32_t p = 0; p < list.children.GetCount(); ++p) {
    const ZR_XML_Node& product = list.children[p];
    for (int32_t f = 0; f < product.children.GetCount(); ++f)
      bytes += static_cast<std::size_t>(product.children[f].value.GetLength());
  }
  return bytes;
}

// Unlike the other walk, this starts at the document, one level above Documento, and measures each
// text by scanning to its terminator.
std::size_t WalkPugi(const pugi::xml_document& document) {
  std::size_t bytes = 0;
  for (pugi::xml_node product : document.child("Documento").child("prezzario").children())
    for (pugi::xml_node field : product.children())
      bytes += std::char_traits<char>::length(field.child_value());
  return bytes;
}

void Tree(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    ZR_XML_Node root;
    if (ZR_XML_BuildTree(root, text.c_str()) != ZR_XML_Complete)
      state.SkipWithError("the tree was not built");
    benchmark::DoNotOptimize(WalkTree(root));
  }
  // Throughput counts the whole document, markup included, not the smaller sum the walk returns.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void Pugi(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
      state.SkipWithError("pugixml refused the text");
    benchmark::DoNotOptimize(WalkPugi(document));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_TreeLongTexts(benchmark::State& state) { Tree(state, LongTexts()); }
void BM_PugiLongTexts(benchmark::State& state) { Pugi(state, LongTexts()); }
void BM_TreeShortFields(benchmark::State& state) { Tree(state, ShortFields()); }
void BM_PugiShortFields(benchmark::State& state) { Pugi(state, ShortFields()); }
BENCHMARK(BM_TreeLongTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiLongTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeShortFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiShortFields)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
