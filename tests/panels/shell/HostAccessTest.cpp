// The panel add-on's own host functions against the host in this process.
#include "tests/panels/PanelsSession.h"

#include <cmath>
#include <cstdio>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_Location.h"
#include "host/core/attributes/Attributes.h"
#include "panels/shell/HostAccess.h"

namespace {

using HostAccess = PanelsSession;

// IsAbsGreater answers whether the second magnitude is greater than the first: 0.001 against
// -0.002 is true, -3 against 2 is false. IsNearlyEqual needs the difference to be strictly below
// the tolerance's magnitude, so 5 passes for 5.5 but 0.5 fails for 0.5.
TEST(HostAccessNumbers, AbsoluteComparisonAndNearness) {
  struct Case {
    double a, b, tolerance;
    bool greater, near;
  };
  const Case cases[] = {
      {0.001, -0.002, 0.0, true, false},
      {0.001, 0.001, 0.0, false, false},   // equal magnitudes are not greater; a zero tolerance admits nothing
      {1.0, 1.25, 0.5, true, true},
      {1.0, 1.25, -0.5, true, true},       // the tolerance's sign does not matter
      {1.0, 1.5, 0.5, true, false},        // a difference equal to the tolerance is not near
      {-3.0, 2.0, 5.5, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAbsGreater(c.a, c.b), c.greater) << c.a << " " << c.b;
    EXPECT_EQ(IsNearlyEqual(c.a, c.b, c.tolerance), c.near) << c.a << " " << c.b << " " << c.tolerance;
  }
}

TEST_F(HostAccess, TheGuidTagIsStoredInItsLayoutAndReadsBack) {
  const API_Elem_Head fill = CreateOutline(APIElem::Fill, 2.0);
  const API_Elem_Head zone = CreateOutline(APIElem::Zone, 3.0);
  ASSERT_TRUE(SetElementGuidTag(fill, zone.guid));

  API_ElementUserData record{};
  // The record's data handle belongs to the caller, who kills it after reading. It has a fixed 300
  // bytes, with the GUID as zero-terminated text at its start.
  ASSERT_EQ(HostElementUserDataGet(&fill, &record), NoError);
  EXPECT_EQ(record.dataVersion, 1);
  EXPECT_EQ(record.platformSign, 0x5757);
  EXPECT_EQ(record.flags, 3);
  ASSERT_EQ(BMGetHandleSize(record.dataHdl), 300);
  EXPECT_STREQ(*record.dataHdl, ZR_GuidToString(zone.guid).GetText());
  BMKillHandle(&record.dataHdl);

  API_Guid read{};
  ASSERT_TRUE(GetElementGuidTag(fill, read));
  EXPECT_EQ(read, zone.guid);

  ASSERT_TRUE(ClearElementGuidTag(fill));
  EXPECT_FALSE(ClearElementGuidTag(fill));  // nothing left to clear: the host answers 0x810600DC
  // The output starts with a known GUID, so the checks can show that a failed read leaves the
  // caller's value alone.
  API_Guid unchanged = fill.guid;
  EXPECT_FALSE(GetElementGuidTag(fill, unchanged));
  EXPECT_EQ(unchanged, fill.guid);
  EXPECT_FALSE(GetElementGuidTag(zone, unchanged));  // never tagged
  EXPECT_EQ(unchanged, fill.guid);
}

TEST_F(HostAccess, PictureTypePrefixGoesBeforeTheData) {
  ZR_Picture gif{2, BMAllocateHandle(3, 0, 0)};
  std::memcpy(*gif.data, "GIF", 3);
  ASSERT_TRUE(PrefixPictureType(gif));
  // The seven characters of "vnd/GIF", a zero byte and the three data bytes make 11. The expected
  // string is given its length because the zero in the middle would otherwise end it.
  ASSERT_EQ(BMGetHandleSize(gif.data), 11);
  EXPECT_EQ(std::string(*gif.data, 11), std::string("vnd/GIF\0GIF", 11));
  BMKillHandle(&gif.data);

  ZR_Picture other{8, BMAllocateHandle(3, 0, 0)};
  std::memcpy(*other.data, "abc", 3);
  // Kind 8 has no type text. That counts as success, and the data stays without a prefix or a zero
  // byte.
  ASSERT_TRUE(PrefixPictureType(other));
  EXPECT_EQ(std::string(*other.data, BMGetHandleSize(other.data)), "abc");
  BMKillHandle(&other.data);

  const std::pair<int32_t, const char*> texts[] = {{1, "vnd/BMP"}, {3, "vnd/TIFF"}, {4, "vnd/JPG"},
                                                   {5, "vnd/PICH"}, {0, ""}, {6, ""}};
  for (const auto& [kind, text] : texts) {
    // The string starts with "x" to show that a kind without a text empties it and does not leave
    // the old content.
    ZR_String out("x");
    PictureTypeText(kind, out);
    EXPECT_STREQ(out.GetText(), text) << kind;
  }
}

TEST_F(HostAccess, LastStoryIndexAndItsRefusal) {
  API_StoryInfo info{};
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("GSTO"), &info, nullptr), NoError);
  // The story request hands over a handle along with the index. The caller has to release it, even
  // when it wants just the number.
  GSHandle data = reinterpret_cast<GSHandle>(info.data);
  BMKillHandle(&data);
  EXPECT_EQ(GetLastStoryIndex(), info.lastStory);
  HostCore::RefuseOperation("GSTO", APIERR_GENERAL);
  // A refused request gives -32768, the lowest 16-bit value, so a caller can tell it from 0, which
  // may be a real story.
  EXPECT_EQ(GetLastStoryIndex(), -32768);
}

TEST_F(HostAccess, RotatedRectangleFeedbackDrawsItsFourSides) {
  const double angle = M_PI / 6;
  // The feedback function receives nothing but the cursor, so the first corner and the angle must
  // be set beforehand.
  SetRotatedRectangleFrame({1.0, 1.0, 0.0}, angle);
  const API_Coord3D cursor{3.0, 2.0, 0.0};
  RotatedRectangleFeedback(&cursor);
  std::vector<std::array<double, 4>> lines;
  for (const std::string& line : JournalWith("feedback line ")) {
    std::array<double, 4> l{};
    double z1 = 0, z2 = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "feedback line %lf %lf %lf to %lf %lf %lf", &l[0], &l[1], &z1, &l[2], &l[3], &z2), 6)
        << line;
    lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), 4u);
  // The corner on the first point's side line is the cursor projected onto it; the other completes it.
  const double along = (cursor.x - 1.0) * std::cos(angle) + (cursor.y - 1.0) * std::sin(angle);
  const double c1x = 1.0 + along * std::cos(angle), c1y = 1.0 + along * std::sin(angle);
  const double c2x = 1.0 + cursor.x - c1x, c2y = 1.0 + cursor.y - c1y;
  const std::array<double, 4> expected[] = {
      {1, 1, c1x, c1y}, {c1x, c1y, 3, 2}, {3, 2, c2x, c2y}, {c2x, c2y, 1, 1}};
  // The sides are compared in drawing order, going round from the first point and back to it. The
  // tolerance allows for values read back from printed text.
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_NEAR(lines[i][k], expected[i][k], 1e-3) << "line " << i << " value " << k;
}

TEST_F(HostAccess, ElementReadsAndMemoUpdatesGoThroughTheHead) {
  AddLibrary("parts", {{"Brevanto FLOOR", CoveringPart("Brevanto FLOOR")}});
  const API_Elem_Head object = CreateObject(1, 7);
  API_Element element{};
  API_ElementMemo memo{};
  ASSERT_EQ(GetElementAndMemoByHead(&element, &memo, object), NoError);
  EXPECT_EQ(element.header.guid, object.guid);
  ZR_ParamAccessor accessor(memo.params, true, true);
  EXPECT_EQ(ParamAccessorSelect(accessor, "IDospite"), 1);
  EXPECT_EQ(accessor.current, 1);
  // An unknown name also resets the current index to -1, so the accessor does not go on pointing
  // at the parameter selected before.
  EXPECT_EQ(ParamAccessorSelect(accessor, "missing"), -1);
  EXPECT_EQ(accessor.current, -1);
  // Setting by name works although the selection above has just failed. The change is made in the
  // memo and reaches the element with the update, so the memo must not be freed before that.
  accessor.SetDouble("IDospite", 12);
  ASSERT_EQ(UpdateElementMemo(object, &memo), NoError);
  HostElementMemoFree(&memo);
  // The host places a changed object anew, at the next index.
  int32_t count = 0;
  ASSERT_EQ(HostElementGetCount(APIElem::Object, &count), NoError);
  ASSERT_EQ(GetElementAndMemo(&element, &memo, APIElem::Object, count), NoError);
  EXPECT_EQ(ZR_ParamAccessor(memo.params, true, true).GetDouble("IDospite"), 12.0);
  HostElementMemoFree(&memo);

  ZR_String name;
  EXPECT_TRUE(GetLibPartNameChecked(1, name));
  EXPECT_STREQ(name.GetText(), "Brevanto FLOOR");
  HostCore::SetLibraryPartMissing(1, true);
  // Two failures are tried, a part marked missing and an index without a part. The name is emptied
  // as well, so that a caller who ignores the result does not go on with the earlier name.
  EXPECT_FALSE(GetLibPartNameChecked(1, name));
  EXPECT_FALSE(GetLibPartNameChecked(9, name));
  EXPECT_STREQ(name.GetText(), "");

  ZR_List<API_Elem_Head> heads;
  heads.Insert(object, -1);
  GSHandle neigs = nullptr;
  ASSERT_TRUE(ZR_ElemHeadsToNeigs(heads, &neigs));
  // One head gives a handle of exactly one API_Neig, with no extra entry at the end. The caller
  // kills it.
  EXPECT_EQ(BMGetHandleSize(neigs), static_cast<GSSize>(sizeof(API_Neig)));
  BMKillHandle(&neigs);

}

// A material's name and surface colour; a material the host cannot read gives black and its error.
TEST_F(HostAccess, MaterialNameAndSurfaceColour) {
  ZR_String name;
  ASSERT_EQ(GetAttributeName(2, API_MaterialID, name), NoError);
  EXPECT_STREQ(name.GetText(), "Oak Parquet");
  double red = -1, green = -1, blue = -1;
  ASSERT_EQ(GetMaterialColor(2, red, green, blue), NoError);
  EXPECT_EQ(red, 0.72);
  EXPECT_EQ(green, 0.53);
  EXPECT_EQ(blue, 0.32);
  ASSERT_TRUE(HostCore::SetAttributeReadable(API_MaterialID, 2, false));
  // The three indices are the material just made unreadable, zero, and one far beyond the list.
  // Starting the colours at -1 makes an output that was never written show up in the sum.
  for (int16_t index : {int16_t{2}, int16_t{0}, int16_t{999}}) {
    red = green = blue = -1;
    EXPECT_EQ(GetMaterialColor(index, red, green, blue), APIERR_BADID) << index;
    EXPECT_EQ(red + green + blue, 0.0) << index;
  }
}

TEST_F(HostAccess, APointInputCarriesItsEightCursorShapes) {
  API_GetPointType input{};
  // The eight shapes travel inside the input record, so they are filled in before the request. The
  // journal must show them in the order given here.
  FillCursorSet(input.cursorSet, 38, 29, 31, 30, 32, 33, 34, 35);
  Script("click 1 2\n");
  ASSERT_EQ(HostInterfaceRequest(HostOps::FourCC("IPOI"), &input, nullptr), NoError);
  EXPECT_TRUE(HostCore::JournalContains("point input cursors 38 29 31 30 32 33 34 35"));
}

TEST_F(HostAccess, TheTwoMessageDialogs) {
  // Both answers are queued beforehand because each dialog runs inside the call that opens it. Its
  // state can be read only once it has closed.
  Script("dialog 32733 click 1\ndialog 32735 click 2\n");
  ShowObjectCreatedMessage();
  const DGHost::DialogState created = *DGHost::LastClosedDialog(32733);
  EXPECT_EQ(created.Item(4).text, "Object successfully created!");
  EXPECT_FALSE(created.Item(2).visible);
  EXPECT_EQ(created.width, 300);
  EXPECT_EQ(created.height, 120);
  ShowPictureDialog(32517);
  const DGHost::DialogState picture = *DGHost::LastClosedDialog(32735);
  EXPECT_EQ(picture.title, "About...");
  EXPECT_EQ(picture.Item(2).text, "Cancel");
  // The id passed in is handed on to the dialog's picture item.
  EXPECT_EQ(picture.Item(3).picture, 32517);
  EXPECT_EQ(picture.width, 380);
}

}  // namespace

namespace {

// The fixture builds a small family of parts: the second panel descends from the first, the first
// from the subtype, and "Other" from neither. A fill stays selected and the tool's default part is
// noted, so the tests can see whether the dialog's side effects are undone.
class ChooseLibPart : public PanelsSession {
protected:
  void SetUp() override {
    PanelsSession::SetUp();
    // The value of A differs from part to part, so a parameter list read later shows which part it
    // came from.
    auto part = [](const std::string& name, const std::string& identity, const std::string& subtype, double a) {
      return "{\"name\": \"" + name + "\", \"identity\": \"" + identity + "\", \"subtype\": \"" + subtype +
             "\", \"A\": " + std::to_string(a) + ", \"parameters\": [{\"name\": \"A\", \"type\": \"length\", \"value\": " +
             std::to_string(a) + "}, {\"name\": \"B\", \"type\": \"length\", \"value\": 0.5}]}";
    };
    AddLibrary("parts", {{"a_subtype", part("Panel Subtype", kSubtype, "", 1.0)},
                         {"b_panel1", part("F_Panel 01", kPanel1, kSubtype, 0.6)},
                         {"c_panel2", part("F_Panel 02", kPanel2, kPanel1, 0.8)},
                         {"d_other", part("Other", kOther, "", 2.0)}});
    panel1 = ZR_FindLibPart("F_Panel 01", 4);
    panel2 = ZR_FindLibPart("F_Panel 02", 4);
    API_Element defaults{};
    defaults.header.typeID = APIElem::Object;
    ASSERT_EQ(HostElementGetDefaults(&defaults, nullptr), NoError);
    defaultPart = defaults.object.libInd;
    fill = CreateOutline(APIElem::Fill, 1.0);
    API_Element element{};
    element.header = fill;
    ZR_List<API_Element> selection;
    selection.Insert(element, -1);
    ASSERT_TRUE(ZR_SelectElements(selection, true));
  }
  static int32_t DefaultPart() {
    API_Element defaults{};
    defaults.header.typeID = APIElem::Object;
    HostElementGetDefaults(&defaults, nullptr);
    return defaults.object.libInd;
  }
  static int32_t SelectedCount() {
    ZR_List<API_Elem_Head> heads;
    ZR_ReadSelectedHeads(heads, true, 0, false, false, 0);
    return heads.GetCount();
  }
  static constexpr const char* kSubtype = "{11111111-1111-1111-1111-111111111111}-{00000000-0000-0000-0000-000000000000}";
  static constexpr const char* kPanel1 = "{22222222-2222-2222-2222-222222222222}-{00000000-0000-0000-0000-000000000000}";
  static constexpr const char* kPanel2 = "{33333333-3333-3333-3333-333333333333}-{00000000-0000-0000-0000-000000000000}";
  static constexpr const char* kOther = "{44444444-4444-4444-4444-444444444444}-{00000000-0000-0000-0000-000000000000}";
  int32_t panel1 = 0, panel2 = 0, defaultPart = 0;
  API_Elem_Head fill{};
};

TEST_F(ChooseLibPart, OffersTheSubtypeChoosesAndPutsDefaultsAndSelectionBack) {
  Script("dialog OBJS choose \"F_Panel 02\"\n");
  int32_t libInd = panel1;
  GSHandle params = nullptr;
  // The index goes in as the preselected part and comes back as the chosen one. The parameters are
  // those of the chosen part, with A at 0.8 and not the first panel's 0.6, and the caller frees
  // them.
  ASSERT_EQ(ChooseLibPartInSettingsDialog(libInd, &params, kSubtype, APIElem::Object, 0, true), NoError);
  EXPECT_TRUE(HostCore::JournalContains("object settings offer \"F_Panel 01\", \"F_Panel 02\""));
  EXPECT_EQ(libInd, panel2);
  ASSERT_NE(params, nullptr);
  EXPECT_DOUBLE_EQ(ZR_ParamAccessor(params, true, true).GetDouble("A"), 0.8);
  HostLibPartParamsFree(&params);
  // The tool pointed at the preselected part while the dialog ran, and is back afterwards.
  EXPECT_EQ(JournalWith("defaults changed for type 6").size(), 2u);
  EXPECT_EQ(DefaultPart(), defaultPart);
  EXPECT_TRUE(HostCore::JournalContains("selection cleared"));
  // The selection was cleared for the dialog, so a count of 1 means that the fill has been
  // selected again.
  EXPECT_EQ(SelectedCount(), 1);
}

TEST_F(ChooseLibPart, ACancelIsAnsweredAndChangesNothing) {
  Script("dialog OBJS cancel\n");
  int32_t libInd = panel1;
  // A null parameter pointer is accepted when the caller wants the index alone. A cancel leaves
  // that index as it was, and still puts back the defaults and the selection.
  EXPECT_EQ(ChooseLibPartInSettingsDialog(libInd, nullptr, kSubtype, APIElem::Object, 0, true), APIERR_CANCEL);
  EXPECT_EQ(libInd, panel1);
  EXPECT_EQ(DefaultPart(), defaultPart);
  EXPECT_EQ(SelectedCount(), 1);

  // Without the restore flag the tool keeps pointing at the preselected part.
  Script("dialog OBJS choose \"F_Panel 01\"\n");
  // A null subtype puts no limit on the choice, so all four parts are offered, the subtype's own
  // part and "Other" among them.
  ASSERT_EQ(ChooseLibPartInSettingsDialog(libInd, nullptr, nullptr, APIElem::Object, 0, false), NoError);
  EXPECT_EQ(DefaultPart(), panel1);
  EXPECT_TRUE(HostCore::JournalContains("object settings offer \"Panel Subtype\", \"F_Panel 01\", \"F_Panel 02\", \"Other\""));
}

TEST_F(ChooseLibPart, APartOutsideTheSubtypeIsNotPreselectedAndUnreadableParametersAreRefused) {
  Script("dialog OBJS choose \"F_Panel 01\"\n");
  int32_t libInd = ZR_FindLibPart("Other", 4);
  ASSERT_EQ(ChooseLibPartInSettingsDialog(libInd, nullptr, kSubtype, APIElem::Object, 0, true), NoError);
  EXPECT_EQ(libInd, panel1);
  // A preselected part outside the subtype is passed over, so the tool's defaults are never
  // touched and there is nothing to put back.
  EXPECT_TRUE(JournalWith("defaults changed").empty());

  HostCore::SetLibraryPartMissing(panel2, true);
  libInd = panel2;
  // The missing part's parameters cannot be read, so the call ends with -7003 and no script line
  // is needed for a dialog. The defaults are still those of the start.
  EXPECT_EQ(ChooseLibPartInSettingsDialog(libInd, nullptr, nullptr, APIElem::Object, 0, true), -7003);
  EXPECT_EQ(DefaultPart(), defaultPart);
}

}  // namespace

namespace {

// The fixture takes a snapshot of the 3D window, the projection and the three rendering sets
// before and after a render. The function under test changes these settings in the host for the
// picture and must put them back, whether the render succeeds or fails.
class RenderPreview : public PanelsSession {
protected:
  struct Settings {
    API_3DWindowInfo window{};
    API_3DProjectionInfo projection{};
    API_RenderingSets sets[3]{};
    // Field by field: the records' padding bytes are not the host's.
    bool operator==(const Settings& o) const {
      auto sameSet = [](const API_RenderingSets& a, const API_RenderingSets& b) {
        return a.imageWidth == b.imageWidth && a.imageHeight == b.imageHeight && a.resolution == b.resolution;
      };
      return window.imageWidth == o.window.imageWidth && window.imageHeight == o.window.imageHeight &&
             projection.kind == o.projection.kind && projection.azimuth == o.projection.azimuth &&
             projection.viewAngle == o.projection.viewAngle && projection.sunAngle == o.projection.sunAngle &&
             sameSet(sets[0], o.sets[0]) && sameSet(sets[1], o.sets[1]) && sameSet(sets[2], o.sets[2]);
    }
  };
  static Settings Read() {
    Settings s{};
    HostEnvironmentRequest(HostOps::FourCC("GW3D"), &s.window, nullptr);
    HostEnvironmentRequest(HostOps::FourCC("GP3D"), &s.projection, nullptr);
    // The request takes the number of the set through its pointer argument, so the number is cast
    // and not passed by address.
    for (intptr_t set = 0; set < 3; ++set)
      HostEnvironmentRequest(HostOps::FourCC("GREN"), &s.sets[set], reinterpret_cast<void*>(set));
    return s;
  }
  void SetUp() override {
    PanelsSession::SetUp();
    // The rendered picture passes through a temporary file in this folder, so the folder must
    // exist before a render starts.
    std::filesystem::create_directories(TemporaryFile().parent_path());  // the add-on's folder
  }
  static std::filesystem::path TemporaryFile() {
    return std::filesystem::path(ZR_GetAddOnLocation(true).GetPath().GetText()) / "ImageTmp.gif";
  }
};

TEST_F(RenderPreview, AnUnknownKindAsksTheHostNothing) {
  ZR_Picture picture{0, nullptr};
  const std::size_t lines = HostCore::JournalLines().size();
  EXPECT_FALSE(RenderPreviewPicture(picture, 21, nullptr, nullptr, nullptr, nullptr, nullptr, true));
  // The kind is checked before the first host request, so a refused kind has no settings to
  // restore and leaves no trace in the journal.
  EXPECT_EQ(HostCore::JournalLines().size(), lines);
  EXPECT_EQ(picture.data, nullptr);
}

TEST_F(RenderPreview, AGifOfTheViewWithEverySettingPutBack) {
  // The preview shows the selection.
  API_Element zone{}, object{};
  zone.header = CreateOutline(APIElem::Zone, 4.0);
  AddLibrary("parts", {{"Brevanto FLOOR", CoveringPart("Brevanto FLOOR")}});
  object.header = CreateObject(1, 0);
  ZR_List<API_Element> selection;
  selection.Insert(zone, -1);
  selection.Insert(object, -1);
  ASSERT_TRUE(ZR_SelectElements(selection, true));
  const Settings before = Read();
  API_3DWindowInfo window{200, 150, {}};
  API_3DProjectionInfo projection = before.projection;
  // The azimuth is set on a copy of the host's own projection, so the other projection values stay
  // valid.
  projection.azimuth = 30.0;
  API_RenderingSets set{800, 600, 96.0, {}};
  ZR_Picture picture{0, nullptr};
  ASSERT_TRUE(RenderPreviewPicture(picture, APIRenderKind::Gif, &window, &projection, &set, &set, &set, true));
  ASSERT_NE(picture.data, nullptr);
  // The prefix takes 8 bytes and a GIF signature 6, so more than 14 means that there is picture
  // data behind them. The buffer belongs to the caller, who kills it.
  ASSERT_GT(BMGetHandleSize(picture.data), 14);
  EXPECT_EQ(std::string(*picture.data, 12), std::string("vnd/GIF\0GIF8", 12));
  BMKillHandle(&picture.data);
  const std::vector<std::string> rendered = JournalWith("rendered ");
  ASSERT_EQ(rendered.size(), 1u);
  EXPECT_NE(rendered[0].find(" 200x150 as GIF"), std::string::npos);
  // An empty scene would also give a picture of the right size, so the test makes sure that the
  // selected zone and object were drawn.
  EXPECT_EQ(rendered[0].find("rendered 0 edges"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(TemporaryFile()));
  const Settings after = Read();
  EXPECT_TRUE(after == before);
  EXPECT_TRUE(HostCore::JournalContains("3D window shows everything"));
}

TEST_F(RenderPreview, ARefusedRenderAnswersFalseWithTheSettingsRestored) {
  const Settings before = Read();
  API_3DWindowInfo window{64, 64, {}};
  ZR_Picture picture{0, nullptr};
  // The refusal hits the render request itself, after the window size has been applied, so this
  // covers putting the settings back on the way out of a failure.
  HostCore::RefuseOperation("REND", APIERR_GENERAL);
  EXPECT_FALSE(RenderPreviewPicture(picture, APIRenderKind::Gif, &window, nullptr, nullptr, nullptr, nullptr, false));
  EXPECT_EQ(picture.data, nullptr);
  EXPECT_TRUE(Read() == before);
  EXPECT_FALSE(std::filesystem::exists(TemporaryFile()));
}

}  // namespace
