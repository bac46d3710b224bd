// The take-off's formulas over a run of elements, each formula parsed once for the run and evaluated per
// element, against muparser as its users use it: one parser per formula, variables bound, the expression
// set once and evaluated per element. Two families of five formulas (everyday short ones, long nested
// ones) at 10^3, 10^4 and 10^5 elements; both sides' timings include their parsing. The results agree
// on every element (checked once before timing).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "takeoff/quantities/Formula.h"

namespace {

constexpr int kFormulas = 5;
constexpr int kMostElements = 100000;

struct Family {
  const char* ours[kFormulas];
  const char* theirs[kFormulas];
};

const Family kFamilies[] = {
    {{"\"volume\"*2", "(\"area\"+\"length\")/2", "-(\"volume\"-1)*\"area\"", "\"area\"*1.2+\"length\"*0.5",
      "\"volume\"/(\"area\"+1)"},
     {"volume*2", "(area+length)/2", "-(volume-1)*area", "area*1.2+length*0.5", "volume/(area+1)"}},
    {{"-(\"volume\"-1)*(\"area\"+2.5)/(\"length\"+1)+(\"volume\"*0.3-\"area\"/4)*((\"length\"+\"area\")*0.5-1)",
      "((\"area\"*2+\"length\")*(\"volume\"-\"area\"/3)+1.25)/((\"length\"+0.5)*2)",
      "\"volume\"*\"area\"*\"length\"/1000+\"volume\"/\"area\"-\"length\"/\"volume\"+3*\"area\"",
      "(((\"volume\"+1)*2+(\"area\"-1)*3)/4+((\"length\"*0.25)-(\"volume\"/8)))*1.1",
      "-(\"area\"+\"length\"+\"volume\")/3+(\"area\"*\"area\"+\"length\"*\"length\")/(\"volume\"+1)"},
     {"-(volume-1)*(area+2.5)/(length+1)+(volume*0.3-area/4)*((length+area)*0.5-1)",
      "((area*2+length)*(volume-area/3)+1.25)/((length+0.5)*2)",
      "volume*area*length/1000+volume/area-length/volume+3*area",
      "(((volume+1)*2+(area-1)*3)/4+((length*0.25)-(volume/8)))*1.1",
      "-(area+length+volume)/3+(area*area+length*length)/(volume+1)"}},
};

struct Element {
  double volume, area, length;
};

const std::vector<Element>& Elements() {
  static const std::vector<Element> elements = [] {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(0.5, 50.0);
    std::vector<Element> out(kMostElements);
    for (Element& e : out)
      e = {value(random), value(random), value(random)};
    return out;
  }();
  return elements;
}

// An element's quantities by name, as a quantity record answers them, or by slot.
class ElementOperands : public FormulaOperands {
public:
  const Element* e = nullptr;
  double QuantityValue(const ZR_String& name, bool& found) const override {
    found = true;
    const char* n = name.GetText();
    if (ZR_String::Equal(n, "volume")) return e->volume;
    if (ZR_String::Equal(n, "area")) return e->area;
    if (ZR_String::Equal(n, "length")) return e->length;
    found = false;
    return 1.0;
  }
  double ParameterValue(const ZR_String&) const override { return 0.0; }
  double SkinValue(const ZR_String&) const override { return 0.0; }
  // Every element has the same quantities: a name is resolved once per formula and read by its slot.
  int32_t SlotKey() const override { return 0; }
  int32_t QuantitySlot(const ZR_String& name) const override {
    const char* n = name.GetText();
    return ZR_String::Equal(n, "volume") ? 0 : ZR_String::Equal(n, "area") ? 1 : ZR_String::Equal(n, "length") ? 2 : -1;
  }
  double QuantityAt(int32_t slot, bool& found) const override {
    found = true;
    switch (slot) {
      case 0: return e->volume;
      case 1: return e->area;
      case 2: return e->length;
      default: found = false; return 1.0;
    }
  }
};

// One run of ours: the formulas parsed, then every element's values.
double OurRun(const Family& family, int elements, std::vector<double>* values = nullptr) {
  std::vector<ParsedFormula> formulas;
  formulas.reserve(kFormulas);
  for (const char* text : family.ours)
    formulas.emplace_back(ZR_String(text));
  ElementOperands operands;
  double sum = 0;
  for (int i = 0; i < elements; ++i) {
    operands.e = &Elements()[i];
    for (const ParsedFormula& formula : formulas) {
      CFormulaNumEnum state = NumValid;
      const double value = formula.Evaluate(operands, state);
      sum += value;
      if (values != nullptr)
        values->push_back(value);
    }
  }
  return sum;
}

// One run of muparser's: a parser per formula with the variables bound, then every element's values.
double TheirRun(const Family& family, int elements, std::vector<double>* values = nullptr) {
  double volume = 0, area = 0, length = 0;
  mu::Parser parsers[kFormulas];
  for (int f = 0; f < kFormulas; ++f) {
    parsers[f].DefineVar("volume", &volume);
    parsers[f].DefineVar("area", &area);
    parsers[f].DefineVar("length", &length);
    parsers[f].SetExpr(family.theirs[f]);
  }
  double sum = 0;
  for (int i = 0; i < elements; ++i) {
    const Element& e = Elements()[i];
    volume = e.volume, area = e.area, length = e.length;
    for (mu::Parser& parser : parsers) {
      const double value = parser.Eval();
      sum += value;
      if (values != nullptr)
        values->push_back(value);
    }
  }
  return sum;
}

bool Agree(const Family& family) {
  std::vector<double> ours, theirs;
  OurRun(family, kMostElements, &ours);
  TheirRun(family, kMostElements, &theirs);
  for (std::size_t i = 0; i < ours.size(); ++i) {
    if (std::fabs(ours[i] - theirs[i]) > 1e-9 * std::fmax(1.0, std::fabs(theirs[i]))) {
      std::fprintf(stderr, "disagree on %s: %g vs %g\n", family.theirs[i % kFormulas], ours[i], theirs[i]);
      return false;
    }
  }
  return true;
}

template <double (*Run)(const Family&, int, std::vector<double>*)>
void BM_Run(benchmark::State& state) {
  const Family& family = kFamilies[state.range(0)];
  const int elements = static_cast<int>(state.range(1));
  if (!Agree(family)) {
    state.SkipWithError("results disagree");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(Run(family, elements, nullptr));
  state.SetItemsProcessed(state.iterations() * elements * kFormulas);
  state.SetLabel(state.range(0) == 0 ? "short formulas" : "long formulas");
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int family = 0; family < 2; ++family)
    for (int elements : {1000, 10000, 100000})
      b->Args({family, elements});
}

void BM_OurParseOnce(benchmark::State& state) { BM_Run<OurRun>(state); }
void BM_MuParserParseOnce(benchmark::State& state) { BM_Run<TheirRun>(state); }

}  // namespace

BENCHMARK(BM_OurParseOnce)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MuParserParseOnce)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
