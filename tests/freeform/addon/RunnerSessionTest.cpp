// Quorvale's palette choosing a tool and the tool runner: which settings dialog each push-menu entry
// opens, what each tool makes of the selection, the input errors of the pyramid's origin.
#include "tests/freeform/addon/SessionSupport.h"

using namespace QuorvaleSession;

namespace {

// Each test builds a script of host commands, plays it through Session::Play in a fresh run and
// then searches the journal the run leaves. The scripts share one order: draw, open the palette
// with menu 32501, select, choose a tool by push-menu item and entry, then answer whatever the
// tool opens. Clicking 2 cancels a settings dialog and clicking 1 confirms it, so most scripts
// stop before anything is built. The tests check what a choice leads to, not the geometry of a
// finished object.
class Runner : public Session {
protected:
  // Builds the whole journal line, button list and answer included, because Alerts() returns full
  // lines and the tests compare them for equality.
  static std::string Alert(const std::string& text) { return "alert -1 \"\" \"" + text + "\" \"\" [\"OK\"] -> 1"; }
};

// Each drawing ends with a newline so that several can be joined into one script. The second fill
// starts at x = 6, clear of the first, which ends at x = 4.
constexpr const char* kFill = "draw fill 0 0 4 0 4 3 0 3\n";
constexpr const char* kFill2 = "draw fill 6 0 8 0 8 2 6 2\n";
constexpr const char* kLine = "draw line 5 5 6 6\n";
constexpr const char* kPolyline = "draw polyline 0 5 2 5 2 7\n";

TEST_F(Runner, EveryPushMenuEntryOpensItsToolsSettings) {
  struct Case {
    int item;
    int entry;
    int dialog;               // the settings dialog, 32502 with its geometry page, or 32528
    int page;                 // the geometry page's resource; 0 for none
    const char* fingerprint;  // a line only that tool's page shows; "" for none
  };
  // Prism, cylinder, pyramid and cone share page 32503, so the page number cannot tell them apart;
  // the value of item 8 does so within a push-menu, 8 against 36 for item 2 and 4 against 36 for
  // item 3. The three entries of item 9 share page 32514 and are checked by page only.
  const Case cases[] = {
      {2, 1, 32502, 32503, "dialog 32503 item 8 integer 8"},   // prism
      {2, 2, 32502, 32503, "dialog 32503 item 8 integer 36"},  // cylinder
      {3, 1, 32502, 32503, "dialog 32503 item 8 integer 4"},   // pyramid
      {3, 2, 32502, 32503, "dialog 32503 item 8 integer 36"},  // cone
      {4, 1, 32502, 32504, ""},  {5, 1, 32502, 32505, ""},  {6, 1, 32502, 32506, ""}, {6, 2, 32502, 32507, ""},
      {6, 3, 32502, 32508, ""},  {6, 4, 32502, 32509, ""},  {7, 1, 32502, 32510, ""}, {7, 2, 32502, 32511, ""},
      {8, 1, 32502, 32512, ""},  {8, 2, 32502, 32513, ""},  {9, 1, 32502, 32514, ""}, {9, 2, 32502, 32514, ""},
      {9, 3, 32502, 32514, ""},  {12, 1, 32502, 32515, ""}, {13, 1, 32502, 32516, ""}, {14, 1, 32528, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + " " + std::to_string(c.entry));
    Play("menu 32501 1\npalette 32400 choose " + std::to_string(c.item) + " " + std::to_string(c.entry) +
         "\ndialog " + std::to_string(c.dialog) + " click 2\n");
    // Exactly one opening: a tool that opened its dialog twice would fail here, which a plain
    // search would miss.
    EXPECT_EQ(Count("dialog " + std::to_string(c.dialog) + " open"), 1);
    if (c.page != 0)
      EXPECT_TRUE(Journalled("dialog " + std::to_string(c.page) + " shows \"\""));
    if (*c.fingerprint != 0)
      EXPECT_TRUE(Journalled(c.fingerprint));
    // Nothing is drawn or selected in these runs, so an empty selection must not raise the "select
    // a fill" kind of alert.
    EXPECT_TRUE(Alerts().empty());
    // The items are enabled again: none of them closes disabled.
    EXPECT_EQ(journal.find("dialog 32400 item 2 pushmenu 0 (disabled)"), std::string::npos);
  }
}

// A selection has three outcomes: refused with an alert and no dialog, cleared before the dialog
// opens, or kept for the dialog. The same tool can do more than one: the cut hole refuses two
// fills but clears a lone line and goes on, while the extrusion refuses a polyline and keeps a
// single fill.
TEST_F(Runner, EachToolTakesOnlyTheSelectionItCanBuildFrom) {
  struct Case {
    const char* name;
    std::string drawing;
    int item;
    int entry;
    const char* message;  // the alert, "" for none
    int dialog;           // the settings dialog then opened (cancelled), 0 for none
    bool cleared;         // the selection was cleared before it
  };
  const Case cases[] = {
      {"extrusion from a fill and a line", std::string(kFill) + kLine, 6, 1,
       "Attention: select a fill to create this object.", 0, false},
      {"extrusion from a polyline", kPolyline, 6, 1, "Attention: select a fill to create this object.", 0, false},
      {"bend from a line", kLine, 6, 4, "Attention: select a fill to create this object.", 0, false},
      {"twister from two fills", std::string(kFill) + kFill2, 6, 3, "Attention: select a fill to create this object.",
       0, false},
      {"ruled from one fill", kFill, 6, 2, "Attention: select 2 fills to create this object.", 0, false},
      {"revolve from a line", kLine, 7, 1, "Attention: select a fill/polyline to create this object.", 0, false},
      {"tube from one fill", kFill, 8, 1,
       "Attention: select 2 fills/polylines or one 3D polyline and one fill/polyline to create this object.", 0, false},
      {"sweep from a fill", kFill, 8, 2,
       "Attention: select a 3D polyline or a 3D polyline and a fill to create this object.", 0, false},
      {"ruled surface from a fill", kFill, 9, 1, "Attention: select two 3D polylines to create this object.", 0, false},
      {"translational surface from a fill", kFill, 9, 2, "Attention: select two 3D polylines to create this object.",
       0, false},
      {"Coons surface from a fill", kFill, 9, 3, "Attention: select four 3D polylines to create this object.", 0, false},
      {"3D polyline from a fill and a line", std::string(kFill) + kLine, 14, 1,
       "Attention: select a fill/polyline to create this object.", 0, false},
      {"cut hole from two fills", std::string(kFill) + kFill2, 12, 1,
       "Attention: select a fill to create this object.", 0, false},
      {"pyramid with a line", kLine, 3, 1, "", 32502, true},
      {"3D text with a fill", kFill, 5, 1, "", 32502, true},
      {"spiral with a line", kLine, 7, 2, "", 32502, true},
      {"3D polyline with a line", kLine, 14, 1, "", 32528, true},
      {"cut hole with a line", kLine, 12, 1, "", 32502, true},
      {"extrusion from a fill", kFill, 6, 1, "", 32502, false},
      {"revolve from a polyline", kPolyline, 7, 1, "", 32502, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = c.drawing + "menu 32501 1\nselect all\npalette 32400 choose " + std::to_string(c.item) + " " +
                         std::to_string(c.entry) + "\n";
    // Only the rows that expect a dialog answer one; the click on 2 cancels it, so even an
    // accepted selection creates no element.
    if (c.dialog != 0)
      script += "dialog " + std::to_string(c.dialog) + " click 2\n";
    Play(script);
    if (*c.message != 0)
      EXPECT_EQ(Alerts(), std::vector<std::string>{Alert(c.message)});
    else
      EXPECT_TRUE(Alerts().empty());
    // Compared in both directions: a refused selection must be left standing just as an accepted
    // one is.
    EXPECT_EQ(Journalled("selection cleared"), c.cleared);
    // Both settings dialogs are ruled out, since the 3D polyline tool opens 32528 and the others
    // 32502.
    if (c.dialog == 0)
      EXPECT_FALSE(Journalled("dialog 32502 open") || Journalled("dialog 32528 open"));
    EXPECT_FALSE(Journalled("element created"));
  }
}

TEST_F(Runner, ConfirmedToolsWithoutClickInputYetCreateNothing) {
  // The prism asks for its points after the dialog and the revolve from nothing makes nothing.
  for (const char* entry : {"2 1", "7 1"}) {
    SCOPED_TRACE(entry);
    Play(std::string("menu 32501 1\npalette 32400 choose ") + entry + "\ndialog 32502 click 1\n");
    // Shows that the dialog was really confirmed; otherwise the two checks below would also pass
    // after a cancel.
    EXPECT_TRUE(Journalled("dialog 32502 closed with 1"));
    EXPECT_FALSE(Journalled("element created"));
    // No undo step may be opened either, or the user would find an empty step to take back.
    EXPECT_FALSE(Journalled("undo open"));
  }
}

TEST_F(Runner, ThePyramidsOriginInputReportsItsFailures) {
  struct Case {
    const char* answer;
    std::vector<std::string> alerts;
    bool dialog;
  };
  // Cancelling the point ends the tool silently, a bad point gives one alert, and a good point
  // leads on to the settings dialog. The last answer is therefore two script lines: the click for
  // the origin, then the cancel of the dialog.
  const Case cases[] = {
      {"cancel", {}, false},
      {"badpoint", {Alert("Warning: bad point of view.")}, false},
      {"click 1 1\ndialog 32502 click 2", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The selected fill is what brings up the origin prompt. With only a line selected, as in the
    // selection test above, the pyramid goes to its dialog without a click in the script.
    Play(std::string(kFill) + "menu 32501 1\nselect all\npalette 32400 choose 3 1\n" + c.answer + "\n");
    EXPECT_TRUE(Journalled("\"Define the origin\"")) << journal;
    EXPECT_EQ(Alerts(), c.alerts);
    EXPECT_EQ(Journalled("dialog 32502 open"), c.dialog);
  }
}

}  // namespace
