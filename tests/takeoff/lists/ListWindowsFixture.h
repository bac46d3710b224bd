#pragma once
// What the tests of the two list forms share: the host in this process with a fixed clock, a small
// take-off in the global model, a list window opened in a slot, and a list that records what it draws.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/api/APIDatabase.h"
#include "host/api/HostOperations.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/gsroot/TimeOfDay.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/lists/windows/ListBase.h"
#include "takeoff/quantities/TakeoffData.h"

namespace listwindows {

// One element placed by a list: a text (with its box, justification and face), a line or a hotspot.
struct Drawn {
  char kind = 't';  // 't' text, 'l' line, 'h' hotspot
  std::string text;
  double x = 0, y = 0, x2 = 0, y2 = 0, width = 0;
  int16_t just = 0, face = 0;
};

// A list form that records every element it places, then places it as usual.
template <class List>
class Recorded : public List {
public:
  bool DrawText(const ZR_String& text) override {
    const auto& t = this->textTemplate.text;
    if (text.GetLength() > 0)
      drawn.push_back({'t', text.GetText(), t.loc.x, t.loc.y, 0, 0, t.width, t.just, t.faceBits});
    return List::DrawText(text);
  }
  bool DrawLine(double x1, double y1, double x2, double y2) override {
    drawn.push_back({'l', "", x1, y1, x2, y2, 0, 0, 0});
    return List::DrawLine(x1, y1, x2, y2);
  }
  bool DrawHotspot(double x, double y) override {
    drawn.push_back({'h', "", x, y, 0, 0, 0, 0, 0});
    return List::DrawHotspot(x, y);
  }
  std::vector<Drawn> Texts() const {
    std::vector<Drawn> out;
    for (const Drawn& d : drawn)
      if (d.kind == 't')
        out.push_back(d);
    return out;
  }
  std::vector<Drawn> drawn;
};

struct Link {
  const char* code;
  double result;
};

class ListWindowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_LanguageOffset = ZR_EnglishOffset;
    saved = TakeoffSettings;
    TakeoffSettings = CTakeoffSettings();
    TakeoffSettings.SetDefaultColumnTitles();
    TakeoffModel = TakeoffData();
    GSRootTesting::FixTime(1781870400);  // 2026-06-19 12:00 UTC
  }
  void TearDown() override {
    TakeoffModel = TakeoffData();
    TakeoffSettings = saved;
    GSRootTesting::UseSystemTime();
  }

  static void OpenWindow(int16_t slot) {
    API_NewWindowPars pars{};
    pars.typeID = APIWind::AddOnDrawing;
    pars.userRefCon = slot;
    pars.reserved = -1;
    const std::u16string title = u"Mensurix" + std::u16string(1, static_cast<char16_t>(u'0' + slot));
    std::memcpy(pars.wTitle, title.c_str(), (title.size() + 1) * 2);
    ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("NWIN"), &pars, nullptr), NoError);
  }

  // The component of a code: its description, unit and price.
  static Comp ComponentOf(const std::string& code) {
    if (code == "01.02.003")
      return Comp("01.02.003", "Partition in hollow bricks 8 cm\r\nplastered on both faces", "Brick partition", "m2", 25.0);
    if (code == "01.04.001")
      return Comp("01.04.001", "Lintel over an opening", "Lintel", "m", 100.0);
    if (code == "02.001")
      return Comp("02.001", "Two coats of paint", "Paint", "m2", 35.0);
    return Comp(code.c_str(), "Anything", "Anything", "", 10.0);
  }
  static void Element(int32_t type, int32_t variation, const char* internalId, const char* id,
                      std::initializer_list<Link> links) {
    CQuantity q;
    q.elementType = type;
    q.variation = variation;
    q.internalId = internalId;
    q.id = id;
    for (const Link& link : links) {
      q.components.Insert(ComponentOf(link.code), -1);
      q.flags.Insert(false, -1);
      q.results.Insert(link.result, -1);
      q.states.Insert(NumValid, -1);
      q.secondResults.Insert(0.0, -1);
      q.descriptions.Insert(ZR_String(std::to_string(link.result).c_str()), -1);
    }
    TakeoffModel.quantities.Insert(q, -1);
  }
  // Two walls, a window and a slab: costs 125.00 for the partition (5 m2), 200.00 for the lintel (2 m),
  // 350.00 for the paint (10 m2); grand total 675.00.
  static void SmallTakeoff() {
    TakeoffModel.chapters.Insert(CFather("01", "Masonry"), -1);
    TakeoffModel.chapters.Insert(CFather("01.02", "Partitions"), -1);
    TakeoffModel.chapters.Insert(CFather("01.04", "Openings"), -1);
    TakeoffModel.chapters.Insert(CFather("02", "Finishes"), -1);
    Element(1, 0, "{G1}", "W1", {{"01.02.003", 2.0}, {"02.001", 10.0}});
    Element(4, 0, "{G2}", "N1", {{"01.02.003", 1.0}, {"01.04.001", 2.0}});
    Element(1, 0, "{G3}", "W2", {{"01.02.003", 2.0}});
  }
  static void Order(int32_t mode, int32_t subtotalsBy = 4) {
    CTakeoffSettings& s = TakeoffSettings;
    s.chapterSwitch = static_cast<int16_t>(mode % 2);
    s.orderByInternalId = mode / 2 == 0;
    s.orderById = mode / 2 == 1;
    s.orderByType = mode / 2 == 2;
    s.orderByCode = mode / 2 == 3;
    s.subtotalsBy = subtotalsBy;
  }
  static CListInfo Row(bool total, bool chapter, bool detail, const char* code, const char* description,
                       const char* quantity, const char* unit, const char* price = "", const char* cost = "",
                       const char* type = "", const char* chapterCode = "") {
    const char* currency = TakeoffSettings.currency.GetText();
    return CListInfo(total, chapter, detail, code, description, quantity, unit, price, *price ? currency : "", cost,
                     *cost ? currency : "", "", "", type, chapterCode);
  }

  CTakeoffSettings saved;
};

}  // namespace listwindows
