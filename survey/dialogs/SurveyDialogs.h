#pragma once
// The survey's small modal dialogs: room names and notes, lengths, confirmations, the opening dialogs and
// the wall configuration. The commands fill the exchange block, run a dialog with the add-on's resources
// active, and read the block back when it closed with OK (1). Texts come from the dialog text list.
#include <cstdint>

#include "host/dg/DG.h"
#include "survey/geometry/SurveyText.h"

// What passes between a command and its dialog; each field serves several dialogs, which never run at
// the same time. The block keeps its values between runs.
struct SurveyDialogBlock {
  char name[64] = {};          // room name, new room name, opening name
  char note[256] = {};         // a note; in the opening dialogs the chosen library part's identifier
  char noteBackup[256] = {};   // the last accepted text of the note being edited
  int32_t slotA = 0;           // length dialogs' icon; first door swing choice; triangle row 1's first node
  int32_t slotB = 0;           // length dialogs' title entry; second swing choice; triangle row 1's second node
  int32_t openingFlag = 0;     // the opening dialogs' check box; triangle row 2's first node
  int32_t openingTitle = 0;    // the window dialog's title entry; the door dialogs' counterpart swing code;
                               // triangle row 2's second node
  int32_t chooserPart = -1;    // library part index for the part chooser; triangle row 3's first node
  int32_t chooserNext = 0;     // triangle row 3's second node
  int32_t triangleRows = 0;    // rows of the triangle dialog minus 1 (0..2)
  int16_t triangleTitle = 0;   // the triangle dialog's title entry
  bool modifyDoors = false;    // the door dialog in its modify form
  double values[6] = {};       // lengths, the six opening values, or the wall settings (4 and 6 radians)
};
extern SurveyDialogBlock SurveyDialog;

// Runs dialog resId with the add-on's resources active; answers the closing item.
int16_t RunSurveyDialog(int16_t resId, DGDialCallBack callback);

// The room name dialog (32501): 1 when it was not closed with OK; else the name (an empty one becomes
// "-", at most 63 characters) and the note in its stored form, and 0.
int32_t AskRoomName(char (&name)[64], char (&note)[SurveyTextSize]);

int16_t RoomNameDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t LengthDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t DiagonalIntersectionDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t WindowsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t InsertDoorsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t ModifyDoorsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t TwoLengthsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t TriangleLengthsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t WarningDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t RenameRoomDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t TransferDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t WallConfigDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t LengthNoteDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);
int16_t MeasureDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData data);

// The name of the library part of that identifier; false (name "") when there is none.
bool LibPartNameFromId(const char* id, char (&name)[256]);
