// The wall settings dialog: the position radios from the stored text, what OK writes back and flags,
// and the delete option only where walls are made from drawn lines.
#include "tests/terrain/ui/TerrainShellSession.h"

#include <string>
#include <vector>

#include "terrain/ui/dialogs/objects/WallDlg.h"

namespace {

// Plays scripted user input against WallDlg and compares the wall record, the dialog's change
// flags and the closed dialog's state with what is expected. Script queues the input, so it must
// come before the Run that plays it. Closed dereferences the last closed dialog, so it is read
// only after a Run and reflects the latest one.
class WallDialog : public TerrainShellSession {
protected:
  static DGHost::DialogState Closed() { return *DGHost::LastClosedDialog(WallDlg::ResourceId); }
};

}  // namespace

TEST_F(WallDialog, ThePositionTextChoosesItsRadioCaseForCase) {
  struct Case {
    const char* stored;
    int16_t radio;
    const char* written;
    std::vector<int> flagged;
  };
  // Text in another case, or empty text, selects radio 13. OK then writes "middle" and sets flag
  // 3, because that differs from the stored text; "left" keeps radio 12 and sets no flag.
  const Case cases[] = {
      {"left", 12, "left", {}},
      {"right", 14, "right", {}},
      {"middle", 13, "middle", {}},
      {"Left", 13, "middle", {3}},
      {"RIGHT", 13, "middle", {3}},
      {"", 13, "middle", {3}},
  };
  for (const Case& c : cases) {
    WallSettings wall;
    wall.SetDefaults();
    wall.side = c.stored;
    Script("dialog 32512 click 1\n");
    WallDlg dialog;
    ASSERT_TRUE(dialog.Run(wall, true)) << c.stored;
    EXPECT_EQ(Closed().Item(c.radio).value, 1) << c.stored;
    EXPECT_STREQ(wall.side.GetText(), c.written) << c.stored;
    EXPECT_EQ(Flagged(dialog.changed), c.flagged) << c.stored;
  }
}

TEST_F(WallDialog, OkWritesAndFlagsWhatTheUserChanged) {
  WallSettings wall;
  wall.SetDefaults();
  WallDlg dialog;
  Script("dialog 32512 set 9 4.5 click 14 set 24 7 text 36 \"FENCE\" click 1\n");
  ASSERT_TRUE(dialog.Run(wall, false));
  EXPECT_EQ(Flagged(dialog.changed), (std::vector<int>{3, 7, 9, 10}));
  EXPECT_EQ(wall.height, 4.5);
  EXPECT_STREQ(wall.side.GetText(), "right");
  EXPECT_EQ(wall.pen2D, 7);
  EXPECT_STREQ(wall.name.GetText(), "FENCE");
  // The script does not touch the thickness, so it adds no flag to the four edits above.
  EXPECT_EQ(wall.thickness, 0.45);
  const DGHost::DialogState shown = Closed();
  EXPECT_EQ(shown.title, "Wall settings");
  EXPECT_EQ(shown.Item(7).text, "Wall");
  EXPECT_EQ(shown.Item(15).text, "3D view");
  EXPECT_EQ(shown.Item(22).text, "2D view");
  EXPECT_TRUE(shown.Item(41).visible);
  // Editing walls: no delete option; cancel changes nothing.
  Script("dialog 32512 set 9 9 click 2\n");
  EXPECT_FALSE(dialog.Run(wall, true));
  EXPECT_FALSE(Closed().Item(41).visible);
  EXPECT_EQ(wall.height, 4.5);
}
