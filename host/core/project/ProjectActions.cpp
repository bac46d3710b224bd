// The user's actions on the project and its windows, and the project events they raise (the add-ons'
// project-event handlers hear them in this order):
//   open               the project is opened again: 4 (opened)
//   open older         a project saved in the older form is opened: 4, then 256 (take it into the current form)
//   close              the project closes: 32 (the session's end sends it too)
//   window plan        the floor plan comes to the front: 0x80000 (the front window changed)
//   window 3d          the 3D window comes to the front (its database refuses changes): 0x80000
//   window section N   the window of the Nth section marker (elevation N, interior N likewise): 0x80000
// Saving ("save", "save older") is the shell's: 8 before writing, 16 after; in the older form 8, 512
// (about to save in the older form), the file written, 256 (back in the current form), 16.
#include <string>
#include <vector>

#include "host/api/HostOperations.h"
#include "host/core/plan/DrawingWindows.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/project/ProjectEvents.h"
#include "host/core/script/Script.h"
#include "host/core/plan/Views.h"

namespace HostCore {

namespace {

constexpr int32_t kOlderFormOpened = 0x100;
constexpr int32_t kFrontWindowChanged = 0x80000;

[[noreturn]] void Stop(const ScriptLine& line, const std::string& why) {
  throw ScriptStop("line " + std::to_string(line.number) + ": " + why);
}

void PlayOpen(const ScriptLine& line) {
  if (line.args.size() > 1 || (line.args.size() == 1 && line.args[0] != "older"))
    Stop(line, "open takes nothing or \"older\"");
  ElementDatabase::Instance().CloseAnyStep();
  SendProjectEvent(APINotify_Open);
  if (!line.args.empty())
    SendProjectEvent(kOlderFormOpened);
}

void PlayClose(const ScriptLine& line) {
  if (!line.args.empty())
    Stop(line, "close takes nothing");
  ElementDatabase::Instance().CloseAnyStep();
  SendProjectEvent(APINotify_Close);
}

// The window of the Nth marker (1-based, in index order) of the type.
API_WindowInfo MarkerWindow(const ScriptLine& line, int32_t markerType, int32_t windowKind) {
  if (line.args.size() != 2)
    Stop(line, "window " + line.args[0] + " needs the marker's number");
  const int32_t wanted = std::atoi(line.args[1].c_str());
  ElementDatabase& db = ElementDatabase::Instance();
  int32_t seen = 0;
  for (const SlotRef& ref : db.LiveElements(DatabaseKey{})) {
    if (ref.typeID != markerType || ++seen != wanted)
      continue;
    const API_Element& marker = db.Find(ref)->record;
    API_WindowInfo window{};
    window.typeID = windowKind;
    window.databaseId[0] = marker.marker.databaseId[0];
    window.databaseId[1] = marker.marker.databaseId[1];
    return window;
  }
  Stop(line, "the project has no " + line.args[0] + " marker " + line.args[1]);
}

void PlayWindow(const ScriptLine& line) {
  if (line.args.empty())
    Stop(line, "window needs plan, section N, elevation N or interior N");
  // window close TITLE: the user closes an add-on's drawing window.
  if (line.args[0] == "close") {
    if (line.args.size() != 2)
      Stop(line, "window close needs the window's title");
    ElementDatabase::Instance().CloseAnyStep();
    if (!DrawingWindows::CloseByUser(line.args[1]))
      Stop(line, "no drawing window is titled \"" + line.args[1] + "\"");
    return;
  }
  API_WindowInfo window{};
  const std::string& kind = line.args[0];
  if (kind == "plan" && line.args.size() == 1)
    window.typeID = APIWind::FloorPlan;
  else if (kind == "3d" && line.args.size() == 1)
    window.typeID = APIWind::ThreeD;
  else if (kind == "section")
    window = MarkerWindow(line, APIElem::SectionMarker, APIWind::Section);
  else if (kind == "elevation")
    window = MarkerWindow(line, APIElem::ElevationMarker, APIWind::Elevation);
  else if (kind == "interior")
    window = MarkerWindow(line, APIElem::InteriorElevationMarker, APIWind::InteriorElevation);
  else
    Stop(line, "window needs plan, 3d, section N, elevation N or interior N");
  ElementDatabase::Instance().CloseAnyStep();
  if (DispatchRequest(RequestKind::Automation, HostOps::FourCC("CHWD"), &window, nullptr) != NoError)
    Stop(line, "the window cannot come to the front");
  SendProjectEvent(kFrontWindowChanged);
}

const bool registered = (RegisterScriptAction("open", PlayOpen), RegisterScriptAction("close", PlayClose),
                         RegisterScriptAction("window", PlayWindow), true);

}  // namespace

}  // namespace HostCore
