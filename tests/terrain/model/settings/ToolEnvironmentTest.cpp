/*
 * These tests check reading and writing the object tool's defaults, and the test for metric length
 * units, against an in-process host. The defaults belong to the current tool, so the functions
 * switch to the object tool and must switch back on every path tested here. Host operations are
 * refused one at a time to reach the failure paths.
 */
#include <gtest/gtest.h>

#include "host/core/InProcessHost.h"
#include "host/core/library/Library.h"
#include "host/core/addons/Toolbox.h"
#include "host/core/attributes/WorkingUnits.h"
#include "host/gsroot/MemoryManager.h"
#include "terrain/model/settings/ToolEnvironment.h"

namespace {

class ObjectTool : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    // Starting on the wall tool makes a forgotten switch back visible, since the functions under
    // test select the object tool.
    HostCore::SetCurrentToolboxItem({APIElem::Wall, 0});
  }
  void TearDown() override { HostCore::ResetSession(); }
};

TEST_F(ObjectTool, DefaultsAreReadWithTheObjectToolAndTheToolIsGivenBack) {
  API_Element element;
  API_ElementMemo memo{};
  ASSERT_TRUE(GetObjectToolDefaults(element, &memo));
  EXPECT_EQ(element.header.typeID, APIElem::Object);
  EXPECT_TRUE(HostCore::JournalContains("toolbox item 6"));
  EXPECT_EQ(HostCore::CurrentToolboxItem().typeID, APIElem::Wall);
  HostElementMemoFree(&memo);

  HostCore::RefuseOperation("GTBX", APIERR_REFUSED);
  EXPECT_FALSE(GetObjectToolDefaults(element, nullptr));
  // Here the current tool can be read but not switched; in the next case the switch works and
  // reading the defaults fails, so the wall tool has to be restored.
  HostCore::RefuseOperation("STBX", APIERR_REFUSED);
  EXPECT_FALSE(GetObjectToolDefaults(element, nullptr));
  HostCore::RefuseOperation("HostElementGetDefaults", APIERR_REFUSED);
  EXPECT_FALSE(GetObjectToolDefaults(element, nullptr));
  EXPECT_EQ(HostCore::CurrentToolboxItem().typeID, APIElem::Wall);  // switched back all the same
}

TEST_F(ObjectTool, RestoringTheDefaultsReportsTheHostsAnswerAndAlwaysFreesTheMemo) {
  API_Element element;
  API_ElementMemo memo{};
  ASSERT_TRUE(GetObjectToolDefaults(element, &memo));
  element.object.pen = 17;
  ASSERT_TRUE(SetObjectToolDefaults(element, &memo));
  // Taken after a successful store has freed its memo, this is the level each refused store must
  // return to.
  int64_t live = GSRootTesting::LiveBlockCount();
  EXPECT_EQ(memo.params, nullptr);
  API_Element back;
  ASSERT_TRUE(GetObjectToolDefaults(back, nullptr));
  EXPECT_EQ(back.object.pen, 17);

  struct Case {
    const char* refused;
  } cases[] = {{"HostElementChangeDefaults"}, {"GTBX"}, {"STBX"}};
  // A refusal has to be used up by the failing store, because the read back after it needs GTBX
  // and STBX to succeed. Pen 17 instead of 99 shows that the defaults were not touched.
  for (const Case& c : cases) {
    API_ElementMemo again{};
    ASSERT_TRUE(GetObjectToolDefaults(element, &again));
    element.object.pen = 99;
    HostCore::RefuseOperation(c.refused, APIERR_REFUSED);
    EXPECT_FALSE(SetObjectToolDefaults(element, &again)) << c.refused;
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), live) << c.refused;
    ASSERT_TRUE(GetObjectToolDefaults(back, nullptr));
    EXPECT_EQ(back.object.pen, 17) << c.refused;
  }
}

TEST_F(ObjectTool, CoordinatesAreMetricUnlessTheHostNamesAnotherLengthUnit) {
  struct Case {
    int32_t unit;
    bool metric;
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {7, false}, {-1, false}};
  for (const Case& c : cases) {
    HostCore::SetWorkingUnits({c.unit});
    EXPECT_EQ(HostLengthUnitIsMetric(), c.metric) << c.unit;
  }
  // The last unit set was -1, which is not metric, so true can only come from the answer given
  // when the host refuses.
  HostCore::RefuseOperation("GPRF", APIERR_REFUSED);
  EXPECT_TRUE(HostLengthUnitIsMetric());
}

}  // namespace
