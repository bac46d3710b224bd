#pragma once
// The survey's room operations that the dispatcher and the shell reach. Each does nothing until its
// command is built; the dispatcher's table names them all.
#include <cstdint>

void StoreRoomsInArchive();
void TransferRoomsFromArchive();
void CreateRectangleRoom();
void CreateInsetRectangleRoom();
void CreatePolygonRoom();
void RenameRoom();
void InsertDoors();
void ModifyOpening(int32_t kind);
void InsertWindows();
void InsertDiagonal();
void InsertDiagonalsFromNode();
void ConstrainRightAngle();
void ToggleDiagonalStatus();
void InsertHotspot();
void MoveHotspot();
void ModifyMeasuredLength();
void MeasureRoom(int32_t mode);
void MoveNode();
void RotateNodeAboutSide();
void MirrorNode();
void DuplicateRoom();
void DeleteDiagonal();
void DeleteHotspot();
void DeleteOpening(int32_t kind);
void DeleteRightAngle();
void JoinRoomsByDoor();
void TriangulateRooms();
void SeparateRoom();
void CreatePerimeterFill();
void ExplodeRooms();
void CreateWallsFromExplodedLines();
void CreateWallFromContourLines();
void CreateWallFromReferenceLine();
void ConfigureWalls();

// The shell's seams: the door and window dialogs' defaults at initialise, the room archive made ready
// when the palette opens, and saved as a module file when the project changes under an open palette.
void SetOpeningDialogDefaults();
void PrepareRoomArchive();
void SaveRoomArchive();
