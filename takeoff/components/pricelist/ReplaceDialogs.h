#pragma once
// The small dialogs of the component dialogs: a stored entry beside the one just typed under its code
// (replace it or not), and the search of components by a piece of their description.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "takeoff/database/PriceList.h"

class TakeoffData;

constexpr int16_t ReplaceComponentDialogId = 32516;
constexpr int16_t ReplaceChapterDialogId = 32517;
constexpr int16_t SearchDialogId = 32521;

struct ReplaceRecord {
  int16_t dialogId = 0;
  Comp stored;
  Comp typed;  // a chapter is shown through its code and description
};

// The stored entry on the left, the typed one on the right; true when the user chose "Replace".
bool ReplaceComponentDialog(ReplaceRecord& record, const Comp& stored, const Comp& typed);
bool ReplaceChapterDialog(ReplaceRecord& record, const Comp& stored, const Comp& typed);

// What "Choose" does with the chosen component: links it to the element being edited (the settings
// panel's page); none links nothing.
using SearchLinkProc = void (*)(void* page, int32_t componentIndex);

struct SearchRecord {
  int16_t dialogId = 0;
  void* page = nullptr;
  SearchLinkProc link = nullptr;
  int32_t selectedRow = 0;  // 1-based, 0 none
  TakeoffData* model = nullptr;
  ZR_List<Comp> results;
};

// Components (never placeholders) whose description holds the text, ignoring case, in the model's order;
// an empty text finds nothing.
void SearchComponents(const TakeoffData& model, const ZR_String& text, ZR_List<Comp>& results);

// Dialog 32521 for the page; the answer is the closing item.
int16_t SearchComponentsDialog(SearchRecord& record, void* page, SearchLinkProc link);
