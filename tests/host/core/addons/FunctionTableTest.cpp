/*
 * Checks that calls made through the toolbox API reach the host by way of a table of function
 * pointers, and what they answer when a slot is empty, the table is cleared, a refusal is injected
 * or a request code is unknown. The host's journal serves as witness of what arrived, and its text
 * form is tested too. The last test plays a script in which an action takes its own answers from
 * the lines that follow it.
 */
#include <gtest/gtest.h>

#include "host/api/APIToolbox.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/core/addons/Toolbox.h"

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
  // The slot is emptied in a table built afresh, which has to be handed over again before a call
  // can meet the gap.
  table[HostOps::HostAddonStayLoaded_Slot] = nullptr;
  SetImportedFuncAddrs(table.data(), static_cast<int32_t>(table.size()));
  EXPECT_EQ(HostAddonStayLoaded(true), APIERR_MISSINGCODE);
  // Without any table a call gives the same answer as with an empty slot, so callers need to
  // handle just one code.
  Glue::ClearHostTable();
  EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("RBLD"), nullptr, nullptr), APIERR_MISSINGCODE);
}

TEST_F(FunctionTable, RefusalsAnswerTheInjectedErrorThenStop) {
  // The last argument is how many calls are refused: two fail, and the third goes through.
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

// The journal file holds one event a line, readable as text: a tool's variation shows as its four
// characters when they are printable and as a number when not (the arrow's is zero), and no line
// carries a byte that would break it.
TEST_F(FunctionTable, JournalLinesAreTextWhateverTheCodesHold) {
  // The third case holds the bytes 41 00 42 00: two are letters, but the zeros are not printable,
  // so the whole code is written as the number 1090535936.
  struct Case {
    int32_t variation;
    const char* line;
  } cases[] = {
      {0, "toolbox item 6 0"},
      {HostOps::FourCC("TRE1"), "toolbox item 6 TRE1"},
      {0x41004200, "toolbox item 6 1090535936"},
  };
  for (const Case& c : cases) {
    API_ToolBoxItem item{};
    item.typeID = 6;
    item.variationID = c.variation;
    HostCore::SetCurrentToolboxItem(item);
    EXPECT_EQ(HostCore::JournalLines().back(), c.line);
  }
  // The zero is appended as a single char because a string literal would end at it. Tab and quotes
  // stay as they are; CR, LF, zero and 7F become \x escapes.
  HostCore::Journal(std::string("alert \"two\r\nlines\" ") + '\0' + "\tend\x7F");
  EXPECT_EQ(HostCore::JournalLines().back(), "alert \"two\\x0D\\x0Alines\" \\x00\tend\\x7F");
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
