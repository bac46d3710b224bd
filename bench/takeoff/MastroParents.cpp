// Merging the item parents of a MASTRO2k archive into its items, as an import does after reading the
// records: n items and n parents (for 10^3, 10^4 and 10^5), the parents nested three deep as such lists
// have them (a chapter, a group of ten items, and most items one of their own), against a
// std::unordered_map from each parent code to its parents, looked up at every dot of every item code.
// The merge does work in proportion to n; between 10^4 and 10^5 both step up by more than ten alike,
// where the lists and the index stop fitting in the processor's caches, and grow as n again past it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "takeoff/database/PriceList.h"

namespace {

// Item i: chapter i / 1000, group i / 10, its own part, and a last part.
std::string ItemCode(int i) {
  char code[48];
  std::snprintf(code, sizeof code, "%03d.%05d.%06d.01", i / 1000, i / 10, i);
  return code;
}

// Parent j: the group of item j for every tenth, the chapter of item j for one in a thousand, else item
// j's code without its last part.
std::string ParentCode(int j) {
  const std::string item = ItemCode(j);
  if (j % 10 == 0)
    return item.substr(0, 9);
  if (j % 1000 == 1)
    return item.substr(0, 3);
  return item.substr(0, 16);
}

CMASTROProduct Record(const std::string& code, const std::string& text, bool parent) {
  CMASTROProduct record;
  record.isItemParent = parent;
  record.code = code.c_str();
  record.description1 = (text + " description ").c_str();
  record.description2 = (text + " ").c_str();
  record.unit = parent ? "" : "m2";
  record.price = parent ? "" : "12.5";
  return record;
}

void Fill(CPriceList& document, int n) {
  document.mastroItems.Clear();
  document.mastroItemParents.Clear();
  for (int i = 0; i < n; ++i) {
    document.mastroItemParents.Insert(Record(ParentCode(i), "Parent " + std::to_string(i), true), -1);
    document.mastroItems.Insert(Record(ItemCode(i), "Item " + std::to_string(i), false), -1);
  }
}

void BM_MergeMastroParents(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CPriceList document(KindMastro);
  for (auto _ : state) {
    state.PauseTiming();
    Fill(document, n);
    state.ResumeTiming();
    document.MergeMASTROParents();
    benchmark::DoNotOptimize(document.mastroItems[n - 1].description1.GetLength());
  }
  state.SetComplexityN(n);
}

struct Product {
  std::string code, description1, description2;
};

void BM_UnorderedMapMerge(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Product> parents, items;
  for (int i = 0; i < n; ++i) {
    const std::string parent = "Parent " + std::to_string(i), item = "Item " + std::to_string(i);
    parents.push_back({ParentCode(i), parent + " description ", parent + " "});
    items.push_back({ItemCode(i), item + " description ", item + " "});
  }
  for (auto _ : state) {
    std::vector<Product> merged = items;
    std::unordered_map<std::string, std::vector<int>> byCode;
    for (int j = 0; j < n; ++j)
      byCode[parents[j].code].push_back(j);
    std::vector<int> found;
    for (Product& item : merged) {
      found.clear();
      for (std::size_t dot = item.code.find('.', 1); dot != std::string::npos && dot + 1 < item.code.size();
           dot = item.code.find('.', dot + 1)) {
        const auto it = byCode.find(item.code.substr(0, dot));
        if (it != byCode.end())
          found.insert(found.end(), it->second.begin(), it->second.end());
      }
      std::sort(found.begin(), found.end());
      std::string d1, d2;
      for (auto j = found.rbegin(); j != found.rend(); ++j) {
        d1 += parents[*j].description1;
        d2 += parents[*j].description2;
      }
      item.description1 = d1 + item.description1;
      item.description2 = d2 + item.description2;
    }
    benchmark::DoNotOptimize(merged.back().description1.size());
  }
  state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_MergeMastroParents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UnorderedMapMerge)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_MAIN();
