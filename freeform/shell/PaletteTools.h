#pragma once
// Which tool a push menu of the main palette chooses, and which push menu holds a tool.
#include <cstdint>

// The tool (1..20) of the entry (1-based) chosen in a push menu of palette 32400; 0 for none.
constexpr int16_t ToolOfPaletteEntry(int16_t item, int32_t entry) {
  switch (item) {
    case 2: return entry == 1 ? 1 : 2;
    case 3: return entry == 1 ? 3 : 4;
    case 4: return 5;
    case 5: return 6;
    case 6: return entry >= 1 && entry <= 4 ? static_cast<int16_t>(6 + entry) : 0;
    case 7: return entry == 1 ? 11 : 12;
    case 8: return entry == 1 ? 13 : 14;
    case 9: return entry >= 1 && entry <= 3 ? static_cast<int16_t>(14 + entry) : 0;
    case 12: return 19;
    case 13: return 20;
    case 14: return 18;
    default: return 0;
  }
}

// The push menu that holds the tool; 0 for none.
constexpr int16_t PaletteItemOfTool(int16_t tool) {
  if (tool == 1 || tool == 2) return 2;
  if (tool == 3 || tool == 4) return 3;
  if (tool == 5) return 4;
  if (tool == 6) return 5;
  if (tool >= 7 && tool <= 10) return 6;
  if (tool == 11 || tool == 12) return 7;
  if (tool == 13 || tool == 14) return 8;
  if (tool >= 15 && tool <= 17) return 9;
  if (tool == 18) return 14;
  if (tool == 19) return 12;
  if (tool == 20) return 13;
  return 0;
}
