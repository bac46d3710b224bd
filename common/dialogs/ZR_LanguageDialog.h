#pragma once
// The modal dialog in which the user chooses the add-on's interface language.

// Runs the language dialog (32734) titled with the add-on's name; the version text (at most 255
// characters) shows when item 11 is clicked with the modifier key held. On OK the chosen language is
// stored in the shared settings file and the offset computed again; true only when closed with OK.
bool ZR_ChooseLanguageDialog(const char* versionText);
