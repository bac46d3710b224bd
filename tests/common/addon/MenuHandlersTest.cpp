/*
 * Checks the handlers made from one dispatcher, each with its menu id fixed as a template
 * argument, and their installation in the host. Dispatch records what it receives in the shared
 * list calls. The last test swaps one entry of the host's function table to script the answers,
 * and puts the host back when it is done.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/addon/ZR_MenuHandlers.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"

namespace {

struct Call {
  int16_t handlerId;
  int16_t paramsId;
  int32_t item;
  bool acted;
};
std::vector<Call> calls;

// menuId comes from the handler's template argument and menuResID from the host's parameters;
// ZR_MenuIsFor tells whether they belong together.
void Dispatch(int16_t menuId, const API_MenuParams* params) {
  calls.push_back({menuId, params->menuResID, params->itemIndex, ZR_MenuIsFor(menuId, params)});
}

TEST(MenuHandlers, EachHandlerPassesItsOwnIdAndAnswersZero) {
  calls.clear();
  API_MenuParams own{32502, 3};
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((ZR_LanguageMenuHandler<&Dispatch, 32502>(&own)), NoError);
  API_MenuParams other{32501, 1};
  EXPECT_EQ((ZR_LanguageMenuHandler<&Dispatch, 32502>(&other)), NoError);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].acted);
  EXPECT_EQ(calls[0].item, 3);
  EXPECT_EQ(calls[1].handlerId, 32502);
  EXPECT_FALSE(calls[1].acted);  // another menu's parameters: the dispatcher returns at once
}

TEST(MenuHandlers, OneHandlerIsInstalledPerLanguageMenuInOrder) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  EXPECT_EQ((ZR_InstallLanguageMenuHandlers<&Dispatch, 6>()), NoError);
  std::vector<std::string> installed;
  // The prefix is 23 characters long, so substr(23) leaves just the menu id.
  for (const std::string& line : HostCore::JournalLines())
    if (line.rfind("menu handler installed ", 0) == 0)
      installed.push_back(line.substr(23));
  EXPECT_EQ(installed, (std::vector<std::string>{"32500", "32501", "32502", "32503", "32504", "32505"}));
  HostCore::RefuseOperation("HostMenuInstallHandler", APIERR_REFUSED, 1);
  EXPECT_EQ(ZR_InstallLanguageMenuHandlers<&Dispatch>(), APIERR_REFUSED);  // the answers are ORed
}

// A host that answers each installation in turn from a list of codes.
std::vector<GSErrCode> installAnswers;
std::vector<int16_t> installedIds;
// Notes the id, then takes the next scripted answer from the front; once the list is used up it
// answers NoError.
GSErrCode AnsweringInstall(int16_t menuResID, APIMenuCommandProc) {
  installedIds.push_back(menuResID);
  GSErrCode answer = installAnswers.empty() ? NoError : installAnswers.front();
  if (!installAnswers.empty())
    installAnswers.erase(installAnswers.begin());
  return answer;
}

TEST(MenuHandlers, EveryHandlerIsInstalledAndTheFirstRefusalIsTheAnswer) {
  HostCore::ResetSession();
  std::vector<APIHostFunction> table = HostCore::BuildFunctionTable();
  table[HostOps::HostMenuInstallHandler_Slot] = reinterpret_cast<APIHostFunction>(&AnsweringInstall);
  SetImportedFuncAddrs(table.data(), static_cast<int32_t>(table.size()));
  // One answer for each of the five menus. The second is the first refusal and must be returned,
  // yet the ids below show that installation goes on after it.
  installAnswers = {NoError, APIERR_BADID, APIERR_REFUSED, NoError, NoError};
  installedIds.clear();
  // Two different codes OR-ed together would make a third the host never gave.
  EXPECT_EQ(ZR_InstallLanguageMenuHandlers<&Dispatch>(), APIERR_BADID);
  EXPECT_EQ(installedIds, (std::vector<int16_t>{32500, 32501, 32502, 32503, 32504}));
  // Without this, later tests in the same process would still reach AnsweringInstall.
  HostCore::InstallHostInProcess();
}

}  // namespace
