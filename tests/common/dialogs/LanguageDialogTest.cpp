/*
 * Runs the language dialog with scripted clicks and checks the language globals, the shared
 * settings file and the dialog's last state. The dialog reads the globals when it opens, to check
 * a button and choose its texts, and OK writes the choice back to them and to the file. The
 * buttons for the built-in languages start at item 5, and item 10 belongs to a custom language
 * loaded from a text file. Tests therefore set ZR_Language before opening and queue the script
 * before the call.
 */
#include "DialogSession.h"

#include "common/dialogs/ZR_LanguageDialog.h"

namespace {

using LanguageDialog = DialogSession;

TEST_F(LanguageDialog, ChoosingGermanStoresLanguage3AndItsOffset) {
  // The language is the button's item less 5, so item 8 gives 3. The choice takes effect with the
  // click on item 1.
  Script("dialog 32734 click 8\ndialog 32734 click 1\n");
  EXPECT_TRUE(ZR_ChooseLanguageDialog("3.0.1"));
  EXPECT_EQ(ZR_Language, 3);
  EXPECT_EQ(ZR_LanguageOffset, 3);
  EXPECT_EQ(SharedPlainText(), "$Language_Ext: -1\r\n$Language: 3\r\n");
  // The value read back from the file is the one chosen.
  ZR_Language = 1;
  // ZR_Language was set to 1 just before, so the 3 can only come from the file.
  ASSERT_TRUE(ZR_LoadLanguage(true));
  EXPECT_EQ(ZR_Language, 3);
}

TEST_F(LanguageDialog, CancelLeavesTheLanguageAndTheSettingsFileUntouched) {
  ZR_Language = 2;
  // Saved and loaded once beforehand, so there is a file to compare and the globals hold settled
  // values.
  ZR_SaveLanguage();
  ASSERT_TRUE(ZR_LoadLanguage(true));
  const std::string before = ReadBytes(SharedFile());
  // The time would give away a rewrite with the same bytes, which comparing the contents cannot.
  const auto writtenAt = std::filesystem::last_write_time(SharedFile());
  Script("dialog 32734 click 8\ndialog 32734 click 2\n");
  EXPECT_FALSE(ZR_ChooseLanguageDialog(""));
  EXPECT_EQ(ReadBytes(SharedFile()), before);
  EXPECT_EQ(std::filesystem::last_write_time(SharedFile()), writtenAt);
  EXPECT_EQ(ZR_Language, 2);
  EXPECT_EQ(ZR_Language_Ext, ZR_NoExtendedLanguage);
  EXPECT_EQ(ZR_LanguageOffset, 2);
}

TEST_F(LanguageDialog, OpensWithTheStoredLanguageCheckedAndTheAddOnsName) {
  struct Case {
    uint16_t language;
    int16_t checked;  // 0: none
    const char* cancel;
  } cases[] = {{0, 5, "Annulla"}, {1, 6, "Cancel"}, {4, 9, "Cancelar"}, {5, 0, "Cancel"}};
  // Language 5 has no button among the built-in ones: none is checked, and Cancel appears in
  // English.
  for (const Case& c : cases) {
    ZR_Language = c.language;
    Script("dialog 32734 click 2\n");
    ZR_ChooseLanguageDialog("");
    const DGHost::DialogState s = *DGHost::LastClosedDialog(32734);
    // Looks at all the language buttons, so a second one checked by mistake would show.
    for (int16_t item = 5; item <= 10; ++item)
      EXPECT_EQ(s.Item(item).value, item == c.checked ? 1 : 0) << "language " << c.language << " item " << item;
    EXPECT_EQ(s.title, "Glendomar");
    EXPECT_EQ(s.Item(1).text, "OK");
    EXPECT_EQ(s.Item(2).text, c.cancel);
    EXPECT_FALSE(s.Item(10).visible);  // no custom texts loaded
    EXPECT_FALSE(s.Item(14).visible);
    EXPECT_EQ(s.width, 439);
    EXPECT_EQ(s.height, 248);
    EXPECT_EQ(s.focus, DG_NO_ITEM);
  }
}

TEST_F(LanguageDialog, TheVersionShowsOnlyOnAModifierClickAndHidesAgain) {
  std::vector<std::pair<bool, std::string>> seen;
  WatchDialog(32734, [&](const DGHost::DialogState& s) { seen.emplace_back(s.Item(12).visible, s.Item(12).text); });
  Script("dialog 32734 click 11 modclick 11 modclick 11 click 2\n");
  ZR_ChooseLanguageDialog("Glendomar 3.0 build 1207");
  // The entries below are read by index, so three must exist. Whether the closing click adds
  // another does not matter.
  ASSERT_GE(seen.size(), 3u);
  // The plain click on item 11 leaves the version hidden and its text empty; the two modifier
  // clicks then show it and hide it again.
  EXPECT_EQ(seen[0], std::make_pair(false, std::string()));
  EXPECT_EQ(seen[1], std::make_pair(true, std::string("Glendomar 3.0 build 1207")));
  EXPECT_EQ(seen[2], std::make_pair(false, std::string()));
}

TEST_F(LanguageDialog, TheSixthButtonChoosesTheCustomLanguage) {
  const std::filesystem::path custom = ZR_GetAddOnLocation(true).GetPath().GetText() / std::filesystem::path("Glendomar_30_Custom.txt");
  { std::ofstream(custom) << "Furlan\nAnule\n"; }
  // Ties the file's text to entry 5 of the common list, the Cancel text, which is why the dialog
  // shows "Anule" further down.
  const int16_t table[] = {ZR_CommonStringBase, 5, 5};
  ASSERT_TRUE(ZR_LoadCustomLanguage("Glendomar_30_Custom.txt", table, 3));
  // The texts are in memory by now, so the dialog works without the file, and it is not left
  // behind for other tests.
  std::filesystem::remove(custom);
  Script("dialog 32734 click 10 click 1\n");
  EXPECT_TRUE(ZR_ChooseLanguageDialog(""));
  EXPECT_TRUE(DGHost::LastClosedDialog(32734)->Item(10).visible);
  EXPECT_EQ(ZR_Language, ZR_CustomLanguageValue);
  // The custom choice sets both globals, whereas a built-in language leaves this one at
  // ZR_NoExtendedLanguage.
  EXPECT_EQ(ZR_Language_Ext, ZR_CustomLanguageValue);
  EXPECT_TRUE(ZR_CustomLanguageActive());
  // Opened again, the dialog shows the custom language chosen and its own Cancel text.
  Script("dialog 32734 click 2\n");
  ZR_ChooseLanguageDialog("");
  EXPECT_EQ(DGHost::LastClosedDialog(32734)->Item(10).value, 1);
  EXPECT_EQ(DGHost::LastClosedDialog(32734)->Item(2).text, "Anule");
}

}  // namespace
