// Plan-window and library services the add-ons ask for by code or by operation (and the sessions' refuse
// action that breaks them for a test): the zoom to a box
// ('ZOOM'), the plan redraw ('DRDB'), an element's group ('GMGR'), a file registered as a library item
// (HostLibPartRegister).
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "host/api/APIElements.h"
#include "host/core/addons/Addons.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/plan/Views.h"
#include "host/core/script/Script.h"
#include "host/gsroot/MemoryManager.h"

namespace HostCore {

namespace {

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// Files registered as library items: they are not parts with parameters, so they are kept apart.
struct LibraryItem {
  std::string path;
  int32_t type = 0;
  std::string name;
};

std::vector<LibraryItem>& LibraryItems() {
  static std::vector<LibraryItem> items;
  return items;
}

GSErrCode Zoom(void* par1, void*) {
  const auto* box = static_cast<const API_Box*>(par1);
  // Without a box the plan shows everything it holds.
  if (box == nullptr) {
    const DatabaseKey& current = ElementDatabase::Instance().Current();
    Journal(current.kind == APIWind::AddOnDrawing ? "drawing window " + std::to_string(current.index) + " zoomed to fit"
                                                  : std::string("plan zoomed to fit"));
    return NoError;
  }
  if (!(box->xMin < box->xMax) || !(box->yMin < box->yMax))
    return APIERR_BADPARS;
  Journal("plan zoomed to " + Num(box->xMin) + " " + Num(box->yMin) + " " + Num(box->xMax) + " " + Num(box->yMax));
  // The front window now shows that box: "GZOM" answers it from here on.
  Views::SetZoomBox(box);
  return NoError;
}

GSErrCode Redraw(void*, void*) {
  Journal("plan redrawn");
  return NoError;
}

// The group of an element: for a group inside groups the outermost one (our choice: the one the user
// selects with a click); the null identifier outside any group.
GSErrCode GroupOf(void* par1, void* par2) {
  const auto* guid = static_cast<const API_Guid*>(par1);
  auto* group = static_cast<API_Guid*>(par2);
  if (guid == nullptr || group == nullptr)
    return APIERR_BADPARS;
  ElementDatabase& db = ElementDatabase::Instance();
  std::optional<SlotRef> ref = db.FindGuid(*guid);
  if (!ref)
    return APIERR_BADID;
  API_Guid current = db.Find(*ref)->record.header.groupGuid;
  *group = current;
  // A chain of groups is followed up to where it ends; a chain that loops stops after every element.
  for (std::size_t steps = 0; current != APINULLGuid && steps < 1024; ++steps) {
    std::optional<SlotRef> up = db.FindGuid(current);
    if (!up)
      break;
    *group = current;
    current = db.Find(*up)->record.header.groupGuid;
  }
  return NoError;
}

const bool registered = [] {
  using HostOps::FourCC;
  RegisterRequest(RequestKind::Automation, FourCC("ZOOM"), Zoom);
  RegisterRequest(RequestKind::Database, FourCC("DRDB"), Redraw);
  RegisterRequest(RequestKind::Utility, FourCC("GMGR"), GroupOf);
  RegisterSessionReset([] { LibraryItems().clear(); });
  return true;
}();

bool Inside(const std::filesystem::path& file, const std::string& folder) {
  std::error_code error;
  std::filesystem::path f = std::filesystem::weakly_canonical(file, error);
  std::filesystem::path d = std::filesystem::weakly_canonical(folder, error);
  auto [fi, di] = std::mismatch(f.begin(), f.end(), d.begin(), d.end());
  return di == d.end();
}

}  // namespace

}  // namespace HostCore

HOST_CORE_OPERATION(HostLibPartRegister, (const char* path, int32_t type, const char* name)) {
  if (path == nullptr || type <= 0)
    return APIERR_BADPARS;
  std::filesystem::path file(path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    HostCore::Journal(std::string("library item refused, no such file: ") + path);
    return APIERR_BADID;
  }
  const auto& folders = HostCore::LibraryStore::TheLibrary().folders;
  bool loaded = false;
  for (const auto& folder : folders)
    loaded = loaded || HostCore::Inside(file, folder.path);
  if (!loaded) {
    HostCore::Journal(std::string("library item refused, in no loaded library: ") + path);
    return APIERR_BADPARS;
  }
  std::string itemName = name != nullptr && name[0] != '\0' ? name : file.filename().string();
  HostCore::LibraryItems().push_back({path, type, itemName});
  HostCore::Journal("library item registered type " + std::to_string(type) + " \"" + itemName + "\" " + path);
  return NoError;
}

namespace HostCore {

namespace {

// The test sessions' hook on the host itself:
//   refuse NAME CODE [TIMES]   the next TIMES (default 1) calls of the operation or request code (such
//                              as "HostElementCreate" or "ZOOM") answer CODE (decimal or 0x hex)
//   memory                     journals the number of live memory blocks
void PlayRefuse(const ScriptLine& line) {
  const auto& a = line.args;
  auto stop = [&line](const std::string& why) {
    throw ScriptStop("line " + std::to_string(line.number) + ": " + why);
  };
  if (a.size() < 2 || a.size() > 3)
    stop("refuse needs an operation, a code and optionally a count");
  long long code = 0, times = 1;
  try {
    std::size_t used = 0;
    code = std::stoll(a[1], &used, 0);
    if (used != a[1].size() || code < INT32_MIN || code > UINT32_MAX)
      stop("\"" + a[1] + "\" is not an error code");
    if (a.size() == 3) {
      times = std::stoll(a[2], &used, 10);
      if (used != a[2].size() || times < 1 || times > INT32_MAX)
        stop("\"" + a[2] + "\" is not a count");
    }
  } catch (const std::logic_error&) {
    stop("refuse needs numbers after the operation");
  }
  RefuseOperation(a[0], static_cast<GSErrCode>(static_cast<uint32_t>(code)), static_cast<int32_t>(times));
  Journal("host refuses " + a[0] + " " + std::to_string(times) + " times");
}

// memory: the journal gets the number of live memory blocks, so that a session can show that a command
// gave back everything it took.
void PlayMemory(const ScriptLine& line) {
  if (!line.args.empty())
    throw ScriptStop("line " + std::to_string(line.number) + ": memory takes nothing more");
  Journal("live blocks " + std::to_string(GSRootTesting::LiveBlockCount()));
}

const bool refuseRegistered =
    (RegisterScriptAction("refuse", PlayRefuse), RegisterScriptAction("memory", PlayMemory), true);

}  // namespace

}  // namespace HostCore
