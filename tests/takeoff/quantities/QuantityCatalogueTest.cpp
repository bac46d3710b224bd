/*
 * Pins the catalogue that turns an element type, a variation and a position into a quantity's
 * name, id and picture. The first test fills a name table, looks names up by text and by position,
 * then clears it; the second calls free functions that take no table. Expected values are written
 * out as literals, so inserting or moving a quantity shows up as a changed size, position or
 * picture number.
 */
#include <gtest/gtest.h>

#include "host/api/APIElements.h"
#include "host/api/HostOperations.h"
#include "takeoff/quantities/QuantityCatalogue.h"

namespace {

using HostOps::FourCC;

TEST(QuantityCatalogue, NamesAndLookups) {
  QuantityNameTable table;
  table.Fill();
  // Indexed by list, not by element type. The longest list has 42 entries, so position 42 lies
  // outside every list, which the next test uses for its last case.
  const int32_t sizes[QuantityListCount] = {42, 18, 13, 2, 14, 25, 4, 7, 25, 28, 1, 18, 3, 9, 3, 3};
  for (int32_t list = 0; list < QuantityListCount; ++list)
    EXPECT_EQ(table.lists[list].GetCount(), sizes[list]) << list;
  // Neither a hit nor a miss gives -7, so Find has to write the index both times: the position on
  // success, -1 on failure.
  int32_t index = -7;
  EXPECT_TRUE(table.Find("volume", APIElem::Window, index));
  EXPECT_EQ(index, 1);  // the element's volume comes first
  EXPECT_TRUE(table.Find("openingVolume", APIElem::Door, index));
  EXPECT_EQ(index, 20);
  EXPECT_FALSE(table.Find("Volume", APIElem::Wall, index));
  EXPECT_EQ(index, -1);
  // Type 22 has no list of its own, and lookups for it answer false or an empty text instead of
  // failing.
  EXPECT_FALSE(table.Contains("length", 22));
  EXPECT_TRUE(table.Contains("length", APIElem::Spline));
  EXPECT_STREQ(table.NameAt(APIElem::Roof, 24).GetText(), "hollowConLength");
  EXPECT_STREQ(table.NameAt(APIElem::Roof, 13).GetText(), "volume_cond");
  EXPECT_STREQ(table.NameAt(22, 0).GetText(), "");
  table.Clear();
  EXPECT_FALSE(table.Contains("volume", APIElem::Wall));
}

// Picture numbers count from one while positions count from zero: position 13 of a slab has a
// picture beginning with 14. The rest of the file name does not follow the id's spelling or case,
// so both texts are compared in full.
TEST(QuantityCatalogue, IdsPicturesAndKinds) {
  struct Case {
    int32_t type;
    int32_t variation;
    int32_t position;
    const char* id;
    const char* picture;
  } cases[] = {
      {APIElem::Wall, 0, 0, "WALL_Volume", "01_W_Volume.jpg"},
      {APIElem::Wall, 0, 4, "WALL_Length", "05_W_length.jpg"},
      {APIElem::Wall, 0, 7, "WALL_EmptyHolesSurf", "08_W_emptyholesSurf.jpg"},
      {APIElem::Slab, 0, 13, "SLAB_Volume_cond", "14_S_volume_cond.jpg"},
      {APIElem::Slab, 0, 11, "SLAB_BottomSurface_cond", "12_S_bottomSurface_cond.jpg"},
      {APIElem::Roof, 0, 24, "ROOF_HollowConLength", "25_R_hollowConLength.jpg"},
      {APIElem::Window, 0, 20, "WINDOW_OpeningVolume", "21_WI_volume.jpg"},
      {APIElem::Door, 0, 14, "DOOR_nWidth1", "15_D_nWidth1.jpg"},
      {APIElem::Zone, 0, 14, "ZONE_NetArea", "15_Z_netarea.jpg"},
      {APIElem::CurtainWall, 0, 2, "CURTAINWALL_MainAxisFrameLength", "03_CW_MainaxisFramesLength.jpg"},
      {APIElem::CurtainWall, 0, 5, "CURTAINWALL_PanelsSurface", "06_CW_PanelsSurface.jpg"},
      {APIElem::CurtainWallFrame, 0, 1, "CF_FRAME_Depth", "02_CWF_Depth.jpg"},
      {APIElem::Object, FourCC("DTOJ"), 0, "MEP_Surface", "01_MEP_surface.jpg"},
      {APIElem::Object, FourCC("SYST"), 1, "STAIR_Volume", "02_ST_volume.jpg"},
      {APIElem::Object, 0, 1, "OBJECT_Volume", "02_O_volume.jpg"},
      {APIElem::Lamp, 0, 1, "LAMP_Volume", "02_L_volume.jpg"},
      {APIElem::Line, 0, 0, "LINE_Length", "01_LN_length.jpg"},
      {21, 0, 0, "ARC/CIRCLE_Length", "01_A_length.jpg"},
      {APIElem::Spline, 0, 0, "SPLINE_Length", "01_SPL_length.jpg"},
      {APIElem::Column, 0, 11, "COLUMN_VeneGrossVolume", "12_C_venGrossVolume.jpg"},
      {APIElem::Fill, 0, 0, "FILL_Surface", "01_F_Surface.jpg"},
      {22, 0, 0, "", ""},
      {APIElem::Wall, 0, 42, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(QuantityId(c.type, c.variation, c.position).GetText(), c.id) << c.type << " " << c.position;
    EXPECT_STREQ(QuantityPicture(c.type, c.variation, c.position).GetText(), c.picture) << c.type << " " << c.position;
  }
  // The variation chooses a key only for objects; a wall given the skylight variation below still
  // answers the wall's key.
  const std::pair<int32_t, const char*> keys[] = {{FourCC("SKLT"), "Mensur_018"}, {FourCC("SYST"), "Mensur_017"},
                                                  {FourCC("CRS "), "Mensur_024"}, {0, "Mensur_004"}};
  for (const auto& [variation, key] : keys)
    EXPECT_STREQ(ElementKindKey(APIElem::Object, variation).GetText(), key);
  EXPECT_STREQ(ElementKindKey(APIElem::Wall, FourCC("SKLT")).GetText(), "Mensur_001");
  EXPECT_STREQ(ElementKindKey(22, 0).GetText(), "");
  // Type 6 stands at 7, 9, 11 and 23, so a list kind cannot be recovered from the element type
  // alone.
  const int32_t types[24] = {1, 2, 3, 8, 9, 10, 4, 6, 5, 6, 7, 6, 17, 18, 19, 21, 20, 23, 37, 39, 40, 41, 42, 6};
  for (int32_t s = 0; s < 24; ++s)
    EXPECT_EQ(ListKindToElemType(s), types[s]) << s;
  EXPECT_EQ(ListKindToElemType(24), 0);
  EXPECT_EQ(ListKindToElemType(-1), 0);
  EXPECT_TRUE(IsMepObjectVariation(FourCC("PTOJ")));
  EXPECT_FALSE(IsMepObjectVariation(FourCC("SYST")));
}

}  // namespace
