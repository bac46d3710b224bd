#pragma once
// The state of an add-on's modeless tool palette and the two palette operations every add-on shares.
// Opening, closing, laying out the palette and refreshing the add-on's menu texts are each add-on's
// own: the add-on defines the members it uses (UpdateMenuTexts at least, which SetHidden calls).
#include <cstdint>

struct ToolboxPalette {
  int16_t dialogId = 0;   // the open palette dialog; 0 when none is open
  bool firstOpen = true;  // true until the palette is opened, and again after it is closed
  int32_t mode = 0;       // flags handed to the host's palette manager when the palette registers

  // Dialog id 0, first-open set, mode 0: at initialise and whenever the palette closes.
  void Reset();
  // Enables (true) or disables (false) every item of the open palette; nothing while none is open.
  void EnableItems(bool enable);
  // Shows the open palette (refreshing the menu texts), or hides it when it is visible (refreshing
  // them too); nothing while none is open, and nothing when hiding a hidden palette.
  void SetHidden(bool hide);
  // The menu's show/hide command: hides the open palette when it is visible, else shows it, and
  // refreshes the menu texts either way; nothing at all while none is open.
  void Toggle();

  // The host palette manager's messages for this palette (referenceId its dialog id): 1 closes the
  // dialog, 2 hides, 3 shows, 4 disables, 5 enables; another palette's messages and other numbers are
  // ignored.
  void AnswerPaletteManager(int32_t referenceId, int32_t message);

  // Closes the open palette (when the host still has it open), then dialog id 0, first-open set, mode
  // 0; defined with the free-form services, which the add-ons that use it link.
  void Close();

  // Each add-on's own.
  void UpdateMenuTexts();

  // The survey add-on's own: the menu texts alone (textsOnly) or with everything they stand for, and
  // closing that releases the add-on (release) or not.
  void UpdateMenuTexts(bool textsOnly);
  void Close(bool release);
};
