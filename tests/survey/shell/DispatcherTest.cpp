// The survey's command dispatcher: every command of the palette reaches its operation with its kind or
// mode, other numbers reach nothing, and group suspension is switched on around each command only when
// it is off.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "survey/shell/SurveyDispatcher.h"
#include "tests/survey/SurveySession.h"

namespace {

std::vector<std::pair<int32_t, int32_t>> Calls;  // (command row, argument)

class Dispatcher : public SurveySession {};

TEST_F(Dispatcher, EveryCommandReachesItsOperation) {
  const std::map<int32_t, std::pair<std::string, int32_t>> expected = {
      {1, {"OpenUserManual", -1}}, {2, {"StoreRoomsInArchive", -1}}, {3, {"TransferRoomsFromArchive", -1}},
      {4, {"AboutBox", -1}}, {11, {"CreateRectangleRoom", -1}}, {12, {"CreateInsetRectangleRoom", -1}},
      {13, {"CreatePolygonRoom", -1}}, {14, {"RenameRoom", -1}}, {15, {"InsertDoors", -1}},
      {16, {"ModifyOpening", 2}}, {17, {"InsertWindows", -1}}, {18, {"ModifyOpening", 1}},
      {21, {"InsertDiagonal", -1}}, {22, {"InsertDiagonalsFromNode", -1}}, {23, {"ConstrainRightAngle", -1}},
      {24, {"ToggleDiagonalStatus", -1}}, {25, {"InsertHotspot", -1}}, {26, {"MoveHotspot", -1}},
      {31, {"ModifyMeasuredLength", -1}}, {32, {"MeasureRoom", 1}}, {33, {"MeasureRoom", 0}},
      {41, {"MoveNode", -1}}, {42, {"RotateNodeAboutSide", -1}}, {43, {"MirrorNode", -1}},
      {44, {"DuplicateRoom", -1}}, {51, {"DeleteDiagonal", -1}}, {52, {"DeleteHotspot", -1}},
      {53, {"DeleteOpening", 2}}, {54, {"DeleteOpening", 1}}, {55, {"DeleteRightAngle", -1}},
      {61, {"JoinRoomsByDoor", -1}}, {62, {"TriangulateRooms", -1}}, {63, {"SeparateRoom", -1}},
      {64, {"CreatePerimeterFill", -1}}, {71, {"ExplodeRooms", -1}}, {72, {"CreateWallsFromExplodedLines", -1}},
      {73, {"CreateWallFromContourLines", -1}}, {74, {"CreateWallFromReferenceLine", -1}},
      {77, {"ConfigureWalls", -1}}};
  const SurveyCommandTable& table = SurveyDefaultCommands();
  std::map<int32_t, std::pair<std::string, int32_t>> named;
  for (int32_t i = 0; i < table.count; ++i)
    named[table.rows[i].command] = {table.rows[i].name, table.rows[i].argument};
  EXPECT_EQ(named, expected);

  // The same rows with a recording double in place of each operation.
  std::vector<SurveyCommand> recording(table.rows, table.rows + table.count);
  static int32_t row = 0;
  for (SurveyCommand& command : recording)
    command.operation = [](int32_t argument) { Calls.emplace_back(row, argument); };
  const SurveyCommandTable double_{recording.data(), static_cast<int32_t>(recording.size())};
  Calls.clear();
  for (const auto& [command, what] : expected) {
    row = command;
    SurveyDispatchCommand(command, double_);
  }
  std::vector<std::pair<int32_t, int32_t>> wanted;
  for (const auto& [command, what] : expected)
    wanted.emplace_back(command, what.second);
  EXPECT_EQ(Calls, wanted);

  // Numbers without a row reach nothing, suspension still switched around them.
  Calls.clear();
  const std::size_t start = JournalSize();
  for (int32_t command : {0, 5, 19, 78, 99, -1}) {
    row = command;
    SurveyDispatchCommand(command, double_);
  }
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(CountWith(JournalFrom(start), "group suspension on"), 6);
  EXPECT_EQ(CountWith(JournalFrom(start), "group suspension off"), 6);
}

TEST_F(Dispatcher, SuspensionAlreadyOnIsLeftAlone) {
  const SurveyCommandTable& table = SurveyDefaultCommands();
  bool suspended = false;
  HostElementTool(nullptr, 0, HostOps::FourCC("SUSP"));  // on
  const std::size_t start = JournalSize();
  Script("cancel\n");  // the user cancels the rectangle's first corner
  SurveyDispatchCommand(11, table);
  HostEnvironmentRequest(HostOps::FourCC("ISSG"), &suspended, nullptr);
  EXPECT_TRUE(suspended);
  EXPECT_EQ(CountWith(JournalFrom(start), "group suspension"), 0);
}

}  // namespace
