/*
 * Checks the global TakeoffModel: how ComputeQuantities turns elements into quantity records, how
 * SortQuantitiesByKind filters and counts those records, and how a CQuantityReal row is built from
 * parallel lists. Where elements are measured, the measuring step is replaced through
 * TakeoffData::measureElement, so the results depend on the links and components a test inserts
 * and not on geometry. The tests fill the shared globals TakeoffModel and TakeoffSettings directly
 * and then call the method under test.
 */
#include <vector>

#include "host/api/APIDatabase.h"
#include "host/api/HostOperations.h"
#include "tests/takeoff/quantities/QuantityFixture.h"

namespace {

using TakeoffModelTest = QuantityFixture;

// Type IDs in the order MeasureAsZero saw them. The list outlives a test, so a test that reads it
// clears it first.
std::vector<int32_t> measuredTypes;

// Measures every element as a zero record of its kind, as the host's measuring would.
void MeasureAsZero(TakeoffData& model, int32_t& position, bool withLinks) {
  measuredTypes.push_back(model.elements[position].header.typeID);
  static const API_WallQuantity zero{};
  API_OpeningSecondQuantity second{};
  MeasuredElement measured;
  measured.record = &zero;
  // The second record is a local, so this pointer is valid only until the function returns.
  measured.second = &second;
  model.AddMeasuredQuantities(position, withLinks, measured);
}

int32_t CurrentDatabase() {
  API_DatabaseInfo info{};
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &info, nullptr), NoError);
  return info.typeID;
}

TEST_F(TakeoffModelTest, NoElementsOnlySwitchesToTheFloorPlan) {
  EXPECT_EQ(TakeoffModel.ComputeQuantities(true), NoError);
  EXPECT_EQ(CurrentDatabase(), APIWind::FloorPlan);
  EXPECT_EQ(TakeoffModel.quantities.GetCount(), 0);
}

TEST_F(TakeoffModelTest, ElementsWithoutAMeasureOrADatabaseGetNoRecord) {
  measuredTypes.clear();
  TakeoffData::measureElement = MeasureAsZero;
  TakeoffModel.components.Insert(Comp("A.1", "Paint", "Paint", "mq", 2.0), -1);
  const API_Element wall = Make(APIElem::Wall);
  // The link's formula is the constant 3, so the wall's result is 3.0 although everything measured
  // is zero.
  SetUserData(wall.header, Record(CUData()) + Record(Link("A.1", "3")));
  API_Element circle{};
  circle.header.typeID = 22;
  const API_Element slab = Make(APIElem::Slab);
  for (const API_Element& e : {wall, circle, slab})
    TakeoffModel.elements.Insert(e, -1);
  CDatabase unknown;
  unknown.info.typeID = 99;
  TakeoffModel.databases.Insert(unknown, -1);
  // This list runs parallel to elements: -1 names no database, and the wall is still measured with
  // it, while 0 picks the entry of type 99 inserted above.
  TakeoffModel.elementDatabases.Insert(-1, -1);
  TakeoffModel.elementDatabases.Insert(-1, -1);
  TakeoffModel.elementDatabases.Insert(0, -1);  // the slab's database cannot be made current
  // A leftover row and total, planted so that the checks below show ComputeQuantities resetting
  // both.
  TakeoffModel.rows.Insert(CQuantityReal(), -1);
  TakeoffModel.total = 5.0;
  EXPECT_EQ(TakeoffModel.ComputeQuantities(true), NoError);
  EXPECT_EQ(measuredTypes, (std::vector<int32_t>{APIElem::Wall}));
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), 1);
  const CQuantity& q = TakeoffModel.quantities[0];
  ASSERT_EQ(q.results.GetCount(), 1);
  EXPECT_EQ(q.results[0], 3.0);
  EXPECT_EQ(TakeoffModel.rows.GetCount(), 0);
  EXPECT_EQ(TakeoffModel.total, 0.0);
  EXPECT_EQ(TakeoffLinks.components.GetCount(), 0);  // emptied after each element
  EXPECT_EQ(CurrentDatabase(), APIWind::FloorPlan);

  // A second run replaces the records instead of adding to them, and without links the wall's
  // record has no results.
  TakeoffModel.ComputeQuantities(false);
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), 1);
  EXPECT_EQ(TakeoffModel.quantities[0].results.GetCount(), 0);
}

TEST_F(TakeoffModelTest, SortByKindFollowsTheSwitches) {
  using HostOps::FourCC;
  auto add = [](int32_t type, int32_t variation) {
    API_Element e{};
    e.header.typeID = type;
    e.header.variationID = variation;
    TakeoffModel.quantities.Insert(CQuantity(e, MeasuredElement{}), -1);
  };
  add(APIElem::Object, FourCC("SYST"));
  add(APIElem::Wall, 0);
  add(APIElem::Object, 0);
  add(APIElem::Line, 0);
  add(APIElem::Object, FourCC("SKLT"));
  for (int16_t& s : TakeoffSettings.elementKinds)
    s = 0;
  // Switch 0 takes the wall and switch 9 the three objects, so 4 of the 5 records remain. Switches
  // 11 and 23 are on but match none of them.
  TakeoffSettings.elementKinds[0] = 1;
  TakeoffSettings.elementKinds[9] = 1;
  TakeoffSettings.elementKinds[11] = 1;
  TakeoffSettings.elementKinds[23] = 1;
  int32_t counts[24];
  // No count can be -7, so a 0 found later proves that the sort wrote that entry.
  for (int32_t& c : counts)
    c = -7;
  TakeoffModel.SortQuantitiesByKind(counts);
  ASSERT_EQ(TakeoffModel.quantities.GetCount(), 4);  // the line's kind is off
  EXPECT_EQ(TakeoffModel.quantities[0].elementType, APIElem::Wall);
  // Within one switch the records keep their insertion order: SYST at 1, the plain object at 2,
  // SKLT at 3.
  EXPECT_EQ(TakeoffModel.quantities[1].variation, FourCC("SYST"));  // every object goes to switch 9
  EXPECT_EQ(TakeoffModel.quantities[3].variation, FourCC("SKLT"));
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[9], 3);
  EXPECT_EQ(counts[11], 0);
  // Kinds that are switched off get a count of 0 too, and are not left at -7.
  EXPECT_EQ(counts[7], 0);
  EXPECT_EQ(counts[14], 0);

  for (int16_t& s : TakeoffSettings.elementKinds)
    s = 0;
  TakeoffModel.SortQuantitiesByKind(counts);
  EXPECT_EQ(TakeoffModel.quantities.GetCount(), 0);
  counts[3] = 42;
  TakeoffModel.SortQuantitiesByKind(counts);  // nothing to sort: the counts stay
  EXPECT_EQ(counts[3], 42);
}

TEST_F(TakeoffModelTest, RowsOfAQuantityRecord) {
  ZR_List<Comp> components;
  components.Insert(Comp("1", "d", "b", "u", 1.0), -1);
  components.Insert(Comp("2", "d", "b", "u", 1.0), -1);
  // One flag for two components: the second has no entry of its own and must come out as not
  // missing. The lists seconds and descriptions stay empty altogether.
  ZR_List<bool> missing;
  missing.Insert(true, -1);
  ZR_List<double> results, seconds;
  results.Insert(2.5, -1);
  results.Insert(3.5, -1);
  ZR_List<CFormulaNumEnum> states;
  states.Insert(NumValid, -1);
  states.Insert(NumInfinite, -1);
  ZR_List<ZR_String> descriptions;
  IntPair pair{6, 9};
  const CQuantityReal row(pair, components, missing, results, states, seconds, descriptions, "t1", "t2", "t3", 4);
  ASSERT_EQ(row.components.GetCount(), 2);
  EXPECT_TRUE(row.components[0].missing);
  EXPECT_FALSE(row.components[1].missing);
  // Entry i of results and states goes to component i, while "t3" and 4 are given once for the row
  // and still reach the component.
  EXPECT_EQ(row.components[1].quantity, 3.5);
  EXPECT_EQ(row.components[1].status, NumInfinite);
  EXPECT_STREQ(row.components[1].text3.GetText(), "t3");
  EXPECT_EQ(row.components[1].number, 4);
  EXPECT_EQ(row.pair.second, 9);
  // The two-text form fills fourthText first and then secondText; the other texts stay empty.
  const CQuantityReal texts(ZR_String("a"), ZR_String("b"));
  EXPECT_STREQ(texts.fourthText.GetText(), "a");
  EXPECT_STREQ(texts.secondText.GetText(), "b");
  EXPECT_STREQ(texts.thirdText.GetText(), "");
  // The WithFirst tag selects the three-text form, whose arguments go to the first, fourth and
  // second text in that order.
  const CQuantityReal first(CQuantityReal::WithFirst{}, "x", "y", "z");
  EXPECT_STREQ(first.firstText.GetText(), "x");
  EXPECT_STREQ(first.fourthText.GetText(), "y");
  EXPECT_STREQ(first.secondText.GetText(), "z");
}

}  // namespace
