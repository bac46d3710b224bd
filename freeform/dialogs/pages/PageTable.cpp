/*
 * Connects each tab page with the functions that fill it, answer its messages and read it back, so
 * that the frame can run all pages through one loop.
 */
#include "freeform/dialogs/pages/ToolSettingsPages.h"

// Entry i belongs to the page whose id is in ToolSettingsPages[i], so the order must follow the
// tab positions. A step may be null, as for changes on the surface page; callers test before
// calling.
const ToolSettingsPageSteps ToolSettingsPageTable[22] = {
    {SolidPageInit, SolidPageChange, SolidPageRead},
    {SpherePageInit, SpherePageChange, SpherePageRead},
    {TextPageInit, TextPageChange, TextPageRead},
    {ExtrusionPageInit, ExtrusionPageChange, ExtrusionPageRead},
    {RuledPageInit, RuledPageChange, RuledPageRead},
    {TwisterPageInit, TwisterPageChange, TwisterPageRead},
    {BendPageInit, BendPageChange, BendPageRead},
    {RevolvePageInit, RevolvePageChange, RevolvePageRead},
    {SpiralPageInit, SpiralPageChange, SpiralPageRead},
    {TubePageInit, TubePageChange, TubePageRead},
    {SweepPageInit, SweepPageChange, SweepPageRead},
    {SurfacePageInit, nullptr, SurfacePageRead},
    {HolePageInit, HolePageChange, HolePageRead},
    {CutPlanePageInit, CutPlanePageChange, CutPlanePageRead},
    // 15: attributes, 16..18: fillets, 19, 20: slices, 21, 22: faces and edges.
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};
