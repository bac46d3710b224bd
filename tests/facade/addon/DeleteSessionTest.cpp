// Delete through the palette: pixels inside or outside a circle, a fill or a group of lines and arcs
// whitened; the result in the source's place or where the user clicks; the boundary fill deleted.
#include "tests/facade/addon/SessionSupport.h"

#include <nlohmann/json.hpp>

using namespace FacadeSession;

namespace {

class Delete : public Session {
protected:
  void SetUp() override {
    Session::SetUp();
    // A mid-grey photograph (black and white corners keep the levels where they are).
    WriteFile(root / "photo.bmp", BitmapFile(40, 30, [](int32_t x, int32_t y) {
      return x == 0 && y == 0 ? 0x000000u : x == 39 && y == 29 ? 0xFFFFFFu : 0x808080u;
    }));
  }
  // The result's grey at pixel (x, y), y from the bottom.
  int32_t ResultGrey(int32_t x, int32_t y) const { return GreyAt(PictureData(Elements(31).back()), x, y); }
};

TEST_F(Delete, ACircleWhitensItsDiscAndStays) {
  Play(PhotoAndPalette() + "draw circle 2 1.5 1\nselect all\npalette 32400 click 4\ndialog 32502 click 1\n");
  EXPECT_TRUE(Reports().empty());
  const auto pictures = Elements(31);
  ASSERT_EQ(pictures.size(), 1u);  // substituted: the source is gone
  EXPECT_EQ(pictures[0]["fields"]["destBox"], (nlohmann::json{0.0, 0.0, 4.0, 3.0}));
  EXPECT_EQ(pictures[0]["fields"]["name"], "photo");
  EXPECT_EQ(ResultGrey(20, 15), 255);  // the centre
  EXPECT_EQ(ResultGrey(28, 15), 255);  // 0.85 from the centre
  EXPECT_NE(ResultGrey(31, 15), 255);  // 1.15 from the centre
  EXPECT_NE(ResultGrey(5, 5), 255);
  EXPECT_EQ(Elements(22).size(), 1u);
}

TEST_F(Delete, OutsideAndWithoutSubstituteTheResultGoesWhereTheUserClicks) {
  Play(PhotoAndPalette() + "draw circle 2 1.5 1\nselect all\npalette 32400 click 4\n"
       "dialog 32502 click 5 click 7 click 1\nclick 10 20\n");
  const auto pictures = Elements(31);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[1]["fields"]["destBox"], (nlohmann::json{10.0, 20.0, 14.0, 23.0}));
  EXPECT_NE(ResultGrey(20, 15), 255);
  EXPECT_EQ(ResultGrey(5, 5), 255);
}

TEST_F(Delete, AFillIsDeletedAfterThePlacementAndOnlyItsFirstContourCounts) {
  // A square with a square hole: the hole's pixels count as inside too.
  Play(PhotoAndPalette() + "draw fill 1 0.5 3 0.5 3 2.5 1 2.5 hole 1.5 1 2.5 1 2.5 2 1.5 2\nselect all\n"
       "palette 32400 click 4\ndialog 32502 click 1\n");
  EXPECT_TRUE(Reports().empty());
  EXPECT_TRUE(Elements(18).empty());
  EXPECT_EQ(ResultGrey(20, 15), 255);  // inside the hole
  EXPECT_EQ(ResultGrey(12, 15), 255);
  EXPECT_NE(ResultGrey(5, 15), 255);

  // The source picture cannot be deleted: message 20, the fill stays.
  Play(PhotoAndPalette() + "draw fill 1 0.5 3 0.5 3 2.5 1 2.5\nselect all\nrefuse HostElementDelete 0x81060010\n"
       "palette 32400 click 4\ndialog 32502 click 1\n");
  EXPECT_EQ(Reports(), std::vector<std::string>{"Error: cannot substitute the image."});
  EXPECT_EQ(Elements(18).size(), 1u);

  // The fill cannot be deleted: message 27.
  Play(PhotoAndPalette() + "draw fill 1 0.5 3 0.5 3 2.5 1 2.5\nselect all\nrefuse HostElementDelete 0x81060010\n"
       "palette 32400 click 4\ndialog 32502 click 7 click 1\nclick 10 0\n");
  EXPECT_EQ(Reports(), std::vector<std::string>{"Attention: cannot delete the fill."});
}

TEST_F(Delete, LinesAndArcsOfOneGroupMakeOneContourInAnyOrder) {
  // A rectangle 1..3 x 0.5..2.5 with a half circle on its right side, drawn out of order and turned.
  const std::string boundary =
      "draw line 1 0.5 3 0.5 group 1\ndraw line 1 2.5 1 0.5 group 1\ndraw arc 3 1.5 1 -90 90 group 1\n"
      "draw line 1 2.5 3 2.5 group 1\n";
  Play(PhotoAndPalette() + boundary + "select all\npalette 32400 click 4\ndialog 32502 click 1\n");
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(ResultGrey(20, 15), 255);
  EXPECT_EQ(ResultGrey(38, 15), 255);  // inside the half circle
  EXPECT_NE(ResultGrey(5, 15), 255);
  EXPECT_EQ(Elements(19).size(), 3u);  // the boundary stays

  struct Case {
    const char* name;
    std::string boundary;
    std::string report;
  };
  const Case cases[] = {
      {"lines without a group", "draw line 1 0.5 3 0.5\ndraw line 3 0.5 2 2\ndraw line 2 2 1 0.5\n",
       "Attention: wrong selection."},
      {"lines of two groups", "draw line 1 0.5 3 0.5 group 1\ndraw line 3 0.5 2 2 group 2\ndraw line 2 2 1 0.5 group 1\n",
       "Attention: wrong selection."},
      {"an open chain", "draw line 1 0.5 3 0.5 group 1\ndraw line 3 0.5 2 2 group 1\n",
       "Error: the current selection includes a profile where the components aren't connected in the correct way. "
       "Please, connect them and then repeat the procedure."},
      {"a chain that crosses itself", "draw line 1 0.5 3 2.5 group 1\ndraw line 3 2.5 3 0.5 group 1\n"
       "draw line 3 0.5 1 2.5 group 1\ndraw line 1 2.5 1 0.5 group 1\n",
       "Error: invalid polygon, self intersection."},
      {"no picture", "draw circle 2 1.5 1\nselect none\nselect 22 1\n", "Error: no image selected."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(PhotoAndPalette() + c.boundary + (std::string(c.name) == "no picture" ? "" : "select all\n") +
         "palette 32400 click 4\n");
    EXPECT_EQ(Reports(), std::vector<std::string>{c.report});
    EXPECT_FALSE(Journalled("dialog 32502 open"));
    EXPECT_EQ(Elements(31).size(), 1u);
  }
}

TEST_F(Delete, TheOptionsAlwaysOpenOnInsideAndSubstituteAndCancelChangesNothing) {
  Play(PhotoAndPalette() + "draw circle 2 1.5 1\nselect all\npalette 32400 click 4\ndialog 32502 click 5 click 7 click 2\n"
       "palette 32400 click 4\ndialog 32502 click 2\n");
  // Both openings show inside and substitute chosen; only the first closing shows them changed.
  EXPECT_EQ(Count("dialog 32502 item 4 radio \"Delete inside\" 1"), 3);
  EXPECT_EQ(Count("dialog 32502 item 7 checkbox \"Substitute original image\" 1"), 3);
  EXPECT_EQ(Elements(31).size(), 1u);
  EXPECT_FALSE(Journalled("dialog 32401 open"));
}

}  // namespace
