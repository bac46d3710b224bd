// Stories, windows and databases, rebuild and save: the requests "GSTO", "CSTO", "GDAT", "CDAT",
// "GWIN", "GSDI", "GEDI", "GIED", "GDBI", "CHWD", "RBLD", "SAVE", "CABO", "ISSG" and "GZOM", the project's
// "stories" and "windows" sections, and the script's `zoom` line.
#include "host/core/plan/Views.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "host/core/plan/DrawingWindows.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/elements/ElementGeometry.h"
#include "host/core/HostCore.h"
#include "host/core/quantities/Model3D.h"
#include "host/core/project/Project.h"
#include "host/core/project/ProjectReader.h"
#include "host/core/script/Script.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/UniString.h"

namespace HostCore {

namespace Views {

namespace {

// What the session knows about stories and windows. Two rules hold throughout: the story list is
// never empty, which lets StoryList take its front without a test, and the current story is in the
// list. SetStories and SetCurrentStory keep them, so change stories and current through those two.
struct State {
  std::vector<Story> stories{Story{0, 0.0, "Ground Floor"}};
  // The story's own index, which may be negative, not its position in the list.
  int16_t current = 0;
  API_WindowInfo front{};
  bool groupsSuspended = false;
  // The zoom box of each window the script zoomed; a window never zoomed has none.
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, API_Box> zoom;
  // A zeroed record does not name the floor plan by itself, so the kind is set here; a session
  // reset gets it the same way.
  State() { front.typeID = APIWind::FloorPlan; }
};

// These four values alone tell windows apart. Two records that differ elsewhere still share one
// zoom box.
std::tuple<int32_t, int32_t, int32_t, int32_t> WindowKey(const API_WindowInfo& w) {
  return {w.typeID, w.index, w.databaseId[0], w.databaseId[1]};
}

// Built on first use, so the registrations that run during static initialisation do not depend on
// an order between source files.
State& S() {
  static State state;
  return state;
}

const bool resetRegistered = (RegisterSessionReset([] { S() = State{}; }), true);

// Names a window in the journal by what identifies its kind: an add-on drawing by its slot, the
// floor plan and the 3D window by kind alone, the others by their two database IDs.
std::string WindowText(const API_WindowInfo& w) {
  std::string text = "kind " + std::to_string(w.typeID);
  if (w.typeID == APIWind::AddOnDrawing)
    text += " slot " + std::to_string(w.index);
  else if (w.typeID != APIWind::FloorPlan && w.typeID != APIWind::ThreeD)
    text += " ids " + std::to_string(w.databaseId[0]) + " " + std::to_string(w.databaseId[1]);
  return text;
}

// The gate for "CDAT", "CHWD" and the project's front window. A new kind has to be added here or
// all three refuse it.
bool KnownWindowKind(int32_t kind) {
  return kind == APIWind::FloorPlan || kind == APIWind::Section || kind == APIWind::ThreeD ||
         kind == APIWind::AddOnDrawing || kind == APIWind::Elevation || kind == APIWind::InteriorElevation;
}

}  // namespace

const std::vector<Story>& Stories() { return S().stories; }

// An empty list is replaced by the ground floor. The current story stays if its index is still
// there; otherwise the first story of the list takes over, which need not be the lowest. With
// story 2 current, a new list of 0 and 1 makes story 0 current.
void SetStories(std::vector<Story> stories) {
  if (stories.empty())
    stories.push_back(Story{0, 0.0, "Ground Floor"});
  S().stories = std::move(stories);
  double level = 0.0;
  if (!StoryLevel(S().current, level))
    S().current = S().stories.front().index;
}

int16_t CurrentStory() { return S().current; }

// An unknown index returns false and leaves the current story as it was.
bool SetCurrentStory(int16_t index) {
  double level = 0.0;
  if (!StoryLevel(index, level))
    return false;
  S().current = index;
  return true;
}

// Looks the story up by index and leaves level untouched when there is none. Other functions also
// use it simply to test whether an index exists, and ignore the level.
bool StoryLevel(int16_t index, double& level) {
  for (const Story& story : S().stories)
    if (story.index == index) {
      level = story.level;
      return true;
    }
  return false;
}

// A reference into the state, so it shows later changes of the front window; copy the record to
// keep it.
const API_WindowInfo& FrontWindow() { return S().front; }
// Stores the record and nothing more. Unlike ChangeWindow it neither checks the database nor makes
// it current, so the caller has to keep the two in step.
void SetFrontWindow(const API_WindowInfo& window) { S().front = window; }
bool GroupsSuspended() { return S().groupsSuspended; }

// Asks for the front window's box; box keeps its old content when there is none.
bool ZoomBox(API_Box& box) {
  auto found = S().zoom.find(WindowKey(S().front));
  if (found == S().zoom.end())
    return false;
  box = found->second;
  return true;
}

// Null takes the front window's box away. Boxes of other windows stay and apply again when their
// window returns to the front. They last for the session: SaveWindows does not write them.
void SetZoomBox(const API_Box* box) {
  if (box == nullptr)
    S().zoom.erase(WindowKey(S().front));
  else
    S().zoom[WindowKey(S().front)] = *box;
}

void SetGroupsSuspended(bool suspended) { S().groupsSuspended = suspended; }

}  // namespace Views

namespace {

using Views::S;

GSErrCode StoryList(void* par1, void*) {
  auto* info = static_cast<API_StoryInfo*>(par1);
  if (info == nullptr)
    return APIERR_BADPARS;
  const auto& stories = S().stories;
  // The names below rely on the cleared block for their terminating zero. On success the handle
  // goes to the caller through info->data and is not freed here; if the allocation fails, info is
  // left untouched.
  GSHandle data = BMAllocateHandle(static_cast<GSSize>(stories.size() * sizeof(API_StoryType)), ALLCLEAR, 0);
  if (data == nullptr)
    return APIERR_MEMFULL;
  auto* records = reinterpret_cast<API_StoryType*>(*data);
  // Becomes the lowest and highest index, whatever the list's order: stories 2, -1, 0 give first
  // -1 and last 2.
  int16_t first = stories.front().index, last = stories.front().index;
  for (std::size_t i = 0; i < stories.size(); ++i) {
    records[i].index = stories[i].index;
    records[i].level = stories[i].level;
    const std::u16string name = GS::UniString::FromUtf8(stories[i].name).Units();
    // Stops after 63 units so that the 64th stays zero: a name of 70 units keeps its first 63.
    for (std::size_t k = 0; k < name.size() && k + 1 < 64; ++k)
      records[i].name[k] = name[k];
    first = std::min(first, stories[i].index);
    last = std::max(last, stories[i].index);
  }
  info->firstStory = first;
  info->lastStory = last;
  info->actStory = S().current;
  info->reserved = 0;
  info->data = reinterpret_cast<API_StoryType**>(data);
  return NoError;
}

// Action 0, going to a story, is the one supported. Other actions give APIERR_BADPARS and an
// unknown index APIERR_BADID, and neither reaches the journal.
GSErrCode ChangeStory(void* par1, void*) {
  auto* cmd = static_cast<API_StoryCmdType*>(par1);
  if (cmd == nullptr || cmd->action != 0)
    return APIERR_BADPARS;
  if (!Views::SetCurrentStory(cmd->index))
    return APIERR_BADID;
  Journal("story " + std::to_string(cmd->index));
  return NoError;
}

GSErrCode CurrentDatabase(void* par1, void*) {
  auto* info = static_cast<API_DatabaseInfo*>(par1);
  if (info == nullptr)
    return APIERR_BADPARS;
  ElementDatabase& db = ElementDatabase::Instance();
  *info = API_DatabaseInfo{};
  // The record was cleared just before, so the fields not set here come back empty instead of
  // keeping what the caller had in them.
  info->typeID = db.CurrentKind();
  info->index = db.Current().index;
  info->databaseId[0] = db.Current().id0;
  info->databaseId[1] = db.Current().id1;
  return NoError;
}

// An add-on drawing window's database can be made current only while its window is open.
bool DrawingWindowOpenIfOne(const API_DatabaseInfo& info) {
  if (info.typeID != APIWind::AddOnDrawing)
    return true;
  // The slot number is matched with the record's index. Other kinds of database have already
  // passed, since they need no open window.
  for (const DrawingWindows::OpenWindow& window : DrawingWindows::OpenWindows())
    if (window.slot == info.index)
      return true;
  return false;
}

// Changes the database that element requests work on and leaves the front window alone, unlike
// ChangeWindow. All checks come before the change, so a refused request leaves the current
// database in place.
GSErrCode ChangeDatabase(void* par1, void*) {
  auto* info = static_cast<API_DatabaseInfo*>(par1);
  if (info == nullptr || !Views::KnownWindowKind(info->typeID))
    return APIERR_BADPARS;
  ElementDatabase& db = ElementDatabase::Instance();
  if (!db.DatabaseKnown(ElementDatabase::KeyOf(*info)) || !DrawingWindowOpenIfOne(*info))
    return APIERR_BADDATABASE;
  // Only a real change is journalled; choosing the current database again succeeds silently. The
  // kind is compared along with the key, so a change of kind alone counts too.
  if (db.CurrentKind() != info->typeID || db.Current() != ElementDatabase::KeyOf(*info))
    Journal("database " + Views::WindowText(*info));
  db.SetCurrent(*info);
  return NoError;
}

GSErrCode FrontWindowInfo(void* par1, void*) {
  auto* info = static_cast<API_WindowInfo*>(par1);
  if (info == nullptr)
    return APIERR_BADPARS;
  *info = S().front;
  return NoError;
}

// Bringing a window to the front also makes its database current, as in the host.
GSErrCode ChangeWindow(void* par1, void*) {
  auto* info = static_cast<API_WindowInfo*>(par1);
  if (info == nullptr || !Views::KnownWindowKind(info->typeID))
    return APIERR_BADPARS;
  ElementDatabase& db = ElementDatabase::Instance();
  if (!db.DatabaseKnown(ElementDatabase::KeyOf(*info)))
    return APIERR_BADDATABASE;
  // Both are set after the checks have passed, so a refusal leaves the window and the database as
  // a matching pair.
  S().front = *info;
  db.SetCurrent(*info);
  Journal("window " + Views::WindowText(*info));
  return NoError;
}

// "RBLD": par1 is null (option 0) or points to the request record, of which the host reads the first
// byte only (the option: 0 rebuild, 1 rebuild and regenerate); a 32-bit code passed little-endian has
// its option there too.
GSErrCode Rebuild(void* par1, void*) {
  int32_t code = par1 != nullptr ? *static_cast<const uint8_t*>(par1) : 0;
  Journal("rebuild " + std::to_string(code));
  return NoError;
}

// The current database redrawn from its elements: the stand-in has nothing to redraw and journals it.
GSErrCode RebuildDatabase(void*, void*) {
  Journal("rebuild database " + std::to_string(ElementDatabase::Instance().CurrentKind()));
  return NoError;
}

// Saving is journalled; the stand-in writes its project when the session ends, and type 17 writes the
// model of the 3D window as a library part.
GSErrCode SaveAs(void* par1, void* par2) {
  auto* file = static_cast<API_FileSavePars*>(par1);
  if (file == nullptr || file->path == nullptr)
    return APIERR_BADPARS;
  std::string line = "save type " + std::to_string(file->fileTypeID) + " to " + file->path;
  // The options are optional. With them the line ends in both lists parted by a slash, such as
  // "options 1 0 / 2" for plan options 1, 0 and module option 2.
  if (auto* options = static_cast<API_SaveOptions*>(par2)) {
    line += " options";
    for (int32_t v : options->planOptions) line += " " + std::to_string(v);
    line += " /";
    for (int32_t v : options->moduleOptions) line += " " + std::to_string(v);
  }
  // Journalled before the model is written, so a save that fails still leaves its line; the
  // model's error goes back to the caller.
  Journal(line);
  return file->fileTypeID == 17 ? SaveModel3D(file->path) : NoError;
}

GSErrCode Box3D(void* par1, void* par2) {
  auto* head = static_cast<API_Elem_Head*>(par1);
  auto* box = static_cast<API_Box3D*>(par2);
  if (head == nullptr || box == nullptr)
    return APIERR_BADPARS;
  ElementDatabase& db = ElementDatabase::Instance();
  SlotRef ref;
  // Resolve turns the caller's head into the slot that Find needs, and its error is passed on
  // unchanged. An element that has no 3D box gives APIERR_BADPARS.
  if (GSErrCode err = db.Resolve(*head, ref); err != NoError)
    return err;
  return ElementBox3D(*db.Find(ref), *box) ? NoError : APIERR_BADPARS;
}

// "GSDI", "GEDI", "GIED": the IDs of the project's section, elevation or interior elevation windows, one
// per marker of that kind in the floor plan (a window two markers open is listed once), in a new pointer
// block the caller frees; null when there is none.
GSErrCode WindowIds(int32_t markerType, void* par1) {
  // The result pointer is cleared before anything else, so it is null after a failed allocation as
  // well as when no marker is found. Those two differ in the return code: APIERR_MEMFULL against
  // NoError.
  auto* out = static_cast<API_DatabaseUnId**>(par1);
  if (out == nullptr)
    return APIERR_BADPARS;
  *out = nullptr;
  ElementDatabase& db = ElementDatabase::Instance();
  std::vector<API_DatabaseUnId> ids;
  for (const SlotRef& ref : db.LiveElements(DatabaseKey{})) {
    if (ref.typeID != markerType)
      continue;
    const API_MarkerType& marker = db.Find(ref)->record.marker;
    // A plain search through the IDs found so far keeps them in the order of their first marker.
    // Markers with IDs (1, 0), (2, 0) and (1, 0) give two entries.
    bool known = false;
    for (const API_DatabaseUnId& id : ids)
      known = known || (id.id[0] == marker.databaseId[0] && id.id[1] == marker.databaseId[1]);
    if (!known)
      ids.push_back(API_DatabaseUnId{{marker.databaseId[0], marker.databaseId[1]}});
  }
  if (ids.empty())
    return NoError;
  const auto size = static_cast<GSSize>(ids.size() * sizeof(API_DatabaseUnId));
  GSPtr block = BMAllocatePtr(size, ALLCLEAR, 0);
  if (block == nullptr)
    return APIERR_MEMFULL;
  std::memcpy(block, ids.data(), static_cast<std::size_t>(size));
  *out = reinterpret_cast<API_DatabaseUnId*>(block);
  return NoError;
}

// These three bind the marker type to the shared search, which gives them the signature
// RegisterRequest expects.
GSErrCode SectionIds(void* par1, void*) { return WindowIds(APIElem::SectionMarker, par1); }
GSErrCode ElevationIds(void* par1, void*) { return WindowIds(APIElem::ElevationMarker, par1); }
GSErrCode InteriorElevationIds(void* par1, void*) { return WindowIds(APIElem::InteriorElevationMarker, par1); }

// "GDBI": the record of the window database whose ID the caller put in: its kind and its marker's name.
GSErrCode DatabaseInfo(void* par1, void*) {
  // Only the two ID words are read from the caller's record; its kind is ignored and filled in
  // from the marker that matches. When none matches, the record stays as it was and the result is
  // APIERR_BADDATABASE.
  auto* info = static_cast<API_DatabaseInfo*>(par1);
  if (info == nullptr)
    return APIERR_BADPARS;
  ElementDatabase& db = ElementDatabase::Instance();
  // Pairs each marker type with the kind of window it opens. The types are searched in this order
  // and the first match wins.
  const std::pair<int32_t, int32_t> kinds[] = {{APIElem::SectionMarker, APIWind::Section},
                                               {APIElem::ElevationMarker, APIWind::Elevation},
                                               {APIElem::InteriorElevationMarker, APIWind::InteriorElevation}};
  for (const auto& [markerType, windowKind] : kinds) {
    for (const SlotRef& ref : db.LiveElements(DatabaseKey{})) {
      if (ref.typeID != markerType)
        continue;
      const API_MarkerType& marker = db.Find(ref)->record.marker;
      if (marker.databaseId[0] != info->databaseId[0] || marker.databaseId[1] != info->databaseId[1])
        continue;
      // The IDs are put aside because the next line clears the record they stand in.
      const int32_t id0 = info->databaseId[0], id1 = info->databaseId[1];
      *info = API_DatabaseInfo{};
      info->typeID = windowKind;
      info->databaseId[0] = id0;
      info->databaseId[1] = id1;
      // A marker has one name here, so it serves as both the name and the title of the window.
      std::memcpy(info->name, marker.name, sizeof info->name);
      std::memcpy(info->title, marker.name, sizeof info->title);
      return NoError;
    }
  }
  return APIERR_BADDATABASE;
}

// "GZOM": the zoom box of the front window. Without one (our rule: a window the script never zoomed)
// the box comes back empty, minimum above maximum, with APIERR_GENERAL.
GSErrCode GetZoom(void* par1, void*) {
  auto* box = static_cast<API_Box*>(par1);
  if (box == nullptr)
    return APIERR_BADPARS;
  if (Views::ZoomBox(*box))
    return NoError;
  // numeric_limits::min() would be the smallest positive double, so the far negative end is
  // written as -big.
  constexpr double big = std::numeric_limits<double>::max();
  *box = API_Box{big, big, -big, -big};
  return APIERR_GENERAL;
}

// `zoom xMin yMin xMax yMax` shows that part of the plan in the front window; `zoom none` takes the
// box away.
void PlayZoom(const ScriptLine& line) {
  // Every refusal is thrown before the box is stored, so a bad line leaves the earlier zoom in
  // place. The box belongs to whichever window is in front when the line is played.
  if (line.args.size() == 1 && line.args[0] == "none") {
    Views::SetZoomBox(nullptr);
    Journal("zoom none");
    return;
  }
  if (line.args.size() != 4)
    throw ScriptStop("line " + std::to_string(line.number) + ": zoom needs xMin yMin xMax yMax or none");
  API_Box box{ScriptReal(line, line.args[0]), ScriptReal(line, line.args[1]), ScriptReal(line, line.args[2]),
              ScriptReal(line, line.args[3])};
  // The comparisons are negated so that a NaN is refused too, since it is not below anything.
  // `zoom 0 0 10 5` passes, while `zoom 10 0 0 5` and a box of no width stop the script.
  if (!(box.xMin < box.xMax) || !(box.yMin < box.yMax))
    throw ScriptStop("line " + std::to_string(line.number) + ": zoom needs a box whose minimum lies below its maximum");
  Views::SetZoomBox(&box);
  Journal("zoom " + line.args[0] + " " + line.args[1] + " " + line.args[2] + " " + line.args[3]);
}

GSErrCode GroupSuspension(void* par1, void*) {
  if (par1 == nullptr)
    return APIERR_BADPARS;
  *static_cast<bool*>(par1) = S().groupsSuspended;
  return NoError;
}

// Runs during static initialisation, so the requests and the script's action are in place without
// a call from elsewhere.
const bool requestsRegistered = [] {
  using HostOps::FourCC;
  RegisterRequest(RequestKind::Environment, FourCC("GSTO"), StoryList);
  RegisterRequest(RequestKind::Environment, FourCC("ISSG"), GroupSuspension);
  RegisterRequest(RequestKind::Database, FourCC("CSTO"), ChangeStory);
  RegisterRequest(RequestKind::Database, FourCC("GDAT"), CurrentDatabase);
  RegisterRequest(RequestKind::Database, FourCC("CDAT"), ChangeDatabase);
  RegisterRequest(RequestKind::Database, FourCC("GWIN"), FrontWindowInfo);
  RegisterRequest(RequestKind::Database, FourCC("GSDI"), SectionIds);
  RegisterRequest(RequestKind::Database, FourCC("GEDI"), ElevationIds);
  RegisterRequest(RequestKind::Database, FourCC("GIED"), InteriorElevationIds);
  RegisterRequest(RequestKind::Database, FourCC("GDBI"), DatabaseInfo);
  RegisterRequest(RequestKind::Database, FourCC("CABO"), Box3D);
  RegisterRequest(RequestKind::Automation, FourCC("CHWD"), ChangeWindow);
  RegisterRequest(RequestKind::Automation, FourCC("RBLD"), Rebuild);
  // The same code is answered under two request kinds, and both lead to one handler.
  RegisterRequest(RequestKind::Database, FourCC("RBLD"), Rebuild);
  RegisterRequest(RequestKind::Database, FourCC("RBDB"), RebuildDatabase);
  RegisterRequest(RequestKind::Automation, FourCC("SAVE"), SaveAs);
  RegisterRequest(RequestKind::Database, FourCC("GZOM"), GetZoom);
  RegisterScriptAction("zoom", PlayZoom);
  return true;
}();

// Writes the stories in their list order, and the current one by its index, the form LoadStories
// checks on the way back.
JsonValue SaveStories() {
  JsonValue list = JsonValue::EmptyArray();
  for (const auto& story : S().stories)
    list.Append(JsonValue::Object({{"index", story.index}, {"level", story.level}, {"name", story.name}}));
  return JsonValue::Object({{"current", S().current}, {"list", std::move(list)}});
}

// Collects and checks everything first and changes the state in the last two calls. A null section
// leaves the list empty, which SetStories turns into the ground floor.
void LoadStories(const ProjectValue& j) {
  std::vector<Views::Story> stories;
  int16_t current = 0;
  if (!j.IsNull()) {
    j.Keys({"current", "list"});
    ProjectValue list = j["list"];
    std::set<int16_t> indices;
    // There are 65536 different int16_t values, so a longer list would have to repeat an index.
    for (std::size_t i = 0, n = list.Size(65536); i < n; ++i) {
      ProjectValue s = list[i];
      s.Keys({"index", "level", "name"});
      Views::Story story{s["index"].Int<int16_t>(), s["level"].Real(), s.TextOr("name", "")};
      // Stories are looked up by index and the first match wins, so a second one with the same
      // index could never be reached.
      if (!indices.insert(story.index).second)
        s["index"].Refuse("story " + std::to_string(story.index) + " is given twice");
      stories.push_back(std::move(story));
    }
    current = j.IntOr<int16_t>("current", 0);
    // An empty list is let through whatever the current index says, because SetStories supplies
    // the ground floor and story 0 is then the only choice.
    if (!stories.empty() && indices.count(current) == 0)
      j["current"].Refuse("the current story " + std::to_string(current) + " is not in the list");
  }
  // The list has to go in first, as SetCurrentStory checks the index against the stored list.
  // After an empty list it may refuse the index, and the story SetStories chose then stays.
  Views::SetStories(std::move(stories));
  Views::SetCurrentStory(current);
}

// Of the front window only what identifies it is written: kind, index and the two database IDs,
// the same values WindowKey uses.
JsonValue SaveWindows() {
  const API_WindowInfo& w = S().front;
  return JsonValue::Object(
      {{"front", JsonValue::Object({{"kind", w.typeID},
                                    {"index", w.index},
                                    {"ids", JsonValue::List({w.databaseId[0], w.databaseId[1]})}})},
       {"groupsSuspended", S().groupsSuspended}});
}

void LoadWindows(const ProjectValue& j) {
  // A null section gives the floor plan in front and groups not suspended, whatever the session
  // had before.
  API_WindowInfo w{};
  w.typeID = APIWind::FloorPlan;
  bool suspended = false;
  if (!j.IsNull()) {
    j.Keys({"front", "groupsSuspended"});
    ProjectValue f = j["front"];
    f.Keys({"kind", "index", "ids"});
    w.typeID = f["kind"].Int<int32_t>();
    if (!Views::KnownWindowKind(w.typeID))
      f["kind"].Refuse("window kind " + std::to_string(w.typeID) + " is not known");
    w.index = f.IntOr<int32_t>("index", 0);
    // The IDs may be left out, and both then stay 0.
    if (f.Has("ids")) {
      ProjectValue ids = f["ids"];
      w.databaseId[0] = ids.Items(2)[0].Int<int32_t>();
      w.databaseId[1] = ids[1].Int<int32_t>();
    }
    suspended = j.BoolOr("groupsSuspended", false);
  }
  S().front = w;
  S().groupsSuspended = suspended;
  // The current database follows the front window, as in ChangeWindow. Whether the project has
  // that database is not tested here but in CheckWindows.
  ElementDatabase::Instance().SetCurrent(w);
}

// The front window shows a database the project has (elements load before the windows are checked).
void CheckWindows() {
  // Uses the same DatabaseKnown test as "CHWD", so a project cannot put a window in front that the
  // request itself would refuse.
  if (!ElementDatabase::Instance().DatabaseKnown(ElementDatabase::KeyOf(S().front)))
    throw ProjectRefusal("windows.front", "the front window shows a database the project does not have");
}

// CheckWindows is handed over with the windows section as a separate step; the stories need none,
// since LoadStories checks its list by itself.
const bool sectionsRegistered = (RegisterProjectSection({"stories", SaveStories, LoadStories}),
                                 RegisterProjectSection({"windows", SaveWindows, LoadWindows, CheckWindows}), true);

}  // namespace

}  // namespace HostCore
