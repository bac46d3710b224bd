#pragma once
// What every page of the tool settings dialog does the same way: the record it edits, labels, showing
// and enabling items, the four kind toggles with the thickness field, and the pick buttons (a value
// given by a click during the input instead of being typed).
#include <cstdint>

#include "freeform/model/ShapeSettings.h"

namespace SettingsPage {

// The record of CurrentTool the open dialog edits.
ShapeSettings& Record();
// Existing objects are being changed (the runner's count of selected objects of the type).
bool ChangingObjects();

void SetLabel(int16_t pageId, int16_t item, const char* text);
// Entry of the add-on's item-text list.
void SetEntryLabel(int16_t pageId, int16_t item, int32_t entry);
void SetEnabled(int16_t pageId, int16_t item, bool on);
void SetShown(int16_t pageId, int16_t first, int16_t last, bool shown);
bool IsOn(int16_t pageId, int16_t item);
void SetOn(int16_t pageId, int16_t item, bool on);
int16_t ReadShort(int16_t pageId, int16_t item);
double ReadDouble(int16_t pageId, int16_t item);

// The kind toggles, items 3..6 (SOLID, WIRE, SURFACE, SKIN). A page with a thickness field enables it
// exactly while SKIN is on; a page without one has SKIN disabled.
void InitKindToggles(int16_t pageId, bool hasThickness);
// A click on a toggle: it stays on and the others go off. False for any other item.
bool ChangeKindToggles(int16_t pageId, int16_t item, bool hasThickness);
// The kind of the toggle that is on; the thickness (item thicknessItem) is read only for SKIN.
void ReadKindToggles(int16_t pageId, int16_t thicknessItem);

// A pick button beside a value pair (SetFieldPairEnabled's `which`); a vertical size cannot be clicked
// in the floor plan.
struct PickButton {
  int16_t item;
  int16_t pair;
  bool vertical;
};
// Off and disabled while objects are changed (the pair enabled); else showing the flag, and a button
// that is on disables its pair.
void InitPick(int16_t pageId, const PickButton& pick, bool flag);
// A click on the button: its pair follows (off while the button is on). False for any other item.
bool ChangePick(int16_t pageId, const PickButton& pick, int16_t item);
// New objects take the button's state as their flag; answers whether the value beside it is read
// (not when the value is to be clicked during the input).
bool ReadPick(int16_t pageId, const PickButton& pick, bool& flag);

// The section kinds of the spiral and the sweep: six toggles from firstToggle and the section fields
// (label, field) from firstField: "N:" res2, "Y:" RT, "X:" LQ, "Y:" HQ, "X:" LL, "Y:" HL, "X:" LC,
// "Y:" HC, "X:" LT, "Y:" HT, "S:" Sp.
struct SectionItems {
  int16_t picture;       // the page picture shows firstPicture + the section
  int16_t firstPicture;
  int16_t firstToggle;
  int16_t firstField;
};
void InitSection(int16_t pageId, const SectionItems& items, int16_t section);
bool ChangeSection(int16_t pageId, const SectionItems& items, int16_t item);
// The section of the toggle that is on (none of the first five: 5) and its fields.
int16_t ReadSection(int16_t pageId, const SectionItems& items);
// Shows the fields of the section and hides the others.
void ShowSectionFields(int16_t pageId, const SectionItems& items, int16_t section);

}  // namespace SettingsPage
