#pragma once
// The free-form add-on's texts and messages: its title, item-text and message lists, the message
// reporter and the on-line manual beside the add-on file.
#include <cstdint>

#include "common/text/ZR_String.h"

// String lists, each + the language offset: dialog titles, dialog item texts, messages.
constexpr int16_t kFreeFormTitleList = 32520;
constexpr int16_t kFreeFormItemTextList = 32525;
constexpr int16_t kFreeFormMessageList = 32530;
// The message dialog for the long messages (36 and above).
constexpr int16_t kFreeFormMessageDialog = 32536;
constexpr int16_t kFreeFormFirstDialogMessage = 36;
constexpr int16_t kMessageManualMissing = 34;

// Entry of a list (base id) in the language in force; empty when the entry is missing.
ZR_String FreeFormText(int16_t listBase, int32_t entry);

// 0 (and any number below it) shows nothing; 1..35 an error alert with the message; 36 and above the
// message dialog.
void FreeFormShowMessage(int16_t number);

// "Quorvale.pdf" beside the add-on file exists; otherwise shows message 34 and answers false.
bool FreeFormManualExists();
// Opens the manual with the system's document viewer; a failure is not reported.
void FreeFormOpenManual();
