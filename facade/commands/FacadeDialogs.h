#pragma once
// The facade add-on's small modal dialogs: the real co-ordinates of the four reference points (32501),
// the Delete options (32502), the kind of a new alignment (32504), the lengths of an alignment (32505)
// and the choice of how to modify an alignment (32506). Their titles come from string list 32540 and
// their item texts from 32550 (+ language offset) each time they open.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/gsroot/GSTypes.h"
#include "common/text/ZR_String.h"
#include "common/files/ZR_FileDialogs.h"

// The values the dialogs read and write, shared with the commands.
struct FacadeDialogValues {
  double realCoordinates[8] = {};  // A x, A y, B x, B y, C x, C y, D x, D y
  double lengths[5] = {};          // L1 A-B, L2 A-C, L3 B-C, L4 A-D, L5 B-D
  int16_t alignmentKind = 0;       // 0 horizontal, 1 vertical
  int16_t deleteOutside = 0;
  int16_t substitute = 1;
};
extern FacadeDialogValues FacadeDialogs;

constexpr int16_t kRealCoordinatesDialog = 32501;
constexpr int16_t kDeleteOptionsDialog = 32502;
constexpr int16_t kAlignmentKindDialog = 32504;
constexpr int16_t kAlignmentLengthsDialog = 32505;
constexpr int16_t kModifyAlignmentDialog = 32506;
constexpr int16_t kProgressPalette = 32401;
constexpr int16_t kFacadeTitleList = 32540;
constexpr int16_t kFacadeItemList = 32550;

// Title and item texts of a facade dialog; other ids are left alone.
void SetFacadeDialogTexts(int16_t dialId, int16_t resId);

// Each runs its dialog and answers whether it closed with OK. The co-ordinates and lengths are read
// back whichever button closed the dialog; the Delete options always open on "Delete inside" and
// "Substitute original image".
bool RunRealCoordinatesDialog();
bool RunDeleteOptionsDialog();
bool RunAlignmentKindDialog();
bool RunAlignmentLengthsDialog();
// Choice 0 Cancel, 1 "Modify typed lengths...", 2 "Move node...".
int32_t RunModifyAlignmentDialog();

// --- Progress palette ------------------------------------------------------------------------------------

// The "Please wait..." palette's dialog id, 0 while it is not open.
extern int16_t FacadeProgressPalette;
constexpr GSErrCode kProgressPaletteNotCreated = static_cast<GSErrCode>(0x81060001u);
// 0 (also when it is open already), or 0x81060001 when the host cannot create it.
GSErrCode OpenProgressPalette();
void CloseProgressPalette();

// --- Result file ---------------------------------------------------------------------------------------

constexpr int16_t kFacadeFileList = 32560;
// One save type per picture kind (the kinds of ZR_ImageTypeFromExtension), or the default list bmp,
// jpg, tiff, psd, png, pict when kinds is null; the current file's kind first.
void BuildSaveTypeList(const int32_t* kinds, int32_t count, const char* currentName, ZR_List<ZR_Dlg_Save_Type>& out);
// The library folder, name and type of the straightened picture's file ("Result.bmp" offered); true
// with the full path when the user chose one.
bool ChooseResultFile(ZR_String& path);
