// The facade's messages reach the host's report window and an alert, in the language in force.
#include <gtest/gtest.h>

#include "common/addon/ZR_Language.h"
#include "facade/FacadeMessages.h"
#include "host/core/HostCore.h"
#include "host/dg/DGHost.h"
#include "host/glue/HostCalls.h"
#include "tests/facade/RasterTestSupport.h"

using namespace FacadeTest;

class FacadeMessages : public HostFixture {
protected:
  void TearDown() override {
    ZR_LanguageOffset = ZR_EnglishOffset;
    HostFixture::TearDown();
  }
};

TEST_F(FacadeMessages, ReportLineAndAlertInTheLanguageInForce) {
  struct Case {
    int16_t offset;
    int32_t message;
    const char* text;
  };
  const Case cases[] = {
      {1, 26, "Attention: the inserted points don't let me elaborate the image."},
      {1, 41, "Attention: the image contains corrupted data (Rotated or Mirrored Image)."},
      {3, 1, "Fehler: Speicher kann nicht reserviert werden."},
      {0, 10, "Errore: nessuna immagine selezionata."},
      {1, 8, ""},   // an entry no message uses: empty
      {1, 99, ""},  // beyond the list: empty
  };
  for (const Case& c : cases) {
    ZR_LanguageOffset = c.offset;
    const std::size_t before = DGHost::Alerts().size();
    FacadeShowMessage(c.message);
    ASSERT_EQ(DGHost::Alerts().size(), before + 1) << c.message;
    EXPECT_EQ(DGHost::Alerts().back().largeText, c.text) << c.message;
    EXPECT_EQ(DGHost::Alerts().back().buttons, std::vector<std::string>{"OK"});
  }
  FacadeShowMessage(0);
  EXPECT_EQ(DGHost::Alerts().size(), std::size(cases));
  EXPECT_TRUE(HostCore::JournalContains("report \"Fehler: Speicher kann nicht reserviert werden.\" with alert"));
  // Without the alert flag only the report line.
  ASSERT_EQ(HostReportWrite("plain line", false), NoError);
  EXPECT_TRUE(HostCore::JournalContains("report \"plain line\""));
  EXPECT_EQ(DGHost::Alerts().size(), std::size(cases));
}
