#include "survey/shell/SurveyOperations.h"

// Commands not built yet: reaching one changes nothing.
void StoreRoomsInArchive() {}
void TransferRoomsFromArchive() {}
void CreatePerimeterFill() {}
void ExplodeRooms() {}
void CreateWallsFromExplodedLines() {}
void CreateWallFromContourLines() {}
void CreateWallFromReferenceLine() {}
void ConfigureWalls() {}
void PrepareRoomArchive() {}
void SaveRoomArchive() {}
