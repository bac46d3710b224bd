// Building the rows of a take-off list from 10,000 and 100,000 element records of three components
// each, in order by internal ID (mode 0), by code with subtotals by ID (mode 6) and by code with
// chapters (mode 7), against a plain std::map grouping with std::sort that builds the same rows. Two
// kinds of take-off: many distinct codes (one per ten elements) and few (40), with IDs repeated over
// ten elements. Before timing, each benchmark checks that both give equal rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "takeoff/lists/rows/ListRowLayouts.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

// The values double as the second benchmark argument, 0 and 1, which the benchmarks cast back to
// this type.
enum Codes { ManyCodes = 0, FewCodes = 1 };

// The plain side's copy of one take-off element. Its three codes are drawn independently, so the
// same code can occur twice in one element, and both sides then have to merge the two into one
// row.
struct Element {
  std::string internalId, id;
  std::string codes[3];
  double results[3];
};

// Filled by MakeTakeoff together with TakeoffModel. PlainRows reads this list and TakeoffRows
// reads the model, so the two must hold the same data in order for SameRows to pass.
std::vector<Element> elements;

// Spreads k over two chapter levels of twenty and a part below them: k = 1234 gives 1234 / 400 =
// 3, 61 % 20 = 1 and 1234 % 20 = 14, so "03.01.014". Codes are distinct up to k = 39,999. The
// fixed widths matter: PriceOf reads from offset 6, PlainRows cuts chapters with substr, and text
// order equals numeric order.
std::string CodeOf(int64_t k) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%03d", static_cast<int>(k / 400 % 100), static_cast<int>(k / 20 % 20),
                static_cast<int>(k % 20));
  return text;
}

// Prices and results are multiples of 1/4, so that every sum is exact whatever its order.
double PriceOf(const std::string& code) { return 0.25 * static_cast<double>(1 + std::atoi(code.c_str() + 6) % 37); }

// Rebuilds the global session, settings and model from scratch, then fills the model and the
// elements list side by side. Because the settings are reset here, Order has to be called
// afterwards. The seed is fixed, so the same arguments give the same take-off each time the
// benchmark function is entered.
void MakeTakeoff(int64_t count, Codes codes) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  ZR_LanguageOffset = ZR_EnglishOffset;
  TakeoffSettings = CTakeoffSettings();
  TakeoffModel = TakeoffData();
  CTakeoffSettings& s = TakeoffSettings;
  // PlainRows writes prices, costs and subtotals without looking at the settings, so a change to
  // these three has no counterpart on the plain side and would make the rows differ.
  s.unitPriceColumn = 1;
  s.totalCostColumn = 1;
  s.partialTotals = 1;
  // With 10,000 elements ManyCodes gives 1,000 codes. FewCodes draws k from 0 to 39, so its codes
  // run from "00.00.000" to "00.01.019": one top chapter holding two lower ones.
  const int64_t distinct = codes == ManyCodes ? std::max<int64_t>(count / 10, 3) : 40;
  elements.clear();
  uint32_t seed = 12345;
  // A linear congruential generator that wraps at 32 bits, which is well defined for unsigned
  // arithmetic.
  auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
  for (int64_t e = 0; e < count; ++e) {
    Element element;
    char text[32];
    // The running number makes the internal ID unique, while the random prefix keeps sorted order
    // different from insertion order, so grouping by it involves real sorting.
    std::snprintf(text, sizeof text, "{%08X-%06d}", next(), static_cast<int>(e));
    element.internalId = text;
    // Drawn from count / 10 + 1 values, 1,001 for 10,000 elements, so an ID is shared by about ten
    // elements.
    std::snprintf(text, sizeof text, "ID-%05d", static_cast<int>(next() % static_cast<uint32_t>(count / 10 + 1)));
    element.id = text;
    CQuantity q;
    q.elementType = 1;
    q.internalId = element.internalId.c_str();
    q.id = element.id.c_str();
    for (int c = 0; c < 3; ++c) {
      element.codes[c] = CodeOf(static_cast<int64_t>(next() % static_cast<uint32_t>(distinct)));
      element.results[c] = 0.25 * static_cast<double>(next() % 400);
      const std::string& code = element.codes[c];
      // The quantity's lists run in parallel: a component adds one entry to each of them, so that
      // an index means the same component throughout. The price depends on the code alone, for
      // example 0.25 * (1 + 14) = 3.75 for "03.01.014", so equal codes can be merged under one
      // price.
      q.components.Insert(Comp(code.c_str(), "", ("Item " + code).c_str(), "m2", PriceOf(code)), -1);
      q.flags.Insert(false, -1);
      q.results.Insert(element.results[c], -1);
      q.states.Insert(NumValid, -1);
      q.secondResults.Insert(0.0, -1);
      q.descriptions.Insert("", -1);
    }
    TakeoffModel.quantities.Insert(q, -1);
    elements.push_back(element);
  }
}

// Turns the mode number into settings, since BuildListRows is not passed a mode. Mode 0 orders by
// internal ID; 6 and 7 order by code, with odd 7 also switching chapters on and 6 choosing the
// other kind of subtotal.
void Order(int32_t mode) {
  CTakeoffSettings& s = TakeoffSettings;
  s.chapterSwitch = static_cast<int16_t>(mode % 2);
  s.orderByInternalId = mode == 0;
  s.orderById = 0;
  s.orderByType = 0;
  s.orderByCode = mode >= 6;
  s.subtotalsBy = mode == 6 ? 2 : 4;
}

// --- The plain version -----------------------------------------------------------------------------------

struct Sum {
  double quantity = 0.0;
  double cost = 0.0;
};

using Row = std::vector<std::string>;  // flags, then the twelve cells

std::string Money(double v) { return ZR_String::FormatDouble(v, 2).GetText(); }

// The final resize guarantees thirteen strings, which SameRows relies on when it indexes the cells
// of two differing rows. The flags are three fixed positions: T for a total, C for a chapter, D
// for a detail row.
Row MakeRow(const char* flags, std::initializer_list<std::string> cells) {
  Row row{flags};
  row.insert(row.end(), cells);
  row.resize(13);
  return row;
}

// Cells: code, description, quantity, unit, unit price, price currency, total cost, cost currency,
// internal ID, ID, type, chapter/code.
Row ComponentRow(const std::string& code, const std::string& inCode, const std::string& inChapter, const Sum& sum,
                 const std::string& key) {
  return MakeRow("---", {inCode, "Item " + code, Money(sum.quantity), "m2", Money(PriceOf(code)), "Euro",
                         Money(sum.cost), "Euro", key, "", "", inChapter});
}

// The word goes in the unit price cell and the label in the price currency cell, beside the amount
// they belong to.
Row TotalRow(const std::string& word, const std::string& label, double total) {
  return MakeRow("T--", {"", "", "", "", word, label, Money(total), "Euro", "", "", "", ""});
}

// Accumulates sums in ordered maps, so that walking a map already gives the list's order. The mode
// must match the one last given to Order, and a mode other than 0 or 6 is built as chapters.
std::vector<Row> PlainRows(int32_t mode) {
  std::vector<Row> rows;
  const std::string total = TakeoffString(TakeoffMainList, 91).GetText();
  double grand = 0.0;
  if (mode == 0) {
    std::map<std::string, std::map<std::string, Sum>> groups;
    for (const Element& e : elements)
      for (int c = 0; c < 3; ++c) {
        Sum& sum = groups[e.internalId][e.codes[c]];
        sum.quantity += e.results[c];
        sum.cost += e.results[c] * PriceOf(e.codes[c]);
      }
    for (const auto& [key, components] : groups) {
      double groupTotal = 0.0;
      bool first = true;
      for (const auto& [code, sum] : components) {
        // The internal ID appears on the group's first row and is left blank on the others.
        rows.push_back(ComponentRow(code, code, "", sum, first ? key : ""));
        groupTotal += sum.cost;
        first = false;
      }
      rows.push_back(TotalRow(total, key, groupTotal));
      grand += groupTotal;
    }
  } else if (mode == 6) {
    struct Component {
      Sum sum;
      std::vector<std::pair<std::string, double>> byId;  // in first-seen order, then sorted
    };
    std::map<std::string, Component> components;
    for (const Element& e : elements)
      for (int c = 0; c < 3; ++c) {
        Component& component = components[e.codes[c]];
        component.sum.quantity += e.results[c];
        component.sum.cost += e.results[c] * PriceOf(e.codes[c]);
        component.byId.emplace_back(e.id, e.results[c]);
      }
    for (auto& [code, component] : components) {
      std::vector<std::pair<std::string, double>> merged;
      // The sort compares IDs alone and may reorder equal ones, which is harmless because the sums
      // are exact. It brings equal IDs together, so the loop below merges them by looking at the
      // last entry only.
      std::sort(component.byId.begin(), component.byId.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [id, q] : component.byId) {
        if (merged.empty() || merged.back().first != id)
          merged.emplace_back(id, 0.0);
        merged.back().second += q;
      }
      bool first = true;
      for (const auto& [id, q] : merged) {
        rows.push_back(MakeRow("--D", {first ? code : "", first ? "Item " + code : "", Money(q), "m2", "", "", "", "",
                                       "", id, "", ""}));
        first = false;
      }
      // Here the label stands in the ID cell, and unlike a TotalRow this one also carries
      // quantity, unit and price.
      rows.push_back(MakeRow("T-D", {"", "", Money(component.sum.quantity), "m2", Money(PriceOf(code)), "Euro",
                                     Money(component.sum.cost), "Euro", "", total + " " + code, "", ""}));
      grand += component.sum.cost;
    }
  } else {
    // Chapters are the code's first two parts; no chapter list, so every chapter is named by its part.
    std::map<std::string, std::map<std::string, Sum>> leaves;  // "AA.BB" -> components
    for (const Element& e : elements)
      for (int c = 0; c < 3; ++c) {
        Sum& sum = leaves[e.codes[c].substr(0, 5)][e.codes[c]];
        sum.quantity += e.results[c];
        sum.cost += e.results[c] * PriceOf(e.codes[c]);
      }
    std::map<std::string, double> tops;
    for (const auto& [leaf, components] : leaves)
      for (const auto& [code, sum] : components)
        tops[leaf.substr(0, 2)] += sum.cost;
    // A top chapter has no map entry of its own to walk; its start and end are found by comparing
    // neighbouring keys. With "00.00" and "00.01", the row for "00" opens before the first leaf
    // and its total follows the second leaf's total. The begin and end tests come first so that no
    // neighbour outside the map is read.
    for (auto it = leaves.begin(); it != leaves.end(); ++it) {
      const std::string top = it->first.substr(0, 2);
      if (it == leaves.begin() || std::prev(it)->first.substr(0, 2) != top)
        rows.push_back(MakeRow("-C-", {"", "", "", "", "", "", "", "", "", "", "", top}));
      rows.push_back(MakeRow("-C-", {"", "", "", "", "", "", "", "", "", "", "", it->first.substr(3, 2)}));
      double leafTotal = 0.0;
      for (const auto& [code, sum] : it->second) {
        rows.push_back(ComponentRow(code, "", code, sum, ""));
        leafTotal += sum.cost;
      }
      rows.push_back(TotalRow(total, it->first.substr(3, 2), leafTotal));
      if (std::next(it) == leaves.end() || std::next(it)->first.substr(0, 2) != top)
        rows.push_back(TotalRow(total, top, tops[top]));
      // Adds leaf totals only; adding the top totals as well would count each cost twice.
      grand += leafTotal;
    }
  }
  if (!rows.empty())
    rows.push_back(MakeRow("T--", {"", "", "", "", "", TakeoffString(TakeoffMainList, 92).GetText(), Money(grand), "Euro", "", "", "", ""}));
  return rows;
}

// The mode reaches BuildListRows through the settings made by Order. The arguments match those in
// BM_ListRows, so the rows checked are the rows timed.
std::vector<Row> TakeoffRows(int32_t mode) {
  ZR_List<CListInfo> list;
  BuildListRows(TakeoffModel, list, nullptr, false, true);
  std::vector<Row> rows;
  for (int32_t r = 0; r < list.GetCount(); ++r) {
    const CListInfo& i = list[r];
    const std::string flags = std::string(i.totalRow ? "T" : "-") + (i.chapterRow ? "C" : "-") + (i.detailRow ? "D" : "-");
    rows.push_back(MakeRow(flags.c_str(), {i.code.GetText(), i.description.GetText(), i.quantity.GetText(),
                                           i.unit.GetText(), i.unitPrice.GetText(), i.priceCurrency.GetText(),
                                           i.totalCost.GetText(), i.costCurrency.GetText(), i.internalId.GetText(),
                                           i.id.GetText(), i.type.GetText(), i.chapterCode.GetText()}));
  }
  (void)mode;
  return rows;
}

bool SameRows(benchmark::State& state, int32_t mode) {
  const std::vector<Row> plain = PlainRows(mode);
  const std::vector<Row> ours = TakeoffRows(mode);
  if (plain == ours)
    return true;
  // If one list is a prefix of the other, r stops at the shorter length and the message gives the
  // sizes without cells.
  std::size_t r = 0;
  while (r < plain.size() && r < ours.size() && plain[r] == ours[r])
    ++r;
  std::string message = "rows differ at " + std::to_string(r) + " of " + std::to_string(plain.size()) + "/" +
                        std::to_string(ours.size());
  if (r < plain.size() && r < ours.size())
    for (std::size_t c = 0; c < 13; ++c)
      if (plain[r][c] != ours[r][c])
        message += " cell " + std::to_string(c) + ": '" + plain[r][c] + "' vs '" + ours[r][c] + "'";
  state.SkipWithError(message.c_str());
  return false;
}

// MakeTakeoff, Order and the check run before the timed loop. The list is declared inside the
// loop, so its destruction is timed too, as it is on the plain side.
void BM_ListRows(benchmark::State& state) {
  const int32_t mode = static_cast<int32_t>(state.range(2));
  MakeTakeoff(state.range(0), static_cast<Codes>(state.range(1)));
  Order(mode);
  if (!SameRows(state, mode))
    return;
  for (auto _ : state) {
    ZR_List<CListInfo> rows;
    BuildListRows(TakeoffModel, rows, nullptr, false, true);
    benchmark::DoNotOptimize(rows.GetCount());
  }
}

void BM_PlainMapAndSort(benchmark::State& state) {
  const int32_t mode = static_cast<int32_t>(state.range(2));
  MakeTakeoff(state.range(0), static_cast<Codes>(state.range(1)));
  // PlainRows ignores the settings, but the check also builds the take-off's own rows, which
  // depend on them.
  Order(mode);
  if (!SameRows(state, mode))
    return;
  for (auto _ : state) {
    std::vector<Row> rows = PlainRows(mode);
    benchmark::DoNotOptimize(rows.size());
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  // Twelve runs: three modes, two kinds of codes, two sizes. The order of the arguments must agree
  // with range(0), range(1) and range(2) in both benchmarks.
  for (int64_t mode : {0, 6, 7})
    for (int64_t codes : {ManyCodes, FewCodes})
      for (int64_t count : {10000, 100000})
        b->Args({count, codes, mode});
  b->ArgNames({"elements", "fewCodes", "mode"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ListRows)->Apply(Sizes);
BENCHMARK(BM_PlainMapAndSort)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
