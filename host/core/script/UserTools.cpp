// The host's own drawing tools and its picture tool, played by the scripted user:
//   picture FILE X0 Y0 X1 Y1 [rotate A] [mirror]
//     places the photograph of an image file (a relative path lies under the home folder; read whole, never trusted: what the image library cannot
//     read stops the session) as a picture element whose box runs from (X0, Y0) to (X1, Y1), kept in the
//     element's memo in its own kind (GIF, TIFF, JPEG, PICT) or else as a bitmap block
//   draw line X0 Y0 X1 Y1 [group N]
//   draw arc CX CY R A0 A1 [group N]      angles in degrees, counter-clockwise from A0 to A1
//   draw circle CX CY R
//   draw fill X1 Y1 X2 Y2 ... [hole X1 Y1 ...] [arc I ANGLE ...]   closed contours (the first point is
//                                         not repeated)
//   draw polyline X1 Y1 X2 Y2 ... [closed] [arc I ANGLE ...]   a polyline (two points at least), open
//                                         unless closed (then back to its first point)
//   arc I ANGLE: edge I (1-based, in the order of the element's co-ordinates) bends by the signed central
//   angle in degrees (positive counter-clockwise), kept as the memo's arc record
//   place X Y                             the object tool, when current, places its default object
//                                         (library part and parameters as an add-on may have prepared
//                                         them) at (X, Y) in the front window's database
// Lines and arcs drawn with the same group number N (1, 2 ...) belong to one group of the plan.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <numbers>
#include <vector>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/elements/Pictures.h"
#include "host/core/library/Library.h"
#include "host/core/script/Script.h"
#include "host/core/addons/Toolbox.h"
#include "host/core/plan/Views.h"
#include "host/io/FileSystem.h"

namespace HostCore {

namespace {

constexpr std::uintmax_t kLargestPictureFile = 256u << 20;  // our choice: far above any photograph placed here

[[noreturn]] void Stop(const ScriptLine& line, const std::string& why) {
  throw ScriptStop("line " + std::to_string(line.number) + ": " + why);
}

double Real(const ScriptLine& line, const std::string& word) { return ScriptReal(line, word); }

// The words after the shape's own numbers: "group N" gives the group's identifier.
API_Guid GroupOf(const ScriptLine& line, std::size_t from) {
  const auto& a = line.args;
  if (from == a.size())
    return APINULLGuid;
  if (from + 2 != a.size() || a[from] != "group")
    Stop(line, "draw takes its numbers and optionally \"group N\"");
  const double n = Real(line, a[from + 1]);
  if (n < 1 || n > 1e6 || n != std::floor(n))
    Stop(line, "a group number is a whole number from 1");
  API_Guid guid{};
  guid.word[0] = 0x6A0F0000u;  // our choice: plain numbered identifiers for the user's groups
  guid.word[3] = static_cast<uint32_t>(n);
  return guid;
}

void Add(StoredElement element, const std::string& what) {
  ElementDatabase& db = ElementDatabase::Instance();
  SlotRef ref = db.Add(db.Current(), std::move(element));
  Journal("user draws " + what + ": type " + std::to_string(ref.typeID) + " index " + std::to_string(ref.index));
}

// Edge I (1-based, counting the edges of every contour in the order of the co-ordinates) of the
// element bends by the angle in degrees: one arc record from the edge's first co-ordinate to its last.
void AddArcs(const ScriptLine& line, const std::vector<std::pair<std::string, std::string>>& arcs, StoredElement& e) {
  const std::vector<API_Coord>& coords = e.memo.coords;
  const std::vector<int32_t>& pends = e.memo.pends;
  for (const auto& [edgeText, angleText] : arcs) {
    int32_t edge = 0;
    const char* end = edgeText.data() + edgeText.size();
    if (std::from_chars(edgeText.data(), end, edge).ptr != end || edge < 1)
      Stop(line, "arc needs an edge number from 1");
    const double angle = Real(line, angleText) * std::numbers::pi / 180.0;
    if (!(std::fabs(angle) > 1e-9 && std::fabs(angle) < 2 * std::numbers::pi))
      Stop(line, "an arc edge turns by an angle between 0 and 360 degrees, either way");
    int32_t seen = 0, begin = 0;
    for (int32_t i = 1; i + 1 < static_cast<int32_t>(coords.size()) && begin == 0; ++i)
      if (std::find(pends.begin(), pends.end(), i) == pends.end() && ++seen == edge)
        begin = i;
    if (begin == 0)
      Stop(line, "the element has no edge " + edgeText);
    e.memo.parcs.push_back(API_PolyArc{begin, begin + 1, angle});
  }
}

void Draw(const ScriptLine& line) {
  const auto& a = line.args;
  if (a.empty())
    Stop(line, "draw needs line, arc, circle, fill or polyline");
  ElementDatabase& db = ElementDatabase::Instance();
  db.CloseAnyStep();
  const double degree = std::numbers::pi / 180.0;
  if (a[0] == "line" && a.size() >= 5) {
    StoredElement e = db.Defaults(APIElem::Line, 0);
    e.record.line.begC = {Real(line, a[1]), Real(line, a[2])};
    e.record.line.endC = {Real(line, a[3]), Real(line, a[4])};
    e.record.header.groupGuid = GroupOf(line, 5);
    Add(std::move(e), "a line");
  } else if (a[0] == "arc" && a.size() >= 6) {
    StoredElement e = db.Defaults(APIElem::Arc, 0);
    e.record.arc.origC = {Real(line, a[1]), Real(line, a[2])};
    e.record.arc.r = Real(line, a[3]);
    e.record.arc.begAng = Real(line, a[4]) * degree;
    e.record.arc.endAng = Real(line, a[5]) * degree;
    e.record.arc.ratio = 1.0;
    e.record.header.groupGuid = GroupOf(line, 6);
    if (!(e.record.arc.r > 0))
      Stop(line, "an arc needs a radius above 0");
    Add(std::move(e), "an arc");
  } else if (a[0] == "circle" && a.size() == 4) {
    StoredElement e = db.Defaults(APIElem::Circle, 0);
    e.record.circle.origC = {Real(line, a[1]), Real(line, a[2])};
    e.record.circle.r = Real(line, a[3]);
    e.record.circle.ratio = 1.0;
    e.record.circle.begAng = 0;
    e.record.circle.endAng = 2 * std::numbers::pi;
    e.record.circle.whole = true;
    if (!(e.record.circle.r > 0))
      Stop(line, "a circle needs a radius above 0");
    Add(std::move(e), "a circle");
  } else if (a[0] == "polyline") {
    // A polyline through the points, open unless closed.
    StoredElement e = db.Defaults(APIElem::PolyLine, 0);
    std::vector<std::string> points;
    bool closed = false;
    std::vector<std::pair<std::string, std::string>> arcs;
    for (std::size_t i = 1; i < a.size(); ++i) {
      if (a[i] == "closed") {
        closed = true;
      } else if (a[i] == "arc") {
        if (i + 2 >= a.size())
          Stop(line, "arc takes an edge number and an angle");
        arcs.emplace_back(a[i + 1], a[i + 2]);
        i += 2;
      } else {
        points.push_back(a[i]);
      }
    }
    if (points.size() < 4 || points.size() % 2 != 0)
      Stop(line, "a polyline takes two pairs of co-ordinates at least");
    if (closed && points.size() < 6)
      Stop(line, "a closed polyline takes three pairs of co-ordinates at least");
    e.memo.coords = {API_Coord{}};
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
      e.memo.coords.push_back({Real(line, points[i]), Real(line, points[i + 1])});
    if (closed)
      e.memo.coords.push_back(e.memo.coords[1]);
    e.memo.pends = {0, static_cast<int32_t>(e.memo.coords.size()) - 1};
    AddArcs(line, arcs, e);
    if (const char* fault = PolygonFault(e.memo.coords, e.memo.pends, e.memo.parcs))
      Stop(line, std::string("the polyline cannot be drawn: ") + fault);
    SyncPolyCounts(e);
    Add(std::move(e), "a polyline");
  } else if (a[0] == "fill") {
    StoredElement e = db.Defaults(APIElem::Fill, 0);
    std::vector<API_Coord>& coords = e.memo.coords;
    std::vector<int32_t>& pends = e.memo.pends;
    coords = {API_Coord{}};
    pends = {0};
    std::vector<API_Coord> contour;
    std::vector<std::pair<std::string, std::string>> arcs;
    auto close = [&] {
      if (contour.size() < 3)
        Stop(line, "every contour of a fill needs three points at least");
      coords.insert(coords.end(), contour.begin(), contour.end());
      coords.push_back(contour.front());
      pends.push_back(static_cast<int32_t>(coords.size()) - 1);
      contour.clear();
    };
    for (std::size_t i = 1; i < a.size();) {
      if (a[i] == "hole") {
        close();
        ++i;
        continue;
      }
      if (a[i] == "arc") {
        if (i + 2 >= a.size())
          Stop(line, "arc takes an edge number and an angle");
        arcs.emplace_back(a[i + 1], a[i + 2]);
        i += 3;
        continue;
      }
      if (i + 1 >= a.size())
        Stop(line, "fill takes pairs of co-ordinates");
      contour.push_back({Real(line, a[i]), Real(line, a[i + 1])});
      i += 2;
    }
    close();
    AddArcs(line, arcs, e);
    if (const char* fault = PolygonFault(coords, pends, e.memo.parcs))
      Stop(line, std::string("the fill cannot be drawn: ") + fault);
    SyncPolyCounts(e);
    Add(std::move(e), "a fill");
  } else {
    Stop(line, "draw line X0 Y0 X1 Y1 | arc CX CY R A0 A1 | circle CX CY R | polyline X Y X Y ... | fill X Y X Y ... [hole ...]");
  }
}

void PlacePicture(const ScriptLine& line) {
  const auto& a = line.args;
  if (a.size() < 5)
    Stop(line, "picture needs FILE X0 Y0 X1 Y1 [rotate A] [mirror]");
  ElementDatabase& db = ElementDatabase::Instance();
  db.CloseAnyStep();
  // A relative path lies under the home folder, as the file dialogs' answers do.
  std::filesystem::path file = a[0];
  if (file.is_relative())
    file = std::filesystem::path(IO::FileSystem::GetHome().ToNative()) / file;
  // Only an ordinary file of a photograph's size: a device or a huge file is no picture to place.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || !std::filesystem::is_regular_file(file, error) || size > kLargestPictureFile)
    Stop(line, "cannot read the picture file " + a[0]);
  std::ifstream in(file, std::ios::binary);
  if (!in)
    Stop(line, "cannot read the picture file " + a[0]);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  int32_t kind = 0, columns = 0, rows = 0;
  std::string data;
  if (!ReadPictureFile(bytes.str(), kind, data, columns, rows))
    Stop(line, a[0] + " is no picture the host can read");
  API_Box box{Real(line, a[1]), Real(line, a[2]), Real(line, a[3]), Real(line, a[4])};
  if (!(box.xMin < box.xMax) || !(box.yMin < box.yMax))
    Stop(line, "the picture's box needs X0 < X1 and Y0 < Y1");
  double angle = 0;
  bool mirrored = false;
  for (std::size_t i = 5; i < a.size(); ++i) {
    if (a[i] == "rotate" && i + 1 < a.size())
      angle = Real(line, a[++i]) * std::acos(-1.0) / 180.0;
    else if (a[i] == "mirror")
      mirrored = true;
    else
      Stop(line, "\"" + a[i] + "\": picture takes rotate A (degrees) and mirror");
  }
  StoredElement element = db.Defaults(APIElem::Picture, 0);
  API_PictureType& p = element.record.picture;
  p.destBox = box;
  p.origBox = box;
  p.rotAngle = angle;
  p.mirrored = mirrored;
  p.storedKind = kind;
  p.pixelSizeX = static_cast<int16_t>(columns);
  p.pixelSizeY = static_cast<int16_t>(rows);
  std::string name = std::filesystem::path(a[0]).stem().string().substr(0, sizeof p.name - 1);
  std::memset(p.name, 0, sizeof p.name);
  std::memcpy(p.name, name.data(), name.size());
  element.memo.picture = std::move(data);
  SlotRef ref = db.Add(db.Current(), std::move(element));
  Journal("user places picture " + std::filesystem::path(a[0]).filename().string() + " kind " + std::to_string(kind) +
          " " + std::to_string(columns) + " x " + std::to_string(rows) + " pixels: type 31 index " +
          std::to_string(ref.index));
}

// One click of the object tool: a new element of the tool's defaults, as one undoable step of the user
// whose notification the add-ons hear as a new element.
void PlaceObject(const ScriptLine& line) {
  const auto& a = line.args;
  if (a.size() != 2)
    Stop(line, "place needs X Y");
  const API_Coord position{Real(line, a[0]), Real(line, a[1])};
  if (CurrentToolboxItem().typeID != APIElem::Object)
    Stop(line, "place needs the object tool current");
  const API_WindowInfo& front = Views::FrontWindow();
  if (front.typeID == APIWind::AddOnDrawing)
    Stop(line, "no object can be placed in an add-on's drawing window");
  ElementDatabase& db = ElementDatabase::Instance();
  StoredElement element = db.Defaults(APIElem::Object, 0);
  const int32_t part = element.record.object.libInd;
  if (part < 1 || part > LibraryPartCount())
    Stop(line, "the object tool has no library part to place");
  // The front window's database: the 3D window shows the floor plan's.
  const DatabaseKey target = ElementDatabase::KeyOf(front);
  if (!db.DatabaseKnown(target) || !db.CanAdd(target))
    Stop(line, "the front window takes no new element");
  element.record.header.guid = APINULLGuid;
  element.record.header.elementNumber = 0;
  element.record.header.headerValue = 0;
  element.record.header.story = Views::CurrentStory();
  element.record.object.pos = position;
  db.CloseAnyStep();
  db.OpenStep("User place");
  const SlotRef ref = db.Add(target, std::move(element));
  Journal("user places object of part " + std::to_string(part) + " at " + a[0] + " " + a[1] + ": type " +
          std::to_string(ref.typeID) + " index " + std::to_string(ref.index));
  db.CloseUserEdit();
}

const bool registered = (RegisterScriptAction("draw", Draw), RegisterScriptAction("picture", PlacePicture),
                         RegisterScriptAction("place", PlaceObject), true);

}  // namespace

}  // namespace HostCore
