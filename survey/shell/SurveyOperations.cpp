#include "survey/shell/SurveyOperations.h"

// Commands not built yet: reaching one changes nothing.
void StoreRoomsInArchive() {}
void TransferRoomsFromArchive() {}
void CreateRectangleRoom() {}
void CreateInsetRectangleRoom() {}
void CreatePolygonRoom() {}
void RenameRoom() {}
void InsertDiagonal() {}
void InsertDiagonalsFromNode() {}
void ConstrainRightAngle() {}
void ToggleDiagonalStatus() {}
void InsertHotspot() {}
void MoveHotspot() {}
void ModifyMeasuredLength() {}
void MeasureRoom(int32_t) {}
void MoveNode() {}
void RotateNodeAboutSide() {}
void MirrorNode() {}
void DeleteDiagonal() {}
void DeleteHotspot() {}
void DeleteRightAngle() {}
void JoinRoomsByDoor() {}
void TriangulateRooms() {}
void SeparateRoom() {}
void CreatePerimeterFill() {}
void ExplodeRooms() {}
void CreateWallsFromExplodedLines() {}
void CreateWallFromContourLines() {}
void CreateWallFromReferenceLine() {}
void ConfigureWalls() {}
void PrepareRoomArchive() {}
void SaveRoomArchive() {}
