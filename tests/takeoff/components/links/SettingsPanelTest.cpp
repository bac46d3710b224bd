// The add-on's page in the element settings dialog: the links it shows, how linking, deleting and loading
// change the element's user data, which buttons answer, and which links are marked as no longer fitting.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/files/ZR_Location.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/library/Library.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/gsroot/UniString.h"
#include "takeoff/components/links/ComponentChooser.h"
#include "takeoff/components/formula/FormulaDialog.h"
#include "takeoff/components/links/LinksFileDialogs.h"
#include "takeoff/components/links/SettingsPanel.h"
#include "takeoff/components/formula/SkinChooser.h"
#include "takeoff/quantities/ComponentLinks.h"
#include "tests/takeoff/components/EditorFixture.h"
#include "tests/takeoff/components/ProfileFixture.h"

namespace {

class SettingsPage : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    ASSERT_EQ(TakeoffRegisterPanel(), NoError);
    ASSERT_EQ(TakeoffInstallPanel(), NoError);
  }
  void TearDown() override {
    TakeoffReleasePanel();
    EditorFixture::TearDown();
  }

  // Plays the script; after each of the user's steps in the settings dialog the next action (if any)
  // runs on the page, as the component chooser's "Choose" would, and the page is recorded.
  void Play(const std::string& script, std::deque<std::function<void(CDlgPnlPage&)>> actions = {}) {
    shown.clear();
    chooserChoose.clear();
    chooserRows.clear();
    DGHost::SetStepObserver([&](int16_t dialId) {
      if (auto chooser = DGHost::FindDialog(dialId); chooser && chooser->resId == ComponentChooserDialogId) {
        chooserChoose.push_back(chooser->Item(ChooserItem::Choose).enabled);
        std::vector<std::string> rows;
        for (const auto& row : chooser->Item(CmpsItem::List).list.rows)
          rows.push_back(row.size() > 2 ? row[2] : "");
        chooserRows.push_back(rows);
        return;
      }
      CDlgPnlPage* page = TakeoffPanel != nullptr ? TakeoffPanel->Page() : nullptr;
      if (page == nullptr)
        return;
      if (!actions.empty()) {
        actions.front()(*page);
        actions.pop_front();
      }
      if (auto state = DGHost::FindDialog(page->DialogId()))
        shown.push_back(*state);
      activeLooks.clear();
      for (int16_t b = CDlgPnlPage::InfoButton; b <= CDlgPnlPage::LoadButton; ++b)
        activeLooks.push_back(page->IsActive(b));
    });
    HostCore::SetScript(HostCore::ParseScript(script));
    HostCore::PlayScript();
    DGHost::SetStepObserver(nullptr);
  }
  static std::function<void(CDlgPnlPage&)> Link(int32_t index) {
    return [index](CDlgPnlPage& page) { page.LinkComponent(index); };
  }
  static std::vector<std::string> Rows(const DGHost::DialogState& page) {
    std::vector<std::string> rows;
    for (const auto& row : page.Item(CDlgPnlPage::Links).list.rows)
      rows.push_back(row.empty() ? "" : row[0]);
    return rows;
  }
  static std::vector<int16_t> Styles(const DGHost::DialogState& page) { return page.Item(CDlgPnlPage::Links).list.styles; }
  // The wall tool's stored user data: the codes of its records and its header.
  static std::vector<std::string> StoredCodes(int32_t type, HostCore::StoredUserData* header = nullptr) {
    const auto& stored = HostCore::ElementDatabase::Instance().Defaults(type, 0).userData;
    std::vector<std::string> codes;
    if (!stored)
      return codes;
    if (header != nullptr)
      *header = *stored;
    for (std::size_t at = 0; at + CUData::Size <= stored->block.size(); at += CUData::Size)
      codes.push_back(CUData::FromBytes(reinterpret_cast<const uint8_t*>(stored->block.data()) + at).Get(CUData::Code).GetText());
    return codes;
  }
  static CUData StoredRecord(int32_t type, int32_t r) {
    const auto& stored = HostCore::ElementDatabase::Instance().Defaults(type, 0).userData;
    return CUData::FromBytes(reinterpret_cast<const uint8_t*>(stored->block.data()) + r * CUData::Size);
  }
  static std::string Steps(int n) {
    std::string s;
    for (int k = 0; k < n; ++k)
      s += "dialog settings page 32500 select 2 0\n";
    return s;
  }

  std::vector<DGHost::DialogState> shown;
  std::vector<bool> activeLooks;  // buttons 6 to 11 after the last step
  // The chooser after each of its steps: whether "Choose" is usable, and its rows' codes.
  std::vector<bool> chooserChoose;
  std::vector<std::vector<std::string>> chooserRows;
};

// Linking 002.002 then 002.001.001 on the wall tool: the placeholder and both links, sorted by code, with
// the header every writer sets; a duplicate with "No" changes nothing, with "Yes" adds a second record.
TEST_F(SettingsPage, LinkingSortsTheRecordsAndAsksBeforeADuplicate) {
  Play("settings 1\n" + Steps(4) + "alert 2\n" + "dialog settings page 32500 select 2 0\nalert 1\n" +
           "dialog settings click 1\n",
       {Link(2), Link(0), [](CDlgPnlPage&) {}, Link(2), Link(2)});
  HostCore::StoredUserData header;
  EXPECT_EQ(StoredCodes(APIElem::Wall, &header),
            (std::vector<std::string>{"", "002.001.001", "002.002", "002.002"}));
  EXPECT_EQ(header.version, 1);
  EXPECT_EQ(header.platformSign, 0x5757);
  EXPECT_EQ(header.flags, 12);
  EXPECT_EQ(header.block.size(), 4u * 1950u);  // the record size stored files rely on
  EXPECT_STREQ(StoredRecord(APIElem::Wall, 1).Get(CUData::PriceText).GetText(), "12.5");
  EXPECT_STREQ(StoredRecord(APIElem::Wall, 2).Get(CUData::PriceText).GetText(), "40");
  EXPECT_STREQ(StoredRecord(APIElem::Wall, 2).Get(CUData::Formula).GetText(), "");
  EXPECT_STREQ(StoredRecord(APIElem::Wall, 2).Get(CUData::Operator).GetText(), "");
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(Rows(shown[1]), (std::vector<std::string>{"002.001.001", "002.002"}));
  EXPECT_EQ(Rows(shown[3]), (std::vector<std::string>{"002.001.001", "002.002"}));  // "No"
  ASSERT_EQ(DGHost::Alerts().size(), 2u);
  EXPECT_EQ(DGHost::Alerts()[0].largeText, "Component already linked. Do you want to link it again?");
  EXPECT_EQ(DGHost::Alerts()[0].buttons, (std::vector<std::string>{"Yes", "No"}));
}

// Cancel gives the tool nothing; an element without links shows no rows and the buttons that need a
// link or a selection ignore clicks.
TEST_F(SettingsPage, WithoutLinksTheButtonsThatNeedOneDoNothing) {
  Play("settings 1\n" + Steps(1) + "dialog settings click 2\n", {Link(0)});
  EXPECT_TRUE(StoredCodes(APIElem::Wall).empty());
  Play("settings 1\ndialog settings page 32500 click 6 page 32500 click 8 page 32500 click 9 page 32500 click 10\n"
       "dialog settings click 2\n");
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(Rows(shown.back()).empty());
  EXPECT_EQ(activeLooks, (std::vector<bool>{false, true, false, false, false, true}));
  EXPECT_TRUE(DGHost::Alerts().empty());
  EXPECT_EQ(shown.back().Item(CDlgPnlPage::Caption).text, "Components");
}

// Selecting rows: one makes 6, 8 and 9 active; two make 9 active and 6, 8 inactive. Deleting rows 2 and 4
// of five (no question) leaves 1, 3, 5; deleting all leaves the placeholder and button 10 inactive.
TEST_F(SettingsPage, SelectionLooksAndDeletingRows) {
  Open(kOwnOrigin + kChapterLines +
       "002.001.001\tA\tA\tm2\t1\r\n002.001.002\tB\tB\tm2\t2\r\n002.002\tC\tC\tm2\t3\r\n"
       "003.001\tD\tD\tm2\t4\r\n003.002\tE\tE\tm2\t5\r\n");
  Play("settings 1\n" + Steps(5) + "dialog settings page 32500 multiselect 2 1\n" +
           "dialog settings page 32500 multiselect 2 2,4\n" + "dialog settings page 32500 click 9\n" +
           "dialog settings click 1\n",
       {Link(0), Link(1), Link(2), Link(3), Link(4)});
  ASSERT_GE(shown.size(), 8u);
  EXPECT_EQ(Rows(shown[7]), (std::vector<std::string>{"002.001.001", "002.002", "003.002"}));
  EXPECT_EQ(StoredCodes(APIElem::Wall), (std::vector<std::string>{"", "002.001.001", "002.002", "003.002"}));
  EXPECT_TRUE(DGHost::Alerts().empty());
  Play("settings 1\ndialog settings page 32500 multiselect 2 1\n"
       "dialog settings page 32500 multiselect 2 1,2,3\ndialog settings page 32500 click 9\ndialog settings click 1\n");
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(StoredCodes(APIElem::Wall), (std::vector<std::string>{""}));
  EXPECT_TRUE(Rows(shown[2]).empty());
  EXPECT_EQ(activeLooks, (std::vector<bool>{false, true, false, false, false, true}));
}

// Looks after selections, read in the step where each selection was made.
TEST_F(SettingsPage, OneOrTwoSelectedRowsSetTheButtonLooks) {
  Play("settings 1\n" + Steps(2) + "dialog settings click 1\n", {Link(0), Link(1)});
  struct Case {
    const char* rows;
    std::vector<bool> looks;  // 6 .. 11
  };
  for (const Case& c : {Case{"1", {true, true, true, true, true, true}}, Case{"1,2", {false, true, false, true, true, true}}}) {
    Play(std::string("settings 1\ndialog settings page 32500 multiselect 2 ") + c.rows + "\ndialog settings click 2\n");
    EXPECT_EQ(activeLooks, c.looks) << c.rows;
  }
}

// Parameter marks on a library-part element, skin marks on a wall's composite, and an element change that
// touches neither leaves the marks alone.
TEST_F(SettingsPage, LinksThatNoLongerFitAreMarked) {
  const int16_t two = HostCore::AddComposite("Two", {{1, 0.1}, {2, 0.2}});
  const int16_t three = HostCore::AddComposite("Three", {{1, 0.1}, {2, 0.2}, {3, 0.1}});
  Open(kOwnOrigin + kChapterLines + "002.001.001\tA\tA\tm2\t1\r\n");
  // The tool's user data: a link with a skin-3 formula and a plain one.
  std::vector<CUData> records = {CUData(), CUData("002.001.001", "A", "m2", "1", "EUR", "?Skin3?*2", "", "", ""),
                                 CUData("002.001.002", "B", "m2", "1", "EUR", "\"volume\"", "", "", "")};
  HostCore::StoredUserData data{1, 0x5757, 12, std::string()};
  for (const CUData& r : records)
    data.block.append(reinterpret_cast<const char*>(r.Bytes()), CUData::Size);
  auto& wall = HostCore::ElementDatabase::Instance().Defaults(APIElem::Wall, 0);
  wall.userData = data;
  wall.record.wall.sectionFill = static_cast<int16_t>(-two);
  HostCore::ElementDatabase::Instance().Defaults(APIElem::Slab, 0).userData = data;
  struct Case {
    std::string script;
    std::vector<int16_t> styles;
  };
  const std::vector<Case> cases = {
      {"settings 1\ndialog settings page 32500 select 2 0\ndialog settings click 2\n", {32, 0}},
      {"settings 1\ndialog settings field sectionFill " + std::to_string(-three) + "\ndialog settings page 32500 select 2 0\n"
       "dialog settings click 2\n", {0, 0}},
      {"settings 1\ndialog settings field thickness 0.5\ndialog settings page 32500 select 2 0\ndialog settings click 2\n",
       {32, 0}},
      // A slab without a composite has no skins.
      {"settings 8\ndialog settings page 32500 select 2 0\ndialog settings click 2\n", {32, 0}},
      // A mesh carries no skins: never marked.
      {"settings " + std::to_string(APIElem::Mesh) + "\ndialog settings page 32500 select 2 0\ndialog settings click 2\n",
       {0, 0}},
  };
  HostCore::ElementDatabase::Instance().Defaults(APIElem::Mesh, 0).userData = data;
  for (const Case& c : cases) {
    Play(c.script);
    ASSERT_FALSE(shown.empty()) << c.script;
    EXPECT_EQ(Styles(shown.back()), c.styles) << c.script;
  }
}

// Button 7's chooser: a chapter row opens at once and never makes "Choose" usable; every "Choose" links at
// once, a second one of the same component asks, and "Done" keeps the links sorted by code.
TEST_F(SettingsPage, TheChooserLinksEachChosenComponentAtOnce) {
  Play("settings 1\ndialog settings page 32500 click 7\n"
       "dialog 32502 select 6 1 select 6 2 click 1 click 1\nalert 2\n"
       "dialog 32502 select 6 1 select 6 1 click 1 select 6 2 click 1 click 4 click 2\n"
       "dialog settings click 1\n");
  EXPECT_EQ(StoredCodes(APIElem::Wall), (std::vector<std::string>{"", "002.001.001", "002.001.002", "002.002"}));
  ASSERT_GE(chooserChoose.size(), 3u);
  EXPECT_FALSE(chooserChoose[0]);  // chapter 002 opened
  EXPECT_TRUE(chooserChoose[1]);   // component 002.002
  EXPECT_EQ(chooserRows[0].size(), 2u);
  ASSERT_EQ(DGHost::Alerts().size(), 1u);
  const auto closed = DGHost::LastClosedDialog(ComponentChooserDialogId);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->Item(ChooserItem::Done).text, "Done");
  EXPECT_EQ(closed->Item(ChooserItem::Choose).text, "Choose");
  EXPECT_EQ(closed->Item(ChooserItem::Search).text, "Search");
}

// The search dialog's "Choose" links through the page as well.
TEST_F(SettingsPage, TheSearchLinksThroughThePage) {
  Play("settings 1\ndialog settings page 32500 click 7\n"
       "dialog 32502 click 18\n"
       "dialog 32521 text 3 \"plaster\" click 4 select 5 2 click 1 click 2\n"
       "dialog 32502 click 2\n"
       "dialog settings click 1\n");
  EXPECT_EQ(StoredCodes(APIElem::Wall), (std::vector<std::string>{"", "002.001.002"}));
}

// Button 8: the formula dialog built through its keypad stores the checked formula and the condition in
// the selected link; a rejected formula keeps the dialog open in every language; Cancel changes nothing.
TEST_F(SettingsPage, TheFormulaDialogStoresTheCheckedFormulaAndTheCondition) {
  std::string block;
  for (const CUData& r : {CUData(), CUData("002.002", "Brick wall", "m2", "40", "EUR", "", "", "", "")})
    block.append(reinterpret_cast<const char*>(r.Bytes()), CUData::Size);
  HostCore::ElementDatabase::Instance().Defaults(APIElem::Wall, 0).userData = HostCore::StoredUserData{1, 0x5757, 12, block};
  TakeoffModel.quantityNames.Fill();  // as the add-on's initialisation does
  // The add-on's object library with the quantity pictures, as its first command adds it.
  std::string error;
  ASSERT_TRUE(HostCore::AddLibraryFolder(std::string(std::getenv("SELVO_SOURCE_DIR")) + "/resources/Mensurix.Lib",
                                         error))
      << error;
  // The quantity, "*", ".", "5": stored with the "0" before the point; ">" 0.5 on the formula's result.
  Play("settings 1\ndialog settings page 32500 multiselect 2 1 page 32500 click 8\n"
       "dialog 32507 click 14 click 33 click 14 click 26 click 32 click 31 click 33 click 24 "
       "click 6 select 8 2 set 9 0.5 click 1\n"
       "dialog settings click 1\n");
  CUData link = StoredRecord(APIElem::Wall, 1);
  EXPECT_STREQ(link.Get(CUData::Formula).GetText(), "\"volume\"*0.5");
  EXPECT_STREQ(link.Get(CUData::Operator).GetText(), "Major");
  EXPECT_STREQ(link.Get(CUData::Subject).GetText(), "Formula_Result");
  EXPECT_STREQ(link.Get(CUData::Threshold).GetText(), "0.5");
  const auto shown = DGHost::LastClosedDialog(FormulaDialogId);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->Item(FormulaItem::Ids).popUp.entries.size(), 42u);
  EXPECT_EQ(shown->Item(FormulaItem::Subject).popUp.entries.front(), "Formula result");
  EXPECT_EQ(shown->Item(FormulaItem::Skip).text, "Skip the result if");
  // The chosen quantity's picture is drawn from the library.
  const auto& picture = shown->Item(FormulaItem::Picture).drawing;
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(picture.back().rfind("dib ", 0), 0u) << picture.back();
  EXPECT_NE(picture.back().find("image=160x120/"), std::string::npos) << picture.back();

  // "1.2.3" is refused with the language's message, the dialog stays open; Cancel keeps the link.
  const std::vector<std::pair<int16_t, std::string>> languages = {
      {0, "Formula non corretta!"}, {1, "Incorrect formula!"}, {2, "Formule incorrecte !"},
      {3, "Fehlerhafte Formel!"}, {4, "\xC2\xA1" "F\xC3\xB3rmula incorrecta!"}};
  for (const auto& [offset, message] : languages) {
    ZR_LanguageOffset = offset;
    const std::size_t before = DGHost::Alerts().size();
    Play("settings 1\ndialog settings page 32500 multiselect 2 1 page 32500 click 8\n"
         "dialog 32507 click 27 click 32 click 28 click 32 click 29 click 1\nalert 1\n"
         "dialog 32507 click 2\ndialog settings click 1\n");
    ASSERT_EQ(DGHost::Alerts().size(), before + 1) << offset;
    EXPECT_EQ(GS::UniString(DGHost::Alerts().back().largeText.c_str()).ToUtf8(), message);
  }
  ZR_LanguageOffset = ZR_EnglishOffset;
  EXPECT_STREQ(StoredRecord(APIElem::Wall, 1).Get(CUData::Formula).GetText(), "\"volume\"*0.5");

  // A cleared condition box stores an empty operator and quantity and 0.
  Play("settings 1\ndialog settings page 32500 multiselect 2 1 page 32500 click 8\n"
       "dialog 32507 click 6 click 1\ndialog settings click 1\n");
  link = StoredRecord(APIElem::Wall, 1);
  EXPECT_STREQ(link.Get(CUData::Operator).GetText(), "");
  EXPECT_STREQ(link.Get(CUData::Subject).GetText(), "");
  EXPECT_STREQ(link.Get(CUData::Threshold).GetText(), "0");
}

// On the window tool the opening's own volume is offered under a name of its own: chosen through the
// identifier pop-up and inserted, and chosen as the condition's quantity, both store "openingVolume".
// A curtain-wall junction gets no quantity list: the pop-ups stay empty and its formula is kept.
TEST_F(SettingsPage, TheOpeningVolumeHasANameOfItsOwnAndAJunctionNoList) {
  std::string block;
  for (const CUData& r : {CUData(), CUData("002.002", "Sill", "m", "4", "EUR", "", "", "", "")})
    block.append(reinterpret_cast<const char*>(r.Bytes()), CUData::Size);
  HostCore::ElementDatabase::Instance().Defaults(APIElem::Window, 0).userData = HostCore::StoredUserData{1, 0x5757, 12, block};
  TakeoffModel.quantityNames.Fill();
  Play("settings " + std::to_string(APIElem::Window) + "\ndialog settings page 32500 multiselect 2 1 page 32500 click 8\n"
       "dialog 32507 set 36 21 click 14 click 6 set 7 22 click 1\ndialog settings click 1\n");
  const auto shown = DGHost::LastClosedDialog(FormulaDialogId);
  ASSERT_TRUE(shown.has_value());
  ASSERT_GE(shown->Item(FormulaItem::Ids).popUp.entries.size(), 21u);
  EXPECT_EQ(shown->Item(FormulaItem::Ids).popUp.entries[20], "WINDOW_OpeningVolume");
  EXPECT_EQ(shown->Item(FormulaItem::Subject).popUp.entries[21], "WINDOW_OpeningVolume");
  const CUData link = StoredRecord(APIElem::Window, 1);
  EXPECT_STREQ(link.Get(CUData::Formula).GetText(), "\"openingVolume\"");
  EXPECT_STREQ(link.Get(CUData::Subject).GetText(), "openingVolume");

  API_Elem_Head junction{};
  junction.typeID = APIElem::CurtainWallJunction;
  HostCore::SetScript(HostCore::ParseScript("dialog 32507 click 14 click 1\n"));
  CFormulaDialog dialog;
  ASSERT_TRUE(RunFormulaDialog(dialog, CUData("002.002", "Joint", "m", "4", "EUR", "\"length\"*2", "", "", ""), nullptr,
                               0, 0, junction));
  EXPECT_STREQ(dialog.formula.GetText(), "\"length\"*2");
  const auto offered = DGHost::LastClosedDialog(FormulaDialogId);
  ASSERT_TRUE(offered.has_value());
  EXPECT_TRUE(offered->Item(FormulaItem::Ids).popUp.entries.empty());
  EXPECT_TRUE(offered->Item(FormulaItem::Subject).popUp.entries.empty());
  EXPECT_FALSE(offered->Item(FormulaItem::Scroll).enabled);
}

// On a wall of a three-skin composite, the formula dialog's operand button runs the skin chooser: one row
// per skin with its fill's name and thickness, no preview, "Enter" unusable until a row is selected; the
// second row inserts the second skin.
TEST_F(SettingsPage, TheSkinChooserInsertsTheChosenSkin) {
  const int16_t brick = HostCore::AddAttribute(4, "Brick"), air = HostCore::AddAttribute(4, "Air gap");
  const int16_t three = HostCore::AddComposite("Three", {{brick, 0.25}, {air, 0.05}, {brick, 0.12}});
  std::string block;
  for (const CUData& r : {CUData(), CUData("002.002", "Brick wall", "m2", "40", "EUR", "", "", "", "")})
    block.append(reinterpret_cast<const char*>(r.Bytes()), CUData::Size);
  auto& wall = HostCore::ElementDatabase::Instance().Defaults(APIElem::Wall, 0);
  wall.userData = HostCore::StoredUserData{1, 0x5757, 12, block};
  wall.record.wall.sectionFill = static_cast<int16_t>(-three);
  TakeoffModel.quantityNames.Fill();
  Play("settings 1\ndialog settings page 32500 multiselect 2 1 page 32500 click 8\n"
       "dialog 32507 click 13\ndialog 32524 click 2\n"
       "dialog 32507 click 13\ndialog 32524 select 3 2 click 1\n"
       "dialog 32507 click 26 click 28 click 1\ndialog settings click 1\n");
  EXPECT_STREQ(StoredRecord(APIElem::Wall, 1).Get(CUData::Formula).GetText(), "?Skin2?*2");
  const auto shown = DGHost::LastClosedDialog(SkinChooserDialogId);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->height, 316);
  EXPECT_EQ(shown->title, "Skins");
  EXPECT_FALSE(shown->Item(SkinItem::Preview).visible);
  const auto& rows = shown->Item(SkinItem::Skins).list.rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][1], "Brick");
  EXPECT_EQ(rows[0][2], "0.250");
  EXPECT_EQ(rows[1][1], "Air gap");
  EXPECT_EQ(rows[2][2], "0.120");
  // Without a selected row "Enter" cannot be used; Cancel inserts nothing.
  Play("settings 1\ndialog settings page 32500 multiselect 2 1 page 32500 click 8\n"
       "dialog 32507 click 13\ndialog 32524 click 2\ndialog 32507 click 1\ndialog settings click 1\n");
  const auto cancelled = DGHost::LastClosedDialog(SkinChooserDialogId);
  ASSERT_TRUE(cancelled.has_value());
  EXPECT_FALSE(cancelled->Item(SkinItem::Enter).enabled);
  EXPECT_STREQ(StoredRecord(APIElem::Wall, 1).Get(CUData::Formula).GetText(), "?Skin2?*2");
}

// On the column tool with a profile, the formula dialog's operand button runs the skin chooser in profile
// mode: a row per hatch of the profile's drawing beside its preview; the second row inserts the second
// skin, which the formula check takes, while a link to a fourth skin is marked.
TEST_F(SettingsPage, TheSkinChooserShowsTheColumnsProfile) {
  const HatchedProfile profile;
  std::string block;
  for (const CUData& r : {CUData(), CUData("002.002", "Column", "m2", "40", "EUR", "", "", "", ""),
                          CUData("002.003", "Cladding", "m2", "5", "EUR", "?Skin4?", "", "", "")})
    block.append(reinterpret_cast<const char*>(r.Bytes()), CUData::Size);
  auto& column = HostCore::ElementDatabase::Instance().Defaults(APIElem::Column, 0);
  column.userData = HostCore::StoredUserData{1, 0x5757, 12, block};
  column.record.column.profileIndex = profile.index;
  TakeoffModel.quantityNames.Fill();
  Play("settings 2\ndialog settings page 32500 multiselect 2 1 page 32500 click 8\n"
       "dialog 32507 click 13\ndialog 32524 select 3 2 click 1\n"
       "dialog 32507 click 1\ndialog settings click 1\n");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(Styles(shown.front()), (std::vector<int16_t>{0, 32}));
  EXPECT_STREQ(StoredRecord(APIElem::Column, 1).Get(CUData::Formula).GetText(), "?Skin2?");
  const auto chooser = DGHost::LastClosedDialog(SkinChooserDialogId);
  ASSERT_TRUE(chooser.has_value());
  EXPECT_EQ(chooser->height, 526);
  EXPECT_TRUE(chooser->Item(SkinItem::Preview).visible);
  const auto& rows = chooser->Item(SkinItem::Skins).list.rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][1], "Concrete");
  EXPECT_EQ(rows[1][1], "Insulation");
}

// Buttons 10 and 11: the wall tool's links saved as "Stairs" go to "Mensur_Stairs.txt" beside the add-on;
// loading them on the slab tool adds nothing, on the wall tool again doubles them, sorted by code.
TEST_F(SettingsPage, SavedLinksLoadOnlyOnTheirKindOfElement) {
  const std::string folder = ZR_GetAddOnLocation(true).GetPath().GetText();
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("Mensur_", 0) == 0)
      std::filesystem::remove(entry.path());
  Play("settings 1\n" + Steps(2) + "dialog settings page 32500 click 10\ndialog 32503 text 4 \"Stairs\" click 1\n"
           "dialog settings click 1\n",
       {Link(2), Link(0)});
  const std::string file = std::string(LinksFilePath("Mensur_Stairs").GetText());
  const std::string bytes = Bytes(file);
  EXPECT_EQ(bytes.substr(0, std::string("Mensur_001\t002.001.001\t").size()), "Mensur_001\t002.001.001\t");
  EXPECT_NE(bytes.find("\r\nMensur_001\t002.002\t"), std::string::npos);
  // A slab's page offers the file, but none of its lines fits a slab.
  Play("settings 8\ndialog settings page 32500 click 11\ndialog 32506 select 3 1 click 1\ndialog settings click 1\n");
  EXPECT_TRUE(StoredCodes(APIElem::Slab).empty());
  Play("settings 1\ndialog settings page 32500 click 11\ndialog 32506 select 3 1 click 1\ndialog settings click 1\n");
  EXPECT_EQ(StoredCodes(APIElem::Wall),
            (std::vector<std::string>{"", "002.001.001", "002.001.001", "002.002", "002.002"}));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(Rows(shown.back()).size(), 4u);
}

// A link naming a parameter the library part lacks, an array or a text parameter is marked on every kind
// of element placed from a library part (window, door, object, lamp, zone), never on a wall or a slab;
// numeric parameters and quantities stay plain.
TEST_F(SettingsPage, ParameterMarksOnlyOnLibraryPartElements) {
  std::string error;
  ASSERT_TRUE(HostCore::AddLibraryFolder(std::string(std::getenv("SELVO_SOURCE_DIR")) + "/tests/takeoff/components/library",
                                         error)) << error;
  const char* formulas[] = {"&A&*2", "&N&+&R&", "&missing&", "&T&", "&S&", "\"volume\""};
  std::string block(reinterpret_cast<const char*>(CUData().Bytes()), CUData::Size);
  for (const char* formula : formulas)
    block.append(reinterpret_cast<const char*>(CUData("002.002", "B", "m2", "1", "EUR", formula, "", "", "").Bytes()),
                 CUData::Size);
  auto& object = HostCore::ElementDatabase::Instance().Defaults(APIElem::Object, 0);
  object.userData = HostCore::StoredUserData{1, 0x5757, 12, block};
  object.record.object.libInd = HostCore::FindLibraryPart("TK_PANEL");
  ASSERT_GT(object.record.object.libInd, 0);
  for (int32_t type : {APIElem::Window, APIElem::Door, APIElem::Lamp, APIElem::Zone, APIElem::Wall, APIElem::Slab}) {
    auto& other = HostCore::ElementDatabase::Instance().Defaults(type, 0);
    other.userData = object.userData;
    if (type != APIElem::Wall && type != APIElem::Slab)
      other.record.object.libInd = object.record.object.libInd;
  }
  struct Case {
    int32_t type;
    std::vector<int16_t> styles;
  };
  const std::vector<int16_t> marked = {0, 0, 32, 32, 32, 0}, plain = {0, 0, 0, 0, 0, 0};
  for (const Case& c : {Case{APIElem::Object, marked}, Case{APIElem::Window, marked}, Case{APIElem::Door, marked},
                        Case{APIElem::Lamp, marked}, Case{APIElem::Zone, marked}, Case{APIElem::Wall, plain},
                        Case{APIElem::Slab, plain}}) {
    Play("settings " + std::to_string(c.type) + "\ndialog settings page 32500 select 2 0\ndialog settings click 2\n");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(Styles(shown.back()), c.styles) << c.type;
  }
}

// The panel answers the host only for its own reference number.
TEST_F(SettingsPage, AWrongReferenceNumberIsRefused) {
  void* page = nullptr;
  API_TabControlRef tab{1, 3};
  EXPECT_EQ(TakeoffPanelCreate(TakeoffPanelRefCon + 1, &tab, nullptr, &page), TakeoffPanelRefused);
  EXPECT_EQ(page, nullptr);
  EXPECT_EQ(TakeoffPanelDestroy(TakeoffPanelRefCon + 1), NoError);
  TakeoffReleasePanel();
  EXPECT_EQ(TakeoffPanelCreate(TakeoffPanelRefCon, &tab, nullptr, &page), TakeoffPanelRefused);
}

}  // namespace
