#pragma once
// The free-form commands' short questions: the About picture, the edit mode, the holes and cut planes
// of one object, the rotation angle, the way a cut plane is applied, and the long messages.
#include <cstdint>

#include "host/dg/DG.h"

constexpr int16_t kAboutPictureDialog = 32501;
constexpr int16_t kEditModeDialog = 32526;
constexpr int16_t kHoleDialog = 32532;
constexpr int16_t kCutPlaneDialog = 32533;
constexpr int16_t kRotateDialog = 32534;
constexpr int16_t kCutDialog = 32535;

constexpr int32_t kHoleSlots = 20;
constexpr int32_t kCutPlaneSlots = 10;

// The hole kinds of the selected object, one per slot: 0, 1 and 2 are holes, any other value none; the
// hole dialog writes -1 into every slot the user unchecked.
extern int32_t HoleTable[kHoleSlots];
// The cut planes of the selected object: 0 or 10 and 1 or 11 are the two sides of a plane, any other
// value none; -1 for a plane the user removed.
extern int32_t CutPlaneTable[kCutPlaneSlots];
// The rotation command's angle (radians) and its flag, which a confirmed rotate dialog clears.
struct RotationInput {
  double angle;
  bool flag;
};
extern RotationInput RotationState;

// Opened by the information buttons; any click ends it.
int16_t AboutPictureCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
// User data: a bool, true after OK when "Edit Mode" is chosen.
int16_t EditModeDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
int16_t HoleDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
int16_t CutPlaneDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
int16_t RotateDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
// User data: two bools, (delete the front part, split in two); after OK "Delete front" gives
// (true, false), "Delete back" (false, false) and "Split in two parts" (false, true).
int16_t CutDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
// User data: the 16-bit message number.
int16_t MessageDialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
