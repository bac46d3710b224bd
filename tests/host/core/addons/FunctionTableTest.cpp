#include <gtest/gtest.h>

#include "host/core/InProcessHost.h"

namespace {

class FunctionTable : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
  }
};

TEST_F(FunctionTable, CallsReachTheHostThroughTheTable) {
  EXPECT_EQ(HostAddonStayLoaded(true), NoError);
  EXPECT_TRUE(HostCore::JournalContains("addon stay loaded true"));
}

TEST_F(FunctionTable, AnEmptySlotAnswersMissingCode) {
  std::vector<APIHostFunction> table = HostCore::BuildFunctionTable();
  table[HostOps::HostAddonStayLoaded_Slot] = nullptr;
  SetImportedFuncAddrs(table.data(), static_cast<int32_t>(table.size()));
  EXPECT_EQ(HostAddonStayLoaded(true), APIERR_MISSINGCODE);
  Glue::ClearHostTable();
  EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("RBLD"), nullptr, nullptr), APIERR_MISSINGCODE);
}

TEST_F(FunctionTable, RefusalsAnswerTheInjectedErrorThenStop) {
  HostCore::RefuseOperation("HostAddonStayLoaded", APIERR_REFUSED, 2);
  EXPECT_EQ(HostAddonStayLoaded(true), APIERR_REFUSED);
  EXPECT_EQ(HostAddonStayLoaded(true), APIERR_REFUSED);
  EXPECT_EQ(HostAddonStayLoaded(true), NoError);
}

TEST_F(FunctionTable, UnknownRequestCodesAreRefusedAndJournalled) {
  EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("ZZZZ"), nullptr, nullptr), APIERR_BADPARS);
  EXPECT_TRUE(HostCore::JournalContains("request ZZZZ not known"));
  int32_t seen = 0;
  HostCore::RegisterRequest(HostCore::RequestKind::Database, HostOps::FourCC("TEST"), [&](void* p1, void*) {
    seen = *static_cast<int32_t*>(p1);
    return NoError;
  });
  int32_t value = 7;
  EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("TEST"), &value, nullptr), NoError);
  EXPECT_EQ(seen, 7);
}

}  // namespace

#include "host/core/script/Script.h"

TEST(Script, AnswersAreTakenInOrderAndMissingOnesStopTheSession) {
  HostCore::ResetSession();
  HostCore::SetScript(HostCore::ParseScript("# a session\nmenu 32501 1\n\ndialog 32506 \"set 3 two words\" close 1\nbogus\n"));
  std::vector<std::string> played;
  HostCore::RegisterScriptAction("menu", [&](const HostCore::ScriptLine& line) {
    played.push_back(line.args.at(0));
    HostCore::ScriptLine answer = HostCore::TakeScriptAnswer("dialog", "dialog 32506");
    EXPECT_EQ(answer.args, (std::vector<std::string>{"32506", "set 3 two words", "close", "1"}));
    EXPECT_THROW(HostCore::TakeScriptAnswer("alert", "alert \"Error\""), HostCore::ScriptStop);
  });
  try {
    HostCore::PlayScript();
    FAIL() << "an unknown action must stop the session";
  } catch (const HostCore::ScriptStop& stop) {
    EXPECT_STREQ(stop.what(), "line 5: unknown action \"bogus\"");
  }
  EXPECT_EQ(played, std::vector<std::string>{"32501"});
  EXPECT_TRUE(HostCore::JournalContains("stop: line 5: no answer for alert \"Error\""));
}
