#include "common/pictures/ZR_PictureBrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/library/Library.h"
#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "host/gsroot/MemoryManager.h"
#include "tests/support/InProcessAddon.h"

namespace {

namespace fs = std::filesystem;

// A 2 x 1 pixel, 24-bit bitmap file.
std::string TinyBitmap() {
  const unsigned char bytes[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                                 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 255, 0, 0, 0, 255, 0, 0, 0};  // one row of two pixels, padded to 8
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class PictureBrowser : public InProcessAddon {
protected:
  PictureBrowser() : InProcessAddon("browser", ZR_AddOnConfig{"Mensurix", "Mensurix_10"}) {}
  void SetUp() override {
    InProcessAddon::SetUp();
    // "office" keeps its pictures in subfolders only; "empty" has a subfolder without pictures;
    // "[uimg]icons" is the host's own and never shown.
    File("office/notes.txt", "x");
    File("office/logos/Arrow.bmp", TinyBitmap());
    File("office/logos/Badge.GIF", "GIF89a");
    File("office/logos/photo.png", "png");
    File("office/logos/deeper/Cover.jpg", "jpeg");
    File("office/plans/Site.tif", "II*");
    File("office/plans/Wall.bmp", TinyBitmap());
    File("empty/nothing/readme.txt", "x");
    File("[uimg]icons/Tool.bmp", TinyBitmap());
    std::string error;
    for (const char* library : {"office", "empty", "[uimg]icons"})
      ASSERT_TRUE(HostCore::AddLibraryFolder((home / library).string(), error)) << error;
  }
  void TearDown() override {
    ZR_ReleasePictureBrowser();
    InProcessAddon::TearDown();
  }
  void File(const std::string& name, const std::string& bytes) {
    fs::create_directories((home / name).parent_path());
    std::ofstream(home / name, std::ios::binary) << bytes;
  }
  static DGHost::DialogState Shown() {
    auto shown = DGHost::LastClosedDialog(32737);
    EXPECT_TRUE(shown.has_value());
    return shown.value_or(DGHost::DialogState{});
  }
  static std::vector<std::string> TreePaths(const DGHost::DialogState& dialog) {
    std::vector<std::string> paths;
    const DGHost::TreeState& tree = dialog.Item(5).tree;
    // Every folder item of the browser is inserted after its parent, so insertion order is depth first.
    for (const DGHost::TreeNode& node : tree.nodes) {
      std::string path = node.text;
      for (int32_t parent = node.parent; parent != 0;) {
        auto it = std::find_if(tree.nodes.begin(), tree.nodes.end(), [&](const auto& n) { return n.id == parent; });
        path = it->text + "/" + path;
        parent = it->parent;
      }
      paths.push_back(path);
    }
    return paths;
  }
  static std::vector<std::string> ListTexts(const DGHost::DialogState& dialog) {
    std::vector<std::string> texts;
    for (const auto& entry : dialog.Item(4).listView.entries)
      texts.push_back(entry.text);
    return texts;
  }
};

// The tree shows only folders with pictures below them, a library's subfolders under it; the name asked
// for is found in other letter case and preselected with its format; OK gives its index and name back.
TEST_F(PictureBrowser, TreeOfFoldersWithPicturesAndThePreselectedName) {
  Script("dialog 32737 click 1\n");
  int32_t index = 0;
  ZR_String name("badge");
  ASSERT_TRUE(ZR_ChoosePicture(&index, &name, nullptr, ZR_PictureAny));
  const DGHost::DialogState dialog = Shown();
  EXPECT_EQ(dialog.title, "Image Selection");
  EXPECT_EQ(TreePaths(dialog), (std::vector<std::string>{"Libraries", "Libraries/office", "Libraries/office/logos",
                                                         "Libraries/office/logos/deeper", "Libraries/office/plans"}));
  // Only the accepted extensions: the PNG file is not offered.
  EXPECT_EQ(ListTexts(dialog), (std::vector<std::string>{"Arrow", "Badge"}));
  EXPECT_EQ(dialog.Item(4).listView.selected, 2);
  EXPECT_EQ(dialog.Item(7).text, " Graphics Interchange Format (GIF)");
  EXPECT_FALSE(dialog.Item(9).visible);
  EXPECT_EQ(name.GetText(), std::string("Badge"));
  EXPECT_EQ(index, HostCore::FindLibraryPart("Badge"));
  EXPECT_GT(index, 0);
  EXPECT_TRUE(HostCore::JournalContains("dialog 32737 item 5 treeview \"Libraries/office/logos\""));

  // Asked by index, the index wins over the name.
  Script("dialog 32737 click 1\n");
  const int32_t wall = HostCore::FindLibraryPart("Wall");
  index = wall;
  name = "Arrow";
  ASSERT_TRUE(ZR_ChoosePicture(&index, &name, nullptr, ZR_PictureAny));
  EXPECT_EQ(index, wall);
  EXPECT_STREQ(name.GetText(), "Wall");
}

// A restriction to one type lists only that type, says so in item 9, and PICT lists nothing: OK then
// gives index 0 and an empty name. Cancel writes nothing back.
TEST_F(PictureBrowser, RestrictedTypesAndCancel) {
  struct Case {
    int32_t type;
    std::vector<std::string> tree;
    const char* restriction;
  } cases[] = {
      {ZR_PictureJPEG, {"Libraries", "Libraries/office", "Libraries/office/logos", "Libraries/office/logos/deeper"},
       "You can select only JPEG format images"},
      {ZR_PicturePICT, {"Libraries"}, "You can select only PICT format images"},
      {7, {"Libraries", "Libraries/office", "Libraries/office/plans"}, "You can select only TIFF format images"},
  };
  for (const Case& c : cases) {
    Script("dialog 32737 click 1\n");
    int32_t index = 99;
    ZR_String name("Wall");
    ASSERT_TRUE(ZR_ChoosePicture(&index, &name, nullptr, c.type));
    const DGHost::DialogState dialog = Shown();
    EXPECT_EQ(TreePaths(dialog), c.tree) << c.type;
    EXPECT_EQ(dialog.Item(9).text, c.restriction);
    EXPECT_FALSE(dialog.Item(6).visible);
    EXPECT_FALSE(dialog.Item(7).visible);
    // Nothing was asked for that this type lists, so nothing is selected: OK hands back nothing.
    EXPECT_EQ(index, 0) << c.type;
    EXPECT_STREQ(name.GetText(), "");
  }

  Script("dialog 32737 select 5 \"Libraries/office/plans\" select 4 1 click 2\n");
  int32_t index = 5;
  ZR_String name("kept");
  ZR_Picture picture{7, nullptr};
  EXPECT_FALSE(ZR_ChoosePicture(&index, &name, &picture, ZR_PictureAny));
  EXPECT_EQ(index, 5);
  EXPECT_STREQ(name.GetText(), "kept");
  EXPECT_EQ(picture.kind, 7);
  EXPECT_FALSE(ZR_ChoosePicture(nullptr, nullptr, nullptr, ZR_PictureAny));
}

// The thumbnail size chosen stays when another folder is opened; a double click chooses the picture and
// closes the dialog, and the picture asked for comes back as a bitmap.
TEST_F(PictureBrowser, SizesFoldersAndDoubleClick) {
  Script("dialog 32737 set 3 2 select 5 \"Libraries/office/plans\" doubleclick 4 2\n");
  int32_t index = 0;
  ZR_String name;
  ZR_Picture picture{};
  ASSERT_TRUE(ZR_ChoosePicture(&index, &name, &picture, ZR_PictureAny));
  EXPECT_STREQ(name.GetText(), "Wall");
  EXPECT_EQ(index, HostCore::FindLibraryPart("Wall"));
  EXPECT_EQ(picture.kind, APIPictKind_Bitmap);
  ASSERT_NE(picture.data, nullptr);
  BMKillHandle(&picture.data);
  const DGHost::DialogState dialog = Shown();
  const DGHost::ListViewState& list = dialog.Item(4).listView;
  EXPECT_EQ(ListTexts(dialog), (std::vector<std::string>{"Site", "Wall"}));
  EXPECT_EQ(list.itemWidth, 45);
  EXPECT_EQ(list.itemHeight, 50);
  EXPECT_EQ(list.imageWidth, 30);
  // Each thumbnail is drawn from its file: the bitmap is drawn, the TIFF that is no image leaves its
  // thumbnail empty.
  EXPECT_TRUE(list.entries[0].drawing.empty());
  ASSERT_EQ(list.entries[1].drawing.size(), 1u);
  EXPECT_EQ(list.entries[1].drawing[0].rfind("dib", 0), 0u);

  // List mode.
  Script("dialog 32737 set 3 3 click 2\n");
  EXPECT_FALSE(ZR_ChoosePicture(&index, nullptr, nullptr, ZR_PictureAny));
  EXPECT_EQ(Shown().Item(4).listView.viewMode, DG_LVVM_LIST);
  EXPECT_EQ(Shown().Item(4).listView.itemWidth, 180);
}

// A picture selected in one folder is not handed back after another folder was opened.
TEST_F(PictureBrowser, OpeningAnotherFolderDropsTheSelectedPicture) {
  Script("dialog 32737 select 5 \"Libraries/office/logos\" select 4 2 select 5 \"Libraries/office/plans\" click 1\n");
  int32_t index = 3;
  ZR_String name("x");
  ASSERT_TRUE(ZR_ChoosePicture(&index, &name, nullptr, ZR_PictureAny));
  EXPECT_EQ(index, 0);
  EXPECT_STREQ(name.GetText(), "");
  EXPECT_EQ(Shown().Item(7).text, "");
}

// No library at all: the tree holds its root only and OK gives nothing.
TEST_F(PictureBrowser, NoLibrary) {
  HostCore::ResetSession();
  HostCore::InstallHostInProcess();
  Script("dialog 32737 click 1\n");
  int32_t index = 4;
  ZR_String name("Arrow");
  ASSERT_TRUE(ZR_ChoosePicture(&index, &name, nullptr, ZR_PictureAny));
  EXPECT_EQ(TreePaths(Shown()), (std::vector<std::string>{"Libraries"}));
  EXPECT_TRUE(ListTexts(Shown()).empty());
  EXPECT_EQ(index, 0);
  EXPECT_STREQ(name.GetText(), "");
}

}  // namespace
