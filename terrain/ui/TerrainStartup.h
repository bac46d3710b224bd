#pragma once
// The terrain add-on's frame as the host reaches it: the four entry points, the menu with its one
// dispatcher, the work of the first menu command, and the element-event handler that feeds the monitor.
#include <cstdint>

#include "host/api/APIAddon.h"
#include "host/api/APIElements.h"

int32_t TerrainDescribeAddOn(API_EnvirParams* envir);
GSErrCode TerrainRegisterWithHost();
GSErrCode TerrainInstallHandlers();
GSErrCode TerrainReleaseOnUnload();

// Acts only when the host's parameters name ownMenuId.
void TerrainHandleMenu(int16_t ownMenuId, const API_MenuParams* params);
bool TerrainFirstUse();
GSErrCode TerrainHandleElementEvent(int32_t code, const API_Elem_Head* head);

// Set at load; cleared at the end of the first menu command.
extern bool TerrainFirstUseFlag;
// Set while the first menu command has shown the language dialog.
extern bool TerrainLanguageAsked;
