#pragma once
// The survey add-on's frame: the four entry points, the menu and project-event handlers, and the palette
// (32400) with its state, which the add-on's library hands to the host and tests drive directly.
#include <cstdint>

#include "common/addon/ToolboxPalette.h"
#include "host/api/APIAddon.h"

extern ToolboxPalette SurveyPalette;

// Check environment: 0 when the record's first field is set, else the product and short name, 1.
int32_t SurveyCheckEnvironment(API_EnvirParams* environment);
// The stored language, the menu (32500 + offset at position 13) and the embedded library: the OR.
GSErrCode SurveyRegisterWithHost();
// The five menu handlers, then the project events (1, 2, 4, 32) and the opening dialogs' defaults; a
// refused menu handler answers the OR of the five and installs nothing more.
GSErrCode SurveyInstallHandlers();
// Closes an open palette without releasing the add-on.
GSErrCode SurveyReleaseOnUnload();

// One menu command reaching the handler of menu id `handlerId`.
GSErrCode SurveyHandleMenu(int16_t handlerId, const API_MenuParams* params);
// Events 1, 2, 4 and 32 with the palette open: the archive saved, the palette closed and the add-on
// released; anything else nothing. Answers 0.
GSErrCode SurveyHandleProjectEvent(int32_t event);
// Opens the palette with that palette-manager mode; an open one only takes the mode.
void SurveyOpenPalette(int32_t mode);
