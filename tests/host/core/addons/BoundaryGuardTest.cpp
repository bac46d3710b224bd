// Nothing an add-on throws reaches the host: the glue's entry points and every callback it hands over
// answer the host's error code instead (out of memory for GS::OutOfMemoryException), and the scripted
// user's own session stop still gets through.
#include <gtest/gtest.h>

#include <stdexcept>

#include "host/core/elements/ElementDatabase.h"
#include "host/glue/AddonExports.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "host/gsroot/SessionStop.h"
#include "tests/host/core/ElementFixture.h"

namespace {

// The check answers an int32_t and not a GSErrCode, so its throw has to become 0, the value for a
// failed check, instead of an error code.
int32_t ThrowingCheck(API_EnvirParams*) { throw GS::OutOfMemoryException(); }
GSErrCode OutOfMemory() { throw GS::OutOfMemoryException(); }
// Comes back as APIERR_MEMFULL just like GS::OutOfMemoryException, while the runtime_error of
// Failing comes back as APIERR_GENERAL.
GSErrCode BadAlloc() { throw std::bad_alloc(); }
GSErrCode Failing() { throw std::runtime_error("add-on fault"); }
GSErrCode Stopping() { throw GS::SessionStop("no answer for dialog 32506"); }

int observed = 0;
// Counts before it throws, so a delivery shows in the count although the call never returns
// normally.
GSErrCode ThrowingObserver(int32_t, const API_Elem_Head*) {
  ++observed;
  throw GS::OutOfMemoryException();
}

TEST(BoundaryGuard, EntryPointsAnswerTheHostsCodeForWhatTheyThrow) {
  API_AddonExports exports{};
  // The list is taken in the order check, register, initialize, free data, so initialize runs
  // BadAlloc here and freeData runs Failing.
  ASSERT_EQ(Glue::FillExports(&exports, {ThrowingCheck, OutOfMemory, BadAlloc, Failing}), NoError);
  API_EnvirParams environment{};
  EXPECT_EQ(exports.checkEnvironment(&environment), 0) << "an add-on whose check fails does not load";
  EXPECT_EQ(exports.registerInterface(), APIERR_MEMFULL);
  EXPECT_EQ(exports.initialize(), APIERR_MEMFULL);
  EXPECT_EQ(exports.freeData(), APIERR_GENERAL);
  EXPECT_FALSE(Glue::HasHostTable()) << "free data drops the host's table even when it fails";
  // Now initialize runs Stopping, whose SessionStop the guard passes on to the caller instead of
  // turning it into a code.
  ASSERT_EQ(Glue::FillExports(&exports, {ThrowingCheck, Stopping, Stopping, Stopping}), NoError);
  EXPECT_THROW(exports.initialize(), GS::SessionStop);
}

TEST_F(ElementTest, CallbacksAnswerTheHostsCodeForWhatTheyThrow) {
  observed = 0;
  ASSERT_EQ(HostNotifyElementObserver(ThrowingObserver), NoError);
  API_Element line = Create(Line(0, 0, 1, 0));
  ASSERT_EQ(HostElementObserve(&line.header, 0), NoError);
  // Closes the step the creation belongs to, so that the change below gets a step and a series of
  // its own.
  HostCore::ElementDatabase::Instance().CloseAnyStep();
  line.line.endC = {2, 0};
  API_Element mask{};
  API_ELEMENT_MASK_SET(mask, line, endC);
  ASSERT_EQ(HostElementChange(&line, &mask, nullptr, 0, false), NoError);
  EXPECT_NO_THROW(HostCore::ElementDatabase::Instance().CloseAnyStep());
  EXPECT_EQ(observed, 3) << "series start, the change, series end: each one answered, none thrown";
}

}  // namespace
