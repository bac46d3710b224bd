// The tools in a section window: every tool but the 3D polyline refuses with message 18; the 3D polyline
// tool runs there.
#include <string>

#include "freeform/commands/ToolRunner.h"
#include "freeform/dialogs/PolylineSettingsDialog.h"
#include "freeform/placement/ShapePlacement.h"
#include "host/api/APIDatabase.h"
#include "host/core/HostCore.h"
#include "host/glue/HostCalls.h"
#include "tests/freeform/FreeFormSession.h"

namespace {

// Runs each tool in turn while a section window is in front and compares the journal before and
// after. SetUp creates a section marker first, because the scripted window needs a section to
// show. A refused tool adds one alert and opens no polyline dialog; the 3D polyline tool does the
// reverse.
class SectionWindow : public FreeFormSession {
protected:
  void SetUp() override {
    FreeFormSession::SetUp();
    if (HasFatalFailure())
      return;
    AddShapeLibrary();
    InitAllShapeSettings();
    API_Element marker{};
    marker.header.typeID = APIElem::SectionMarker;
    marker.marker.databaseId[0] = 0x00010001;
    marker.marker.databaseId[1] = 9;
    ASSERT_EQ(HostElementCreate(&marker, nullptr), NoError);
    Script("window section 1\n");
    HostCore::PlayScript();
  }
};

TEST_F(SectionWindow, OnlyThe3DPolylineToolRunsThere) {
  const std::string refusal = "Attention: use this tool only on the Plan or the 3D window.";
  for (int16_t tool = 1; tool <= kShapeTypeCount; ++tool) {
    SCOPED_TRACE(tool);
    // Counted anew for each tool, as the journal still holds the lines of the tools before it.
    const std::size_t alerts = JournalWith(refusal).size();
    const std::size_t dialogs = JournalWith("dialog 32528 open").size();
    CurrentTool = tool;
    // Only this tool reaches the dialog, so only it gets a closing click; a click scripted for a
    // refused tool would be left over.
    if (tool == kShapePolyline3D)
      Script("dialog 32528 click 2\n");
    RunTool();
    const bool refused = tool != kShapePolyline3D;
    EXPECT_EQ(JournalWith(refusal).size(), alerts + (refused ? 1 : 0));
    EXPECT_EQ(JournalWith("dialog 32528 open").size(), dialogs + (refused ? 0 : 1));
  }
}

}  // namespace
