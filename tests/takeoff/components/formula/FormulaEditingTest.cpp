// The formula dialog's text work: editing around the cursor mark with operands as single steps, and the
// check that decides whether a typed formula is accepted.
#include <cstring>
#include <vector>

#include "host/api/APIElements.h"
#include "host/api/APIParameters.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/components/formula/FormulaEditing.h"
#include "tests/takeoff/database/PriceListFixture.h"

namespace {

using FormulaEditing = PriceListFixture;

TEST_F(FormulaEditing, OperandsMoveAndDeleteAsOnePiece) {
  FormulaCursor state;
  FormulaInsert(state, "2*");
  FormulaInsert(state, "\"volume\"");
  EXPECT_STREQ(FormulaWithMark(state).GetText(), "2*\"volume\"|");
  FormulaCursorLeft(state);
  EXPECT_STREQ(FormulaWithMark(state).GetText(), "2*|\"volume\"");
  FormulaCursorLeft(state);
  EXPECT_STREQ(FormulaWithMark(state).GetText(), "2|*\"volume\"");
  FormulaCursorRight(state);
  FormulaCursorRight(state);
  EXPECT_STREQ(FormulaWithMark(state).GetText(), "2*\"volume\"|");
  FormulaCursorRight(state);  // already at the end
  EXPECT_EQ(state.cursor, 11);
  FormulaDeleteBack(state);
  EXPECT_STREQ(FormulaWithMark(state).GetText(), "2*|");
  FormulaDeleteBack(state);
  FormulaDeleteBack(state);
  FormulaDeleteBack(state);  // nothing left before the cursor
  EXPECT_STREQ(FormulaWithMark(state).GetText(), "|");

  // The display read back: the mark taken out where the cursor says.
  EXPECT_STREQ(FormulaWithoutMark("2*|3", 3).GetText(), "2*3");
  EXPECT_STREQ(FormulaWithoutMark("|", 1).GetText(), "");
}

TEST_F(FormulaEditing, WhichFormulasAreAccepted) {
  QuantityNameTable catalogue;
  catalogue.Fill();
  GSHandle parameters = BMAllocateHandle(sizeof(API_AddParType), ALLCLEAR, 0);
  std::strcpy(reinterpret_cast<API_AddParType*>(*parameters)->name, "A");
  struct Case {
    const char* formula;
    const char* stored;  // nullptr: rejected
    GSHandle parameters;
    int32_t skins;
  };
  const std::vector<Case> cases = {
      {"", "", nullptr, -1},
      {".5*2", "0.5*2", nullptr, -1},
      {"2*.5", "2*0.5", nullptr, -1},
      {"(.5)", nullptr, nullptr, -1},
      {"2*-3", nullptr, nullptr, -1},
      {"2*(-3)", "2*(-3)", nullptr, -1},
      {"-2*3", "-2*3", nullptr, -1},
      {"1.2.3", nullptr, nullptr, -1},
      {"1.2+3.4", "1.2+3.4", nullptr, -1},
      {"\"volume\"*2", "\"volume\"*2", nullptr, -1},
      {"\"nothing\"*2", nullptr, nullptr, -1},
      {"\"volume\"2", nullptr, nullptr, -1},
      {"&A&*2", nullptr, nullptr, -1},
      {"&A&*2", "&A&*2", parameters, -1},
      {"&B&*2", nullptr, parameters, -1},
      {"?Skin3?", nullptr, nullptr, 2},
      {"?Skin2?", "?Skin2?", nullptr, 2},
      {"?Skin1?", nullptr, nullptr, -1},
      {"(2+3", nullptr, nullptr, -1},
      {"2+", nullptr, nullptr, -1},
      {"*2", nullptr, nullptr, -1},
      {"2x", nullptr, nullptr, -1},
  };
  for (const Case& c : cases) {
    FormulaContext context;
    context.catalogue = &catalogue;
    context.elementType = APIElem::Wall;
    context.parameters = c.parameters;
    context.skinCount = c.skins;
    ZR_String stored;
    const bool accepted = ValidateFormula(c.formula, context, stored);
    EXPECT_EQ(accepted, c.stored != nullptr) << c.formula;
    if (accepted && c.stored != nullptr) {
      EXPECT_STREQ(stored.GetText(), c.stored) << c.formula;
    }
  }
  BMKillHandle(&parameters);

  // A window's opening volume is offered and accepted under its own name.
  FormulaContext window;
  window.catalogue = &catalogue;
  window.elementType = APIElem::Window;
  ZR_String stored;
  EXPECT_TRUE(ValidateFormula("\"openingVolume\"*2", window, stored));
  EXPECT_STREQ(catalogue.NameAt(APIElem::Window, 20).GetText(), "openingVolume");
}

// Thresholds keep their general form when it fits the nine characters, else the most precise number text
// that does: a read-back value close to what was typed, never a cut exponent.
TEST(LinkThreshold, FitsNineCharactersAsACompleteNumber) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.5, "0.5"}, {10, "10"}, {-2.25, "-2.25"}, {1234567, "1234567"}, {9999999.9, "1e+007"},
               {-9999999.9, "-1e+007"}, {0.000123456789, "0.0001235"}, {1.0 / 3.0, "0.333333"}};
  for (const auto& c : cases) {
    const ZR_String text = LinkThresholdText(c.value);
    EXPECT_STREQ(text.GetText(), c.text) << c.value;
    EXPECT_LE(text.GetLength(), 9);
  }
}

}  // namespace
