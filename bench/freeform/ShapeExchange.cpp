// The free-form exchange of settings and parameters over the twenty parts' own default lists, and over
// the same lists padded with 200 parameters no table names, in both directions; beside it a dispatch
// written for the bench, a std::unordered_map from parameter name to the field it moves (with the same
// conversions), over the same lists. The counter "fields" is the number of parameters each walk moves,
// the same on both sides.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_Settings.h"
#include "common/libparts/ZR_LibPart.h"
#include "freeform/model/ShapeExchange.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/model/ShapeTypes.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/project/LibraryJson.h"

#include <nlohmann/json.hpp>
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/FileSystem.h"

namespace {

// The twenty default lists, and the same lists with 200 other parameters after them.
struct Lists {
  // Both vectors are filled in type order starting at type 1, so the list of a type is at type -
  // 1.
  std::vector<GSHandle> plain;
  std::vector<GSHandle> padded;
};

// Duplicates the list and grows the copy by 200 records, leaving the source list as it was. When
// the block cannot grow, the copy comes back with its own n records only.
GSHandle Padded(GSConstHandle list) {
  const int32_t n = API_AddParCount(list);
  GSHandle copy = HostCore::DuplicateParameters(list);
  if (BMReallocHandle(copy, static_cast<GSSize>((n + 200) * sizeof(API_AddParType)), 0, 0) == nullptr)
    return copy;
  // The handle is dereferenced only after the reallocation, since growing the block may move it
  // and an earlier pointer would then be stale.
  API_AddParType* records = reinterpret_cast<API_AddParType*>(*copy);
  for (int32_t i = 0; i < 200; ++i) {
    API_AddParType& p = records[n + i];
    std::memset(&p, 0, sizeof(p));
    // Indices and positions continue from the n records already there: with n = 30 the added
    // records take 30 to 229, named other_parameter_000 to other_parameter_199.
    p.index = n + i;
    p.typeID = API_ParT_RealNum;
    std::snprintf(p.name, sizeof(p.name), "other_parameter_%03d", i);
    p.value.real = i;
  }
  return copy;
}

// The first call sets up the host session, loads the library and builds both sets of lists; later
// calls return the same object. The benchmarks call it before their timed loops, so none of this
// is measured.
const Lists& TheLists() {
  static const Lists lists = [] {
    Lists out;
    // The process id in the folder name gives each running process its own home, and whatever is
    // left under that name is removed before the folder is made.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("selvo-bench-freeform-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    IO::FileSystem::SetHome(IO::Location::FromNative(home.string()));
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_AddOn = ZR_AddOnConfig{"Quorvale", "Quorvale_20"};
    ZR_Language = 1;
    ZR_LanguageOffset = ZR_EnglishOffset;
    std::string error;
    // The library has to be added before the loop below, which finds each type's part by its index
    // and asks for that part's parameters.
    HostCore::AddLibraryFolder(std::string(SELVO_SOURCE_DIR) + "/resources/freeform/library", error);
    for (int16_t type = 1; type <= kShapeTypeCount; ++type) {
      GSHandle params = nullptr;
      ZR_GetLibPartParams(GetShapePartIndex(type), &params, nullptr, nullptr, nullptr);
      out.plain.push_back(params);
      out.padded.push_back(Padded(params));
      // The settings records are indexed by the type itself, from 1, while the two lists are
      // filled from 0.
      SetBuiltInShapeDefaults(type, CurrentShapeSettings.types[type]);
    }
    // Count and Vertices write to a parameter only when the polyline has at least one vertex. Four
    // vertices in each polyline make those moves do their work in the to-parameters direction.
    for (ShapePolyline& line : ShapePolylines) {
      ClearShapePolyline(line);
      line.count = 4;
    }
    return out;
  }();
  return lists;
}

// --- The dispatch written for the bench ---------------------------------------------------------------------

using Move = std::function<void(API_AddParType&, ShapeSettings&, ShapeCommonSettings&, bool toRecord)>;

// Gives the doubles in the parameter's array block and sets n to how many whole ones fit: 100
// bytes give 12. The pointer leads into the block itself, so it must not be kept once the block
// may be resized or freed.
double* Cells(API_AddParType& p, int32_t& n) {
  n = static_cast<int32_t>(BMGetHandleSize(p.value.array) / static_cast<GSSize>(sizeof(double)));
  return reinterpret_cast<double*>(*p.value.array);
}

// The scale is only a switch and is never multiplied in: 1.0 moves the value unchanged, and any
// other value means the record holds degrees and the parameter radians. A record value of 90 is
// written as about 1.5708 and read back as 90.
Move Number(double ShapeSettings::*f, double scale = 1.0) {
  return [f, scale](API_AddParType& p, ShapeSettings& s, ShapeCommonSettings&, bool in) {
    if (in)
      s.*f = p.value.real * (scale == 1.0 ? 1.0 : 57.29577951308232);
    else
      p.value.real = s.*f * (scale == 1.0 ? 1.0 : 0.017453292519943295);
  };
}
// 0.0 is simply a value other than 1.0, which turns on the degree and radian conversion in Number.
Move Angle(double ShapeSettings::*f) { return Number(f, 0.0); }
// On the way in the value is limited to the int16_t range before the cast, and the cast drops the
// fraction: 40000 becomes 32767 and 2.9 becomes 2. NaN and infinities are caught first and become
// 0, since casting them would be undefined.
Move Short(int16_t ShapeSettings::*f) {
  return [f](API_AddParType& p, ShapeSettings& s, ShapeCommonSettings&, bool in) {
    if (in)
      s.*f = std::isfinite(p.value.real) ? static_cast<int16_t>(std::fmax(-32768.0, std::fmin(32767.0, p.value.real))) : 0;
    else
      p.value.real = s.*f;
  };
}
Move Bool(bool ShapeSettings::*f) {
  return [f](API_AddParType& p, ShapeSettings& s, ShapeCommonSettings&, bool in) {
    if (in)
      s.*f = p.value.real != 0.0;
    else
      p.value.real = s.*f ? 1.0 : 0.0;
  };
}
Move Face(int32_t k) {
  return [k](API_AddParType& p, ShapeSettings& s, ShapeCommonSettings&, bool in) {
    if (in)
      s.faceFlags[k] = p.value.real != 0.0;
    else
      p.value.real = s.faceFlags[k] ? 1.0 : 0.0;
  };
}
Move Size(int32_t k) {
  return [k](API_AddParType& p, ShapeSettings& s, ShapeCommonSettings&, bool in) {
    if (in)
      s.sectionSizes[k] = p.value.real;
    else
      p.value.real = s.sectionSizes[k];
  };
}
// Copies up to the terminating zero or 255 characters, whichever comes first, then terminates. The
// highest index written is 255, so kShapeTextSize has to be at least 256; taking the array by
// reference makes the compiler check that the caller's buffer has exactly that size.
void TextIn(const API_AddParType& p, char (&out)[kShapeTextSize]) {
  int32_t i = 0;
  for (; i < 255 && p.value.uStr[i] != 0; ++i)
    out[i] = API_UniCharToChar(p.value.uStr[i]);
  out[i] = 0;
}
// Same limit as TextIn, in the other direction: at most 255 characters and then the zero, so a
// longer text is cut.
void TextOut(API_AddParType& p, const char* text) {
  int32_t i = 0;
  for (; i < 255 && text[i] != 0; ++i)
    p.value.uStr[i] = API_CharToUniChar(text[i]);
  p.value.uStr[i] = 0;
}
Move Text(int32_t which) {
  return [which](API_AddParType& p, ShapeSettings& s, ShapeCommonSettings&, bool in) {
    char(&field)[kShapeTextSize] = which == 0 ? s.text : s.fontName;
    if (in)
      TextIn(p, field);
    else
      TextOut(p, field);
  };
}
// The record holds the position of the text in the list, so the order of the texts is part of the
// mapping. The list is captured by value, because the move outlives the call that made it.
Move Enum(int16_t ShapeSettings::*f, std::vector<const char*> texts) {
  return [f, texts](API_AddParType& p, ShapeSettings& s, ShapeCommonSettings&, bool in) {
    if (in) {
      char text[kShapeTextSize];
      TextIn(p, text);
      // The last text is also the answer for a text that matches nothing, which is why the loop
      // stops one short of it. With REGULAR and CUSTOM, "REGULAR" gives 0, and "CUSTOM" or any
      // other text gives 1.
      s.*f = static_cast<int16_t>(texts.size() - 1);
      for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (std::strcmp(text, texts[i]) == 0)
          s.*f = static_cast<int16_t>(i);
    } else if (s.*f >= 0 && s.*f < static_cast<int16_t>(texts.size())) {
      TextOut(p, texts[s.*f]);
    }
  };
}
// Moves the vertex count of the shared polyline k, not a field of the settings record. A count
// read in is capped at 100, so 250 becomes 100; on the way out a polyline with no vertices leaves
// the parameter as it is.
Move Count(int32_t k) {
  return [k](API_AddParType& p, ShapeSettings&, ShapeCommonSettings&, bool in) {
    if (in)
      ShapePolylines[k].count = static_cast<int16_t>(std::fmin(100.0, p.value.real));
    else if (ShapePolylines[k].count >= 1)
      p.value.real = ShapePolylines[k].count;
  };
}
// Copies the vertices as one run of doubles starting at the first x, so it relies on the vertex
// array being nothing but doubles laid end to end.
Move Vertices(int32_t k, int32_t values) {
  return [k, values](API_AddParType& p, ShapeSettings&, ShapeCommonSettings&, bool in) {
    int32_t n = 0;
    double* cells = Cells(p, n);
    // The smaller of the two sizes bounds the copy in both directions: an array of 50 cells moves
    // 50 doubles even where 400 are allowed, and a longer one stops at the allowed number.
    n = std::min(n, values);
    if (in)
      std::memcpy(&ShapePolylines[k].vertices[0].x, cells, n * sizeof(double));
    else if (ShapePolylines[k].count >= 1)
      std::memcpy(cells, &ShapePolylines[k].vertices[0].x, n * sizeof(double));
  };
}
// One array parameter stands for a run of flags or masks. With edges set, cell i pairs with
// edgeMasks[i] and first is not used; otherwise it pairs with faceFlags[first + i], so first 2 and
// count 5 cover flags 2 to 6.
Move Masks(int32_t first, int32_t count, bool edges) {
  return [first, count, edges](API_AddParType& p, ShapeSettings& s, ShapeCommonSettings&, bool in) {
    int32_t n = 0;
    double* cells = Cells(p, n);
    n = std::min(n, count);
    for (int32_t i = 0; i < n; ++i) {
      if (edges) {
        if (in)
          s.edgeMasks[i] = static_cast<int16_t>(cells[i]);
        else
          cells[i] = s.edgeMasks[i];
      } else if (in) {
        s.faceFlags[first + i] = cells[i] != 0.0;
      } else {
        cells[i] = s.faceFlags[first + i] ? 1.0 : 0.0;
      }
    }
  };
}
// Moves nothing in either direction, but its name is still found in the map, so MapDispatch counts
// it as a field.
Move Heads() {
  return [](API_AddParType&, ShapeSettings&, ShapeCommonSettings&, bool) {};
}
// The common settings are one record for all types, unlike the per-type records the moves above
// write to.
Move CommonShort(int16_t ShapeCommonSettings::*f) {
  return [f](API_AddParType& p, ShapeSettings&, ShapeCommonSettings& c, bool in) {
    if (in)
      c.*f = static_cast<int16_t>(p.value.real);
    else
      p.value.real = c.*f;
  };
}

Move CommonMaterialName() {
  return [](API_AddParType& p, ShapeSettings&, ShapeCommonSettings& c, bool in) {
    if (in)
      TextIn(p, c.materialName);
    else
      TextOut(p, c.materialName);
  };
}
Move CommonOpaque() {
  return [](API_AddParType& p, ShapeSettings&, ShapeCommonSettings& c, bool in) {
    if (in)
      c.opaque = p.value.real != 0.0;
    else
      p.value.real = c.opaque ? 1.0 : 0.0;
  };
}

using S = ShapeSettings;
using Table = std::unordered_map<std::string, Move>;

// Each type's names and fields, built from the names its part declares.
Table TableFor(int16_t type) {
  const std::vector<const char*> model{"SOLID", "WIRE", "SURFACE", "SKIN"};
  const std::vector<const char*> section{"circle", "square", "L shape", "C shape", "T shape", "CUSTOM"};
  Table t{{"tipo_oggetto", Enum(&S::modelType, model)}, {"thck", Number(&S::thickness)},
          {"lung_lato", Number(&S::length)}, {"zzyzx", Number(&S::height)}, {"offset_X", Number(&S::offsetX)},
          {"offset_Y", Number(&S::offsetY)}, {"flag_up", Bool(&S::flagUp)}, {"R_up", Number(&S::radiusUp)},
          {"res_up", Bool(&S::resUp)}, {"flag_down", Bool(&S::flagDown)}, {"R_down", Number(&S::radiusDown)},
          {"res_down", Bool(&S::resDown)}, {"fetta_start", Angle(&S::sliceStart)}, {"fetta_end", Angle(&S::sliceEnd)},
          {"raggio_A", Number(&S::radiusA)}, {"raggio_B", Number(&S::radiusB)}, {"raggio_Z", Number(&S::radiusZ)},
          {"cuttype", Enum(&S::cutType, {"FULL", "BOTTOM", "UP", "NONE"})}, {"ellissoide", Bool(&S::ellipsoid)},
          {"F", Text(0)}, {"C", Text(1)}, {"grassetto", Bool(&S::bold)}, {"corsivo", Bool(&S::italic)},
          {"E", Number(&S::length)}, {"size", Number(&S::height)},
          {"tipologia", Enum(&S::textLayout, {"horizontal", "curve", "vertical"})}, {"inter", Number(&S::offsetY)},
          {"letter_angle", Angle(&S::angle)}, {"flag_holes", Bool(&S::withHoles)}, {"divisioni", Short(&S::divisions)},
          {"flag_height", Bool(&S::heightFlag)}, {"sweep_angle", Angle(&S::angle)}, {"sweep_scale", Number(&S::scale)},
          {"bent_resolution", Short(&S::divisions)}, {"bent_radius", Number(&S::radius)},
          {"raggio2", Number(&S::radius2)}, {"angolo", Angle(&S::angle2)}, {"resol_arco", Short(&S::arcResolution)},
          {"res2", Short(&S::sectionResolution)}, {"flag1", Bool(&S::spiralFlag1)}, {"flag2", Bool(&S::spiralFlag2)},
          {"angolo_sezione", Angle(&S::angle)}, {"manual_heads", Bool(&S::manualHeads)},
          {"show_heads", Bool(&S::showHeads)}, {"heads_coords", Heads()}, {"netto", Bool(&S::sweepNet)},
          {"raddrizza", Bool(&S::sweepStraighten)}, {"hole_type", Short(&S::holeType)}, {"lati", Short(&S::divisions)},
          {"risoluz", Short(&S::resolution)}, {"rotazione", Angle(&S::angle)},
          {"mat_oggetto", CommonShort(&ShapeCommonSettings::material)},
          {"opaco_color", CommonShort(&ShapeCommonSettings::opaqueColor)},
          {"penna3D", CommonShort(&ShapeCommonSettings::pen3D)}, {"mat_ID", CommonMaterialName()},
          {"opaco", CommonOpaque()}};
  const char* names[] = {"RT", "LQ", "HQ", "LL", "HL", "LC", "HC", "LT", "HT", "Sp"};
  // The position in the list is the index in sectionSizes: RT is 0, LQ is 1 and Sp is 9.
  for (int32_t i = 0; i < 10; ++i)
    t[names[i]] = Size(i);
  // This is a number of doubles, not of vertices; it becomes the upper limit in Vertices.
  const int32_t values = type == 19 ? 196 : 400;
  for (auto [count, array, k] : {std::tuple{"enne_base", "perimetro_base", 0}, {"enne_top", "perimetro_top", 1},
                                 {"nodi", "coordinate", 0}, {"path_nodes", "path_nodes", 1}, {"enne_base_2", "perimetro_base_2", 1},
                                 {"enne_1", "curva_1", 0}, {"enne_3", "curva_3", 2}}) {
    t[count] = Count(k);
    // The array has to be assigned after the count: path_nodes is both names of its pair, and the
    // later assignment is the one that stays, so that name moves vertices.
    t[array] = Vertices(k, values);
  }
  // From here on the same parameter name leads to different fields or polylines depending on the
  // type. enne_2, for example, is the count of polyline 0 for type 15 and of polyline 1 for the
  // others.
  const bool surface = type >= 15 && type <= 17;
  t["enne_2"] = Count(type == 15 ? 0 : 1);
  t["curva_2"] = Vertices(type == 15 ? 0 : 1, 400);
  t["enne_4"] = Count(type == 15 ? 1 : 3);
  t["curva_4"] = Vertices(type == 15 ? 1 : 3, 400);
  t["enne"] = (type == 13 || type == 14) ? Count(1) : Short(&S::divisions);
  // For type 12 raggio goes through the angle field without conversion, so angle has to use
  // turnAngle there; otherwise both names would write the same field.
  t["raggio"] = type == 12 ? Number(&S::angle) : Number(&S::radius);
  t["angle"] = type == 12 ? Angle(&S::turnAngle) : Angle(&S::angle);
  t["profilo"] = type == 3 ? Enum(&S::pyramidProfile, {"REGULAR", "CUSTOM"})
                           : Enum(type == 12 ? &S::spiralSection : &S::sweepSection, section);
  // Type 11 has six face flags from 0, types 15 to 17 have five from 2, and the remaining types
  // use the array for up to 100 edge masks.
  t["mask_value"] = type == 11 ? Masks(0, 6, false) : surface ? Masks(2, 5, false) : Masks(0, 100, true);
  const std::pair<const char*, int32_t> faces1[] = {{"bot_surf", 0}, {"top_surf", 1}, {"bot_lines", 4}, {"top_lines", 5},
                                                    {"down_closed", 0}, {"top_closed", 1}, {"side_closed", 2},
                                                    {"down_edges", 4}, {"top_edges", 5}, {"mask_expert", 9}};
  for (const auto& [name, k] : faces1)
    t[name] = Face(k);
  // These assignments, and those for types 7 and 10 below, replace entries the loop has just made,
  // so they have to come after it.
  if (type == 2) {
    t["bot_surf"] = Face(7);
    t["top_surf"] = Face(8);
  }
  if (type == 7 || type == 10) {
    t["bot_lines"] = Face(11);
    t["top_lines"] = Face(10);
  }
  return t;
}

// Only the names the type's part declares and the exchange's table names too: the same fields move.
std::unordered_map<std::string, Move> DispatchFor(int16_t type, GSConstHandle defaults) {
  // TableFor lists names for all types together; the loop below keeps only those in this part's
  // list. It is built from the unpadded defaults, so the 200 added names are never found in it.
  Table all = TableFor(type);
  std::unordered_map<std::string, Move> out;
  const int32_t n = API_AddParCount(defaults);
  const API_AddParType* records = API_AddParRecords(defaults);
  static const std::vector<std::string> unnamed{"A", "B", "angoletto", "in_editing", "assi"};
  for (int32_t i = 0; i < n; ++i) {
    const std::string name = records[i].name;
    if (std::find(unnamed.begin(), unnamed.end(), name) != unnamed.end())
      continue;
    if (type != 20 && name == "rotazione")
      continue;
    // rfind with position 0 is a prefix test, so type 18 drops both opaco and opaco_color.
    if (type >= 18 && (name == "mat_oggetto" || name == "mat_ID" || (type == 18 && name.rfind("opaco", 0) == 0)))
      continue;
    if (type <= 17 && (name.rfind("hole_", 0) == 0 || name.rfind("cutplane_", 0) == 0))
      continue;
    auto found = all.find(name);
    if (found != all.end())
      out.emplace(name, found->second);
  }
  return out;
}

// Built once, on the first call, with type 1 at position 0. MapDispatch fetches it before its
// timed loop, so building the tables is not part of its time.
const std::vector<std::unordered_map<std::string, Move>>& Dispatches() {
  static const std::vector<std::unordered_map<std::string, Move>> dispatches = [] {
    std::vector<std::unordered_map<std::string, Move>> out;
    for (int16_t type = 1; type <= kShapeTypeCount; ++type)
      out.push_back(DispatchFor(type, TheLists().plain[type - 1]));
    return out;
  }();
  return dispatches;
}

// Both sides write the same values into the same parameters: every field of every record set apart from
// the part's defaults, then written by each into its own copy of the defaults. 1 when they agree.
double SameFieldsWritten() {
  const Lists& lists = TheLists();
  bool same = true;
  for (int16_t type = 1; type <= kShapeTypeCount; ++type) {
    ShapeSettings& r = CurrentShapeSettings.types[type];
    // r is the live record that ExchangeShapeParams works from, so its values are saved here and
    // put back at the end of each round.
    ShapeSettings kept = r;
    r.modelType = 3;
    r.divisions = 9;
    r.arcResolution = 11;
    r.height = r.length = r.thickness = r.radius = r.radius2 = 2.5;
    // Angles are set in degrees: 33 should reach the parameters as about 0.576 radians on both
    // sides, so a missing conversion on either would show up in the comparison.
    r.angle = r.angle2 = r.turnAngle = r.sliceStart = r.sliceEnd = 33;
    r.offsetX = r.offsetY = r.scale = r.radiusUp = 0.25;
    r.flagUp = r.resDown = r.bold = r.sweepNet = true;
    r.faceFlags[0] = r.faceFlags[5] = r.faceFlags[9] = false;
    r.edgeMasks[3] = 9;
    r.cutType = 0;
    r.spiralSection = r.sweepSection = r.pyramidProfile = 1;
    std::strcpy(r.text, "bench");
    CurrentShapeSettings.common.pen3D = 3;
    std::strcpy(CurrentShapeSettings.common.materialName, "stone");
    GSHandle a = HostCore::DuplicateParameters(lists.plain[type - 1]);
    GSHandle b = HostCore::DuplicateParameters(lists.plain[type - 1]);
    // The fifth argument is the direction, and false writes the record into the parameters, as the
    // false passed to the moves below does.
    ExchangeShapeParams(type, a, false, false, false, true);
    const auto& dispatch = Dispatches()[type - 1];
    API_AddParType* rb = API_AddParRecords(b);
    for (int32_t i = 0; i < API_AddParCount(b); ++i) {
      const auto found = dispatch.find(std::string(rb[i].name));
      if (found != dispatch.end())
        found->second(rb[i], r, CurrentShapeSettings.common, false);
    }
    // The comparison is skipped once one type has differed, but the loop goes on, so the remaining
    // copies are still disposed of and the records restored.
    same = same && HostCore::ParametersToJson(a) == HostCore::ParametersToJson(b);
    HostCore::DisposeParameters(a);
    HostCore::DisposeParameters(b);
    r = kept;
  }
  return same ? 1.0 : 0.0;
}

// --- The benchmarks -----------------------------------------------------------------------------------------

// Arguments: direction (1 parameters to record), padded (1).
void Exchange(benchmark::State& state) {
  const Lists& lists = TheLists();
  const bool toRecord = state.range(0) != 0;
  const std::vector<GSHandle>& set = state.range(1) != 0 ? lists.padded : lists.plain;
  for (auto _ : state) {
    // One iteration covers the lists of all types, so the reported time is for the whole set and
    // not for a single part.
    for (int16_t type = 1; type <= kShapeTypeCount; ++type)
      ExchangeShapeParams(type, set[type - 1], false, false, toRecord, true);
    // Makes the compiler treat the written memory as observed, so it cannot drop the writes as
    // unused.
    benchmark::ClobberMemory();
  }
  // Runs after the timed loop, so the check adds nothing to the measured time.
  state.counters["same_fields"] = SameFieldsWritten();
  state.SetLabel(std::string(toRecord ? "to record" : "to parameters") + (state.range(1) ? ", padded" : ""));
}

void MapDispatch(benchmark::State& state) {
  const Lists& lists = TheLists();
  const auto& dispatches = Dispatches();
  const bool toRecord = state.range(0) != 0;
  const std::vector<GSHandle>& set = state.range(1) != 0 ? lists.padded : lists.plain;
  int64_t fields = 0;
  for (auto _ : state) {
    // Reset on each iteration, so the counter reports the fields of one pass and does not grow
    // with the number of iterations.
    fields = 0;
    for (int16_t type = 1; type <= kShapeTypeCount; ++type) {
      const auto& dispatch = dispatches[type - 1];
      const int32_t n = API_AddParCount(set[type - 1]);
      API_AddParType* records = API_AddParRecords(set[type - 1]);
      for (int32_t i = 0; i < n; ++i) {
        // A std::string is made from the name for each lookup, and its cost is part of the
        // measured time. In the padded lists the 200 added names pay for the lookup as well but
        // move nothing.
        const auto found = dispatch.find(std::string(records[i].name));
        if (found == dispatch.end())
          continue;
        found->second(records[i], CurrentShapeSettings.types[type], CurrentShapeSettings.common, toRecord);
        ++fields;
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["fields"] = static_cast<double>(fields);
  state.SetLabel(std::string(toRecord ? "to record" : "to parameters") + (state.range(1) ? ", padded" : ""));
}

}  // namespace

// The two argument lists are crossed, giving four runs of each benchmark: both directions, each
// with plain and padded lists.
BENCHMARK(Exchange)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(MapDispatch)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
