/*
 * Tests the host's store of layers, pens, fonts, fills, composites and materials from both sides:
 * through the attribute calls an add-on makes, and through the HostCore functions that set the
 * store up directly. Attributes are addressed by type and a one-based index, or by name where the
 * index is left zero. The later tests share one pattern: save the project to text, reset the
 * session, load the text and save again, expecting the same bytes. Some then damage the saved text
 * in one place and check that loading refuses it with an error that names the spot.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/core/attributes/Attributes.h"
#include "host/core/InProcessHost.h"
#include "host/core/project/Project.h"

namespace {

class AttributeStore : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
  }

  // Leaves the index at zero, so a change made with this record finds its layer by name. The name
  // is copied without a length check and must fit the header's field.
  static API_Attribute Layer(const char* name, int16_t flags, int32_t group = 0) {
    API_Attribute a{};
    a.header.typeID = API_LayerID;
    a.header.flags = flags;
    std::strcpy(a.header.name, name);
    a.layer.conClassId = group;
    return a;
  }

  // Returns the record even when the read fails; a caller that needs to tell the difference passes
  // err.
  static API_Attribute Read(int32_t type, int16_t index, GSErrCode* err = nullptr) {
    API_Attribute a{};
    a.header.typeID = type;
    a.header.index = index;
    GSErrCode e = HostAttributeGet(&a);
    if (err != nullptr) *err = e;
    return a;
  }
};

TEST_F(AttributeStore, AFreshProjectHasALayerPensAndFonts) {
  int32_t count = 0;
  ASSERT_EQ(HostAttributeGetCount(API_LayerID, &count), NoError);
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(Read(API_LayerID, 1).header.name, "Default Layer");
  ASSERT_EQ(HostAttributeGetCount(API_PenID, &count), NoError);
  EXPECT_EQ(count, 255);
  // The three parts are added up, so a single comparison shows that pen 1 is black, as colour
  // parts are not negative.
  const API_RGBColor black = Read(API_PenID, 1).pen.rgb;
  EXPECT_EQ(black.f_red + black.f_green + black.f_blue, 0.0);
  ASSERT_EQ(HostAttributeGetCount(API_FontID, &count), NoError);
  EXPECT_EQ(count, 3);
  EXPECT_STREQ(Read(API_FontID, 1).header.name, "Arial");
}

TEST_F(AttributeStore, LayersAreCreatedOncePerNameAndChangedByIndexOrName) {
  API_Attribute hidden = Layer("Glendomar Hidden", APILay_Hidden, 7);
  ASSERT_EQ(HostAttributeCreate(&hidden), NoError);
  // Index 1 is taken by the default layer, so the first layer created gets 2, and the host writes
  // that index back into the caller's header.
  EXPECT_EQ(hidden.header.index, 2);
  API_Attribute again = Layer("Glendomar Hidden", 0);
  EXPECT_EQ(HostAttributeCreate(&again), APIERR_NAMEALREADYUSED);
  API_Attribute nameless = Layer("", 0);
  EXPECT_EQ(HostAttributeCreate(&nameless), APIERR_BADPARS);

  // No index is given here: the name picks the layer, flags and group are replaced, and the index
  // found is written back.
  API_Attribute byName = Layer("Glendomar Hidden", APILay_Hidden | APILay_Flag16, 9);
  ASSERT_EQ(HostAttributeChange(&byName), NoError);
  EXPECT_EQ(byName.header.index, 2);
  const API_Attribute read = Read(API_LayerID, 2);
  EXPECT_EQ(read.header.flags, APILay_Hidden | APILay_Flag16);
  EXPECT_EQ(read.layer.conClassId, 9);

  // This record carries index 2 from the read, so the index picks the layer and the name counts as
  // a new one. Layer 1 already has that name, so the change is refused.
  API_Attribute rename = Read(API_LayerID, 2);
  std::strcpy(rename.header.name, "Default Layer");
  EXPECT_EQ(HostAttributeChange(&rename), APIERR_NAMEALREADYUSED);
  API_Attribute unknown = Layer("Nowhere", 0);
  EXPECT_EQ(HostAttributeChange(&unknown), APIERR_BADID);
  // The flags are journalled as one decimal number, 17 for the two set above. The refused rename
  // left the old name in place.
  EXPECT_TRUE(HostCore::JournalContains("changed layer 2 \"Glendomar Hidden\" flags 17"));
}

TEST_F(AttributeStore, SearchAndReadFollowTheNameAndTheIndex) {
  API_Attr_Head head{};
  head.typeID = API_LayerID;
  std::strcpy(head.name, "Default Layer");
  ASSERT_EQ(HostAttributeSearch(&head), NoError);
  EXPECT_EQ(head.index, 1);
  std::strcpy(head.name, "default layer");  // names are compared as written
  EXPECT_EQ(HostAttributeSearch(&head), APIERR_BADID);

  GS::UniString name;
  API_Attribute font{};
  font.header.typeID = API_FontID;
  font.header.index = 3;
  // With a string attached, the read also delivers the name there, and the pointer in the header
  // must still be the caller's own afterwards.
  font.header.uniStringNamePtr = &name;
  ASSERT_EQ(HostAttributeGet(&font), NoError);
  EXPECT_EQ(name.ToCStr(), "Times New Roman");
  EXPECT_EQ(font.header.uniStringNamePtr, &name);
}

TEST_F(AttributeStore, DeletedAndUnreadableAttributesAreRefusedButStillCounted) {
  ASSERT_TRUE(HostCore::DeleteAttribute(API_FontID, 2));
  ASSERT_TRUE(HostCore::SetAttributeReadable(API_FontID, 3, false));
  GSErrCode err = NoError;
  Read(API_FontID, 2, &err);
  EXPECT_EQ(err, APIERR_BADID);
  Read(API_FontID, 3, &err);
  EXPECT_EQ(err, APIERR_BADID);
  // Indices start at 1, so 0 gets the same answer as a deleted or unreadable attribute.
  Read(API_FontID, 0, &err);
  EXPECT_EQ(err, APIERR_BADID);
  int32_t count = 0;
  HostAttributeGetCount(API_FontID, &count);
  // The count is the highest index in use and not the number of readable attributes, so a caller
  // looping from 1 to the count has to expect refused reads.
  EXPECT_EQ(count, 3);
  // The new font goes after index 3; the slot of deleted font 2 is not filled again.
  EXPECT_EQ(HostCore::AddAttribute(API_FontID, "ARIAL"), 4);  // fonts may differ only in case
}

TEST_F(AttributeStore, TheProjectFileCarriesTheAttributesExactly) {
  API_Attribute layer = Layer("Glendomar Markers", APILay_Locked | 0x0008, 3);
  ASSERT_EQ(HostAttributeCreate(&layer), NoError);
  // One third has no finite decimal or binary form, so it shows whether the file writes enough
  // digits to give back the very same double.
  ASSERT_TRUE(HostCore::SetPenColor(7, {0.1, 1.0 / 3.0, 0.5}));
  HostCore::DeleteAttribute(API_FontID, 2);
  HostCore::SetAttributeReadable(API_FontID, 3, false);
  const std::string saved = HostCore::SaveProject();

  HostCore::ResetSession();
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  EXPECT_EQ(HostCore::SaveProject(), saved);
  EXPECT_EQ(Read(API_LayerID, 2).header.flags, APILay_Locked | 0x0008);
  EXPECT_EQ(Read(API_PenID, 7).pen.rgb.f_green, 1.0 / 3.0);
  // A deleted entry is absent after loading, while an unreadable one is still there with its mark;
  // the file has to keep the two apart.
  EXPECT_FALSE(HostCore::GetAttributeEntry(API_FontID, 2));
  EXPECT_FALSE(HostCore::GetAttributeEntry(API_FontID, 3)->readable);
}

// Composite structures and the fills their skins name travel with the project (only when it has some); a
// skin without thickness is refused with its path.
TEST_F(AttributeStore, CompositeStructuresAreSavedWithTheirSkins) {
  // The sections are left out while empty, so a project without composites or fills does not
  // mention them at all.
  EXPECT_EQ(HostCore::SaveProject().find("composites"), std::string::npos);
  EXPECT_EQ(HostCore::SaveProject().find("fills"), std::string::npos);
  const int16_t fill = HostCore::AddAttribute(4, "Brick fill");
  const int16_t index = HostCore::AddComposite("Brick", {{3, 0.1}, {7, 0.25}});
  const std::string saved = HostCore::SaveProject();
  HostCore::ResetSession();
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  EXPECT_EQ(HostCore::SaveProject(), saved);
  const auto composite = HostCore::GetAttributeEntry(API_CompWallID, index);
  ASSERT_TRUE(composite);
  EXPECT_EQ(composite->name, "Brick");
  EXPECT_EQ(composite->skins, (std::vector<HostCore::CompositeSkin>{{3, 0.1}, {7, 0.25}}));
  EXPECT_EQ(Read(4, fill).header.name, std::string("Brick fill"));

  std::string broken = saved;
  // The search for 0.25 starts at the composites section so that no equal number earlier in the
  // file is hit. The second skin's thickness becomes 0.
  broken.replace(broken.find("0.25", broken.find("composites")), 4, "0");
  EXPECT_FALSE(HostCore::LoadProject(broken, error));
  EXPECT_NE(error.find("thickness"), std::string::npos) << error;
}

// A fill is solid until given a pattern; the pattern travels with the project as 16 hexadecimal digits,
// and anything else there is refused with its path.
TEST_F(AttributeStore, FillsCarryTheirEightByEightPattern) {
  const int16_t solid = HostCore::AddAttribute(API_FilledID, "Solid");
  const int16_t hatch = HostCore::AddAttribute(API_FilledID, "Hatch");
  const uint8_t rows[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  ASSERT_TRUE(HostCore::SetFillPattern(hatch, rows));
  // No fill has index 99, so there is nothing to give the pattern to.
  EXPECT_FALSE(HostCore::SetFillPattern(99, rows));
  const API_Attribute plain = Read(API_FilledID, solid);
  // Eight rows of 0xFF set every bit of the eight by eight pattern, which is how a solid fill
  // reads.
  EXPECT_EQ(std::vector<uint8_t>(plain.filled.bitPat, plain.filled.bitPat + 8), std::vector<uint8_t>(8, 0xFF));
  const std::string saved = HostCore::SaveProject();
  // Each row is written as two digits, first row first: 0x81, 0x42, 0x24 and so on give 814224 and
  // onwards.
  EXPECT_NE(saved.find("\"8142241818244281\""), std::string::npos);
  HostCore::ResetSession();
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  EXPECT_EQ(HostCore::SaveProject(), saved);
  const API_Attribute read = Read(API_FilledID, hatch);
  EXPECT_EQ(std::vector<uint8_t>(read.filled.bitPat, read.filled.bitPat + 8), std::vector<uint8_t>(rows, rows + 8));

  // One byte too few, two characters that are no hexadecimal digits at the right length, and one
  // byte too many.
  for (const char* bad : {"81422418182442", "81422418182442GG", "8142241818244281FF"}) {
    std::string broken = saved;
    broken.replace(broken.find("8142241818244281"), 16, bad);
    EXPECT_FALSE(HostCore::LoadProject(broken, error)) << bad;
    EXPECT_NE(error.find("pattern"), std::string::npos) << error;
  }
}

// A fresh project offers materials with surface colours; the file carries them only once they differ
// from that set, and a colour out of range is refused with its path.
TEST_F(AttributeStore, MaterialsCarryTheirSurfaceColourAndTravelOnlyWhenChanged) {
  int32_t count = 0;
  ASSERT_EQ(HostAttributeGetCount(API_MaterialID, &count), NoError);
  EXPECT_EQ(count, 80);
  const API_Attribute oak = Read(API_MaterialID, 2);
  EXPECT_STREQ(oak.header.name, "Oak Parquet");
  EXPECT_EQ(oak.material.surfaceRGB.f_red, 0.72);
  // The 80 materials of a fresh project are not written, so the section's absence stands for the
  // unchanged set.
  EXPECT_EQ(HostCore::SaveProject().find("materials"), std::string::npos);

  const int16_t added = HostCore::AddAttribute(API_MaterialID, "Walnut");
  // These parts are exact or short in decimal, so the saved text holds them as written here and
  // the replacement below can find them.
  ASSERT_TRUE(HostCore::SetMaterialColor(added, {0.4, 0.25, 0.125}));
  const std::string saved = HostCore::SaveProject();
  ASSERT_NE(saved.find("materials"), std::string::npos);
  HostCore::ResetSession();
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(saved, error)) << error;
  EXPECT_EQ(HostCore::SaveProject(), saved);
  EXPECT_EQ(Read(API_MaterialID, added).material.surfaceRGB.f_green, 0.25);

  std::string broken = saved;
  // Only the green part changes, from 0.25 to 1.25, which puts it above the allowed range while
  // the text stays well formed.
  broken.replace(broken.find("0.4 0.25 0.125"), 14, "0.4 1.25 0.125");
  EXPECT_FALSE(HostCore::LoadProject(broken, error));
  EXPECT_NE(error.find("materials"), std::string::npos) << error;
  EXPECT_NE(error.find("outside 0..1"), std::string::npos) << error;
}

}  // namespace
