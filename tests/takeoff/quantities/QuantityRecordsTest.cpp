/*
 * Checks CQuantity, the record that answers an element's quantities, skins and parameters by name
 * and, when given component links, evaluates each link's formula and skip condition while it is
 * constructed. The tests fill host quantity structures by hand, hand them over through
 * MeasuredElement, and read back values or the results, states and descriptions, which share one
 * index per link. Most elements exist only as local structures; the parameter test and the end of
 * the run over several kinds create theirs in the host.
 */
#include <cmath>

#include "tests/takeoff/quantities/QuantityFixture.h"

namespace {

using QuantityRecords = QuantityFixture;

// The host record and the skin numbers are locals that end with this call, so the helper relies on
// CQuantity keeping its own copies. At most three skins can be asked for, and skinValues must hold
// as many values as skins says.
CQuantity Wall(double volume, int32_t columns = 0, int32_t skins = 0, const double* skinValues = nullptr) {
  API_WallQuantity record{};
  record.volume = volume;
  record.columnsNumber = columns;
  const int16_t numbers[3] = {1, 2, 3};
  API_Element element{};
  element.header.typeID = APIElem::Wall;
  std::strcpy(element.wall.idText, "W-01");
  MeasuredElement measured;
  measured.record = &record;
  measured.skinCount = skins;
  measured.skinNumbers = numbers;
  measured.skinValues = skinValues;
  return CQuantity(element, measured);
}

double Value(const CQuantity& q, const char* name, bool* isReal = nullptr, bool* found = nullptr) {
  bool real = true;
  double value = q.GetValue(ZR_String(name), real, found);
  if (isReal != nullptr)
    *isReal = real;
  return value;
}

TEST_F(QuantityRecords, QuantitiesByName) {
  const CQuantity wall = Wall(12.5, 3);
  bool isReal = true, found = true;
  EXPECT_EQ(Value(wall, "volume", &isReal), 12.5);
  EXPECT_TRUE(isReal);
  EXPECT_EQ(Value(wall, "columnsNumber", &isReal), 3.0);
  EXPECT_FALSE(isReal);
  // An unknown name answers 1.0, so only found tells it apart from a quantity that really measures
  // 1.
  EXPECT_EQ(Value(wall, "Volume", nullptr, &found), 1.0);
  EXPECT_FALSE(found);
  EXPECT_STREQ(wall.id.GetText(), "W-01");

  API_SlabQuantity slabRecord{};
  API_Element slab{};
  slab.header.typeID = APIElem::Slab;
  MeasuredElement measured;
  measured.record = &slabRecord;
  // The slab record is all zeros, so 1.0 can only be the answer for a name slabs lack.
  EXPECT_EQ(Value(CQuantity(slab, measured), "columnsNumber"), 1.0);

  API_Element line{};
  line.header.typeID = APIElem::Line;
  MeasuredElement length;
  // A line has no quantity record; its length answers for volume and area alike.
  length.length = 4.25;
  const CQuantity lineRecord(line, length);
  EXPECT_EQ(Value(lineRecord, "volume"), 4.25);
  EXPECT_EQ(Value(lineRecord, "area"), 4.25);
  EXPECT_STREQ(lineRecord.id.GetText(), "");

  API_CurtainWallQuantity cw{};
  // The top bit is set: read as a signed 32-bit number this count would come out as -2147483643
  // instead of 2147483653.
  cw.numOfPanels = 0x80000005u;
  API_Element curtain{};
  curtain.header.typeID = APIElem::CurtainWall;
  MeasuredElement cwMeasured;
  cwMeasured.record = &cw;
  EXPECT_EQ(Value(CQuantity(curtain, cwMeasured), "numOfPanels", &isReal), 2147483653.0);
  EXPECT_FALSE(isReal);

  API_Element text{};
  text.header.typeID = APIElem::Text;
  // With no record at all the answer is 0.0, not the 1.0 of an unknown name.
  EXPECT_EQ(Value(CQuantity(text, MeasuredElement{}), "volume"), 0.0);
}

// Both structures have a field called volume. The name volume reads the first (0.4) and
// openingVolume the second (0.35); every field set here has a different value, so a read from the
// wrong record shows.
TEST_F(QuantityRecords, WindowsReadTheirSecondRecordForPositionsNineToTwentyThree) {
  API_OpeningQuantity first{};
  first.volume = 0.4;
  first.sillHeight3 = 0.9;
  API_OpeningSecondQuantity second{};
  second.width1 = 1.2;
  second.grossVolume = 0.7;
  second.volume = 0.35;  // the opening's own volume
  API_Element window{};
  window.header.typeID = APIElem::Window;
  MeasuredElement measured;
  measured.record = &first;
  measured.second = &second;
  const CQuantity q(window, measured);
  EXPECT_EQ(Value(q, "volume"), 0.4);
  EXPECT_EQ(Value(q, "width1"), 1.2);
  EXPECT_EQ(Value(q, "grossVolume"), 0.7);
  EXPECT_EQ(Value(q, "sillHeight3"), 0.9);
  EXPECT_EQ(Value(q, "openingVolume"), 0.35);
}

TEST_F(QuantityRecords, Skins) {
  // Skins are numbered from one, so Skin0 and Skin4 both fall outside the three and answer 0.0.
  const double skins[3] = {0.3, 7.25, 0.1};
  const CQuantity wall = Wall(1.0, 0, 3, skins);
  const std::pair<const char*, double> cases[] = {{"Skin1", 0.3}, {"Skin2", 7.25}, {"Skin3", 0.1}, {"Skin0", 0.0},
                                                  {"Skin4", 0.0}, {"Layer2", 7.25}};  // only the word's length counts
  for (const auto& [text, value] : cases)
    EXPECT_EQ(wall.GetSkinValue(ZR_String(text)), value) << text;
  EXPECT_EQ(SkinNumber(ZR_String("Skin12")), 12);
  EXPECT_EQ(wall.skinNumbers.GetCount(), 3);
  API_ColumnQuantity columnRecord{};
  API_Element column{};
  column.header.typeID = APIElem::Column;
  MeasuredElement measured;
  measured.record = &columnRecord;
  EXPECT_EQ(CQuantity(column, measured).GetSkinValue(ZR_String("Skin1")), 0.0);
}

TEST_F(QuantityRecords, ParametersOfThePlacedObject) {
  std::string error;
  ASSERT_TRUE(HostCore::AddLibraryFolder(std::string(std::getenv("SELVO_SOURCE_DIR")) + "/tests/takeoff/quantities/library", error)) << error;
  API_Element element{};
  element.header.typeID = APIElem::Object;
  element.object.libInd = HostCore::FindLibraryPart("TK_PARAMS");
  element.object.xRatio = element.object.yRatio = 1.0;
  API_ElementMemo memo{};
  // The element takes the library part's own parameter values, so the numbers expected below come
  // from that part. The memo is freed before anything is read, which means the values must come
  // from the placed element.
  ASSERT_EQ(HostLibPartGetParams(element.object.libInd, nullptr, nullptr, nullptr, &memo.params), NoError);
  ASSERT_EQ(HostElementCreate(&element, &memo), NoError);
  HostElementMemoFree(&memo);
  API_ObjectQuantity record{};
  MeasuredElement measured;
  measured.record = &record;
  const CQuantity q(element, measured);
  // S and a missing name both answer 0.0, so a caller cannot tell them apart by the value.
  const std::pair<const char*, double> cases[] = {{"A", 1.5}, {"N", 2.0}, {"R", 0.25}, {"S", 0.0}, {"missing", 0.0}};
  for (const auto& [name, value] : cases)
    EXPECT_EQ(q.GetParameterValue(ZR_String(name)), value) << name;
  ZR_List<CFormula> tokens;
  FormulaTokenize(ZR_String("&A&*2"), tokens);
  CFormulaNumEnum state = NumValid;
  EXPECT_EQ(q.EvaluateFormula(tokens, state), 3.0);
  EXPECT_EQ(state, NumValid);
}

// One linked component with a formula and a condition, evaluated on a wall.
CQuantity Evaluated(double volume, const char* formula, const char* op, const char* subject, const char* threshold) {
  // These lists run in parallel: entry i of each describes the same link, so every list needs one
  // insertion per component. Index -1 appends.
  ComponentLinkLists links;
  links.components.Insert(Comp("01.1", "Plaster", "Plaster", "mq", 10.0), -1);
  links.missing.Insert(false, -1);
  links.formulas.Insert(ZR_String(formula), -1);
  links.operators.Insert(ZR_String(op), -1);
  links.subjects.Insert(ZR_String(subject), -1);
  links.thresholds.Insert(ZR_String(threshold), -1);
  API_WallQuantity record{};
  record.volume = volume;
  API_Element element{};
  element.header.typeID = APIElem::Wall;
  MeasuredElement measured;
  measured.record = &record;
  return CQuantity(element, measured, links);
}

// A condition that holds skips the component, leaving result 0 and an empty description. With
// Formula_Result the rounded result is compared: 9.999 becomes 10.00, which is not below 10, so it
// stays, while 9.99 is skipped. With a quantity name as subject the measured value itself is
// compared, so 9.999 is below 10 and the formula's 2 is dropped.
TEST_F(QuantityRecords, SkipConditions) {
  struct Case {
    double volume;
    const char* formula;
    const char* op;
    const char* subject;
    const char* threshold;
    double result;
    const char* description;
  } cases[] = {
      {9.999, "\"volume\"", "Minor", "Formula_Result", "10", 10.0, "10.00"},   // rounded first, then kept
      {9.99, "\"volume\"", "Minor", "Formula_Result", "10", 0.0, ""},
      {9.999, "2", "Minor", "volume", "10", 0.0, ""},                          // the quantity unrounded
      {10.0, "2", "MinorEq", "volume", "10", 0.0, ""},
      {10.0, "\"volume\"", "Major", "Formula_Result", "10", 10.0, "10.00"},
      {10.0, "\"volume\"", "MajorEq", "Formula_Result", "10", 0.0, ""},
      {1.0, "\"volume\"", "Less", "Formula_Result", "10", 1.0, "1.00"},       // no such operator: never holds
      {1.0, "\"volume\"", "", "Formula_Result", "10", 1.0, "1.00"},
      {-1.0, "\"volume\"", "Minor", "Formula_Result", "", 0.0, ""},            // an empty threshold is 0
  };
  for (const Case& c : cases) {
    const CQuantity q = Evaluated(c.volume, c.formula, c.op, c.subject, c.threshold);
    ASSERT_EQ(q.results.GetCount(), 1);
    EXPECT_EQ(q.results[0], c.result) << c.volume << " " << c.op << " " << c.subject;
    EXPECT_STREQ(q.descriptions[0].GetText(), c.description) << c.volume << " " << c.op;
    EXPECT_EQ(q.secondResults[0], 0.0);
  }
  // Division by zero gives the value 0, which is below 10, so the condition holds. Only the state
  // still tells this apart from an ordinary skip.
  const CQuantity infinite = Evaluated(5.0, "\"volume\"/0", "Minor", "Formula_Result", "10");
  EXPECT_EQ(infinite.states[0], NumInfinite);  // the skip keeps the state
  EXPECT_EQ(infinite.results[0], 0.0);
}

// A record's quantities asked for by name.
class RecordByName : public FormulaOperands {
public:
  // Keeps a reference, so the record must outlive this object. No slot methods are overridden,
  // which makes every quantity go through GetValue. Parameters and skins can answer 0 because the
  // formulas compared here use quantities only.
  explicit RecordByName(const CQuantity& record) : record_(record) {}
  double QuantityValue(const ZR_String& name, bool& found) const override {
    bool isReal = true;
    return record_.GetValue(name, isReal, &found);
  }
  double ParameterValue(const ZR_String&) const override { return 0.0; }
  double SkinValue(const ZR_String&) const override { return 0.0; }

private:
  const CQuantity& record_;
};

// Records of several kinds in one run share the parsed formulas, each kind reading its own fields (a
// window's second record, a count, a line's length, a name its kind lacks), as asking by name does.
TEST_F(QuantityRecords, OneRunOverSeveralKinds) {
  API_WallQuantity wallRecord{};
  wallRecord.volume = 12.5;
  wallRecord.columnsNumber = 3;
  API_OpeningQuantity windowRecord{};
  windowRecord.volume = 0.5;
  API_OpeningSecondQuantity windowSecond{};
  windowSecond.width1 = 1.5;
  API_SlabQuantity slabRecord{};
  slabRecord.volume = 7.0;
  // The wall comes first and again last, so its second pass uses formulas that other kinds have
  // read in between; a field position left over from another kind would give a wrong value.
  struct Kind {
    int32_t type;
    const void* record;
    const API_OpeningSecondQuantity* second;
  } kinds[] = {{APIElem::Wall, &wallRecord, nullptr}, {APIElem::Window, &windowRecord, &windowSecond},
               {APIElem::Line, nullptr, nullptr},      {APIElem::Slab, &slabRecord, nullptr},
               {APIElem::Text, nullptr, nullptr},      {APIElem::Wall, &wallRecord, nullptr}};
  const char* formulas[] = {"\"volume\"*2", "\"columnsNumber\"+1", "\"width1\"*\"volume\"", "-(\"volume\"-0.5)"};
  ComponentLinkLists links;
  for (const char* formula : formulas) {
    links.components.Insert(Comp("01.1", "Plaster", "Plaster", "mq", 10.0), -1);
    links.missing.Insert(false, -1);
    links.formulas.Insert(ZR_String(formula), -1);
    links.operators.Insert(ZR_String(""), -1);
    links.subjects.Insert(ZR_String(""), -1);
    links.thresholds.Insert(ZR_String(""), -1);
  }
  // Declared outside the loop so that all the records share one set of parsed formulas.
  ParsedFormulaCache parsed;
  for (const Kind& kind : kinds) {
    API_Element element{};
    element.header.typeID = kind.type;
    MeasuredElement measured;
    measured.record = kind.record;
    measured.second = kind.second;
    // Set for every kind, though it is the line, having no record, that answers with it.
    measured.length = 4.5;
    const CQuantity q(element, measured, links, parsed);
    ASSERT_EQ(q.results.GetCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
      ZR_List<CFormula> tokens;
      FormulaTokenize(ZR_String(formulas[i]), tokens);
      CFormulaNumEnum state = NumValid;
      const double expected = EvaluateFormula(RecordByName(q), tokens, state);
      // Stored results are rounded and the expected value is not. These inputs give at most two
      // decimals, such as 4.5*4.5 = 20.25 for the line, so rounding adds no more than
      // floating-point noise.
      EXPECT_NEAR(q.results[i], expected, 1e-12) << kind.type << " " << formulas[i];
      EXPECT_EQ(q.states[i], state) << kind.type << " " << formulas[i];
    }
  }
  const CQuantity wall(Make(APIElem::Wall), MeasuredElement{&wallRecord}, links, parsed);
  EXPECT_EQ(wall.results[0], 25.0);
  EXPECT_EQ(wall.results[1], 4.0);
  EXPECT_EQ(wall.states[2], NumUndefined);  // a wall has no width1
}

TEST_F(QuantityRecords, FormulaWithValuesAndUnits) {
  // The unit is entered as l and asked for as L below, so case does not matter. The volume is then
  // shown a thousandfold, 12.5 as 12500.00, while the constant 2 stays unscaled.
  TakeoffModel.units.Insert(CUdm("l", 12), -1);
  const CQuantity q = Evaluated(12.5, "\"volume\"*2", "", "", "");
  EXPECT_STREQ(q.descriptions[0].GetText(), "12.50*2.00");
  EXPECT_EQ(q.results[0], 25.0);
  ZR_List<CFormula> tokens;
  FormulaTokenize(ZR_String("\"volume\"*2"), tokens);
  EXPECT_STREQ(q.FormulaValueText(tokens, ZR_String("L")).GetText(), "12500.00*2.00");
  // Changed after the record was built: the decimals are read when the text is made, not when the
  // record is.
  TakeoffSettings.quantityDecimals = 3;
  EXPECT_STREQ(q.FormulaValueText(tokens, ZR_String("mq")).GetText(), "12.500*2.000");
}

// Each change to the copy is of another sort: a field inside an entry, a new entry, a replaced
// text. A list shared between the two records would show it in the source.
TEST_F(QuantityRecords, CopiesAreIndependent) {
  CQuantity source = Evaluated(3.0, "\"volume\"", "", "", "");
  CQuantity copy = source;
  copy.components[0].code = "changed";
  copy.results.Insert(1.0, -1);
  copy.descriptions[0] = "x";
  EXPECT_STREQ(source.components[0].code.GetText(), "01.1");
  EXPECT_EQ(source.results.GetCount(), 1);
  EXPECT_STREQ(source.descriptions[0].GetText(), "3.00");
  // Clearing the returned list must leave the record's own components in place.
  ZR_List<Comp> components = source.GetComponents();
  components.Clear();
  EXPECT_EQ(source.components.GetCount(), 1);
}

}  // namespace
