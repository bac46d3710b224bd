/*
 * Checks how the component links stored on an element are read into the takeoff model and how
 * their stored texts are refreshed from the component list. The links are fixed-size records in
 * the element's user data, and the first record is not a link. Tests write raw bytes to a wall,
 * then either read them through the model into the parallel lists of TakeoffLinks or refresh them
 * and compare the bytes before and after. Reading works by the element's index in the model, while
 * refreshing works by its header.
 */
#include "tests/takeoff/quantities/QuantityFixture.h"

namespace {

// The wall is the model's only element, so it has index 0, the one Read() asks for. The price of
// 100.456 has three decimals to tell a rounded price from a stored one.
class ComponentLinks : public QuantityFixture {
protected:
  void SetUp() override {
    QuantityFixture::SetUp();
    TakeoffModel.components.Insert(Comp("A.1", "Concrete", "Concrete", "mc", 100.456), -1);
    TakeoffModel.components.Insert(Comp("B.2", "Steel", "Steel bars", "kg", 1.5), -1);
    wall = Make(APIElem::Wall);
    TakeoffModel.elements.Insert(wall, -1);
  }
  // The links read for the wall, as code:missing pairs.
  std::string Read(bool withLinks = true) {
    TakeoffModel.ReadComponentLinks(0, withLinks);
    std::string out;
    for (int32_t i = 0; i < TakeoffLinks.components.GetCount(); ++i)
      out += std::string(TakeoffLinks.components[i].code.GetText()) + (TakeoffLinks.missing[i] ? "?" : "") + " ";
    return out;
  }
  API_Element wall{};
};

TEST_F(ComponentLinks, RecordsAreReadFromTheSecondOn) {
  // A block with only the first record holds no links.
  SetUserData(wall.header, Record(CUData()));
  EXPECT_EQ(Read(), "");
  const std::string three = Record(CUData()) + Record(Link("A.1", "\"volume\"*2", "Minor", "5", "Formula_Result")) +
                            Record(Link("Z.9", "", "", "", "", "Gone brief", "m", "12.346"));
  SetUserData(wall.header, three);
  // Z.9 is not among the components and is dropped while missingComponents is off.
  EXPECT_EQ(Read(), "A.1 ");
  EXPECT_EQ(TakeoffLinks.components[0].price, 100.46);  // rounded to the currency decimals
  EXPECT_STREQ(TakeoffLinks.formulas[0].GetText(), "\"volume\"*2");
  EXPECT_STREQ(TakeoffLinks.operators[0].GetText(), "Minor");
  EXPECT_STREQ(TakeoffLinks.thresholds[0].GetText(), "5");
  EXPECT_STREQ(TakeoffLinks.subjects[0].GetText(), "Formula_Result");
  // Reading without links also empties the lists left by the previous read.
  EXPECT_EQ(Read(false), "");

  TakeoffSettings.missingComponents = 1;
  EXPECT_EQ(Read(), "A.1 Z.9? ");
  // A missing component is built from what its record holds: brief, unit and price, with 12.346
  // rounded to 12.35. The record has no field for the description, so that stays empty.
  const Comp& missing = TakeoffLinks.components[1];
  EXPECT_STREQ(missing.description.GetText(), "");
  EXPECT_STREQ(missing.brief.GetText(), "Gone brief");
  EXPECT_STREQ(missing.unit.GetText(), "m");
  EXPECT_EQ(missing.price, 12.35);
  EXPECT_EQ(TakeoffLinks.formulas.GetCount(), 2);

  SetUserData(wall.header, three + std::string(7, 'x'));  // a part record is ignored
  EXPECT_EQ(Read(), "A.1 Z.9? ");
  // Two links to the same code are both kept; they are not merged.
  SetUserData(wall.header, Record(CUData()) + Record(Link("B.2")) + Record(Link("B.2")));
  EXPECT_EQ(Read(), "B.2 B.2 ");
}

TEST_F(ComponentLinks, FieldsAreReadWithinTheirBounds) {
  CUData record = Link("A.1", "1", "", "", "", "", "", "no number");
  std::string bytes = Record(record);
  // The code field is the record's first 1024 bytes. With no NUL in it, a reader that relied on
  // one would run on into the brief.
  bytes.replace(0, 1024, std::string(1024, 'C'));  // a code that fills its field, no NUL
  TakeoffSettings.missingComponents = 1;
  SetUserData(wall.header, Record(CUData()) + bytes);
  EXPECT_EQ(Read(), std::string(1024, 'C') + "? ");
  EXPECT_EQ(TakeoffLinks.components[0].price, 0.0);  // a price text without a number

  // Building a record cuts each text to leave room for its NUL: 2000 characters become 1023 in the
  // 1024-byte code, and the operator keeps 9 in a field of 10.
  CUData cut(ZR_String(std::string(2000, 'k').c_str()), "", "", "", "", "", "MajorEqualsMore", "", "");
  EXPECT_EQ(cut.Get(CUData::Code).GetLength(), 1023);
  EXPECT_STREQ(cut.Get(CUData::Operator).GetText(), "MajorEqua");
}

TEST_F(ComponentLinks, TheRefreshRewritesOnlyTheDatabaseTextsOfKnownCodes) {
  const std::string before = Record(CUData()) + Record(Link("A.1", "\"volume\"", "Minor", "2", "area", "old", "m", "1")) +
                             Record(Link("Q.7", "3", "", "", "", "keep", "kg", "9"));
  SetUserData(wall.header, before);
  TakeoffSettings.currency = "CHF";
  ASSERT_TRUE(RefreshElementLinks(wall.header));
  const std::string after = UserData(wall.header);
  ASSERT_EQ(after.size(), before.size());
  // Skips record 0, so this is the A.1 link.
  const CUData refreshed = CUData::FromBytes(reinterpret_cast<const uint8_t*>(after.data()) + CUData::Size);
  EXPECT_STREQ(refreshed.Get(CUData::Brief).GetText(), "Concrete");
  EXPECT_STREQ(refreshed.Get(CUData::Unit).GetText(), "mc");
  // The refresh writes the full price, unlike reading, which rounds it to 100.46.
  EXPECT_STREQ(refreshed.Get(CUData::PriceText).GetText(), "100.456");
  EXPECT_STREQ(refreshed.Get(CUData::Currency).GetText(), "CHF");
  // Code, formula and condition fields, record 0 and the unknown record stay byte for byte.
  EXPECT_EQ(after.substr(0, CUData::Size), before.substr(0, CUData::Size));
  EXPECT_EQ(after.substr(CUData::Size, 1024), before.substr(CUData::Size, 1024));
  // The rewritten fields follow the code: 1024 + 100 for the brief, then 50 each for unit, price
  // and currency, which ends at 1274. From there the comparison runs through the rest of this
  // record and all of Q.7's.
  EXPECT_EQ(after.substr(CUData::Size + 1274), before.substr(CUData::Size + 1274));
  API_ElementUserData data{};
  ASSERT_EQ(HostElementUserDataGet(&wall.header, &data), NoError);
  EXPECT_EQ(data.dataVersion, 1);
  EXPECT_EQ(data.platformSign, 0x5757);
  EXPECT_EQ(data.flags, 12);
  BMKillHandle(&data.dataHdl);

  const API_Element bare = Make(APIElem::Slab);
  // An element without user data has nothing to refresh and answers false.
  EXPECT_FALSE(RefreshElementLinks(bare.header));
}

// The refresh finds components through an index by code: of two components with one code the first
// is used, and an empty code matches only a component whose code is empty.
TEST_F(ComponentLinks, TheRefreshTakesTheFirstComponentOfACode) {
  TakeoffModel.components.Insert(Comp("A.1", "Later concrete", "Later", "m3", 7.0), -1);
  const std::string before = Record(CUData()) + Record(Link("A.1")) + Record(Link("", "", "", "", "", "keep"));
  SetUserData(wall.header, before);
  const ComponentCodeIndex index = IndexComponentsByCode();
  ASSERT_TRUE(RefreshElementLinks(wall.header, &index));
  std::string after = UserData(wall.header);
  EXPECT_STREQ(CUData::FromBytes(reinterpret_cast<const uint8_t*>(after.data()) + CUData::Size).Get(CUData::Brief).GetText(),
               "Concrete");
  EXPECT_EQ(after.substr(2 * CUData::Size), before.substr(2 * CUData::Size));

  TakeoffModel.components.Insert(Comp("", "Unnamed", "Unnamed", "pz", 1.0), -1);
  // Called without the index, which was built before the unnamed component was added. Record 2,
  // left alone above, now gets that component's brief.
  ASSERT_TRUE(RefreshElementLinks(wall.header));
  after = UserData(wall.header);
  EXPECT_STREQ(CUData::FromBytes(reinterpret_cast<const uint8_t*>(after.data()) + 2 * CUData::Size).Get(CUData::Brief).GetText(),
               "Unnamed");
}

TEST_F(ComponentLinks, TheRefreshCutsTextsLongerThanTheirFieldsWithoutTouchingTheNext) {
  // Each text is longer than its field, so the brief is cut from 150 to 99 characters, the unit
  // from 60 to 49 and the currency from 70 to 49.
  TakeoffModel.components.Insert(Comp("L.1", "Long", std::string(150, 'b').c_str(), std::string(60, 'u').c_str(), 2.5), -1);
  TakeoffSettings.currency = std::string(70, 'c').c_str();
  const std::string before = Record(CUData()) + Record(Link("L.1", "\"area\"*3", "Minor", "2", "area"));
  SetUserData(wall.header, before);
  ASSERT_TRUE(RefreshElementLinks(wall.header));
  const std::string after = UserData(wall.header);
  ASSERT_EQ(after.size(), before.size());
  const CUData refreshed = CUData::FromBytes(reinterpret_cast<const uint8_t*>(after.data()) + CUData::Size);
  EXPECT_EQ(std::string(refreshed.Get(CUData::Brief).GetText()), std::string(99, 'b'));
  EXPECT_EQ(std::string(refreshed.Get(CUData::Unit).GetText()), std::string(49, 'u'));
  EXPECT_STREQ(refreshed.Get(CUData::PriceText).GetText(), "2.5");
  EXPECT_EQ(std::string(refreshed.Get(CUData::Currency).GetText()), std::string(49, 'c'));
  // Each field keeps its closing NUL; the formula and condition fields after them stay byte for byte.
  for (int32_t end : {1124, 1174, 1224, 1274})
    EXPECT_EQ(after[static_cast<std::size_t>(CUData::Size + end - 1)], '\0') << end;
  EXPECT_EQ(after.substr(CUData::Size + 1274), before.substr(CUData::Size + 1274));
}

}  // namespace
