// The operations on one named parameter of a placed object: orientation, the edit-view marker, the 3D
// polyline test of a selection item, and the neutral values that end the edit view.
#include "freeform/model/ShapeExchange.h"
#include "tests/freeform/FreeFormSession.h"

namespace {

// Runs the named-parameter operations against objects placed in the test host. Each test places
// its objects, calls the operation, then checks the answer together with the parameters, the host
// journal or the current database. Parts lacking a parameter are made by renaming it in the text
// of an existing part and loading the result as a second library. Refusals set on the host are
// cleared straight after the checks that need them, so that later host calls go through.
class ShapeObject : public FreeFormSession {
protected:
  // A fatal failure in the base SetUp only returns from that function, so it has to be tested here
  // before the library is added.
  void SetUp() override {
    FreeFormSession::SetUp();
    if (!HasFatalFailure())
      AddShapeLibrary();
  }
};

TEST_F(ShapeObject, OrientationReadsBothOrReportsTheMissingOne) {
  const API_Element both = PlaceShape(kShapeCone, [](ZR_ParamAccessor& p) {
    p.SetDouble("angoletto", 0.25);
    p.SetDouble("rotazione", 0.5);
  });
  // Starting at 9 shows that both outputs are really written.
  double a = 9, r = 9;
  EXPECT_TRUE(ReadShapeOrientation(both.header, a, r));
  EXPECT_EQ(a, 0.25);
  EXPECT_EQ(r, 0.5);

  // A part without "angoletto": false, and "rotazione" is still copied.
  const std::string part = PartText("VN_CUTPLANE");
  std::string renamed = part;
  // The parameter name is replaced with its quotes, so only the whole name matches. If the text
  // did not contain it, find would return npos and replace would throw.
  renamed.replace(renamed.find("\"angoletto\""), 11, "\"angolino\"");
  // The part gets its own name, so that the lookup below finds the altered part and not the
  // original.
  renamed.replace(renamed.find("VN_CUTPLANE"), 11, "XX_CUTPLANE");
  AddLibrary("Other.lib", {{"XX_CUTPLANE", renamed}});
  API_Element element{};
  element.header.typeID = APIElem::Object;
  element.header.layer = 1;
  element.object.libInd = ZR_FindLibPart("XX_CUTPLANE", ZR_LibPartTypeObject);
  API_ElementMemo memo{};
  ASSERT_EQ(HostLibPartGetParams(element.object.libInd, nullptr, nullptr, nullptr, &memo.params), NoError);
  // Edits the memo's parameters before the element is created, so the placed object starts with
  // 1.5.
  ZR_ParamAccessor(memo.params, true, true).SetDouble("rotazione", 1.5);
  ASSERT_EQ(HostElementCreate(&element, &memo), NoError);
  HostElementMemoFree(&memo);
  EXPECT_FALSE(ReadShapeOrientation(element.header, a, r));
  // The missing value is set to 0; it does not keep the 0.25 left by the first call.
  EXPECT_EQ(a, 0);
  EXPECT_EQ(r, 1.5);

  HostCore::RefuseOperation("HostElementMemoGet", APIERR_BADID);
  EXPECT_FALSE(ReadShapeOrientation(both.header, a, r));
  HostCore::ClearRefusals();
}

TEST_F(ShapeObject, EditViewMarker) {
  // Only -1 marks an object as being in the edit view; 1, which the edit mode writes, does not.
  for (double value : {-1.0, 0.0, 1.0}) {
    const API_Element object = PlaceShape(kShapePrism, [value](ZR_ParamAccessor& p) { p.SetDouble("in_editing", value); });
    EXPECT_EQ(IsShapeInEditing(object.header), value == -1.0) << value;
  }
  // The edit mode writes 1 and 0.
  const API_Element object = PlaceShape(kShapeSweep);
  ASSERT_TRUE(SetShapeEditing(object.header, 1.0));
  API_Elem_Head now = object.header;
  EXPECT_EQ(ParamsOf(now).GetDouble("in_editing"), 1.0);
  EXPECT_FALSE(IsShapeInEditing(now));

  // Without "in_editing" the memo still goes to the host.
  std::string part = PartText("Qvale_CONE");
  part.replace(part.find("\"in_editing\""), 12, "\"in_edition\"");
  part.replace(part.find("Qvale_CONE"), 10, "Other_CONE");
  AddLibrary("Other.lib", {{"Other_CONE", part}});
  API_Element cone{};
  cone.header.typeID = APIElem::Object;
  cone.header.layer = 1;
  cone.object.libInd = ZR_FindLibPart("Other_CONE", ZR_LibPartTypeObject);
  API_ElementMemo memo{};
  ASSERT_EQ(HostLibPartGetParams(cone.object.libInd, nullptr, nullptr, nullptr, &memo.params), NoError);
  ASSERT_EQ(HostElementCreate(&cone, &memo), NoError);
  HostElementMemoFree(&memo);
  // There is nothing to write here, so the result rests on the host's answer. The refusal below
  // turns it into false, which shows that the change call is made even without the parameter.
  EXPECT_TRUE(SetShapeEditing(cone.header, 1.0));
  HostCore::RefuseOperation("HostElementChangeParams", APIERR_BADID);
  EXPECT_FALSE(SetShapeEditing(cone.header, 0.0));
  HostCore::ClearRefusals();
}

TEST_F(ShapeObject, PolylineTestOfASelectionItemSwitchesBackToThe3DDatabase) {
  const API_Element polyline = PlaceShape(kShapePolyline3D);
  const API_Element prism = PlaceShape(kShapePrism);
  API_Neig item{};
  item.neigID = 1;
  item.guid = polyline.header.guid;
  EXPECT_TRUE(IsNeigPolyline3D(item));
  API_Neig other = item;
  other.guid = prism.header.guid;
  EXPECT_FALSE(IsNeigPolyline3D(other));

  Script("window 3d\n");
  HostCore::PlayScript();
  // Counts taken before the calls, so that switches already in the journal do not matter.
  const size_t plan = JournalWith("database kind 1").size();
  const size_t back = JournalWith("database kind 4").size();
  EXPECT_TRUE(IsNeigPolyline3D(item));
  EXPECT_FALSE(IsNeigPolyline3D(other));
  // Two calls, each switching to the plan database once and back once, whatever the answer.
  EXPECT_EQ(JournalWith("database kind 1").size(), plan + 2);
  EXPECT_EQ(JournalWith("database kind 4").size(), back + 2);
  API_WindowInfo front{};
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &front, nullptr), NoError);
  EXPECT_EQ(front.typeID, 4);

  // A refused switch answers false and leaves the 3D database current.
  HostCore::RefuseOperation("CDAT", APIERR_BADDATABASE);
  // The same item answered true above, so the false comes from the refused switch alone.
  EXPECT_FALSE(IsNeigPolyline3D(item));
  HostCore::ClearRefusals();
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &front, nullptr), NoError);
  EXPECT_EQ(front.typeID, 4);
}

TEST_F(ShapeObject, EndingTheEditViewWritesNeutralValuesByType) {
  // Each flag tells whether that group of values is reset for the type; where it is false, the
  // value set beforehand must survive.
  struct Case {
    int16_t type;
    bool modelType;
    bool up;
    bool down;
    bool offsets;
  } const cases[] = {{1, true, true, true, true},   {7, true, true, true, true},  {3, true, false, true, true},
                     {5, true, false, false, true}, {9, true, false, false, true}, {12, true, false, false, false},
                     {15, false, false, false, false}, {20, false, false, false, false}};
  for (const Case& c : cases) {
    const API_Element object = PlaceShape(c.type);
    API_ElementMemo memo{};
    ASSERT_EQ(HostElementMemoGet(&object.header.guid, &memo, 4), NoError);
    ZR_ParamAccessor p(memo.params, true, true);
    p.SetDouble("assi", 1);
    p.SetString("tipo_oggetto", "WIRE");
    // 0.5 differs from the neutral 0, so a reset value and an untouched one can be told apart. Not
    // every part has all these names, hence the Find guards below.
    for (const char* name : {"offset_X", "offset_Y", "R_up", "flag_up", "R_down", "res_down"})
      p.SetDouble(name, 0.5);
    for (int32_t row = 0; row < 10; ++row)
      p.SetArrayDouble("cutplane_direction", row, -1, 10);
    // Taken after the memo has been fetched, so that only calls made by ResetEditParams itself
    // would add lines.
    const size_t journal = HostCore::JournalLines().size();
    // Works on the memo alone; the accessor p refers to the same parameters and sees the changes
    // without another fetch.
    ResetEditParams(object, memo);
    EXPECT_EQ(HostCore::JournalLines().size(), journal) << "no host call";
    // Reset for every type in the table, even for 15 and 20, whose flags are all false.
    EXPECT_EQ(p.GetDouble("assi"), 0) << c.type;
    if (p.Find("tipo_oggetto") >= 0)
      EXPECT_STREQ(p.GetString("tipo_oggetto").GetText(), c.modelType ? "SURFACE" : "WIRE") << c.type;
    // Type 3 shows that the two ends are independent: R_up keeps 0.5 while res_down becomes 0.
    if (p.Find("R_up") >= 0)
      EXPECT_EQ(p.GetDouble("R_up"), c.up ? 0 : 0.5) << c.type;
    if (p.Find("res_down") >= 0)
      EXPECT_EQ(p.GetDouble("res_down"), c.down ? 0 : 0.5) << c.type;
    if (p.Find("offset_X") >= 0)
      EXPECT_EQ(p.GetDouble("offset_X"), c.offsets ? 0 : 0.5) << c.type;
    // All ten rows go from 10 to the neutral -1, for type 15 as well; of the types in the table
    // only 20 is left out.
    if (c.type <= 17)
      for (int32_t row = 0; row < 10; ++row)
        EXPECT_EQ(p.GetArrayDouble("cutplane_direction", row, -1), -1) << c.type;
    HostElementMemoFree(&memo);
  }
}

}  // namespace
