// The edits that turn the host's saved model text into a module part's 3D script, as golden lines, and the
// checks of what part creation is given.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "panels/parts/PartCreationChecks.h"
#include "panels/parts/PartScriptEdits.h"

namespace {

// The cases share one names list and run in order, so a place depends on the lines before it.
// "Oak" is missing from the two starting names, is appended and becomes 3, while "Glass" sits at
// index 1 and is written as 2, because the script counts from 1.
TEST(PartScriptEdits, MaterialReferencesBecomeModuleMaterials) {
  std::vector<std::string> names{"Brick", "Glass"};
  struct Case {
    const char* line;
    const char* expected;  // null: unchanged, refused
  };
  const Case cases[] = {
      {"material_1 = IND(MATERIAL, \"Oak\")", "material_1 = materiali [3]"},
      {"MATERIAL_1 = IND(MATERIAL, \"Glass\") : x = IND(MATERIAL, \"Glass\")",
       "MATERIAL_1 = materiali [2] : x = materiali [2]"},
      {"material_1 = IND(MATERIAL, \"Oak\")", "material_1 = materiali [3]"},  // met before: the same place
      {"material_1 = 12", nullptr},                                           // no quotes
      {"material_1 = \"Steel\"", nullptr},                                    // no IND
      {"material_1 = IND(MATERIAL, \"Steel\"", nullptr},                      // no closing parenthesis
      {"material_1 = IND(MATERIAL, \"Steel", nullptr},                        // no closing quote
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    EXPECT_EQ(ReplaceMaterialReference(names, line), c.expected != nullptr);
    EXPECT_EQ(line, c.expected != nullptr ? c.expected : c.line);
  }
  // Three of the refused lines mention "Steel"; a refusal that came after the name was stored
  // would leave it here as a fourth entry.
  EXPECT_EQ(names, (std::vector<std::string>{"Brick", "Glass", "Oak"}));
}

// The number after ZZYZX and its sign gives way to the thickness with a space in front, the name
// comes out in capitals, and the rest of the line stays: "ZZYZX/2 + 1" becomes "ZZYZX/ 0.05 + 1".
TEST(PartScriptEdits, HeightsTakeTheModuleThickness) {
  struct Case {
    const char* line;
    const char* expected;
  };
  const Case cases[] = {
      {"MUL 1, 1, ZZYZX/0.02", "MUL 1, 1, ZZYZX/ 0.05"},
      {"zzyzx = 0.3 : h = zzyzx = 0.3", "ZZYZX= 0.05 : h = ZZYZX= 0.05"},
      {"ZZYZX/2 + 1", "ZZYZX/ 0.05 + 1"},
      {"! ZZYZX stays", "! ZZYZX stays"},    // neither "/" nor "="
      {"ZZYZX = x", "ZZYZX = x"},            // no number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    ReplaceHeightValue(0.05, line);
    EXPECT_EQ(line, c.expected);
  }
}

TEST(PartScriptEdits, TheCutBlockKeepsThePanelsInsideTheFill) {
  std::vector<std::string> lines{"! saved by the host", "! Brevanto_TxtObj_Tmp.gsm", "BODY 1"};
  // The outer box is widened by 0.1 on each side, so 3 becomes 3.1 and -1 becomes -1.1. Two
  // six-point polygons, one below and right, one left and above, together cut the ring around the
  // inner box. After DEL 1 drops the second ADD, MUL 4/A, 3/B stretches a body of A by B over the
  // outer box, 4 wide and 3 high. Two CUTEND lines close the two cuts.
  InsertModuleCutBlock(lines, ScriptBox{0, 0, 2, 1}, ScriptBox{-1, -1, 3, 2});
  const std::vector<std::string> expected{
      "! saved by the host", "! Brevanto_TxtObj_Tmp.gsm", "", "MUL A/2, B/1, 1", "", "ADD -1,-1,0", "", "ADD 1,1,0",
      "", "CUTPOLYA 6,1,0,", "0,0,8,", "2,0,8,", "2,1,8,", "3.1,2.1,8,", "3.1,-1.1,8,", "-1.1,-1.1,8", "",
      "CUTPOLYA 6,1,0,", "2,1,8,", "0,1,8,", "0,0,8,", "-1.1,-1.1,8,", "-1.1,2.1,8,", "3.1,2.1,8", "", "DEL 1", "",
      "MUL 4/A, 3/B, 1", "", "BODY 1", "", "CUTEND", "CUTEND"};
  EXPECT_EQ(lines, expected);
  // A text of comments only takes the block at its start.
  std::vector<std::string> comments{"! one"};
  InsertModuleCutBlock(comments, ScriptBox{0, 0, 1, 1}, ScriptBox{0, 0, 1, 1});
  EXPECT_EQ(comments[0], "");
  // The block puts 27 lines before the text, at indices 0 to 26, so the comment moves to 27.
  EXPECT_EQ(comments[27], "! one");
}

TEST(PartScriptEdits, TheWholeTextEditedInOrderAndJoinedWithCrLf) {
  std::vector<std::string> lines = SplitScriptText(
      "! File: brevanto_txtobj_tmp.gsm\r\n! Saved by ArchiCAD\nmaterial_1 = IND(MATERIAL, \"Oak\")\r"
      "! ArchiCAD again\nMUL 1,1,ZZYZX/0.02\n");
  std::vector<std::string> names;
  // The text mixes all three line endings, and joining makes them uniform. The temporary name
  // matches whatever its case, the host's name is replaced in the "Saved by" line but not in the
  // later comment, and the null argument leaves the cut block out.
  EditModuleScriptLines(lines, "Parquet.gsm", 0.05, names, nullptr, ScriptBox{0, 0, 1, 1});
  EXPECT_EQ(JoinScriptLines(lines), "! File: Parquet.gsm\r\n! Saved by Brevanto\r\nmaterial_1 = materiali [1]\r\n"
                                    "! ArchiCAD again\r\nMUL 1,1,ZZYZX/ 0.05\r\n");
  EXPECT_EQ(names, std::vector<std::string>{"Oak"});
}

TEST(PartScriptEdits, ANameThatWouldChangeTheScriptIsRefused) {
  for (const char* name : {"a\nb.gsm", "a\rb.gsm", "a\"b.gsm"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(PartFileNameIsSafe(name));
    std::string line = "! Brevanto_TxtObj_Tmp.gsm";
    // The replacement makes the same refusal itself, and leaves the line as it was.
    EXPECT_FALSE(ReplaceTempNameInLine(name, line));
    EXPECT_EQ(line, "! Brevanto_TxtObj_Tmp.gsm");
  }
  EXPECT_TRUE(PartFileNameIsSafe("Parquet 60 x 60.gsm"));
}

TEST(PartCreationChecks, AModuleFillIsOneContourOfAtLeastFourSides) {
  auto list = [](std::initializer_list<ZR_CoordLong> entries) {
    ZR_List<ZR_CoordLong> out;
    for (const ZR_CoordLong& p : entries)
      out.Insert(p, -1);
    return out;
  };
  const ZR_List<ZR_CoordLong> square = list({{0, 0, 15}, {0, 1, 15}, {1, 1, 15}, {1, 0, 15}, {0, 0, -1}});
  // The closing point repeats the first and carries -1, so the triangle has four entries but three
  // sides. Counting entries instead of sides would let it pass.
  const ZR_List<ZR_CoordLong> triangle = list({{0, 0, 15}, {0, 1, 15}, {1, 0, 15}, {0, 0, -1}});
  const ZR_List<ZR_CoordLong> pentagon =
      list({{0, 0, 15}, {0, 1, 15}, {1, 2, 15}, {2, 1, 15}, {2, 0, 15}, {0, 0, -1}});
  const ZR_List<ZR_CoordLong> holed = list({{0, 0, 15}, {0, 3, 15}, {3, 3, 15}, {3, 0, 15}, {0, 0, -1},
                                            {1, 1, 15}, {1, 2, 15}, {2, 2, 15}, {2, 1, 15}, {1, 1, -1}});
  EXPECT_TRUE(ModuleFillPasses(square));
  EXPECT_TRUE(ModuleFillPasses(pentagon));
  EXPECT_FALSE(ModuleFillPasses(triangle));
  EXPECT_FALSE(ModuleFillPasses(holed));
  EXPECT_FALSE(ModuleFillPasses(ZR_List<ZR_CoordLong>{}));
}

}  // namespace
