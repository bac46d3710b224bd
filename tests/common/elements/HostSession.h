/*
 * Base fixture for the element and input tests: the session is reset before the host is installed,
 * and helpers supply scripted answers, elements and a front window.
 */
#pragma once
// Common-library code run against the host in one process: a fresh session with the table installed.
#include <gtest/gtest.h>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/script/Script.h"

class HostSession : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
  }
  static void Script(const char* text) { HostCore::SetScript(HostCore::ParseScript(text)); }
  // Library part 5 is what the filter tests count on. The returned record carries the identity the
  // host assigned, and its undo step is closed.
  static API_Element Make(int32_t type, double x = 0, double y = 0) {
    API_Element e{};
    e.header.typeID = type;
    e.object.pos = {x, y};
    e.object.libInd = 5;
    EXPECT_EQ(HostElementCreate(&e, nullptr), NoError);
    HostCore::ElementDatabase::Instance().CloseAnyStep();
    return e;
  }
  static void ShowWindow(int32_t kind) {
    API_WindowInfo w{};
    w.typeID = kind;
    ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("CHWD"), &w, nullptr), NoError);
  }
};
