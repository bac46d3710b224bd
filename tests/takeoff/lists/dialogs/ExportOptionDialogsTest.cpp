// The export option dialogs: their sizes, and the tabbed-text layout dialog, which has no Cancel button,
// can still be closed by its window.
#include "takeoff/lists/ExportDialogs.h"

#include "tests/takeoff/lists/dialogs/PageDialogsFixture.h"

namespace {

// Scripts the export option dialogs and reads both their public result members and the host's
// state of the closed dialog. The choices are plain members of the dialog objects, so they can be
// read after Run whatever it returned.
class ExportOptionsTest : public PageDialogsTest {};

TEST_F(ExportOptionsTest, TheLayoutDialogClosesByItsWindowWithTheSimpleLayout) {
  Script("dialog 32522 click 7 click -1\n");
  CDlgTextExportFormat layout;
  EXPECT_FALSE(layout.Run());
  // Run returns false here, yet the chosen layout is left in format.
  EXPECT_EQ(layout.format, 0);
  const auto d = Closed(TextExportFormatDialogId);
  EXPECT_FALSE(d.Item(2).visible);
  EXPECT_EQ(d.width, 340);
  EXPECT_EQ(d.height, 176);
}

TEST_F(ExportOptionsTest, TheKindAndDescriptionDialogsOpenAtTheirSizes) {
  // One script serves two dialogs: the first Run uses the line for 32529 and leaves the line for
  // 32528 to the second.
  Script("dialog 32529 click 4 click 1\ndialog 32528 click 9 click 10 click 1\n");
  CDlgExportKind kind;
  ASSERT_TRUE(kind.Run());
  EXPECT_FALSE(kind.elementQuantities);
  EXPECT_EQ(Closed(ExportKindDialogId).width, 380);
  EXPECT_EQ(Closed(ExportKindDialogId).height, 106);
  CDlgMeasureDescriptions descriptions;
  ASSERT_TRUE(descriptions.Run(3));
  const auto d = Closed(MeasureDescriptionsDialogId);
  EXPECT_EQ(d.width, 350);
  EXPECT_EQ(d.Item(12).text, "0. Piano Terra");
  EXPECT_EQ(d.Item(13).text, "2.3*4+5.66-3.245");
  EXPECT_EQ(d.Item(14).text, "");
  // Clicks 9 and 10 choose the story and the formula; the internal ID is not clicked, and sample
  // item 14 stays empty.
  EXPECT_TRUE(descriptions.story);
  EXPECT_TRUE(descriptions.formula);
  EXPECT_FALSE(descriptions.internalId);
}

}  // namespace
