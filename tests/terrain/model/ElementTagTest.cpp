/*
 * Checks how ElementTag is stored as user data on a host element and read back. Write fills a
 * 600-byte version 2 block whose first character marks the kind and whose texts sit at fixed
 * offsets, while WriteVersion1 and ReadVersion1 use a 54-byte layout. Many tests compare raw bytes
 * as well as decoded fields, because blocks already stored in projects must stay readable. Reading
 * the raw record hands the test a handle, which it frees with BMKillHandle.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/elements/ZR_Elements.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/InProcessHost.h"
#include "terrain/model/ElementTag.h"

namespace {

class ElementTagTest : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    object = Make(APIElem::Object);
  }
  static API_Elem_Head Make(int32_t type) {
    API_Element e{};
    e.header.typeID = type;
    EXPECT_EQ(HostElementCreate(&e, nullptr), NoError);
    // Returned after the create call, since the host enters the new element's identity in the
    // header.
    return e.header;
  }
  // The stored record; the caller frees the block.
  static API_ElementUserData Stored(const API_Elem_Head& head) {
    API_ElementUserData record{};
    EXPECT_EQ(HostElementUserDataGet(&head, &record), NoError);
    return record;
  }
  // Reads up to the first zero byte, so it gives the whole text of a slot only if that text is
  // terminated.
  static std::string Slot(const API_ElementUserData& r, int offset) { return std::string(*r.dataHdl + offset); }
  API_Elem_Head object{};
};

TEST_F(ElementTagTest, ARoadTagIsTheSixHundredByteLayout) {
  ElementTag tag;
  std::string g[5];
  for (auto& text : g)
    text = GS::Guid::Generate().ToString();
  tag.resultLink = g[0].c_str();
  tag.fillLink = g[1].c_str();
  tag.cutLink = g[2].c_str();
  tag.terrainLink = g[3].c_str();
  tag.roadLink = g[4].c_str();
  tag.auxText = "never written for a road";
  ASSERT_TRUE(tag.Write(6, object));
  API_ElementUserData r = Stored(object);
  EXPECT_EQ(r.dataVersion, 2);
  EXPECT_EQ(r.platformSign, 0x5757);
  EXPECT_EQ(r.flags, 0);
  ASSERT_EQ(BMGetHandleSize(r.dataHdl), 600);
  std::string expected(600, '\0');
  expected[0] = 'C';
  // Five links of 36 characters start at 203, 253, 303, 353 and 403. The other bytes after the
  // kind character must be zero, so a stray auxText would fail the comparison.
  for (int k = 0; k < 5; ++k)
    expected.replace(static_cast<std::size_t>(203 + 50 * k), 36, g[k]);
  EXPECT_EQ(std::string(*r.dataHdl, 600), expected);
  BMKillHandle(&r.dataHdl);

  ElementTag read;
  ASSERT_TRUE(read.ReadFromHead(6, object));
  EXPECT_STREQ(read.roadLink.GetText(), g[4].c_str());
  EXPECT_FALSE(read.ReadFromHead(7, object)) << "'C' is not 'D'";
  ASSERT_TRUE(read.ReadByIndex(7, object.index, object.typeID, false)) << "ReadByIndex decodes whatever is there";
  EXPECT_STREQ(read.cutLink.GetText(), g[2].c_str());
  // Kind 7 takes no road link from the block, and the one read earlier into the same object does
  // not linger.
  EXPECT_STREQ(read.roadLink.GetText(), "");

  ASSERT_TRUE(read.ClearResultLinks(6, object));
  ASSERT_TRUE(read.ReadFromHead(6, object));
  // Clearing leaves two forms of "no link": an empty road link and an all-zero GUID text for the
  // result link.
  EXPECT_STREQ(read.roadLink.GetText(), "");
  EXPECT_STREQ(read.resultLink.GetText(), "00000000-0000-0000-0000-000000000000");
}

TEST_F(ElementTagTest, FlagsAndKindsWithoutCharacter) {
  ElementTag tag;
  ASSERT_TRUE(tag.Write(17, object));
  API_ElementUserData r = Stored(object);
  EXPECT_EQ(r.flags, 3);
  EXPECT_EQ((*r.dataHdl)[0], 'H');
  BMKillHandle(&r.dataHdl);
  // Kind 16 has no character, so the write succeeds with a zero first byte, but Parse cannot
  // recognise the block as that kind.
  ASSERT_TRUE(tag.Write(16, object));
  r = Stored(object);
  EXPECT_EQ(r.flags, 0);
  EXPECT_EQ((*r.dataHdl)[0], 0);
  EXPECT_FALSE(tag.Parse(16, r));
  BMKillHandle(&r.dataHdl);
}

TEST_F(ElementTagTest, SurveyPointLevelsAndCodes) {
  API_Elem_Head point = Make(APIElem::Hotspot);
  ElementTag tag;
  tag.level = 123.456789;
  tag.code = "P";
  tag.number = 42;
  tag.hasNumber = 1;
  ASSERT_TRUE(tag.Write(1, point));
  API_ElementUserData r = Stored(point);
  EXPECT_EQ(Slot(r, 1), "123.456789");
  // The code and the number share one slot and are stored joined, "P" and 42 as "P42".
  EXPECT_EQ(Slot(r, 27), "P42");
  ElementTag parsed;
  // Parse keeps the joined text as the code and leaves the number at 0, whereas ReadByIndex below
  // splits it again.
  ASSERT_TRUE(parsed.Parse(1, r));
  EXPECT_EQ(parsed.level, 123.456789);
  EXPECT_STREQ(parsed.code.GetText(), "P42");
  EXPECT_EQ(parsed.number, 0);
  BMKillHandle(&r.dataHdl);
  ElementTag byIndex;
  ASSERT_TRUE(byIndex.ReadByIndex(1, point.index, point.typeID, false));
  EXPECT_STREQ(byIndex.code.GetText(), "P");
  EXPECT_EQ(byIndex.number, 42);

  tag.code = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30 characters
  ASSERT_TRUE(tag.Write(1, point));
  r = Stored(point);
  // The slot holds 25 characters and a terminator. With a number the code is first cut to 20
  // characters, A to T, and then 42 is added; without one the code may fill all 25, A to Y.
  EXPECT_EQ(Slot(r, 27), "ABCDEFGHIJKLMNOPQRST42");
  BMKillHandle(&r.dataHdl);
  tag.hasNumber = 0;
  ASSERT_TRUE(tag.Write(1, point));
  r = Stored(point);
  EXPECT_EQ(Slot(r, 27), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  BMKillHandle(&r.dataHdl);
}

// A survey point's level is written with as many digits as it takes to come back exactly (a site at
// 1523.456 kept six significant digits and came back 1523.46), and no more than six when six do; the
// texts earlier projects stored (six digits, a decimal comma, an exponent) read as they always did.
TEST_F(ElementTagTest, SurveyLevelsComeBackExactly) {
  API_Elem_Head point = Make(APIElem::Hotspot);
  // 0.1 + 0.2 needs 17 digits to come back exactly, and 1e-7 is expected with a three-digit
  // exponent.
  struct Written {
    double level;
    const char* text;
  } written[] = {{1523.456, "1523.456"},  {101.5, "101.5"},        {0.1 + 0.2, "0.30000000000000004"},
                 {-3.25, "-3.25"},        {123456.789, "123456.789"}, {1e-7, "1e-007"},
                 {0.0, "0"},              {-0.001, "-0.001"}};
  for (const Written& w : written) {
    ElementTag tag;
    tag.level = w.level;
    ASSERT_TRUE(tag.Write(1, point));
    API_ElementUserData r = Stored(point);
    EXPECT_EQ(Slot(r, 1), w.text) << w.text;
    ElementTag parsed;
    ASSERT_TRUE(parsed.Parse(1, r));
    EXPECT_EQ(parsed.level, w.level) << w.text;
    BMKillHandle(&r.dataHdl);
  }
  struct Stored_ {
    const char* text;
    double level;
  } stored[] = {{"1523.46", ZR_String::ToDouble("1523.46")}, {"101,5", 101.5}, {"2.5e+06", 2.5e6}, {"-12", -12.0}};
  for (const Stored_& old : stored) {
    ElementTag tag;
    tag.level = 1.0;
    ASSERT_TRUE(tag.Write(1, point));
    API_ElementUserData r = Stored(point);
    // The level slot is bytes 1 to 26, just before the code at 27. Zeroing it first removes the
    // old digits and leaves the new text terminated. The change is made in the fetched block,
    // which Parse reads directly.
    std::memset(*r.dataHdl + 1, 0, 26);
    std::memcpy(*r.dataHdl + 1, old.text, std::strlen(old.text));
    ElementTag parsed;
    ASSERT_TRUE(parsed.Parse(1, r));
    EXPECT_EQ(parsed.level, old.level) << old.text;
    BMKillHandle(&r.dataHdl);
  }
}

TEST_F(ElementTagTest, TerrainIdentityAndVersionOne) {
  API_Elem_Head mesh = Make(APIElem::Mesh);
  ElementTag tag;
  tag.guid = GS::Guid::Generate();
  // The terrain ID is the GUID followed by an underscore and the last three digits of this value,
  // so 123456 gives "_456" and 7 gives "_007".
  tag.headerValue[0] = 123456;
  ASSERT_TRUE(tag.Write(4, mesh));
  API_ElementUserData r = Stored(mesh);
  EXPECT_EQ(Slot(r, 53), tag.guid.ToString() + "_456");
  // The ID has 36 + 4 = 40 characters from offset 53, so its last digit is at 92.
  EXPECT_EQ((*r.dataHdl)[92], '6');
  BMKillHandle(&r.dataHdl);
  tag.headerValue[0] = 7;
  EXPECT_STREQ(tag.ComposeTerrainId().GetText() + 36, "_007");

  ElementTag v1;
  ASSERT_TRUE(v1.ReadFromHead(4, mesh));
  ASSERT_EQ(v1.terrainId.GetLength(), 40);
  ASSERT_TRUE(v1.WriteVersion1(4, mesh));
  r = Stored(mesh);
  EXPECT_EQ(r.dataVersion, 1);
  EXPECT_EQ(r.platformSign, 0x5757);
  EXPECT_EQ(r.flags, 0);
  ASSERT_EQ(BMGetHandleSize(r.dataHdl), 54);
  std::string expected(54, '\0');
  expected[0] = '5';
  // Version 1 has room for 25 characters from offset 28, so the last 15 of the 40 are lost and
  // reading back gives 25.
  expected.replace(28, 25, v1.terrainId.GetText(), 25);
  EXPECT_EQ(std::string(*r.dataHdl, 54), expected);
  BMKillHandle(&r.dataHdl);
  ElementTag back;
  ASSERT_TRUE(back.ReadVersion1(4, mesh));
  EXPECT_EQ(back.terrainId.GetLength(), 25);
  EXPECT_FALSE(back.ReadVersion1(5, mesh));
  EXPECT_FALSE(back.ReadFromHead(4, mesh)) << "a 54-byte block is no version-2 tag";

  API_Elem_Head point = Make(APIElem::Hotspot);
  ElementTag survey;
  survey.level = 2.5;
  survey.code = "Q17";
  ASSERT_TRUE(survey.WriteVersion1(1, point));
  r = Stored(point);
  // In version 1 the level and the code start at 2 and 28, one byte later than in version 2.
  EXPECT_EQ(Slot(r, 2), "2.5");
  EXPECT_EQ(Slot(r, 28), "Q17");
  BMKillHandle(&r.dataHdl);
  ASSERT_TRUE(back.ReadVersion1(1, point));
  // The way from the first layout to the second: ReadVersion1 fills the fields and Rewrite stores
  // them so that ReadFromHead accepts the tag.
  ASSERT_TRUE(back.Rewrite(1, point));
  ElementTag v2;
  ASSERT_TRUE(v2.ReadFromHead(1, point));
  EXPECT_STREQ(v2.code.GetText(), "Q17");
  EXPECT_EQ(v2.level, 2.5);
}

TEST_F(ElementTagTest, AfterClearElementTagNoKindParses) {
  ElementTag tag;
  tag.terrainLink = GS::Guid::Generate().ToString().c_str();
  ASSERT_TRUE(tag.Write(9, object));
  ASSERT_TRUE(ClearElementTag(object));
  API_ElementUserData r = Stored(object);
  EXPECT_EQ(r.dataVersion, 2);
  // The character '0' belongs to none of the kinds 1 to 17, which is why each Parse below fails.
  EXPECT_EQ((*r.dataHdl)[0], '0');
  for (int kind = 1; kind <= 17; ++kind)
    EXPECT_FALSE(tag.Parse(kind, r)) << kind;
  BMKillHandle(&r.dataHdl);
  // ReadByIndex does not check the kind, so it succeeds on the cleared block and yields empty
  // values.
  ASSERT_TRUE(tag.ReadByIndex(1, object.index, object.typeID, false));
  EXPECT_STREQ(tag.code.GetText(), "");
  EXPECT_EQ(tag.number, 0);
  EXPECT_EQ(tag.level, 0.0);
}

// Clearing a contour object's link on an element that carries a road's tag must not turn the road's
// tag into a contour tag.
TEST_F(ElementTagTest, ClearingALinkNeverRewritesAnotherKindsTag) {
  ElementTag road;
  road.resultLink = GS::Guid::Generate().ToString().c_str();
  road.terrainLink = GS::Guid::Generate().ToString().c_str();
  ASSERT_TRUE(road.Write(6, object));
  ElementTag other;
  // The element carries kind 6, so requests for kinds 5 and 7 must return false and leave the
  // block as it is.
  EXPECT_FALSE(other.ClearLink(5, object, false));
  EXPECT_FALSE(other.ClearResultLinks(7, object));
  ElementTag still;
  ASSERT_TRUE(still.ReadFromHead(6, object));
  EXPECT_STREQ(still.terrainLink.GetText(), road.terrainLink.GetText());

  // With the matching kind the terrain link becomes the all-zero GUID and the result link
  // survives.
  ASSERT_TRUE(other.ClearLink(6, object, false));
  ASSERT_TRUE(still.ReadFromHead(6, object));
  EXPECT_STREQ(still.terrainLink.GetText(), "00000000-0000-0000-0000-000000000000");
  EXPECT_STREQ(still.resultLink.GetText(), road.resultLink.GetText());
}

TEST_F(ElementTagTest, WithTheThreeDWindowInFrontTheTagIsWrittenInTheFloorPlan) {
  API_WindowInfo w{};
  w.typeID = APIWind::ThreeD;
  // Brings the 3D window to the front, so the tag's write has to change the current database and
  // restore it afterwards.
  ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("CHWD"), &w, nullptr), NoError);
  ElementTag tag;
  ASSERT_TRUE(tag.Attach(10, object, "link", true));
  EXPECT_TRUE(HostCore::JournalContains("database kind 1"));
  API_DatabaseInfo db{};
  HostDatabaseRequest(HostOps::FourCC("GDAT"), &db, nullptr);
  EXPECT_EQ(db.typeID, APIWind::ThreeD) << "the 3D window's database comes back";
  // The 3D database is current again, so with the change of database refused the floor plan cannot
  // be reached and Write has to report failure.
  HostCore::RefuseOperation("CDAT", APIERR_REFUSED);
  EXPECT_FALSE(tag.Write(10, object));
}

}  // namespace
