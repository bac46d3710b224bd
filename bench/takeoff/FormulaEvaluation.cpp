// The formula evaluator on 100,000 elements × 5 formulas, against muparser evaluating the same formulas
// with the same operand values: ours tokenizes and evaluates each formula per element (as the take-off
// does), muparser once parsed (its bytecode) and parsed per element. The results agree where both are
// defined (checked once before timing).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "takeoff/quantities/Formula.h"

namespace {

constexpr int kElements = 100000;

const char* const kOurs[5] = {"\"volume\"*2", "(\"area\"+\"length\")/2", "-(\"volume\"-1)*\"area\"",
                              "\"area\"*1.2+\"length\"*0.5", "\"volume\"/(\"area\"+1)"};
const char* const kTheirs[5] = {"volume*2", "(area+length)/2", "-(volume-1)*area", "area*1.2+length*0.5",
                                "volume/(area+1)"};

struct Element {
  double volume, area, length;
};

const std::vector<Element>& Elements() {
  static const std::vector<Element> elements = [] {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(0.5, 50.0);
    std::vector<Element> out(kElements);
    for (Element& e : out)
      e = {value(random), value(random), value(random)};
    return out;
  }();
  return elements;
}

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
};

double Ours(ElementOperands& operands, const Element& e, int f, ZR_List<CFormula>& tokens) {
  operands.e = &e;
  FormulaTokenize(ZR_String(kOurs[f]), tokens);
  CFormulaNumEnum state = NumValid;
  return EvaluateFormula(operands, tokens, state);
}

struct Parsers {
  double volume = 0, area = 0, length = 0;
  mu::Parser parsers[5];
  Parsers() {
    for (int f = 0; f < 5; ++f) {
      parsers[f].DefineVar("volume", &volume);
      parsers[f].DefineVar("area", &area);
      parsers[f].DefineVar("length", &length);
      parsers[f].SetExpr(kTheirs[f]);
    }
  }
};

bool Agree() {
  ElementOperands operands;
  ZR_List<CFormula> tokens;
  Parsers p;
  for (int i = 0; i < 1000; ++i) {
    const Element& e = Elements()[i];
    p.volume = e.volume, p.area = e.area, p.length = e.length;
    for (int f = 0; f < 5; ++f) {
      double ours = Ours(operands, e, f, tokens), theirs = p.parsers[f].Eval();
      if (std::fabs(ours - theirs) > 1e-9 * std::fmax(1.0, std::fabs(theirs))) {
        std::fprintf(stderr, "disagree on %s: %g vs %g\n", kTheirs[f], ours, theirs);
        return false;
      }
    }
  }
  return true;
}

void BM_OurTokenizeAndEvaluate(benchmark::State& state) {
  if (!Agree()) {
    state.SkipWithError("results disagree");
    return;
  }
  ElementOperands operands;
  ZR_List<CFormula> tokens;
  for (auto _ : state) {
    double sum = 0;
    for (const Element& e : Elements())
      for (int f = 0; f < 5; ++f)
        sum += Ours(operands, e, f, tokens);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kElements * 5);
}

void BM_MuParserBytecode(benchmark::State& state) {
  Parsers p;
  for (auto _ : state) {
    double sum = 0;
    for (const Element& e : Elements()) {
      p.volume = e.volume, p.area = e.area, p.length = e.length;
      for (int f = 0; f < 5; ++f)
        sum += p.parsers[f].Eval();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kElements * 5);
}

void BM_MuParserParsedPerElement(benchmark::State& state) {
  Parsers p;
  for (auto _ : state) {
    double sum = 0;
    for (const Element& e : Elements()) {
      p.volume = e.volume, p.area = e.area, p.length = e.length;
      for (int f = 0; f < 5; ++f) {
        p.parsers[f].SetExpr(kTheirs[f]);
        sum += p.parsers[f].Eval();
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kElements * 5);
}

}  // namespace

BENCHMARK(BM_OurTokenizeAndEvaluate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuParserBytecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuParserParsedPerElement)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
