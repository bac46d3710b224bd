#pragma once
// The two small palettes of the 3D polyline: the input palette (32401) chooses whether the next segment
// is straight or an arc and gives the next vertex's height; the edit palette (32402) chooses the edit
// mode. Their ids, the segment kind and the edit mode are declared with the tools' other entries.
#include <cstdint>

#include "host/dg/DG.h"

constexpr int16_t kInputPaletteResource = 32401;
constexpr int16_t kEditPaletteResource = 32402;

// `PolylineSegmentKind`: no input, the first vertex pending, a straight segment next, an arc chosen, an
// arc under way (its start vertex carries the arc marker).
enum : int16_t { kSegmentNone = 0, kSegmentFirst = 1, kSegmentLine = 2, kSegmentArcChosen = 3, kSegmentArc = 4 };

// Ends the 3D polyline input: creates the object from two vertices or more unless cancelled, shows
// message 13 for a single vertex; clears the input record and closes the input palette in every case.
void FinishPolylineInput(bool cancel);
void OpenEditPalette();
// The edit palette's buttons after `PolylineEditCommand`: its own pressed, the others disabled while a
// mode runs, all enabled without one.
void UpdateEditPaletteButtons(int16_t dialog);

int16_t InputPaletteCallback(int16_t message, int16_t dialog, int16_t item, DGUserData, DGMessageData);
int16_t EditPaletteCallback(int16_t message, int16_t dialog, int16_t item, DGUserData, DGMessageData);
