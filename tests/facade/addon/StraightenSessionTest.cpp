// Perspective straightening through the palette: the placed result, the saved file in each format,
// and every message of the command's failures with the host's memory back where it started.
#include <cmath>

#include "host/core/elements/Pictures.h"
#include "host/io/IOTesting.h"
#include "tests/facade/addon/SessionSupport.h"

using namespace FacadeSession;

namespace {

class Straighten : public Session {
protected:
  // Points placed, everything selected, straightened, the corner clicked at (10, 0), then the file
  // dialog's answer.
  std::string Straightening(const std::string& fileAnswer, const std::string& pictureExtra = "") const {
    return PhotoAndPalette(pictureExtra) + FourPoints() + "select all\npalette 32400 click 3\nclick 10 0\n" + fileAnswer;
  }
  static std::string SaveAs(const std::string& name, int type) {
    return "dialog 32752 text 4 \"" + name + "\" set 10 " + std::to_string(type) + " click 1\n";
  }
};

TEST_F(Straighten, TheResultIsPlacedAtRealSizeFromTheClickAndSavedAsPng) {
  Play(Straightening(SaveAs("Facade.png", 5)));
  EXPECT_TRUE(Reports().empty());
  const auto pictures = Elements(31);
  ASSERT_EQ(pictures.size(), 2u);
  const auto& result = pictures[1];
  // The picture's 4 x 3 at twice the size, its lower left corner at the click.
  const auto box = result["fields"]["destBox"];
  EXPECT_NEAR(box[0].get<double>(), 10, 1e-9);
  EXPECT_NEAR(box[1].get<double>(), 0, 1e-9);
  EXPECT_NEAR(box[2].get<double>() - box[0].get<double>(), 8, 0.05);
  EXPECT_NEAR(box[3].get<double>() - box[1].get<double>(), 6, 0.05);
  EXPECT_EQ(result["fields"]["name"], "Facade");
  EXPECT_EQ(result["fields"]["storedKind"], 1);
  const std::string block = PictureData(result);
  ASSERT_GT(block.size(), 54u);
  EXPECT_EQ(block.substr(0, 2), "BM");
  // Dark on the left, light on the right, after grey and levels: black and white.
  const int32_t width = static_cast<int32_t>(Read32(block, 18)), height = static_cast<int32_t>(Read32(block, 22));
  // (A stored bitmap passes through JPEG on its way to the host's bitmap: nearly, not exactly.)
  EXPECT_LE(GreyAt(block, width / 5, height / 2), 10);
  EXPECT_GE(GreyAt(block, 4 * width / 5, height / 2), 245);

  const std::string png = ReadFile(LibraryFolder() / "Facade.png");
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_TRUE(Journalled("library item registered type 11 \"Facade.png\" " + (LibraryFolder() / "Facade.png").string()));
  // The dialog opens on "Result.bmp" in the add-on's library, bitmaps first.
  EXPECT_TRUE(Journalled("dialog 32752 item 4 edit \"Result.bmp\""));
  EXPECT_TRUE(Journalled("dialog 32752 item 6 popup 1 \"Built-in Library\""));
  EXPECT_TRUE(Journalled("dialog 32752 item 10 popup 1 \"Bitmap file (*.bmp)\""));
  EXPECT_TRUE(Journalled("dialog 32752 item 10 popup 5 \"PNG file (*.png)\""));
  EXPECT_TRUE(Journalled("dialog 32401 open (modeless)"));
  EXPECT_TRUE(Journalled("dialog 32401 closed"));
}

TEST_F(Straighten, EachFormatIsWrittenAsItsKindWants) {
  // The save types in the dialog's order: bmp, jpg, tiff, psd, png, pict.
  Play(Straightening(SaveAs("Result.txt", 1)));  // the chosen type's extension replaces another one
  const std::string bmp = ReadFile(LibraryFolder() / "Result.bmp");
  EXPECT_EQ(bmp, PictureData(Elements(31)[1]));  // the block itself, byte for byte

  Play(Straightening(SaveAs("Result.pict", 6)));
  const std::string pict = ReadFile(LibraryFolder() / "Result.pict");
  ASSERT_GT(pict.size(), 600u);
  EXPECT_EQ(pict.substr(0, 512), std::string(512, '\0'));
  EXPECT_NE(pict.substr(512, 2), "BM");

  Play(Straightening(SaveAs("Result", 2)));  // the type's extension is given to a name without one
  EXPECT_EQ(ReadFile(LibraryFolder() / "Result.jpg").substr(0, 2), "\xFF\xD8");
}

TEST_F(Straighten, WithoutAFileThePictureIsNamedAfterItsSource) {
  Play(Straightening("dialog 32752 click 2\n"));
  ASSERT_EQ(Elements(31).size(), 2u);
  EXPECT_EQ(Elements(31)[1]["fields"]["name"], "photo");
  EXPECT_FALSE(Journalled("library item registered"));
  EXPECT_EQ(std::distance(fs::directory_iterator(LibraryFolder()), fs::directory_iterator()), 2);  // the two parts
}

TEST_F(Straighten, ACancelledPlacementLeavesOnlyTheStep) {
  Play(PhotoAndPalette() + FourPoints() + "select all\npalette 32400 click 3\ncancel\n");
  EXPECT_EQ(Elements(31).size(), 1u);
  EXPECT_FALSE(Journalled("dialog 32752 open"));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(Straighten, ThreePointsAndAnAlignmentUseTheAlignment) {
  // Three of the four points and an alignment whose lengths the triangulation cannot close.
  Play(PhotoAndPalette() + FourPoints() + "palette 32400 click 7\ndialog 32504 click 1\nclick 1 1\nclick 3 1\n"
       "click 1.5 2\nclick 2.5 0.5\ndialog 32505 set 4 10 set 6 1 set 7 1 set 8 5 set 9 6 click 1\n"
       "select 6 5\nselect add 6 6\nselect add 6 7\nselect add 31 1\nselect add 6 10\npalette 32400 click 3\n");
  EXPECT_EQ(Reports(), std::vector<std::string>{"Attention: the inserted points don't let me elaborate the image."});
  // The four points with the same alignment: the points are used, the picture is straightened.
  Play(PhotoAndPalette() + FourPoints() + "palette 32400 click 7\ndialog 32504 click 1\nclick 1 1\nclick 3 1\n"
       "click 1.5 2\nclick 2.5 0.5\ndialog 32505 set 4 10 set 6 1 set 7 1 set 8 5 set 9 6 click 1\n"
       "select all\npalette 32400 click 3\nclick 10 0\ndialog 32752 click 2\n");
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Elements(31).size(), 2u);
}

TEST_F(Straighten, EveryFailureHasItsMessageAndFreesWhatItMade) {
  const std::string points = FourPoints();
  const std::string straighten = "memory\npalette 32400 click 3\n";
  // The save dialog keeps its list of library folders until the add-on is unloaded: a first
  // straightening opens it before the count is taken.
  const std::string warm = "palette 32400 click 3\nclick 10 0\ndialog 32752 click 2\n";
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> reports;
    std::function<void()> before = nullptr;
  };
  const std::string notConverted = "Error: Cannot convert image format.";
  const Case cases[] = {
      {"nothing selected", PhotoAndPalette() + straighten, {"Error: no image selected."}},
      {"two pictures", PhotoAndPalette() + "picture " + (root / "photo.bmp").string() + " 5 0 9 3\nselect all\n" + straighten,
       {"Error: the selection includes more than one images."}},
      {"no points", PhotoAndPalette() + "select all\n" + straighten,
       {"Attention: the selection must include four points or an VN_triangle object."}},
      {"three points on a line", PhotoAndPalette() + "palette 32400 click 1\nclick 0.5 0.5\nclick 2 0.5\nclick 3.5 0.5\n"
       "click 0.5 2.5\ndialog 32501 set 9 6 set 14 6 set 16 4 set 21 4 click 1\nselect all\n" + straighten,
       {"Attention: the inserted points don't let me elaborate the image."}},
      {"two equal real points", PhotoAndPalette() + points.substr(0, points.rfind("click 1")) + "set 9 0 click 1\nselect all\n" + straighten,
       {"Attention: the inserted points don't let me elaborate the image."}},
      {"a rotated picture", PhotoAndPalette(" rotate 10") + points + "select all\n" + straighten,
       {"Attention: the image contains corrupted data (Rotated or Mirrored Image)."}},
      {"a mirrored picture", PhotoAndPalette(" mirror") + points + "select all\n" + straighten,
       {"Attention: the image contains corrupted data (Rotated or Mirrored Image)."}},
      {"a conversion the host refuses", PhotoAndPalette() + points + "select all\nrefuse CPIC 0x81060010\n" + straighten,
       {notConverted}},
      {"the host out of memory converting", PhotoAndPalette() + points + "select all\nrefuse CPIC 0x81060002\n" + straighten,
       {"Error: unable to allocate memory."}},
      {"a block the loader refuses", PhotoAndPalette() + points + "select all\n" + straighten,
       {"Attention: the image contains corrupted data."},
       [] { HostCore::HandBackNextConversion(std::string("BM") + std::string(60, '\x01')); }},
      {"the picture cannot be created", PhotoAndPalette() + points + "select all\n" + warm +
       "refuse HostElementCreate 0x81060002\n" + straighten + "click 10 0\ndialog 32752 click 2\n",
       {"Error: cannot create the picture.", "Error: unable to allocate memory."}},
      {"a Photoshop file", PhotoAndPalette() + points + "select all\n" + warm + straighten +
       "click 10 0\ndialog 32752 text 4 \"Result.psd\" set 10 4 click 1\n",
       {notConverted}},
      {"a file that cannot be written", PhotoAndPalette() + points + "select all\n" + warm + straighten +
       "click 10 0\ndialog 32752 text 4 \"Result.bmp\" click 1\n",
       {"Error: cannot write the result file."},
       [] { IOTesting::FailNext(IOTesting::Operation::Move, static_cast<GSErrCode>(0x81060002u)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before)
      c.before();
    Play(c.script + "memory\n");
    IOTesting::StopFailing();
    EXPECT_EQ(Reports(), c.reports);
    // The host's count before the command and after it.
    std::vector<std::string> counts;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("live blocks ", 0) == 0)
        counts.push_back(line);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(Count("dialog 32401 open"), Count("dialog 32401 closed"));
    EXPECT_FALSE(Journalled("library item registered"));
    fs::remove_all(root / "home");
  }
}

TEST_F(Straighten, WithoutItsLibraryTheCommandSaysSoAfterAskingForIt) {
  // The add-on alone, without its library folder beside it: the user is asked for a folder and cancels.
  fs::create_directories(root / "bare");
  fs::copy_file(options.addons[0], root / "bare/Vistrano.so");
  options.addons = {(root / "bare/Vistrano.so").string()};
  Play(PhotoAndPalette() + "select all\npalette 32400 click 3\nfolder cancel\nfolder cancel\n");
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Attention: Vistrano Library not loaded.",
                                                 "Attention: 'Vistrano_COOR' object isn't in the loaded libraries.",
                                                 "Attention: Vistrano Library not loaded.",
                                                 "Attention: 'VN_triangle' object isn't in the loaded libraries."}));
  EXPECT_TRUE(Journalled("folder dialog \"Vistrano: Library Selection\" -> cancelled"));
}

}  // namespace
