/*
 * Checks how the host's font attributes become the sorted name list offered in font pop-ups, and
 * how the default font is found in it. ZR_LoadFontList fills the global ZR_FontList and sets
 * ZR_DefaultFontIndex from the host's text defaults, so fonts and defaults have to be in place
 * before it is called. The lookups and the pop-up then work on that loaded list. Both globals
 * outlive a test, so the list is freed after each one.
 */
#include "DialogSession.h"

#include <cstring>

#include "common/dialogs/ZR_Fonts.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "host/api/APIElements.h"
#include "host/core/attributes/Attributes.h"

namespace {

// Fills pop-up 14 of the language dialog with the font names, selecting the user data's name.
int16_t FillFontPopUpOnOpen(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  // The name travels as the user data, which may be null. The pointer must stay valid until the
  // modal call returns.
  if (message == DG_MSG_INIT)
    ZR_FillFontPopUp(dialId, 14, reinterpret_cast<const char*>(userData));
  return message == DG_MSG_CLICK ? item : 0;
}

class Fonts : public DialogSession {
protected:
  void SetUp() override {
    DialogSession::SetUp();
    // A new session brings fonts of its own. Clearing them after the base set-up leaves just those
    // a test adds, so counts and positions are known.
    HostCore::ClearAttributes(API_FontID);
  }
  void TearDown() override {
    // Freed first, while the session is still up.
    ZR_FreeFontList();
    DialogSession::TearDown();
  }
  // The host's text defaults: their font and script.
  static void SetTextDefaults(int16_t font, int32_t charCode) {
    API_Element text{};
    text.header.typeID = APIElem::Text;
    // Reads the current defaults before changing two fields, so the rest is written back as it
    // was. A failed ASSERT leaves this helper only, not the test that called it.
    ASSERT_EQ(HostElementGetDefaults(&text, nullptr), NoError);
    text.text.font = font;
    text.text.charCode = charCode;
    ASSERT_EQ(HostElementChangeDefaults(&text, nullptr, nullptr), NoError);
  }
  static std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < ZR_FontList.GetCount(); ++i)
      names.emplace_back(ZR_GetFontRecordName(ZR_FontList[i]).GetText());
    return names;
  }
};

// Uses no fixture, because the fixture clears the very fonts looked at here. Session, host and
// freeing the list are therefore handled by hand.
TEST(FreshProjectFonts, TheTextDefaultsUseTheFirstFont) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  ASSERT_TRUE(ZR_LoadFontList());
  EXPECT_EQ(ZR_FontList.GetCount(), 3);
  EXPECT_STREQ(ZR_GetDefaultFontName().GetText(), "Arial");
  EXPECT_EQ(ZR_DefaultFontIndex, 0);
  ZR_FreeFontList();
}

TEST_F(Fonts, TheListIsSortedIgnoringCaseWithEachNameOnce) {
  // Seven fonts go in and three come out: the two spellings of Arial count once, the unreadable
  // font is skipped, and Verdana comes after the font that ends the list.
  HostCore::AddAttribute(API_FontID, "Times New Roman");
  HostCore::AddAttribute(API_FontID, "arial");
  const int16_t refused = HostCore::AddAttribute(API_FontID, "Broken");
  HostCore::AddAttribute(API_FontID, "Arial");
  const int16_t courier = HostCore::AddAttribute(API_FontID, "Courier New");
  HostCore::AddAttribute(API_FontID, "Host Symbols", 1);  // header flags above 0 end the list
  HostCore::AddAttribute(API_FontID, "Verdana");
  HostCore::SetAttributeReadable(API_FontID, refused, false);
  SetTextDefaults(courier, 0);

  ASSERT_TRUE(ZR_LoadFontList());
  const std::vector<std::string> names = ListedNames();
  ASSERT_EQ(names.size(), 3u);
  // Which of the two spellings is kept is left open, so the case is ignored.
  EXPECT_TRUE(ZR_String::EqualNoCase(names[0].c_str(), "Arial"));
  EXPECT_EQ(names[1], "Courier New");
  EXPECT_EQ(names[2], "Times New Roman");
  // A place in the sorted list counted from 0, not the host's index of the font.
  EXPECT_EQ(ZR_DefaultFontIndex, 1);
  EXPECT_STREQ(ZR_GetDefaultFontName().GetText(), "Courier New");
  EXPECT_TRUE(ZR_FindFontByName("ARIAL"));
  EXPECT_FALSE(ZR_FindFontByName("Verdana"));
}

TEST_F(Fonts, ThePopUpSelectsTheNamedFontElseTheDefaultFont) {
  HostCore::AddAttribute(API_FontID, "Arial");
  HostCore::AddAttribute(API_FontID, "ARIAL");
  const int16_t times = HostCore::AddAttribute(API_FontID, "Times New Roman");
  HostCore::AddAttribute(API_FontID, "Wingdings", 0, 2);  // another script: not offered
  SetTextDefaults(times, 0);
  ASSERT_TRUE(ZR_LoadFontList());

  struct Case {
    const char* name;
    int16_t selected;
  } cases[] = {{"times new roman", 2}, {"Unknown Font", 2}, {nullptr, 2}, {"arial", 1}};
  for (const Case& c : cases) {
    Script("dialog 32734 click 2\n");
    ZR_ModalDialog(32734, FillFontPopUpOnOpen, reinterpret_cast<DGUserData>(c.name), nullptr);
    // The modal call has returned, so the pop-up is read from the host's record of the closed
    // dialog.
    const DGHost::PopUpState popUp = DGHost::LastClosedDialog(32734)->Item(14).popUp;
    ASSERT_EQ(popUp.entries.size(), 2u);
    EXPECT_TRUE(ZR_String::EqualNoCase(popUp.entries[0].c_str(), "Arial"));
    EXPECT_EQ(popUp.entries[1], "Times New Roman");
    EXPECT_EQ(popUp.selected, c.selected) << (c.name ? c.name : "(null)");
  }
}

TEST_F(Fonts, AnUnknownFontNameIsReplacedByTheDefaultFontsName) {
  const int16_t arial = HostCore::AddAttribute(API_FontID, "Arial");
  SetTextDefaults(arial, 0);
  ASSERT_TRUE(ZR_LoadFontList());
  char buffer[256];
  // Without the fill, a missing end of string could go unnoticed.
  std::memset(buffer, 'x', sizeof buffer);
  ASSERT_TRUE(ZR_UseDefaultFontName(buffer));
  EXPECT_STREQ(buffer, "Arial");
  API_Attribute font{};
  EXPECT_TRUE(ZR_GetDefaultElementAttribute(&font));
  // Here it is the host's attribute index, not a place in the list.
  EXPECT_EQ(font.header.index, arial);

  HostCore::DeleteAttribute(API_FontID, arial);  // the default settings' font no longer exists
  // With no default font to name, the call reports failure.
  EXPECT_FALSE(ZR_UseDefaultFontName(buffer));
  EXPECT_STREQ(ZR_GetDefaultFontName().GetText(), "");
  EXPECT_FALSE(ZR_FindDefaultFontInList());
  EXPECT_EQ(ZR_DefaultFontIndex, -1);
}

TEST_F(Fonts, AHostThatCannotCountFontsGivesAnEmptyList) {
  HostCore::AddAttribute(API_FontID, "Arial");
  SetTextDefaults(1, 0);
  // Loading one font first shows that the second load drops the old list instead of leaving it in
  // place.
  ASSERT_TRUE(ZR_LoadFontList());
  ASSERT_EQ(ZR_FontList.GetCount(), 1);
  HostCore::RefuseOperation("HostAttributeGetCount", APIERR_REFUSED);
  // A refused count is not a failure: the load still answers true, with an empty list and no
  // default font.
  EXPECT_TRUE(ZR_LoadFontList());
  EXPECT_EQ(ZR_FontList.GetCount(), 0);
  EXPECT_EQ(ZR_DefaultFontIndex, -1);
}

TEST_F(Fonts, TheNamePointerWinsOverTheInlineName) {
  // The record stores only the address of this string, so the string has to live as long as the
  // record is read.
  GS::UniString pointed("Pointed");
  API_FontType font{};
  std::strcpy(font.head.name, "Inline");
  EXPECT_STREQ(ZR_GetFontRecordName(font).GetText(), "Inline");
  font.head.uniStringNamePtr = &pointed;
  EXPECT_STREQ(ZR_GetFontRecordName(font).GetText(), "Pointed");
}

}  // namespace
