/*
 * Runs the takeoff add-on's registration in the in-process host and checks its effects in the
 * host's journal and among the library parts. It also loads the defaults of the embedded list
 * part, repeats the registration with one call refused, and tests how another add-on is detected
 * from its two identifiers and its commands.
 */
#include <string>
#include <vector>

#include "common/libparts/ZR_LibPart.h"
#include "host/api/HostOperations.h"
#include "host/core/addons/Addons.h"
#include "host/core/HostCore.h"
#include "host/gsroot/ResourceManager.h"
#include "takeoff/lists/SettingsParts.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffShell.h"
#include "takeoff/TakeoffEntry.h"
#include "tests/support/InProcessAddon.h"

namespace {

class TakeoffRegistration : public InProcessAddon {
protected:
  TakeoffRegistration() : InProcessAddon("takeoff-registration", ZR_AddOnConfig{"Mensurix", "Mensurix_10"}) {}
};

TEST_F(TakeoffRegistration, TheListDefaultSubtypeAndTheEmbeddedPartsAreRegistered) {
  ASSERT_EQ(TakeoffRegisterWithHost(), NoError);
  // Comparing with a one-element vector also proves that the subtype is registered once and no
  // more.
  EXPECT_EQ(JournalWith("subtype registered"),
            std::vector<std::string>{"subtype registered '16LD' file 32501 \"Mensurix_LIST_DEFAULT.gsm\" names 32546 "
                                     "\"List default\" 1 0 0 1 1 0"});
  EXPECT_TRUE(HostCore::JournalContains("menu registered 32501"));
  EXPECT_EQ(JournalWith("parts").size(), 1u);
  EXPECT_NE(ZR_FindLibPart(TakeoffFirstPagePartName, ZR_LibPartTypeObject), -1);

  // The embedded list-default part gives the list settings its declared defaults.
  CTakeoffSettings read;
  // Both values differ from the part's own 0 and 1, so the checks below fail if the load leaves
  // the record untouched.
  read.chapterSwitch = 1;
  read.listPen = 33;
  ASSERT_TRUE(LoadListDefaults(&read, -1, true));
  EXPECT_EQ(read.chapterSwitch, 0);
  EXPECT_EQ(read.listPen, 1);
  EXPECT_STREQ(read.listFont.GetText(), "Arial");
  EXPECT_EQ(read.pageSize, 4);
  EXPECT_EQ(read.margins[0], 5.0);
  EXPECT_EQ(read.header.itemOrder[5], 5);

  // One refused registration makes the answer an error; the others are made all the same.
  HostCore::ResetSession();
  // The new session drops what the first registration left, so the checks below see only the
  // second one.
  HostCore::InstallHostInProcess();
  // Only the subtype call is refused. The menu and the embedded parts must still be there
  // afterwards, so registration may not return at the first error.
  HostCore::RefuseOperation("HostSubtypeRegister", APIERR_BADID, 1);
  EXPECT_NE(TakeoffRegisterWithHost(), NoError);
  EXPECT_TRUE(JournalWith("subtype registered").empty());
  EXPECT_TRUE(HostCore::JournalContains("menu registered 32501"));
  EXPECT_NE(ZR_FindLibPart(TakeoffListDefaultPartName, ZR_LibPartTypeObject), -1);
}

// The MEP add-on counts as present only when a loaded add-on has its identifier and offers 'FULL'.
TEST_F(TakeoffRegistration, TheMepAddonIsPresentOnlyWhenLoaded) {
  EXPECT_FALSE(TakeoffMepAddonPresent());
  const API_ModulID mep{TakeoffMepDeveloperId, TakeoffMepLocalId};
  // A missing add-on and a missing command give different errors: here nothing is loaded, while
  // the last check finds the add-on but not the command 'NONE'.
  EXPECT_EQ(HostAddonCommandTest(&mep, HostOps::FourCC("FULL"), 0), APIERR_MODULNOTINSTALLED);

  // Same developer and same 'FULL' command but another local identifier, so a match on the
  // developer alone would wrongly count it as present.
  HostCore::LoadedAddon other{"Other", "", RS::NoModule, TakeoffMepDeveloperId, 7u, {HostOps::FourCC("FULL")}};
  HostCore::AddAddon(other);
  EXPECT_FALSE(TakeoffMepAddonPresent());

  HostCore::LoadedAddon present{"MEP", "", RS::NoModule, TakeoffMepDeveloperId, TakeoffMepLocalId,
                                {HostOps::FourCC("FULL")}};
  HostCore::AddAddon(present);
  EXPECT_TRUE(TakeoffMepAddonPresent());
  EXPECT_EQ(HostAddonCommandTest(&mep, HostOps::FourCC("NONE"), 0), APIERR_MODULCMDNOTSUPPORTED);
}

}  // namespace
