/*
 * Builds price list trees from component codes and checks them level by level, then checks the
 * lists derived from the same components. Level renders one tree level as strings, so a whole
 * level can be compared in one expectation, order included. Most tests fill the component list of
 * a model first and build the tree afterwards, because the build reads that list and appends to
 * whatever levels are already there. The later tests cover chapter placeholders, the unit list,
 * and the merging of rows and of components that share a key or code.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/takeoff/quantities/QuantityFixture.h"

namespace {

using ComponentTree = QuantityFixture;

// Writes each node as path|parent part|own part, with a trailing + for a branch. For the code
// A.B.C the three levels give "||A+", "A|A|B+" and "A.B|B|C"; a top node has an empty path and
// parent part.
std::vector<std::string> Level(const TakeoffData& model, int32_t i) {
  std::vector<std::string> nodes;
  for (int32_t k = 0; k < model.tree[i].leaves.GetCount(); ++k) {
    const CLeave& leaf = model.tree[i].leaves[k];
    nodes.push_back(std::string(leaf.ParentPath().GetText()) + "|" + leaf.parentPart.GetText() + "|" +
                    leaf.ownPart.GetText() + (leaf.branch ? "+" : ""));
  }
  return nodes;
}

using V = std::vector<std::string>;

TEST_F(ComponentTree, NodesPerCodeLevel) {
  TakeoffData& m = TakeoffModel;
  for (const char* code : {"A.B.C", "A.B.D", "A.B.D", "E"})
    m.components.Insert(Comp(code, "d", "b", "u", 1.0), -1);
  m.BuildComponentTree(nullptr);
  // The longest code has three parts, so there are three levels; E ends on the first one and adds
  // nothing below it.
  ASSERT_EQ(m.tree.GetCount(), 3);
  EXPECT_EQ(Level(m, 0), (V{"||A+", "||E"}));
  // Three components pass through A.B, yet the chapter has a single node.
  EXPECT_EQ(Level(m, 1), (V{"A|A|B+"}));
  EXPECT_EQ(Level(m, 2), (V{"A.B|B|C", "A.B|B|D", "A.B|B|D"}));  // equal leaves both stay
  m.BuildComponentTree(nullptr);
  EXPECT_EQ(m.tree.GetCount(), 6);  // built again without emptying: the levels double

  // A second model is needed because the levels of the first are now doubled, and the removals
  // below count on one node per chapter.
  TakeoffData fresh;
  fresh.components = m.components;
  fresh.BuildComponentTree(nullptr);
  // The result is 3 here, where A.B still has other leaves and only the third level changes. It is
  // 1 further down, where the removal reaches A on the top level.
  EXPECT_EQ(fresh.RemoveComponentFromTree(Comp("A.B.C", "d", "b", "u", 1.0), false), 3);
  EXPECT_EQ(Level(fresh, 2), (V{"A.B|B|D", "A.B|B|D"}));
  // There are two A.B.D leaves, so the removal runs twice. After the second call nothing is left
  // under A, and the chapter itself disappears from level 0.
  fresh.RemoveComponentFromTree(Comp("A.B.D", "d", "b", "u", 1.0), false);
  EXPECT_EQ(fresh.RemoveComponentFromTree(Comp("A.B.D", "d", "b", "u", 1.0), false), 1);
  EXPECT_EQ(Level(fresh, 0), (V{"||E"}));
}

// Built from empty in one pass, the tree holds exactly the nodes that adding its components one by
// one makes: chapters passed through once, equal leaves each, a leaf that is also a chapter's code
// standing for that chapter, placeholders once.
TEST_F(ComponentTree, BuildingInOnePassMakesTheNodesOfAddingOneByOne) {
  struct Case {
    const char* label;
    std::vector<const char*> codes;  // a leading '+' makes a placeholder
  };
  // The order of the codes matters: in the second case A and A.B are first added as components and
  // only later needed as chapters, and in the third a placeholder comes both before and after a
  // component below it.
  const Case cases[] = {
      {"nested", {"A.B.C", "A.B.D", "A.B.D", "E", "A.F", "A.B.C.G"}},
      {"leaf before its chapter", {"A", "A.B", "A.B.C", "B.A", "A.A"}},
      {"placeholders", {"+A", "A.B", "+A", "+C.D", "C.D.E", "+C.D"}},
      {"same part on every level", {"1.1.1.1", "1.1", "1.1.1", "1.1.1.1.1", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TakeoffData whole;
    TakeoffData oneByOne;
    for (const char* code : c.codes) {
      // The pointer is moved past the '+', so the mark never becomes part of the code.
      Comp component(code[0] == '+' ? code + 1 : code, "d", "b", "u", 1.0);
      component.placeholder = code[0] == '+' ? 1 : 0;
      whole.components.Insert(component, -1);
      oneByOne.components.Insert(component, -1);
    }
    whole.BuildComponentTree(nullptr);
    // The tree filled one by one gets its empty levels beforehand, as many as the longest code has
    // parts: five for 1.1.1.1.1.
    int32_t levels = 0;
    for (int32_t i = 0; i < oneByOne.components.GetCount(); ++i)
      levels = std::max(levels, oneByOne.components[i].codeParts.GetCount());
    for (int32_t i = 0; i < levels; ++i)
      oneByOne.tree.Insert(CBranch(), -1);
    for (int32_t i = 0; i < oneByOne.components.GetCount(); ++i)
      oneByOne.AddComponentToTree(oneByOne.components[i]);
    // Stops the case when the level counts differ, since the loop below indexes both trees with
    // the same number.
    ASSERT_EQ(whole.tree.GetCount(), oneByOne.tree.GetCount());
    for (int32_t i = 0; i < whole.tree.GetCount(); ++i)
      EXPECT_EQ(Level(whole, i), Level(oneByOne, i)) << "level " << i;
  }
}

// A price list whose code has 20,000 parts (a 40 KB line) opens whole: a node on every level, each
// under the one above, the deepest one the component.
TEST_F(ComponentTree, ACodeOfManyPartsOpensWithANodePerLevel) {
  constexpr int32_t kParts = 20000;
  std::string code;
  for (int32_t i = 0; i < kParts; ++i) {
    if (i > 0)
      code += '.';
    // Each part is a single digit, so part i sits at offset 2 * i of the code. The parent path
    // checked below is cut out by that rule.
    code += static_cast<char>('0' + i % 10);
  }
  const TempFolder folder("deep-code");
  const std::string path = (folder / "Deep.txt").string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the model reads it. Binary mode keeps the written line ends as they are.
  std::ofstream(path, std::ios::binary) << "Created By Mensurix\r\n0\tChapter zero\t\t\t\r\n"
                                        << code << "\tDeep item\tDeep\tm2\t1.5\r\n";
  TakeoffData& m = TakeoffModel;
  m.databaseName = path.c_str();
  ASSERT_TRUE(m.LoadSaveDatabase(0, nullptr));
  ASSERT_EQ(m.components.GetCount(), 1);
  ASSERT_EQ(m.tree.GetCount(), kParts);
  // The checks in this loop are fatal, so a broken tree reports its first bad level and not
  // thousands of them.
  for (int32_t i = 0; i < kParts; ++i) {
    ASSERT_EQ(m.tree[i].leaves.GetCount(), 1) << "level " << i;
    const CLeave& node = m.tree[i].leaves[0];
    ASSERT_EQ(node.branch, i + 1 < kParts) << "level " << i;
    ASSERT_EQ(node.ownPart.GetText()[0], '0' + i % 10) << "level " << i;
    // The top node has no parent, so its parent part is an empty text whose first character is the
    // terminator.
    ASSERT_EQ(node.parentPart.GetText()[0], i > 0 ? '0' + (i - 1) % 10 : '\0') << "level " << i;
  }
  // A path of i one-digit parts has i - 1 dots, hence 2 * i - 1 characters: level 2 gives the
  // three characters "0.1". Level 0 is left out because the formula would be negative there.
  for (int32_t i : {1, 2, 9999, kParts - 1}) {
    const std::string parent = code.substr(0, static_cast<std::size_t>(2 * i - 1));
    EXPECT_EQ(m.tree[i].leaves[0].ParentPath().GetText(), parent) << "level " << i;
    EXPECT_TRUE(m.tree[i].leaves[0].HasParent(ZR_String(parent.c_str()))) << "level " << i;
    EXPECT_EQ(m.FindTreeNode(i, ZR_String(parent.c_str()), m.tree[i].leaves[0].ownPart), 0) << "level " << i;
  }
  EXPECT_EQ(m.tree[kParts - 1].leaves[0].FullCode().GetText(), code);
  EXPECT_EQ(m.FindTreeNodeComponent(kParts - 1, 0), 0);
  // The top node takes its text from the chapter row of the file, which is not counted among the
  // components.
  EXPECT_STREQ(m.TreeNodeText(0, 0).GetText(), "Chapter zero");
}

TEST_F(ComponentTree, EmptyChaptersShowThroughTheirPlaceholders) {
  TakeoffData& m = TakeoffModel;
  m.chapters.Insert(CFather("01", "Works"), -1);
  m.chapters.Insert(CFather("02", "Empty chapter"), -1);
  m.chapters[1].empty = true;
  m.components.Insert(Comp("01.1", "d", "b", "u", 1.0), -1);
  // Only chapter 02 is marked empty, so one placeholder joins the single real component, carrying
  // the chapter's code and description.
  m.AddChapterPlaceholders();
  ASSERT_EQ(m.components.GetCount(), 2);
  EXPECT_EQ(m.components[1].placeholder, 1);
  EXPECT_STREQ(m.components[1].code.GetText(), "02");
  EXPECT_STREQ(m.components[1].description.GetText(), "Empty chapter");
  m.BuildComponentTree(nullptr);
  // The placeholder shows as a branch although nothing lies below it, just like chapter 01, which
  // has a component.
  EXPECT_EQ(Level(m, 0), (V{"||01+", "||02+"}));
  m.RemoveChapterPlaceholders();
  EXPECT_EQ(m.components.GetCount(), 1);

  m.AddChapterPlaceholders();
  m.components.Insert(Comp("02.001", "New", "New", "m", 2.0), -1);
  // The component must already be the last of the list when this is called. Adding it under 02
  // clears the chapter's empty mark and takes the placeholder out of the list, which goes from
  // three entries to two.
  m.AddLastComponentToTree();
  EXPECT_FALSE(m.chapters[1].empty);
  ASSERT_EQ(m.components.GetCount(), 2);  // the placeholder went
  EXPECT_STREQ(m.components[1].code.GetText(), "02.001");
  EXPECT_EQ(Level(m, 1), (V{"01|01|1", "02|02|001"}));
}

// Units are compared without regard to case: MQ matches the listed mq, and Kg matches the kg just
// added, whose spelling stays. The empty unit is skipped, and new units get code 0 while mq keeps
// its 6.
TEST_F(ComponentTree, UnitListTakesEachNewUnitOnce) {
  TakeoffData& m = TakeoffModel;
  m.units.Insert(CUdm("mq", 6), -1);
  for (const char* unit : {"MQ", "kg", "", "Kg", "m"})
    m.components.Insert(Comp("1", "d", "b", unit, 1.0), -1);
  m.BuildUnitList();
  ASSERT_EQ(m.units.GetCount(), 3);
  EXPECT_EQ(m.units[0].code, 6);
  EXPECT_STREQ(m.units[1].unit.GetText(), "kg");
  EXPECT_EQ(m.units[1].code, 0);
  EXPECT_STREQ(m.units[2].unit.GetText(), "m");
}

TEST_F(ComponentTree, RowsMergeAndSortByKey) {
  CQntComp comp(Comp("1", "d", "b", "u", 1.0), false, 0.0, NumValid, 0.0, "");
  const std::pair<const char*, double> rows[] = {{"A", 1}, {"B", 2}, {"A", 3}};
  int32_t number = 5;
  // The rows get the numbers 5, 4 and 3 in turn. The merged A row sums 1 + 3 and carries 3, the
  // number of its second row.
  for (const auto& [key, quantity] : rows)
    comp.rows.Insert(CQntCompData(key, quantity, number--, "", "", "", 0, ""), -1);
  comp.MergeRows();
  ASSERT_EQ(comp.rows.GetCount(), 2);
  EXPECT_STREQ(comp.rows[0].key.GetText(), "A");
  EXPECT_EQ(comp.rows[0].quantity, 4.0);
  EXPECT_EQ(comp.rows[0].number, 3);
  EXPECT_EQ(comp.rows[1].quantity, 2.0);
  // The new row goes to the end of the list, so only sorting can bring its key "0" before "A".
  comp.rows.Insert(CQntCompData("0", 1, 0, "", "", "", 0, ""), -1);
  comp.SortRows();
  EXPECT_STREQ(comp.rows[0].key.GetText(), "0");
  EXPECT_STREQ(comp.rows[2].key.GetText(), "B");
  comp.Reset();
  EXPECT_EQ(comp.rows.GetCount(), 0);
}

// The six lists are parallel: position i in each of them describes the same entry, so merging must
// shorten them together. For A the quantities give 1 + 3 = 4 and the second values 0.5 + 1.5 = 2.
TEST_F(ComponentTree, ComponentsMergeByCode) {
  ZR_List<Comp> components;
  ZR_List<bool> flags;
  ZR_List<double> quantities, seconds;
  ZR_List<CFormulaNumEnum> states;
  ZR_List<ZR_String> descriptions;
  struct Entry {
    const char* code;
    bool flag;
    double quantity;
    CFormulaNumEnum state;
    const char* description;
  } entries[] = {{"A", true, 1, NumUndefined, "a1"}, {"B", false, 2, NumValid, "b"}, {"A", false, 3, NumZero, "a2"},
                 {"C", false, 1, NumInfinite, "c1"}, {"C", false, 1, NumValid, "c2"}};
  for (const Entry& e : entries) {
    components.Insert(Comp(e.code, e.description, "b", "u", 1.0), -1);
    flags.Insert(e.flag, -1);
    quantities.Insert(e.quantity, -1);
    seconds.Insert(e.quantity / 2, -1);
    states.Insert(e.state, -1);
    descriptions.Insert(ZR_String(e.description), -1);
  }
  MergeComponentsByCode(components, flags, quantities, states, seconds, descriptions);
  ASSERT_EQ(components.GetCount(), 3);
  EXPECT_STREQ(components[0].code.GetText(), "A");
  EXPECT_STREQ(components[0].description.GetText(), "a1");  // the first occurrence's record
  EXPECT_TRUE(flags[0]);
  EXPECT_EQ(quantities[0], 4.0);
  EXPECT_EQ(seconds[0], 2.0);
  EXPECT_STREQ(descriptions[0].GetText(), "a1\r\na2");
  EXPECT_EQ(states[0], NumUndefined);  // "****" stays "****"
  EXPECT_STREQ(components[1].code.GetText(), "B");
  // C moves from position 3 to 2 once the second A is gone, and its infinite state outlasts the
  // valid one merged into it.
  EXPECT_EQ(states[2], NumInfinite);
  EXPECT_EQ(descriptions.GetCount(), 3);
}

}  // namespace
