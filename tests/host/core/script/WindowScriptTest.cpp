// The script's window line: the 3D window comes to the front with its database, which shows the floor
// plan's elements but refuses changes and creations, until the floor plan is brought back.
#include <string>

#include "host/api/APIDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/script/Script.h"
#include "tests/host/core/ElementFixture.h"

namespace {

using HostOps::FourCC;

class WindowScript : public ElementTest {
protected:
  static void Play(const char* text) {
    HostCore::SetScript(HostCore::ParseScript(text));
    HostCore::PlayScript();
  }
  static int32_t Front() {
    API_WindowInfo info{};
    EXPECT_EQ(HostDatabaseRequest(FourCC("GWIN"), &info, nullptr), NoError);
    return info.typeID;
  }
  static int32_t CurrentDatabase() {
    API_DatabaseInfo info{};
    EXPECT_EQ(HostDatabaseRequest(FourCC("GDAT"), &info, nullptr), NoError);
    return info.typeID;
  }
};

TEST_F(WindowScript, The3DWindowComesToTheFrontAndRefusesChanges) {
  Create(Line(0, 0, 1, 0));
  Play("window 3d\n");
  EXPECT_EQ(Front(), APIWind::ThreeD);
  EXPECT_EQ(CurrentDatabase(), APIWind::ThreeD);
  EXPECT_TRUE(HostCore::JournalContains("window kind 4"));
  API_Element line = Line(0, 1, 1, 1);
  EXPECT_EQ(HostElementCreate(&line, nullptr), APIERR_BADDATABASE);

  Play("window plan\n");
  EXPECT_EQ(Front(), APIWind::FloorPlan);
  EXPECT_EQ(HostElementCreate(&line, nullptr), NoError);
}

TEST_F(WindowScript, AWindowLineWithoutAKnownWindowStopsTheScript) {
  EXPECT_THROW(Play("window 3d extra\n"), HostCore::ScriptStop);
  EXPECT_THROW(Play("window roof\n"), HostCore::ScriptStop);
}

}  // namespace
