#pragma once
// The first page dialog (32511): whether a formatted list prints a first page, the project description
// and the office details, their font, size and pen, and a logo picture of the loaded libraries with its
// two sizes and one of six layouts. It works on a copy of the settings; the caller takes it back on OK.
#include <cstdint>

#include "host/dg/DG.h"
#include "takeoff/shell/TakeoffSettings.h"

constexpr int16_t FirstPageDialogId = 32511;

namespace FirstPageItem {
constexpr int16_t Enabled = 3;
constexpr int16_t Description = 5;
constexpr int16_t OfficeDetails = 7;
constexpr int16_t Font = 9;
constexpr int16_t Size = 11;
constexpr int16_t SizeUnit = 12;
constexpr int16_t Pen = 14;
constexpr int16_t PenControl = 15;
constexpr int16_t ShowLogo = 16;
constexpr int16_t LogoName = 17;
constexpr int16_t LogoPreview = 18;
constexpr int16_t SelectLogo = 19;
constexpr int16_t LogoWidth = 33;
constexpr int16_t LogoHeight = 36;
constexpr int16_t Chain = 38;
}  // namespace FirstPageItem

// The radio item of office-details layout n (1..6), and the layout of a radio item (6 for any other).
int16_t FirstPageLayoutRadio(int32_t layout);
int16_t FirstPageRadioLayout(int16_t radio);

class CDlgFirstPage {
public:
  CDlgFirstPage() : settings(CTakeoffSettings::StaticData{}) {}

  // Copies the settings and runs the dialog; true on OK (the edited copy is then in `settings`).
  bool Run(const CTakeoffSettings& current);
  void Init();
  // Answers the item that closes the dialog, or 0.
  int16_t Click(int16_t item);
  void Change(int16_t item);
  void Track(int16_t item);
  void Store();
  void DrawLogo(const DGUserUpdateData* update) const;
  // The logo button, the sizes, the proportion switch and layouts 3-6 with their pictures.
  void EnableLogoItems(bool enable) const;

  int16_t dialogId = 0;
  int32_t logoIndex = 0;  // the logo's library part, 0 for none
  CTakeoffSettings settings;
  double ratio = 1.0;     // height / width while the chain is on
};
