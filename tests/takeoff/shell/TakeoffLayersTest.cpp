/*
 * Creates layers in the in-process host, loads them into the global TakeoffLayerTable, sorts it
 * and looks up hidden flags by position in the sorted table.
 */
#include <gtest/gtest.h>

#include "common/elements/ZR_Attributes.h"
#include "host/core/InProcessHost.h"
#include "takeoff/shell/TakeoffLayers.h"

namespace {

TEST(TakeoffLayers, TheTableHoldsTheHostLayersSortedByName) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  int16_t index = 0;
  ASSERT_EQ(ZR_CreateLayer("walls", APILay_Hidden, 0, &index, nullptr), NoError);
  ASSERT_EQ(ZR_CreateLayer("Annotations", 0, 0, &index, nullptr), NoError);
  ASSERT_TRUE(TakeoffLoadLayerTable());
  ASSERT_EQ(TakeoffLayerTable.GetCount(), 3);  // the project's own first layer too
  TakeoffSortLayerTable();
  EXPECT_STREQ(TakeoffLayerTable[0].head.name, "Annotations");
  EXPECT_STREQ(TakeoffLayerTable[2].head.name, "walls");
  bool hidden = false;
  // The return value tells whether the index lies in the table; the flag itself comes back through
  // the reference.
  EXPECT_TRUE(TakeoffLayerHidden(2, hidden));
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(TakeoffLayerHidden(0, hidden));
  EXPECT_FALSE(hidden);
  EXPECT_FALSE(TakeoffLayerHidden(3, hidden));
  EXPECT_FALSE(TakeoffLayerHidden(-1, hidden));
  TakeoffLayerTable.Clear();
}

}  // namespace
