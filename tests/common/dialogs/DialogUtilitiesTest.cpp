/*
 * Exercises the shared dialog helpers: message texts, modal dialogs, colours, the layer check,
 * item access and the open-file dialog. Modal calls, pickers and questions take their answers from
 * a script queued beforehand, in the order they are asked. Item helpers need a dialog that is
 * open, so those tests open a modeless one and close it again, or do their checks inside a modal
 * dialog's callback. Results are compared with the host's own state, its alerts and its journal as
 * well as with the returned values.
 */
#include "DialogSession.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_ResourceScope.h"
#include "host/core/attributes/Attributes.h"
#include "host/gsroot/ResourceManager.h"
#include "host/api/HostOperations.h"

namespace {

using DialogUtilities = DialogSession;

// The progress window, opened without its callback: any open dialog will do.
int16_t OpenAnyDialog() {
  // The scope has to be alive while the host looks up the dialog's resource. It ends on return,
  // but the dialog stays open, so the caller must close it with DGModelessClose.
  ZR_ResourceScope resources;
  return DGModelessInit(32739, nullptr, 0);
}

TEST_F(DialogUtilities, BuildMessagePrefixesErrorOrWarningAndSetsTheFirstLetter) {
  struct Case {
    const char* text;
    bool isError;
    const char* separator;
    bool lowerFirst;
    const char* expected;
  } cases[] = {
      {"Unknown document!", true, ": ", true, "Error: unknown document!"},
      {"Unknown document!", true, ": ", false, "Error: Unknown document!"},
      {"unknown document!", true, ": ", false, "Error: Unknown document!"},
      {"\xC9tat", false, " - ", true, "Warning - \xE9tat"},  // Windows-1252 letters change case too
      {"", true, ": ", true, "Error: "},
      {nullptr, true, ": ", true, ""},
      {"Text", true, nullptr, true, ""},
  };
  // The flag works both ways: true lowers the first letter, false raises it. An empty text still
  // gets its prefix, while a null text or separator gives an empty message.
  for (const Case& c : cases)
    EXPECT_STREQ(ZR_BuildMessage(c.text, c.isError, c.separator, c.lowerFirst).GetText(), c.expected)
        << (c.text ? c.text : "(null)");
  // The prefix is taken from the language current at the time of the call, so the change shows at
  // once.
  ZR_Language = 3;
  EXPECT_STREQ(ZR_BuildMessage("Datei fehlt", true, ": ", false).GetText(), "Fehler: Datei fehlt");
}

TEST_F(DialogUtilities, OnlyItemsOneAndTwoPassTheFilter) {
  // The low 16 bits decide, but the whole value is handed back: 0x10001 has 1 there and returns
  // unchanged, 0x10003 has 3 and gives 0.
  const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {2, 2}, {0x10001, 0x10001}, {0, 0}, {3, 0}, {-1, 0}, {0x10003, 0}};
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(ZR_FilterDialogResult(value), expected) << value;
}

TEST_F(DialogUtilities, AModalDialogRunsWithTheAddOnsResourcesAndAnswersOk) {
  // A non-zero answer closes the dialog and becomes its result; 0 keeps it open. The lambda
  // captures nothing, so it can serve as a plain callback.
  auto closeOnClick = [](int16_t message, int16_t, int16_t item, DGUserData, DGMessageData) -> int16_t {
    return message == DG_MSG_CLICK ? item : 0;
  };
  Script("dialog 32734 click 1\ndialog 32734 click 2\n");
  int16_t result = 0;
  // The return value is true for item 1 alone; the item that closed the dialog comes back through
  // the last argument, also when the answer is false.
  EXPECT_TRUE(ZR_ModalDialog(32734, closeOnClick, 0, &result));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(RS::CurrentModule(), RS::NoModule);  // the module before is current again
  EXPECT_FALSE(ZR_ModalDialog(32734, closeOnClick, 0, &result));
  EXPECT_EQ(result, 2);
  // The result pointer may be null, and a dialog that cannot be opened counts as not confirmed.
  EXPECT_FALSE(ZR_ModalDialog(12345, closeOnClick, 0, nullptr));  // no such dialog
}

TEST_F(DialogUtilities, PickColorScalesToTheHostsSixteenBitComponents) {
  // The three lines answer the three calls below in turn: accept the colour offered, pick another
  // one, cancel.
  Script("color ok\ncolor 65535 0 13107\ncolor cancel\n");
  API_RGBColor grey{0.5, 0.5, 0.5};
  ASSERT_TRUE(ZR_PickColor(&grey, nullptr));
  EXPECT_TRUE(HostCore::JournalContains("colour picker \"\" on 32767 32767 32767 -> 32767 32767 32767"));
  // 0.5 x 65535 is 32767.5 and is cut to 32767, so a colour accepted unchanged still comes back
  // slightly darker.
  EXPECT_EQ(grey.f_red, 32767 / 65535.0);
  EXPECT_LT(grey.f_red, 0.5);
  API_RGBColor chosen{0, 0, 0};
  ASSERT_TRUE(ZR_PickColor(&chosen, "Level"));
  EXPECT_EQ(chosen.f_red, 1.0);
  // 13107 / 65535 is exactly one fifth.
  EXPECT_EQ(chosen.f_blue, 0.2);
  API_RGBColor kept{0.25, 0.5, 0.75};
  // On cancel the caller's colour must stay as it was.
  EXPECT_FALSE(ZR_PickColor(&kept, "Level"));
  EXPECT_EQ(kept.f_blue, 0.75);
}

TEST_F(DialogUtilities, PenColoursShowInUserControlsByMode) {
  ASSERT_TRUE(HostCore::SetPenColor(7, {1.0, 0.5, 0.0}));
  uint8_t r = 0, g = 0, b = 0;
  EXPECT_TRUE(ZR_GetPenColorBytes(7, false, &r, &g, &b));
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 127);  // 0.5 x 65535 = 32767, whose high byte is 127
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(ZR_GetPenColorBytes(-1, false, &r, &g, &b));  // pen 65535
  // One null output is enough to refuse the call, even for a pen that exists.
  EXPECT_FALSE(ZR_GetPenColorBytes(7, false, nullptr, &g, &b));
  // Starts as grey so that black afterwards shows the colour was overwritten and not just left
  // alone.
  API_RGBColor missing{0.3, 0.3, 0.3};
  EXPECT_EQ(ZR_GetPenColor(999, &missing), 0);
  EXPECT_EQ(missing.f_red + missing.f_green + missing.f_blue, 0.0);  // black when the host has no such pen

  const int16_t dialId = OpenAnyDialog();
  ASSERT_NE(dialId, 0);
  struct Case {
    int32_t mode;
    int16_t pen;
    int32_t style;
    uint8_t grey;
  } cases[] = {{0, 0, 2, 0}, {1, 0, 0, 0}, {2, 0, 1, 255}};
  // The pen is 0 in every case, so the differences in style and colour come from the mode alone:
  // modes 0 and 1 show black, mode 2 white.
  for (const Case& c : cases) {
    ZR_SetPenColorItem(dialId, 1, c.pen, c.mode);
    const DGHost::ItemState item = DGHost::FindDialog(dialId)->Item(1);
    EXPECT_EQ(item.colorStyle, c.style) << c.mode;
    EXPECT_EQ(item.colorRed, c.grey) << c.mode;
    EXPECT_EQ(item.colorBlue, c.grey) << c.mode;
  }
  ZR_SetPenColorItem(dialId, 2, -1, 0);  // pen 65535 shows nothing
  ZR_SetPenColorItem(dialId, 2, 7, 3);   // nor does an unknown mode
  // Style -1 is what an item reports before a colour has been set on it, so neither call reached
  // the control.
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(2).colorStyle, -1);
  DGModelessClose(dialId);
}

TEST_F(DialogUtilities, ALayerInUseMayBeShownAndUnlockedByTheUser) {
  API_Attribute layer{};
  layer.header.typeID = API_LayerID;
  // The extra bit 0x0020 is there to show that unlocking clears the two layer flags and leaves the
  // others.
  layer.header.flags = APILay_Hidden | APILay_Locked | 0x0020;
  std::strcpy(layer.header.name, "Terrain");
  ASSERT_EQ(HostAttributeCreate(&layer), NoError);
  // The host wrote the new layer's index into the header when it created the layer.
  const int16_t index = layer.header.index;
  // Looks the entry up anew on each call, so a change made by the code under test is seen.
  auto flags = [&] { return HostCore::GetAttributeEntry(API_LayerID, index)->flags; };

  EXPECT_TRUE(ZR_CheckLayerUsable(1));  // visible and unlocked: no question
  EXPECT_TRUE(DGHost::Alerts().empty());

  // The first question is answered by button number, 2 being Cancel, the second by the button's
  // text.
  Script("alert 2\nalert \"Show/Unlock\"\n");
  EXPECT_FALSE(ZR_CheckLayerUsable(index));
  // Refusing must leave the layer hidden and locked.
  EXPECT_EQ(flags(), APILay_Hidden | APILay_Locked | 0x0020);
  EXPECT_TRUE(ZR_CheckLayerUsable(index));
  EXPECT_EQ(flags(), 0x0020);
  const DGHost::AlertRecord& question = DGHost::Alerts().back();
  EXPECT_EQ(question.kind, DG_ALERT_QUESTION);
  EXPECT_EQ(question.largeText, "The chosen layer is hidden and/or blocked.");
  EXPECT_EQ(question.buttons, (std::vector<std::string>{"Show/Unlock", "Cancel"}));

  // Both scripted answers are used up by now; the notice about a deleted layer has just an OK
  // button and asks nothing.
  HostCore::DeleteAttribute(API_LayerID, index);
  EXPECT_FALSE(ZR_CheckLayerUsable(index));
  EXPECT_EQ(DGHost::Alerts().back().largeText,
            "The former layer of this tool has been deleted. Please choose another layer.");
  EXPECT_EQ(DGHost::Alerts().back().buttons, (std::vector<std::string>{"OK"}));
}

TEST_F(DialogUtilities, ItemHelpersPopUpTextsAndAttributeControls) {
  const int16_t dialId = OpenAnyDialog();
  ASSERT_NE(dialId, 0);
  // The value is set through the pair but read from the second item, 4, to show that it arrives
  // there too.
  ZR_SetItemPairValLong(dialId, 3, 4, 7);
  EXPECT_EQ(DGGetItemValLong(dialId, 4), 7);
  // Changes item 3 alone, so the 9 read from item 4 below can only have come through the copy.
  DGSetItemValLong(dialId, 3, 9);
  ZR_CopyItemValLong(dialId, 3, 4);
  EXPECT_EQ(DGGetItemValLong(dialId, 4), 9);
  EXPECT_EQ(ZR_HostSetupItem(dialId, 1, 12), NoError);
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(1).attributeControl, 12);
  // An offset other than 0 shows that the help index follows the item number: item 4 still gets 4.
  ZR_LanguageOffset = 3;
  ZR_SetItemsHelpIndex(dialId);
  EXPECT_EQ(DGHost::FindDialog(dialId)->Item(4).helpIndex, 4);
  ZR_SetItemsHelpIndex(0);  // no dialog: nothing
  DGModelessClose(dialId);

  // The language dialog's pop-up (item 14) holds entries once filled.
  auto fill = [](int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) -> int16_t {
    // The pop-up can be filled and read only while the dialog is open, so the checks are made here
    // and not after the modal call.
    if (message == DG_MSG_INIT) {
      for (const char* text : {"Alpha", "Beta"}) {
        DGPopUpInsertItem(dialId, 14, DG_POPUP_BOTTOM);
        // After an insert at the bottom the count is the new entry's own number, first 1, then 2.
        DGPopUpSetItemText(dialId, 14, DGPopUpGetItemCount(dialId, 14), text);
      }
      DGPopUpSelectItem(dialId, 14, 2);
      // Entry 0 stands for the selected one, which is 2 here. Numbers outside the list, such as 3
      // or -2, give an empty text.
      EXPECT_STREQ(ZR_GetPopUpItemText(dialId, 14, 0).GetText(), "Beta");
      EXPECT_STREQ(ZR_GetPopUpItemText(dialId, 14, 1).GetText(), "Alpha");
      EXPECT_STREQ(ZR_GetPopUpItemText(dialId, 14, 3).GetText(), "");
      EXPECT_STREQ(ZR_GetPopUpItemText(dialId, 14, -2).GetText(), "");
    }
    return message == DG_MSG_CLICK ? item : 0;
  };
  Script("dialog 32734 click 2\n");
  ZR_ModalDialog(32734, fill, 0, nullptr);
}

TEST_F(DialogUtilities, TheOpenFileDialogGivesThePathAndRemembersItsFolder) {
  // The scripted path is relative to the home folder.
  Script("file points/site.txt\nfile cancel\n");
  std::filesystem::create_directories(home / "points");  // an open-file dialog picks a file that is there
  std::ofstream(home / "points" / "site.txt") << "1 2 3\n";
  ZR_Location chosen;
  ZR_Location start("/projects");
  // The start location goes both ways: the dialog opens in /projects, and afterwards it holds the
  // folder of the chosen file.
  ASSERT_TRUE(ZR_GetOpenFile(chosen, "Open...", "Text Files", "TXT", HostOps::FourCC("TEXT"), &start));
  const std::string expected = (home / "points" / "site.txt").string();
  EXPECT_STREQ(chosen.GetPath().GetText(), expected.c_str());
  EXPECT_STREQ(start.GetPath().GetText(), (home / "points").string().c_str());
  // The filter's label is put together from the description and the extension, and the journal
  // shows the folder the dialog started in.
  EXPECT_TRUE(HostCore::JournalContains("\"Text Files (*.TXT)\" in /projects -> "));
  ZR_Location unchanged("/kept.txt");
  // After a cancel the location keeps its old path. The start folder may be null.
  EXPECT_FALSE(ZR_GetOpenFile(unchanged, "Open...", "Text Files", "TXT", HostOps::FourCC("TEXT"), nullptr));
  EXPECT_STREQ(unchanged.GetPath().GetText(), "/kept.txt");
}

}  // namespace
