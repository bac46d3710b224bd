#include "common/pens/ZR_PenTable.h"

#include <gtest/gtest.h>

#include "host/core/attributes/Attributes.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/glue/HostCalls.h"

namespace {

class PenTable : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    HostCore::ClearAttributes(API_PenID);
    ZR_PenTable().Clear();
  }
  static int16_t AddPen(double r, double g, double b) {
    int16_t index = HostCore::AddAttribute(API_PenID, "Pen");
    HostCore::SetPenColor(index, API_RGBColor{r, g, b});
    return index;
  }
};

TEST_F(PenTable, EmptyTableAnswersTheDefaultPen) {
  EXPECT_EQ(ZR_FindPenByColour(0, 0, 0), ZR_DefaultPen);
  ASSERT_TRUE(ZR_LoadPenTable());  // no pens in the project
  EXPECT_EQ(ZR_PenTable().GetCount(), 0);
  EXPECT_EQ(ZR_FindPenByColour(0, 0, 0), ZR_DefaultPen);
}

TEST_F(PenTable, FindsTheFirstPenWithinTheTolerance) {
  AddPen(1, 0, 0);
  AddPen(0.25, 0.5, 0.75);
  AddPen(0.25, 0.5, 0.75);  // the same colour again: the first one wins
  AddPen(0, 0, 1);
  ASSERT_TRUE(ZR_LoadPenTable());
  struct Case {
    double r, g, b;
    int32_t pen;
  } cases[] = {{0.25, 0.5, 0.75, 2},
               {0.25 + 1e-7, 0.5, 0.75, 2},     // a difference of exactly the tolerance still matches
               {0.25, 0.5 - 1e-7, 0.75, 2},
               {0.25, 0.5, 0.75 + 2e-7, ZR_DefaultPen},
               {0, 0, 1, 4},
               {0.5, 0.5, 0.5, ZR_DefaultPen}};
  for (const Case& c : cases)
    EXPECT_EQ(ZR_FindPenByColour(c.r, c.g, c.b), c.pen) << c.r << " " << c.g << " " << c.b;
}

// A pen the host cannot read is left out of the table; the pens after it keep their own host index.
TEST_F(PenTable, PensAfterAnUnreadablePenKeepTheirIndex) {
  AddPen(1, 0, 0);
  AddPen(0, 1, 0);
  AddPen(0, 0, 1);
  AddPen(1, 1, 0);
  HostCore::SetAttributeReadable(API_PenID, 2, false);
  ASSERT_TRUE(ZR_LoadPenTable());
  EXPECT_EQ(ZR_PenTable().GetCount(), 3);
  EXPECT_EQ(ZR_FindPenByColour(1, 0, 0), 1);
  EXPECT_EQ(ZR_FindPenByColour(0, 1, 0), ZR_DefaultPen);
  EXPECT_EQ(ZR_FindPenByColour(0, 0, 1), 3);
  EXPECT_EQ(ZR_FindPenByColour(1, 1, 0), 4);
}

TEST_F(PenTable, ReloadingReplacesAndFlaggedPenEndsTheWalk) {
  AddPen(1, 0, 0);
  ASSERT_TRUE(ZR_LoadPenTable());
  HostCore::ClearAttributes(API_PenID);
  AddPen(0, 1, 0);
  HostCore::AddAttribute(API_PenID, "special", 1);  // a pen with header flags ends the table
  AddPen(0, 0, 1);
  ASSERT_TRUE(ZR_LoadPenTable());
  EXPECT_EQ(ZR_PenTable().GetCount(), 1);
  EXPECT_EQ(ZR_FindPenByColour(1, 0, 0), ZR_DefaultPen);
  EXPECT_EQ(ZR_FindPenByColour(0, 0, 1), ZR_DefaultPen);
  // The count refused: nothing is read and the table is empty.
  HostCore::RefuseOperation("HostAttributeGetCount", APIERR_REFUSED);
  ASSERT_TRUE(ZR_LoadPenTable());
  EXPECT_EQ(ZR_PenTable().GetCount(), 0);
}

}  // namespace

namespace {

// The list windows' use: the grid settings ("GGRI") give the window's background, whose pen is looked up.
TEST_F(PenTable, GridBackgroundFindsItsPen) {
  AddPen(0, 0, 0);
  AddPen(1, 1, 1);
  ASSERT_TRUE(ZR_LoadPenTable());
  API_GridType grid{};
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("GGRI"), &grid, nullptr), NoError);
  EXPECT_EQ(ZR_FindPenByColour(grid.backgroundRed, grid.backgroundGreen, grid.backgroundBlue), 2);
  EXPECT_GT(grid.spacingX, 0.0);
  EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("GGRI"), nullptr, nullptr), APIERR_BADPARS);
}

}  // namespace
