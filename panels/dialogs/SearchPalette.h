#pragma once
// The small palette the modify command shows while the user picks panels: search, confirm or cancel.
// A button ends the running plan input, and the command reads which one it was.
#include <cstdint>

struct SearchPalette {
  int16_t dialogId = 0;   // 0 while closed
  int32_t userValue = 0;
  int16_t lastButton = 0; // 0 none, 1 search, 2 confirm, 3 cancel

  // Remembers the value, forgets the last button and opens palette 32401 unless it is open; it becomes
  // the designated search palette.
  void Open(int32_t value);
  // Closes the palette when it is open; state cleared, no palette designated.
  void Close();
};

// The modify command's one search palette.
extern SearchPalette CoveringSearchPalette;
