// The terrain add-on's frame as the host drives it: check environment, registration, initialise, the
// menu with its first use, the language and the palette's opening, hiding and showing.
#include "tests/terrain/ui/TerrainShellSession.h"

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "terrain/model/ElementTag.h"

namespace {

class TerrainStartup : public TerrainShellSession {
protected:
  static double LocalizatorLanguage() {
    const int32_t index = ZR_FindLibPart("GD3_Localizator", 4);
    GSHandle params = nullptr;
    EXPECT_EQ(HostLibPartGetParams(index, nullptr, nullptr, nullptr, &params), NoError);
    ZR_ParamAccessor accessor(params, true, true);
    const double value = accessor.GetDouble("language");
    HostLibPartParamsFree(&params);
    return value;
  }

  // A survey line tagged kind 2 whose ends lie on no survey point.
  static API_Elem_Head DanglingSurveyLine() {
    API_Element line{};
    line.header.typeID = APIElem::Line;
    line.header.layer = 1;
    line.line.endC = {5, 0};
    EXPECT_EQ(HostElementCreate(&line, nullptr), NoError);
    ElementTag tag;
    EXPECT_TRUE(tag.Write(2, line.header));
    return line.header;
  }
};

TEST_F(TerrainStartup, CheckEnvironmentRefusesOnlyTheHostsItMustNot) {
  struct Case {
    int32_t refuse;
    int16_t kind, variant;
    int32_t answer;
  };
  for (const Case& c : {Case{0, 4, 1, 0}, Case{0, 4, 0, 0}, Case{0, 4, 2, 2}, Case{0, 3, 1, 2}, Case{1, 0, 0, 0}}) {
    API_EnvirParams envir{};
    envir.refuse = c.refuse;
    envir.hostKind = c.kind;
    envir.hostVariant = c.variant;
    EXPECT_EQ(TerrainDescribeAddOn(&envir), c.answer) << c.kind << " " << c.variant;
    EXPECT_STREQ(envir.addOnName, c.answer == 2 ? "Glendomar" : "");
    EXPECT_STREQ(envir.addOnDescription, c.answer == 2 ? "Glendomar" : "");
  }
}

TEST_F(TerrainStartup, RegistrationPutsTheMenuTheEmbeddedLibraryAndTheThreeTreeSubtypes) {
  ASSERT_EQ(TerrainRegisterWithHost(), NoError);
  EXPECT_TRUE(HostCore::JournalContains("menu registered 32501 at 13 \"Glendomar\""));
  EXPECT_TRUE(HostCore::JournalContains("embedded library registered"));
  const std::vector<std::string> subtypes = JournalWith("subtype registered");
  ASSERT_EQ(subtypes.size(), 3u);
  EXPECT_EQ(subtypes[0], "subtype registered 'TRE1' file 32501 \"QJ_Leaves_SubType.gsm\" names 32561 \"Tree\" 1 0 0 1 7 32501");
  EXPECT_EQ(subtypes[2], "subtype registered 'TRE3' file 32503 \"QJ_Trunk_SubType.gsm\" names 32581 \"Tree\" 1 0 0 1 7 32503");
  EXPECT_NE(ZR_FindLibPart("QJ_Settings_SubType", 4), -1);

  // One refused subtype: the others are registered all the same and the answer is an error.
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  HostCore::RefuseOperation("HostSubtypeRegister", APIERR_BADID, 1);
  EXPECT_NE(TerrainRegisterWithHost(), NoError);
  EXPECT_EQ(JournalWith("subtype registered").size(), 2u);

  // A refused menu stops before the subtypes.
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  HostCore::RefuseOperation("HostMenuRegister", APIERR_GENERAL, 1);
  EXPECT_NE(TerrainRegisterWithHost(), NoError);
  EXPECT_TRUE(JournalWith("subtype registered").empty());
}

TEST_F(TerrainStartup, InitialiseInstallsTheSevenHandlersThenChecksTheSurveyLines) {
  const API_Elem_Head line = DanglingSurveyLine();
  ASSERT_EQ(TerrainInstallHandlers(), NoError);
  EXPECT_TRUE(HostCore::JournalContains("element observer installed"));
  EXPECT_TRUE(HostCore::JournalContains("project event handler installed for mask -1"));
  EXPECT_EQ(JournalWith("menu handler installed").size(), 5u);
  EXPECT_TRUE(HostCore::JournalContains("created layer 5 \"GD_Operators\" flags 17"));
  EXPECT_FALSE(ElementExistsByGuid(line.guid));  // its ends lie on no survey point

  // A refused project-event installation is answered and no survey check follows.
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  const API_Elem_Head kept = DanglingSurveyLine();
  HostCore::RefuseOperation("HostNotifyProjectEvents", APIERR_GENERAL, 1);
  EXPECT_NE(TerrainInstallHandlers(), NoError);
  EXPECT_TRUE(ElementExistsByGuid(kept.guid));
}

TEST_F(TerrainStartup, AMenuCallForAnotherListDoesNothingNotEvenTheFirstUse) {
  PickMenu(32502, 1, 32501);
  EXPECT_FALSE(HostCore::JournalContains("addon stay loaded"));
  EXPECT_TRUE(TerrainFirstUseFlag);
  EXPECT_EQ(TerrainPalette.dialogId, 0);
}

TEST_F(TerrainStartup, WithoutAStoredLanguageTheFirstCommandAsksOnceAndTheLocalisationPartFollows) {
  AddTerrainLibrary();
  ASSERT_EQ(TerrainRegisterWithHost(), NoError);
  // No valid language stored.
  ZR_SaveSetting(0, "Language", "9", true);
  Script("dialog 32734 click 8\ndialog 32734 click 1\n");  // German
  PickMenu(32501, 2);
  EXPECT_EQ(JournalWith("dialog 32734 open").size(), 1u);  // item 2 does not ask a second time
  EXPECT_EQ(ZR_LanguageOffset, 3);
  EXPECT_FALSE(TerrainFirstUseFlag);
  EXPECT_FALSE(TerrainLanguageAsked);
  // The new language reached the localisation part and the host rebuilt.
  EXPECT_EQ(LocalizatorLanguage(), 4.0);
  EXPECT_TRUE(HostCore::JournalContains("rebuild 0"));
  EXPECT_EQ(LastWith("menu 32501 item 2 text"), "menu 32501 item 2 text \"Sprache\"");

  // Afterwards item 2 asks every time; the same language changes nothing in the part.
  const std::size_t rebuilds = JournalWith("rebuild").size();
  Script("dialog 32734 click 2\n");
  PickMenu(32501, 2);
  EXPECT_EQ(JournalWith("dialog 32734 open").size(), 2u);
  EXPECT_EQ(JournalWith("rebuild").size(), rebuilds);
}

TEST_F(TerrainStartup, ItemOneOpensHidesAndShowsThePaletteAndEveryMenuFollows) {
  ASSERT_EQ(TerrainRegisterWithHost(), NoError);
  PickMenu(32501, 1);
  ASSERT_NE(TerrainPalette.dialogId, 0);
  EXPECT_FALSE(TerrainPalette.firstOpen);
  EXPECT_EQ(TerrainPalette.mode, 7);
  EXPECT_TRUE(PaletteVisible());
  EXPECT_TRUE(HostCore::JournalContains("palette registered"));
  const std::vector<std::string> smit = JournalWith("item 1 text");
  EXPECT_EQ(smit.back(), "menu 32501 item 1 text \"Close Glendomar toolbox\"");
  DGHost::DialogState palette = *DGHost::FindDialog(TerrainPalette.dialogId);
  EXPECT_EQ(palette.width, 86);
  EXPECT_EQ(palette.height, 458);
  EXPECT_EQ(palette.Item(29).helpIndex, 2);

  const std::size_t observations = JournalWith("changed layer 4").size();
  PickMenu(32501, 1);
  EXPECT_FALSE(PaletteVisible());
  EXPECT_EQ(LastWith("item 1 text"), "menu 32501 item 1 text \"Open Glendomar toolbox\"");
  EXPECT_EQ(JournalWith("changed layer 4").size(), observations);  // hiding observes nothing
  PickMenu(32501, 1);
  EXPECT_TRUE(PaletteVisible());
  EXPECT_GT(JournalWith("changed layer 4").size(), observations);  // showing observes again

  // Closed by the project's closing: item 1 goes through the whole opening again.
  TerrainHandleProjectEvent(32);
  EXPECT_TRUE(TerrainPalette.firstOpen);
  EXPECT_EQ(TerrainPalette.dialogId, 0);
  const std::size_t opened = JournalWith("dialog 32400 open").size();
  PickMenu(32501, 1);
  EXPECT_EQ(JournalWith("dialog 32400 open").size(), opened + 1);
}

TEST_F(TerrainStartup, InGermanTheMenuTextsAndHelpIndexesFollow) {
  ZR_SaveSetting(0, "Language", "3", true);
  ASSERT_EQ(TerrainRegisterWithHost(), NoError);  // the German menu, 32503
  PickMenu(32503, 1);
  ASSERT_NE(TerrainPalette.dialogId, 0);
  EXPECT_EQ(LastWith("item 1 text"), "menu 32503 item 1 text \"Glendomar-Werkzeugpalette schließen\"");
  EXPECT_EQ(DGHost::FindDialog(TerrainPalette.dialogId)->Item(13).helpIndex, 4);
}

TEST_F(TerrainStartup, FreeDataClosesThePaletteAndResetsIt) {
  PickMenu(32501, 1);
  const int16_t open = TerrainPalette.dialogId;
  ASSERT_NE(open, 0);
  EXPECT_EQ(TerrainReleaseOnUnload(), NoError);
  EXPECT_FALSE(DGIsDialogOpen(open));
  EXPECT_TRUE(TerrainPalette.firstOpen);
  EXPECT_TRUE(HostCore::JournalContains("palette unregistered"));
}

}  // namespace
