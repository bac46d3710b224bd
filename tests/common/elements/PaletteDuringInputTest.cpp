// A palette used while the add-on waits for a click in the plan: the script's palette steps reach the
// palette's callback before the click, and the add-on may cancel the input from there.
#include "common/elements/ZR_Input.h"
#include "host/api/HostOperations.h"
#include "host/dg/DG.h"
#include "host/gsroot/ResourceManager.h"
#include "tests/common/elements/HostSession.h"

namespace {

int32_t paletteClicks = 0;

// Item 1 is a tool that leaves the input alone; item 2 cancels it.
int16_t PaletteCallback(int16_t message, int16_t, int16_t item, DGUserData, DGMessageData) {
  if (message != DG_MSG_CLICK)
    return 0;
  ++paletteClicks;
  if (item == 2)
    HostInterfaceRequest(HostOps::FourCC("INCA"), nullptr, nullptr);
  return 0;
}

class PaletteDuringInput : public HostSession {
protected:
  void SetUp() override {
    HostSession::SetUp();
    previous_ = RS::CurrentModule();
    module_ = RS::RegisterModule("/test/palette.so", {{"DLG ", 200, "", R"(dialog palette 80 40 "Tools"
item 1 iconbutton 0 0 30 30 icon=500
item 2 iconbutton 30 0 30 30 icon=501
)"}});
    RS::SetCurrentModule(module_);
    paletteClicks = 0;
    palette_ = DGModelessInit(200, PaletteCallback, 0, 0);
    ASSERT_NE(palette_, 0);
  }
  void TearDown() override {
    DGModelessClose(palette_);
    RS::SetCurrentModule(previous_);
    RS::UnregisterModule(module_);
  }
  static GSErrCode GetPoint(API_Coord3D& point) {
    API_Neig neig{};
    return ZR_GetPoint(&point, &neig, "Where", nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, true);
  }

  int32_t previous_ = 0;
  int32_t module_ = 0;
  int16_t palette_ = 0;
};

TEST_F(PaletteDuringInput, PaletteStepsBeforeTheClickReachThePaletteAndTheInputGoesOn) {
  Script("palette 200 click 1\npalette 200 click 1\nclick 3 4\n");
  API_Coord3D point{};
  ASSERT_EQ(GetPoint(point), NoError);
  EXPECT_EQ(paletteClicks, 2);
  EXPECT_EQ(point.x, 3.0);
  EXPECT_EQ(point.y, 4.0);
}

TEST_F(PaletteDuringInput, TheAddOnCancelsTheInputFromAPaletteClick) {
  Script("palette 200 click 2\nclick 3 4\n");
  API_Coord3D point{};
  EXPECT_EQ(GetPoint(point), APIERR_CANCEL);
  EXPECT_EQ(paletteClicks, 1);
  EXPECT_TRUE(HostCore::JournalContains("point input \"Where\" cancelled by the add-on"));
  // The click meant for the input is left for whatever the script does next.
  EXPECT_TRUE(HostCore::ScriptAnswerWaiting("click"));
  // Asked when no input waits, the cancel changes nothing for the next input.
  HostInterfaceRequest(HostOps::FourCC("INCA"), nullptr, nullptr);
  ASSERT_EQ(GetPoint(point), NoError);
  EXPECT_EQ(point.x, 3.0);
}

}  // namespace
