#include <string>
#include <vector>

#include "tests/takeoff/quantities/QuantityFixture.h"

namespace {

using ComponentTree = QuantityFixture;

std::vector<std::string> Level(const TakeoffData& model, int32_t i) {
  std::vector<std::string> nodes;
  for (int32_t k = 0; k < model.tree[i].leaves.GetCount(); ++k) {
    const CLeave& leaf = model.tree[i].leaves[k];
    nodes.push_back(std::string(leaf.parentPath.GetText()) + "|" + leaf.parentPart.GetText() + "|" +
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
  ASSERT_EQ(m.tree.GetCount(), 3);
  EXPECT_EQ(Level(m, 0), (V{"||A+", "||E"}));
  EXPECT_EQ(Level(m, 1), (V{"A|A|B+"}));
  EXPECT_EQ(Level(m, 2), (V{"A.B|B|C", "A.B|B|D", "A.B|B|D"}));  // equal leaves both stay
  m.BuildComponentTree(nullptr);
  EXPECT_EQ(m.tree.GetCount(), 6);  // built again without emptying: the levels double

  TakeoffData fresh;
  fresh.components = m.components;
  fresh.BuildComponentTree(nullptr);
  EXPECT_EQ(fresh.RemoveComponentFromTree(Comp("A.B.C", "d", "b", "u", 1.0), false), 3);
  EXPECT_EQ(Level(fresh, 2), (V{"A.B|B|D", "A.B|B|D"}));
  fresh.RemoveComponentFromTree(Comp("A.B.D", "d", "b", "u", 1.0), false);
  EXPECT_EQ(fresh.RemoveComponentFromTree(Comp("A.B.D", "d", "b", "u", 1.0), false), 1);
  EXPECT_EQ(Level(fresh, 0), (V{"||E"}));
}

TEST_F(ComponentTree, EmptyChaptersShowThroughTheirPlaceholders) {
  TakeoffData& m = TakeoffModel;
  m.chapters.Insert(CFather("01", "Works"), -1);
  m.chapters.Insert(CFather("02", "Empty chapter"), -1);
  m.chapters[1].empty = true;
  m.components.Insert(Comp("01.1", "d", "b", "u", 1.0), -1);
  m.AddChapterPlaceholders();
  ASSERT_EQ(m.components.GetCount(), 2);
  EXPECT_EQ(m.components[1].placeholder, 1);
  EXPECT_STREQ(m.components[1].code.GetText(), "02");
  EXPECT_STREQ(m.components[1].description.GetText(), "Empty chapter");
  m.BuildComponentTree(nullptr);
  EXPECT_EQ(Level(m, 0), (V{"||01+", "||02+"}));
  m.RemoveChapterPlaceholders();
  EXPECT_EQ(m.components.GetCount(), 1);

  m.AddChapterPlaceholders();
  m.components.Insert(Comp("02.001", "New", "New", "m", 2.0), -1);
  m.AddLastComponentToTree();
  EXPECT_FALSE(m.chapters[1].empty);
  ASSERT_EQ(m.components.GetCount(), 2);  // the placeholder went
  EXPECT_STREQ(m.components[1].code.GetText(), "02.001");
  EXPECT_EQ(Level(m, 1), (V{"01|01|1", "02|02|001"}));
}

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
  for (const auto& [key, quantity] : rows)
    comp.rows.Insert(CQntCompData(key, quantity, number--, "", "", "", 0, ""), -1);
  comp.MergeRows();
  ASSERT_EQ(comp.rows.GetCount(), 2);
  EXPECT_STREQ(comp.rows[0].key.GetText(), "A");
  EXPECT_EQ(comp.rows[0].quantity, 4.0);
  EXPECT_EQ(comp.rows[0].number, 3);
  EXPECT_EQ(comp.rows[1].quantity, 2.0);
  comp.rows.Insert(CQntCompData("0", 1, 0, "", "", "", 0, ""), -1);
  comp.SortRows();
  EXPECT_STREQ(comp.rows[0].key.GetText(), "0");
  EXPECT_STREQ(comp.rows[2].key.GetText(), "B");
  comp.Reset();
  EXPECT_EQ(comp.rows.GetCount(), 0);
}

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
  EXPECT_EQ(states[2], NumInfinite);
  EXPECT_EQ(descriptions.GetCount(), 3);
}

}  // namespace
