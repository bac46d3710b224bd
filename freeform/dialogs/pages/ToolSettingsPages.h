#pragma once
// The pages of the tool settings dialog: each has an initialise step, a change handler and a read step
// (run for OK only). The initialise and read steps return at once unless CurrentTool is one of the page's
// types; a change handler hears only its own page's messages.
#include <cstdint>

#include "freeform/model/ShapeSettings.h"

struct ToolSettingsPageSteps {
  void (*init)(int16_t pageId);
  void (*change)(int16_t pageId, int16_t message, int16_t item);
  void (*read)(int16_t pageId);
};

// Pages 1..22 in page order (index p - 1). The attribute, fillet, slice, face and edge pages (15..22)
// have no steps yet: their entries are empty and the frame skips them.
extern const ToolSettingsPageSteps ToolSettingsPageTable[22];

// Enables or disables a label and its field (items n and n + 1) chosen by `which` (1..18) and
// CurrentTool; a combination without a pair does nothing.
void SetFieldPairEnabled(int16_t pageId, int16_t which, bool enable);

// Pages 1..3: prism family, sphere, 3D text.
void SolidPageInit(int16_t pageId);
void SolidPageChange(int16_t pageId, int16_t message, int16_t item);
void SolidPageRead(int16_t pageId);
void SpherePageInit(int16_t pageId);
void SpherePageChange(int16_t pageId, int16_t message, int16_t item);
void SpherePageRead(int16_t pageId);
void TextPageInit(int16_t pageId);
void TextPageChange(int16_t pageId, int16_t message, int16_t item);
void TextPageRead(int16_t pageId);

// Pages 4..11: extrusion, ruled solid, twister, bend, revolve, spiral, tube, sweep.
void ExtrusionPageInit(int16_t pageId);
void ExtrusionPageChange(int16_t pageId, int16_t message, int16_t item);
void ExtrusionPageRead(int16_t pageId);
void RuledPageInit(int16_t pageId);
void RuledPageChange(int16_t pageId, int16_t message, int16_t item);
void RuledPageRead(int16_t pageId);
void TwisterPageInit(int16_t pageId);
void TwisterPageChange(int16_t pageId, int16_t message, int16_t item);
void TwisterPageRead(int16_t pageId);
void BendPageInit(int16_t pageId);
void BendPageChange(int16_t pageId, int16_t message, int16_t item);
void BendPageRead(int16_t pageId);
void RevolvePageInit(int16_t pageId);
void RevolvePageChange(int16_t pageId, int16_t message, int16_t item);
void RevolvePageRead(int16_t pageId);
void SpiralPageInit(int16_t pageId);
void SpiralPageChange(int16_t pageId, int16_t message, int16_t item);
void SpiralPageRead(int16_t pageId);
void TubePageInit(int16_t pageId);
void TubePageChange(int16_t pageId, int16_t message, int16_t item);
void TubePageRead(int16_t pageId);
void SweepPageInit(int16_t pageId);
void SweepPageChange(int16_t pageId, int16_t message, int16_t item);
void SweepPageRead(int16_t pageId);

// Pages 12..14: surfaces, cut hole, cut plane.
void SurfacePageInit(int16_t pageId);
void SurfacePageRead(int16_t pageId);
void HolePageInit(int16_t pageId);
void HolePageChange(int16_t pageId, int16_t message, int16_t item);
void HolePageRead(int16_t pageId);
void CutPlanePageInit(int16_t pageId);
void CutPlanePageChange(int16_t pageId, int16_t message, int16_t item);
void CutPlanePageRead(int16_t pageId);
