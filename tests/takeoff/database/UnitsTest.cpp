/*
 * Checks quantity formatting, unit factors, rounding through text and the messages that fill the
 * unit popup. The fixture resets the host session and refills the shared unit table before each
 * test, because the functions under test read global state. Popup tests fill the global row list
 * first, then either send messages straight to the callback or install the control and let the
 * host do the asking.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "host/dg/UC.h"
#include "takeoff/database/Units.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

class Units : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_LanguageOffset = ZR_EnglishOffset;
    TakeoffModel.units.Clear();
    // The second argument is a unit code, an index into the factor table: 12 gives 1000, so 0.25
    // "l" prints as 250.00. Code 40 lies outside the table and counts as factor 1.
    TakeoffModel.units.Insert(CUdm("mq", 6), -1);
    TakeoffModel.units.Insert(CUdm("l", 12), -1);
    TakeoffModel.units.Insert(CUdm("ft", 4), -1);
    TakeoffModel.units.Insert(CUdm("odd", 40), -1);
  }
  void TearDown() override {
    TakeoffModel.units.Clear();
    // SetUp does not empty this list, so rows left here would upset the 22-row and 19-row counts.
    TheUnitPopup.rows.Clear();
  }
};

// Units match whatever their case, and an unknown one keeps the value as it is. Status 1 and 2
// replace the number with a mark, while 3 still prints it. Decimals of -1 give six significant
// digits and a three-digit exponent.
TEST_F(Units, QuantityTexts) {
  struct Case {
    double value;
    const char* unit;
    int32_t status;
    int32_t decimals;
    const char* text;
  } cases[] = {
      {0.25, "l", 0, 2, "250.00"},   {0.25, "L", 0, 2, "250.00"},  {10.0, "ft", 0, 2, "32.81"},
      {3.0, "MQ", 0, 2, "3.00"},     {3.0, "unknown", 0, 1, "3.0"}, {3.0, "odd", 0, 0, "3"},
      {2.5, "mq", 0, -1, "2.5"},     {1234567.0, "mq", 0, -1, "1.23457e+006"},
      {7.0, "l", 1, 2, "****"},      {7.0, "l", 2, 2, "INF"},       {7.0, "l", 3, 2, "7000.00"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(FormatQuantityText(c.value, ZR_String(c.unit), c.status, c.decimals).GetText(), c.text) << c.unit;
}

TEST_F(Units, FactorsAreTheTable) {
  const double factors[UnitCodeCount] = {1, 1, 100, 1000, 3.281, 39.4, 1, 10000, 1000000, 10.764, 1550,
                                         1, 1000, 1000000, 1000000000, 35.314, 61023.74, 1.308, 264.17};
  for (int32_t code = 0; code < UnitCodeCount; ++code)
    EXPECT_EQ(UnitFactor(code), factors[code]) << code;
  // Codes just outside 0 to 18, on either side, answer the neutral factor.
  EXPECT_EQ(UnitFactor(-1), 1.0);
  EXPECT_EQ(UnitFactor(19), 1.0);
  EXPECT_STREQ(UnitCodeName(4).GetText(), "df (decimal feet)");
  EXPECT_STREQ(UnitCodeName(18).GetText(), "gal (gallons)");
}

TEST_F(Units, RoundViaText) {
  EXPECT_EQ(RoundViaText(12.3456, 2), 12.35);
  EXPECT_EQ(RoundViaText(12.3456, 0), 12.0);
  // With -1 the text keeps six significant digits, so 1234.5678 becomes 1234.57.
  EXPECT_EQ(RoundViaText(1234.5678, -1), 1234.57);
  EXPECT_EQ(RoundViaText(-0.125, 1), -0.1);
}

TEST_F(Units, PopUpRowProtocol) {
  for (int i = 0; i < 22; ++i)
    TheUnitPopup.rows.Insert(ZR_String(("row " + std::to_string(i + 1)).c_str()), -1);
  UnitPopupMessage message{};
  message.code = 3;
  EXPECT_EQ(UnitPopupCallback(&message), 22 * 3328 + 176);
  EXPECT_EQ(message.bufferSize, 22 * 3328 + 176);
  message = UnitPopupMessage{};
  message.code = 1;
  // Row 0 asks for the 176-byte header alone; a row's own number adds one 3328-byte record.
  message.rowId = 0;
  EXPECT_EQ(UnitPopupCallback(&message), 176);
  message.rowId = 5;
  EXPECT_EQ(UnitPopupCallback(&message), 176 + 3328);

  std::vector<uint8_t> buffer(176 + 3328, 0xAB);
  message.code = 2;
  message.buffer = buffer.data();
  message.bufferSize = static_cast<int32_t>(buffer.size()) - 1;
  EXPECT_EQ(UnitPopupCallback(&message), 0);
  EXPECT_EQ(buffer[0], 0xAB);  // nothing written into a buffer one byte short
  message.bufferSize = static_cast<int32_t>(buffer.size());
  EXPECT_EQ(UnitPopupCallback(&message), reinterpret_cast<intptr_t>(buffer.data()));
  auto u32 = [&](std::size_t at) { uint32_t v; std::memcpy(&v, buffer.data() + at, 4); return v; };
  auto u16 = [&](std::size_t at) { uint16_t v; std::memcpy(&v, buffer.data() + at, 2); return v; };
  EXPECT_EQ(u32(0), 128u);
  EXPECT_EQ(u32(4), 0u);
  EXPECT_EQ(u32(8), 1u);
  EXPECT_EQ(buffer[48], 0);
  // Row numbers start at 1, so row 5 is the list's index 4, and its record follows the header
  // directly.
  EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data() + 176), "row 5");
  EXPECT_EQ(u32(176 + 3300), 0x80010000u);
  EXPECT_EQ(u16(176 + 3314), 5);
  EXPECT_EQ(u16(176 + 3316), 5);

  const std::pair<int, intptr_t> others[] = {{0, -1}, {5, 4}, {9, 8}};
  for (const auto& [code, answer] : others) {
    message.code = static_cast<uint8_t>(code);
    EXPECT_EQ(UnitPopupCallback(&message), answer);
  }
}

TEST_F(Units, TheHostShowsTheRowsOfAnInstalledPopUp) {
  // Inserting in code order makes each row's index its unit code, hence litres at 12.
  for (int32_t code = 0; code < UnitCodeCount; ++code)
    TheUnitPopup.rows.Insert(UnitCodeName(code), -1);
  TheUnitPopup.dialogId = 77;
  TheUnitPopup.itemId = 4;
  InstallUnitPopupControl(TheUnitPopup);
  EXPECT_EQ(UCPopupSetupValues(77, 4), (std::vector<int32_t>{5, 18}));
  std::vector<std::string> rows = UCPopupRowTexts(77, 4);
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[0], "none");
  EXPECT_EQ(rows[12], "l (litres)");
}

}  // namespace
