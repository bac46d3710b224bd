#pragma once
// The List command of the take-off palette (button 6): the list settings dialog, then by the list kind a
// list window, the list as tabbed text, or the quantities export.

class TakeoffData;

void TakeoffListCommand(TakeoffData& model);
