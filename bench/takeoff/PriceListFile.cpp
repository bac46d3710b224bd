// Reading and writing a 20,000-line own price-list file, against a plain std::getline + split reader
// and an std::ofstream writer of the same file, on three kinds of list: one line per component, long
// multi-line descriptions, and mostly chapters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "takeoff/database/PriceList.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

// Counts lines of the file, the "Created By" line included, not components.
constexpr int kLines = 20000;

// The values index the models in ModelOf and name the files, so they must stay 0 to 2.
enum Shape { OneLine = 0, MultiLine = 1, Chapters = 2 };

std::string Folder() {
  static const std::string folder = [] {
    auto path = std::filesystem::temp_directory_path() / "selvo_bench_price_list";
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

// The file of a shape, made once.
std::string FileOf(Shape shape) {
  // A file left in the temporary folder by an earlier run is used again, so a change to the
  // generator below takes effect only after the old files are deleted.
  const std::string path = Folder() + "/list" + std::to_string(shape) + ".txt";
  if (std::filesystem::exists(path))
    return path;
  std::ofstream out(path, std::ios::binary);
  out << "Created By Mensurix\r\n";
  int line = 1;
  // The loop is bounded by lines written, not by i. OneLine ends with 393 chapters and 19,606
  // components, which with the header makes 20,000.
  for (int i = 0; line < kLines; ++i) {
    char code[32];
    // For i = 1234 this gives "00.012.034"; the component adds ".1", so it never shares a code
    // with the chapter written for the same i.
    std::snprintf(code, sizeof code, "%02d.%03d.%03d", i / 10000, (i / 100) % 100, i % 100);
    if (shape == Chapters || i % 50 == 0) {
      out << code << "\tChapter " << i << "\t\t\t\r\n";
      ++line;
      if (shape == Chapters)
        continue;
    }
    out << code << ".1\tComponent " << i << " supplied and laid\tComponent " << i << "\tmq\t" << (i * 1.37) << "\r\n";
    ++line;
    if (shape == MultiLine)
      for (int k = 0; k < 4 && line < kLines; ++k, ++line)
        out << "\tcontinued description line " << k << " of the component\t\t\t\r\n";
  }
  return path;
}

// Model and document are new in each iteration, so parsing starts from empty lists. The document
// fills the model through the two target pointers, which have to be set before ParseLines.
void BM_PriceListRead(benchmark::State& state) {
  const std::string path = FileOf(static_cast<Shape>(state.range(0)));
  for (auto _ : state) {
    TakeoffData model;
    CPriceList document(ZR_String(path.c_str()), KindOwnFile);
    document.targetComponents = &model.components;
    document.targetChapters = &model.chapters;
    int32_t first = 0;
    benchmark::DoNotOptimize(document.ReadLines(-1, false) && document.ParseLines(first));
    benchmark::DoNotOptimize(model.components.GetCount());
  }
}

struct PlainRecord {
  std::string code, description, brief, unit;
  double price = 0.0;
};

void BM_GetlineRead(benchmark::State& state) {
  const std::string path = FileOf(static_cast<Shape>(state.range(0)));
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::vector<PlainRecord> records;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      // A trailing empty field is not returned by std::getline, so a chapter line with five fields
      // yields four. This is why the sizes are tested before fields are used.
      std::vector<std::string> fields;
      std::stringstream split(line);
      for (std::string field; std::getline(split, field, '\t');)
        fields.push_back(field);
      if (fields.empty())
        continue;
      // Appends to the record before it with the same "\r\n" that BM_OfstreamWrite later splits
      // at.
      if (fields[0].empty() && fields.size() > 1 && !records.empty()) {
        records.back().description += "\r\n" + fields[1];
        continue;
      }
      PlainRecord r;
      r.code = fields[0];
      if (fields.size() > 1) r.description = fields[1];
      if (fields.size() > 2) r.brief = fields[2];
      if (fields.size() > 3) r.unit = fields[3];
      // std::stod throws on an empty string, hence the test.
      if (fields.size() > 4 && !fields[4].empty()) r.price = std::stod(fields[4]);
      records.push_back(std::move(r));
    }
    benchmark::DoNotOptimize(records.size());
  }
}

TakeoffData& ModelOf(Shape shape) {
  static TakeoffData models[3];
  TakeoffData& model = models[shape];
  // Chapters and components are added together because the Chapters shape yields no components;
  // testing those alone would load its file again on each call.
  if (model.components.GetCount() + model.chapters.GetCount() == 0) {
    CPriceList document(ZR_String(FileOf(shape).c_str()), KindOwnFile);
    document.targetComponents = &model.components;
    document.targetChapters = &model.chapters;
    int32_t first = 0;
    document.ReadLines(-1, false);
    document.ParseLines(first);
  }
  return model;
}

void BM_PriceListWrite(benchmark::State& state) {
  TakeoffData& model = ModelOf(static_cast<Shape>(state.range(0)));
  const std::string path = Folder() + "/written.txt";
  for (auto _ : state) {
    CPriceList document(ZR_String(path.c_str()), KindOwnFile);
    document.targetComponents = &model.components;
    document.targetChapters = &model.chapters;
    // The lines are composed from the target lists first and then written, so both steps are
    // timed.
    document.ComposeDatabaseLines();
    benchmark::DoNotOptimize(document.WriteLines(true));
  }
}

void BM_OfstreamWrite(benchmark::State& state) {
  TakeoffData& model = ModelOf(static_cast<Shape>(state.range(0)));
  const std::string path = Folder() + "/plain.txt";
  for (auto _ : state) {
    // The stream is closed at the end of the iteration, which puts the final flush inside the
    // timing.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "Created By Mensurix\r\n";
    for (int32_t i = 0; i < model.chapters.GetCount(); ++i)
      out << model.chapters[i].code.GetText() << '\t' << model.chapters[i].description.GetText() << "\t\t\t\r\n";
    char price[32];
    for (int32_t i = 0; i < model.components.GetCount(); ++i) {
      const Comp& c = model.components[i];
      std::snprintf(price, sizeof price, "%g", c.price);
      std::string description = c.description.GetText();
      std::size_t cut = description.find("\r\n");
      // The first piece of the description shares the line with the other fields. Without a line
      // break cut is npos, and substr returns the whole text.
      out << c.code.GetText() << '\t' << description.substr(0, cut) << '\t' << c.brief.GetText() << '\t'
          << c.unit.GetText() << '\t' << price << "\r\n";
      // Writes the remaining pieces as continuation lines. For "ab\r\ncd\r\nef", cut is 2 and next
      // is 6, giving substr(4, 2) = "cd"; then next is npos and the rest, "ef", is taken before
      // the loop ends.
      while (cut != std::string::npos) {
        std::size_t next = description.find("\r\n", cut + 2);
        out << '\t' << description.substr(cut + 2, next == std::string::npos ? next : next - cut - 2) << "\t\t\t\r\n";
        cut = next;
      }
    }
  }
}

}  // namespace

BENCHMARK(BM_PriceListRead)->Arg(OneLine)->Arg(MultiLine)->Arg(Chapters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetlineRead)->Arg(OneLine)->Arg(MultiLine)->Arg(Chapters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceListWrite)->Arg(OneLine)->Arg(MultiLine)->Arg(Chapters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfstreamWrite)->Arg(OneLine)->Arg(MultiLine)->Arg(Chapters)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
