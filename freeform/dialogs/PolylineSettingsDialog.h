#pragma once
// The 3D polyline's settings dialog (32528): a small frame with a geometry page (32529: resolution,
// height and how the vertices take it, layer) and an attribute page (32530: line type and pens). It
// edits the working record of type 18 and the working shared record.
#include <cstdint>

#include "host/dg/DG.h"

constexpr int16_t kPolylineSettingsDialog = 32528;

// The dialog ids of the geometry and attribute pages, read when the dialog opens.
extern int16_t PolylineSettingsPages[2];

int16_t PolylineSettingsCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                                 DGMessageData msgData);
void ResetPolylineSettingsPageIds();
