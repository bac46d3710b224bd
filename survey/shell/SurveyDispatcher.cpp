/*
 * Maps command numbers to room operations through one constant table. Small wrappers give
 * operations with and without a parameter the same signature, so that a row can hold either as a
 * function pointer. The manual and the About box are reached through two hooks that the shell
 * fills in. Dispatching reads the host's group suspension, toggles it on if needed, runs the first
 * matching row and toggles it back.
 */
#include "survey/shell/SurveyDispatcher.h"

#include "host/glue/HostCalls.h"
#include "survey/shell/SurveyOperations.h"

void (*SurveyOpenManual)() = nullptr;
void (*SurveyShowAbout)() = nullptr;

namespace {

// The operation is a template argument, so each instantiation is an ordinary function whose
// address fits the table. The argument of the row is dropped.
template <void (*Operation)()>
void Plain(int32_t) {
  Operation();
}
template <void (*Operation)(int32_t)>
void WithArgument(int32_t argument) {
  Operation(argument);
}
// As long as the shell has not set the hook, the command does nothing.
void Manual(int32_t) {
  if (SurveyOpenManual != nullptr)
    SurveyOpenManual();
}
void About(int32_t) {
  if (SurveyShowAbout != nullptr)
    SurveyShowAbout();
}

// The number identifies a row, not the name: ModifyOpening stands at 16 with argument 2 and at 18
// with argument 1. Numbers from 11 up must agree with the filled slots of kGroupIcons in the
// shell; 75 and 76 are missing here just as slots 5 and 6 of group 7 are empty there.
const SurveyCommand kCommands[] = {
    {1, "OpenUserManual", Manual, -1},
    {2, "StoreRoomsInArchive", Plain<StoreRoomsInArchive>, -1},
    {3, "TransferRoomsFromArchive", Plain<TransferRoomsFromArchive>, -1},
    {4, "AboutBox", About, -1},
    {11, "CreateRectangleRoom", Plain<CreateRectangleRoom>, -1},
    {12, "CreateInsetRectangleRoom", Plain<CreateInsetRectangleRoom>, -1},
    {13, "CreatePolygonRoom", Plain<CreatePolygonRoom>, -1},
    {14, "RenameRoom", Plain<RenameRoom>, -1},
    {15, "InsertDoors", Plain<InsertDoors>, -1},
    {16, "ModifyOpening", WithArgument<ModifyOpening>, 2},
    {17, "InsertWindows", Plain<InsertWindows>, -1},
    {18, "ModifyOpening", WithArgument<ModifyOpening>, 1},
    {21, "InsertDiagonal", Plain<InsertDiagonal>, -1},
    {22, "InsertDiagonalsFromNode", Plain<InsertDiagonalsFromNode>, -1},
    {23, "ConstrainRightAngle", Plain<ConstrainRightAngle>, -1},
    {24, "ToggleDiagonalStatus", Plain<ToggleDiagonalStatus>, -1},
    {25, "InsertHotspot", Plain<InsertHotspot>, -1},
    {26, "MoveHotspot", Plain<MoveHotspot>, -1},
    {31, "ModifyMeasuredLength", Plain<ModifyMeasuredLength>, -1},
    {32, "MeasureRoom", WithArgument<MeasureRoom>, 1},
    {33, "MeasureRoom", WithArgument<MeasureRoom>, 0},
    {41, "MoveNode", Plain<MoveNode>, -1},
    {42, "RotateNodeAboutSide", Plain<RotateNodeAboutSide>, -1},
    {43, "MirrorNode", Plain<MirrorNode>, -1},
    {44, "DuplicateRoom", Plain<DuplicateRoom>, -1},
    {51, "DeleteDiagonal", Plain<DeleteDiagonal>, -1},
    {52, "DeleteHotspot", Plain<DeleteHotspot>, -1},
    {53, "DeleteOpening", WithArgument<DeleteOpening>, 2},
    {54, "DeleteOpening", WithArgument<DeleteOpening>, 1},
    {55, "DeleteRightAngle", Plain<DeleteRightAngle>, -1},
    {61, "JoinRoomsByDoor", Plain<JoinRoomsByDoor>, -1},
    {62, "TriangulateRooms", Plain<TriangulateRooms>, -1},
    {63, "SeparateRoom", Plain<SeparateRoom>, -1},
    {64, "CreatePerimeterFill", Plain<CreatePerimeterFill>, -1},
    {71, "ExplodeRooms", Plain<ExplodeRooms>, -1},
    {72, "CreateWallsFromExplodedLines", Plain<CreateWallsFromExplodedLines>, -1},
    {73, "CreateWallFromContourLines", Plain<CreateWallFromContourLines>, -1},
    {74, "CreateWallFromReferenceLine", Plain<CreateWallFromReferenceLine>, -1},
    {77, "ConfigureWalls", Plain<ConfigureWalls>, -1},
};

// The request flips the suspension rather than setting it, so calls must come in pairs to return
// to the earlier state.
GSErrCode ToggleGroupSuspension() { return HostElementTool(nullptr, 0, HostOps::FourCC("SUSP")); }

}  // namespace

const SurveyCommandTable& SurveyDefaultCommands() {
  static const SurveyCommandTable table{kCommands, static_cast<int32_t>(sizeof kCommands / sizeof kCommands[0])};
  return table;
}

void SurveyDispatchCommand(int32_t command, const SurveyCommandTable& table) {
  bool suspended = false;
  HostEnvironmentRequest(HostOps::FourCC("ISSG"), &suspended, nullptr);
  // Remembered before the operation runs, so a suspension that was already on is neither switched
  // off for the command nor after it. An operation has to leave the suspension as it found it, or
  // the closing toggle turns it the wrong way.
  const bool switchOn = !suspended;
  if (switchOn)
    ToggleGroupSuspension();
  for (int32_t i = 0; i < table.count; ++i)
    if (table.rows[i].command == command) {
      table.rows[i].operation(table.rows[i].argument);
      break;
    }
  if (switchOn)
    ToggleGroupSuspension();
}
