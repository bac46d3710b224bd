#pragma once
// The commands that write the take-off out: the export to the outside estimating formats (palette
// button 9, Italian interface only) and the text export (the elements' or the components' quantities
// as tab-separated text). Both leave the global settings as they found them.

// Palette button 9.
void TakeoffExportCommand();
// The list command's output when the settings' list kind is 2.
void TakeoffTextExportCommand();
