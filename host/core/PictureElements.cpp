// The host's own picture tool, played by the scripted user:
//   picture FILE X0 Y0 X1 Y1 [rotate A] [mirror]
// places the photograph of an image file (read whole, never trusted: what the image library cannot
// read stops the session) as a picture element whose box runs from (X0, Y0) to (X1, Y1), kept in the
// element's memo in its own kind (GIF, TIFF, JPEG, PICT) or else as a bitmap block.
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/core/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/Pictures.h"
#include "host/core/Script.h"

namespace HostCore {

namespace {

[[noreturn]] void Stop(const ScriptLine& line, const std::string& why) {
  throw ScriptStop("line " + std::to_string(line.number) + ": " + why);
}

double Real(const ScriptLine& line, const std::string& word) {
  double value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
      std::fabs(value) > 1e9)
    Stop(line, "\"" + word + "\" is not a plan co-ordinate");
  return value;
}

void PlacePicture(const ScriptLine& line) {
  const auto& a = line.args;
  if (a.size() < 5)
    Stop(line, "picture needs FILE X0 Y0 X1 Y1 [rotate A] [mirror]");
  ElementDatabase& db = ElementDatabase::Instance();
  db.CloseAnyStep();
  std::ifstream in(a[0], std::ios::binary);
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

const bool registered = (RegisterScriptAction("picture", PlacePicture), true);

}  // namespace

}  // namespace HostCore
