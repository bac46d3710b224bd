// The modify command on one panel of a covering of 10^4, 4 x 10^4 and 9 x 10^4 cells (square rooms of 50,
// 100 and 151 m under 0.5 m panels), run as a user runs it: the palette button, a click on the panel,
// confirm, a new material in the settings dialog. The covering's per-cell tables are read and written
// whole on the way, so the time should grow with the cells, not with their square: the counter
// "per_cell_us" stays about flat when it does.
//
// Beside it, the whole-array transfer the command leans on: a text array of as many cells ("F_Panel 01"
// and the like) read into a list of texts, against a plain copy of the same cells into a
// std::vector<std::string> by walking the units once, the form a user of the standard library writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_Settings.h"
#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/script/Script.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/FileSystem.h"
#include "panels/model/CoveringContext.h"
#include "panels/shell/CoveringShell.h"
#include "panels/shell/HostAccess.h"
#include "tests/common/ParamList.h"

namespace {

void Play(const std::string& script) {
  HostCore::SetScript(HostCore::ParseScript(script));
  HostCore::ScriptLine line;
  while (HostCore::NextScriptLine(line))
    HostCore::PlayScriptLine(line);
}

std::vector<API_Element> Coverings(int32_t part) {
  std::vector<API_Element> out;
  int32_t count = 0;
  HostElementGetCount(APIElem::Object, &count);
  for (int32_t i = 1; i <= count; ++i) {
    API_Element element{};
    element.header.typeID = APIElem::Object;
    element.header.index = i;
    if (HostElementGet(&element) == NoError && element.object.libInd == part)
      out.push_back(element);
  }
  return out;
}

void SelectOnly(const API_Element& element) {
  HostSelectionSet(nullptr, 0, false);
  ZR_SelectElement(element, true);
}

// A fresh session with the add-on loaded, its library and palette, and one covering on a square fill of
// the given side; answers the covering's library part, 0 when anything failed.
int32_t CoveredRoom(double side, const std::filesystem::path& home) {
  std::filesystem::remove_all(home);
  if (IO::FileSystem::SetHome(IO::Location::FromNative(home.string())) != NoError)
    return 0;
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  ZR_AddOn = ZR_AddOnConfig{"Brevanto", "Brevanto_10"};
  ZR_CustomTexts.Clear();
  ZR_Language = 1;
  ZR_Language_Ext = ZR_NoExtendedLanguage;
  ZR_LanguageOffset = ZR_EnglishOffset;
  ZR_ReadSettings(0, false);
  Covering.ReleaseMemo();
  CoveringPalette.Reset();
  CoveringFirstUseFlag = true;
  CoveringLanguageAsked = false;
  CoveringResetCommands();
  Covering.commandCode = -1;
  Covering.elementMode = -1;
  const std::filesystem::path library = home / "Brevanto.Lib";
  std::filesystem::copy(std::filesystem::path(SELVO_SOURCE_DIR) / "resources/panels/library", library,
                        std::filesystem::copy_options::recursive);
  std::string error;
  if (!HostCore::AddLibraryFolder(library.string(), error))
    return 0;
  const int32_t part = ZR_FindLibPart("Brevanto FLOOR", ZR_LibPartTypeObject);
  const API_MenuParams open{32501, 1};
  CoveringHandleMenu(32501, &open);

  std::vector<API_Coord> coords{{0, 0}, {0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}};
  std::vector<int32_t> ends{0, 5};
  API_ElementMemo memo{};
  memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(static_cast<GSSize>(coords.size() * sizeof(API_Coord)), 0, 0));
  std::memcpy(*memo.coords, coords.data(), coords.size() * sizeof(API_Coord));
  memo.pends = reinterpret_cast<int32_t**>(BMAllocateHandle(static_cast<GSSize>(ends.size() * sizeof(int32_t)), 0, 0));
  std::memcpy(*memo.pends, ends.data(), ends.size() * sizeof(int32_t));
  API_Element fill{};
  fill.header.typeID = APIElem::Fill;
  fill.header.layer = 1;
  HostElementCreate(&fill, &memo);
  HostElementMemoFree(&memo);
  SelectOnly(fill);
  Play("palette 32400 click 4\ndialog 32524 click 1\nclick 0 0\nclick 1 0\ndialog 32500 set 15 1 click 1\n");
  return Coverings(part).size() == 1 ? part : 0;
}

double Cells(const API_Element& covering) {
  API_Element read{};
  API_ElementMemo memo{};
  GetElementAndMemoByHead(&read, &memo, covering.header);
  ZR_ParamAccessor params(memo.params, true, true);
  const double cells = params.GetDouble("pannelli");
  HostElementMemoFree(&memo);
  return cells;
}

void Modify(benchmark::State& state) {
  const double side = static_cast<double>(state.range(0));
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("selvo-bench-modify-" + std::to_string(::getpid()));
  const int32_t part = CoveredRoom(side, home);
  if (part == 0) {
    state.SkipWithError("no covering placed");
    return;
  }
  double cells = Cells(Coverings(part)[0]);
  int material = 5;
  bool typed = false;  // once panel 1 has a type of its own, its material is open without unlocking
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<API_Element> now = Coverings(part);
    if (now.size() != 1) {
      state.SkipWithError("the covering was lost");
      break;
    }
    SelectOnly(now[0]);
    material = material == 5 ? 6 : 5;  // a change every time
    state.ResumeTiming();
    // Panel 1 is the cell at the origin, centred at (0.25, 0.25).
    Play(std::string("palette 32400 click 10\nclick 0.25 0.25\npalette 32401 click 2\ndialog 32500 page 32504 ") +
         (typed ? "" : "click 26 page 32504 ") + "set 28 " + std::to_string(material) + " click 1\n");
    typed = true;
  }
  const std::vector<API_Element> after = Coverings(part);
  if (after.size() != 1 || Cells(after[0]) != cells)
    state.SkipWithError("the modified covering is not the one placed");
  state.counters["cells"] = cells;
  state.counters["per_cell_us"] =
      benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Covering.ReleaseMemo();
  std::filesystem::remove_all(home);
}

// A text array of n cells as the covering's per-cell panel names hold them.
std::vector<std::u16string> PanelNames(int32_t n) {
  std::vector<std::u16string> names;
  for (int32_t k = 0; k < n; ++k)
    names.push_back(k % 7 == 0 ? u"F_Panel 02" : k % 11 == 0 ? u"" : u"F_Panel 01");
  return names;
}

void ArrayTransfer(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  param_list::Params params;
  params.Texts("attributo_nome", n, 1, PanelNames(n));
  ZR_ParamAccessor accessor(params.Handle(), true, true);
  for (auto _ : state) {
    ZR_List<ZR_String> names;
    int32_t dim1 = 0, dim2 = 0;
    if (!accessor.TransferStringArray(names, dim1, dim2, "attributo_nome", 0) || names.GetCount() != n)
      state.SkipWithError("the array was not read");
    benchmark::DoNotOptimize(names.GetCount());
  }
  state.counters["per_cell_ns"] =
      benchmark::Counter(n * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same cells copied as a standard-library user would: one walk, one std::string per cell.
void PlainCopy(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  param_list::Params params;
  params.Texts("attributo_nome", n, 1, PanelNames(n));
  const API_AddParType& record = params[0];
  for (auto _ : state) {
    const auto* units = reinterpret_cast<const char16_t*>(*record.value.array);
    const std::size_t count = static_cast<std::size_t>(BMGetHandleSize(record.value.array)) / sizeof(char16_t);
    std::vector<std::string> names;
    std::string cell;
    for (std::size_t i = 0; i < count; ++i) {
      if (units[i] == u'\0') {
        names.push_back(cell);
        cell.clear();
      } else {
        cell.push_back(static_cast<char>(units[i]));
      }
    }
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["per_cell_ns"] =
      benchmark::Counter(n * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(Modify)->ArgName("side_m")->Arg(50)->Arg(100)->Arg(151)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ArrayTransfer)->ArgName("cells")->Arg(10201)->Arg(40401)->Arg(91809)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainCopy)->ArgName("cells")->Arg(10201)->Arg(40401)->Arg(91809)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
