#pragma once
// The plateau settings dialog (32505): the plateau's level, whether it slopes (with the slope and its
// direction), the slope angles of cut and fill, the slope extensions, the 3D model, the plan view, the
// obstacles and the listing attributes.
#include <cstdint>

#include "terrain/model/settings/ToolSettings.h"
#include "terrain/ui/dialogs/SlopeSettingsDlg.h"

class DiggingDlg : public SlopeSettingsDlg {
public:
  static constexpr int16_t ResourceId = 32505;
  static constexpr int kItems = 19;

  // Runs the dialog on the settings with the slope direction (radians). With editingObjects the kind
  // (sloping or level) is the objects' and cannot be switched; their slope and its direction can be
  // edited only when allSloped. A new plateau's slope is editable while "sloping plateau" is checked;
  // its direction is clicked in the plan afterwards. True after OK; then changed, direction,
  // directionChanged and deletePrimitives hold what the user chose.
  bool Run(DiggingSettings& digging, double slopeDirection, bool editingObjects, bool allSloped, bool hideDelete);

  double direction = 0.0;
  uint8_t editingObjects = 0;
  uint8_t allSloped = 0;
  uint8_t directionChanged = 0;
  uint8_t changed[kItems] = {};

protected:
  int32_t TitleEntry() const override { return 10; }
  void Size(int16_t& width, int16_t& height) const override;
  const Layout& Items() const override;
  void FillTexts() override;
  void FillValues() override;
  void ApplyRules() override;
  void Change(int16_t item) override;
  void Transfer() override;
  int16_t GetShort(int16_t item) const override { return Record().GetShort(item); }
  void SetShort(int16_t item, int16_t value) override { Record().SetShort(item, value); }
  double GetDouble(int16_t item) const override { return Record().GetDouble(item); }
  void SetDouble(int16_t item, double value) override { Record().SetDouble(item, value); }
  ZR_String& IdText() override { return Record().name; }
  void Flag(int16_t item) override;

private:
  DiggingSettings& Record() const { return *static_cast<DiggingSettings*>(settings); }
  void FollowSlopedCheck();
};
