#pragma once
// The About dialog every add-on's palette opens (the add-on's picture or credits, its manual, a small
// Info dialog with product line, version and build date) and that Info dialog.
#include <cstdint>

#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"

// What the About dialog is handed.
struct ZR_AboutData {
  char name[256] = {};          // the add-on's name, cut to 255 characters
  ZR_Location document;         // the manual to open
  int16_t aboutPicture = 0;     // shown first; 0 means 32730
  int16_t creditsPicture = 0;   // 0 means 32731
  int16_t result = 0;           // a closing code set by the dialog
  int32_t kind = 0;             // 1 and 2 allow the Info dialog
  ZR_String product{""};        // shown by the Info dialog as the plug-in
  ZR_String version{""};
  ZR_String date{""};
};

// The three texts of the Info dialog, empty at construction and emptied again before destruction.
struct ZR_InfoData {
  ZR_String plugIn{""};
  ZR_String version{""};
  ZR_String date{""};

  ~ZR_InfoData() { plugIn = version = date = ""; }
  // Fills the texts and runs the Info dialog (32747).
  void Run(const char* plugInText, const char* versionText, const char* dateText);
  // Sets the dialog's title and texts.
  void Init(int16_t dialId) const;
};

// Runs the About dialog (32730); answers 1 when it was closed with its close button, else 2.
int16_t ZR_ShowAboutDialog(const char* name, const ZR_Location* manual, int32_t kind, const char* product,
                           const char* version, const char* date, int16_t aboutPicture, int16_t creditsPicture);
// Shows the Info dialog when kind is 1 or 2.
void ZR_ShowInfoIfRequested(int32_t kind, const char* product, const char* version, const char* date);
void ZR_ShowInfoDialog(const char* plugIn, const char* version, const char* date);
