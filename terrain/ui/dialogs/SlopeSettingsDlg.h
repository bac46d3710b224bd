#pragma once
// The frame the road and plateau settings dialogs share: both edit a record whose items are reached by
// number, lay their controls out alike (slope angles, slope extensions, 3D model, plan view, obstacles,
// listing attributes, layer, "delete primitives"), and write back on OK only the items whose control
// is enabled and differs from the record, each with its change flag. Each dialog gives its rows of controls; the frame
// fills them in, keeps pen fields and pen controls together, links the materials and transfers.
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/text/ZR_String.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class SlopeSettingsDlg : public ToolDialog {
public:
  // How a control shows its settings item.
  enum class Shows : uint8_t {
    Angle,  // a real edit in degrees, the item in radians
    Real,   // a real edit
    Long,   // an integer edit or an attribute control
    Check,  // a check box
    Pen,    // a pen number field (control) with its pen control (partner)
  };
  struct Row {
    int16_t control;
    int16_t item;
    Shows shows;
    int16_t partner = 0;  // the pen control of a pen number field
    int16_t guard = 0;    // a check box: the row is enabled only while it is on
  };
  // The controls every layout has, by number.
  struct Layout {
    std::span<const Row> rows;
    int16_t planCheck, obstacleCheck;            // the guards
    int16_t materials[3];                        // linked by the link check box
    int16_t materialLink;
    int16_t obstacleLineType;
    int16_t idText, idItem;                      // the identifier edit and its settings item
    int16_t layer;
    int16_t deleteIcon, deleteCheck;
    int16_t slopeFrame, extensionFrame, modelFrame, viewFrame, obstacleFrame, listingFrame;
  };

  static constexpr std::size_t kIdLength = 127;
  static constexpr double kDegreesPerRadian = 57.29577951308232;
  static constexpr double kRadiansPerDegree = 0.017453292519943295;

  // The choice of the "delete primitives" check box after OK (1 checked).
  uint8_t deletePrimitives = 0;
  // Hides the "delete primitives" check box (editing objects that exist, or the defaults).
  uint8_t hideDeleteOption = 0;

protected:
  virtual const Layout& Items() const = 0;
  // The record's items; the text item is the identifier.
  virtual int16_t GetShort(int16_t item) const = 0;
  virtual void SetShort(int16_t item, int16_t value) = 0;
  virtual double GetDouble(int16_t item) const = 0;
  virtual void SetDouble(int16_t item, double value) = 0;
  virtual ZR_String& IdText() = 0;
  // The change flag of an item.
  virtual void Flag(int16_t item) = 0;

  void FillTexts() override;
  void FillValues() override;
  void ApplyRules() override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  void Transfer() override;
  int16_t LayerItem() const override { return Items().layer; }

  // The rows of the guard check box enabled or disabled as it stands.
  void FollowGuard(int16_t check);
  void LinkMaterials(int16_t from);
  // Whether an angle edit (degrees) shows the record's angle (radians).
  static bool SameAngle(double degrees, double radians);
  // The general setting of "delete primitives" (tool kind 0, item 0).
  static int16_t DeletePrimitivesDefault();
};
