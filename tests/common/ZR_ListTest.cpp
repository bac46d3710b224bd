/*
 * Checks ZR_List, whose elements lie back to back in one host handle sized exactly to their count,
 * and the quicksort that works on such a block. Three states without elements run through the
 * tests: an empty block, a deferred block that is taken at the first growth, and no storage after
 * a failed allocation, where Insert refuses until SetSize, AppendMade or an assignment provides a
 * block. AllocationFailure makes host allocations fail within its scope. The fixture compares the
 * number of live blocks before and after each test, so a test that only checks values also checks
 * ownership.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/api/APICoord.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"

namespace {

using GSRootTesting::AllocationFailure;
using GSRootTesting::LiveBlockCount;

// Every test must give back every block it took: lists own their elements' resources.
class ZR_ListTest : public ::testing::Test {
protected:
  void SetUp() override { blocksBefore_ = LiveBlockCount(); }
  // The locals of the test body are destroyed before TearDown runs, so a difference here is a
  // block that nobody owns any more.
  void TearDown() override { EXPECT_EQ(LiveBlockCount(), blocksBefore_) << "blocks leaked"; }

private:
  int64_t blocksBefore_ = 0;
};

template <typename T>
ZR_List<T> ListOf(std::initializer_list<T> values) {
  // The lists here start with an empty block, and position -1 appends, so the order of the values
  // is kept.
  ZR_List<T> list;
  for (const T& v : values)
    list.Insert(v, -1);
  return list;
}

ZR_List<ZR_String> Strings(std::initializer_list<const char*> texts) {
  ZR_List<ZR_String> list;
  for (const char* t : texts)
    list.Insert(t, -1);
  return list;
}

template <typename T>
std::vector<T> Values(const ZR_List<T>& list) {
  std::vector<T> out;
  for (int32_t i = 0; i < list.GetCount(); ++i)
    out.push_back(list[i]);
  return out;
}

// The texts of a list of strings; "<none>" for a string without text.
std::vector<std::string> Texts(const ZR_List<ZR_String>& list) {
  std::vector<std::string> out;
  // A negative length marks a string without text, so the two cases stay apart in comparisons.
  for (int32_t i = 0; i < list.GetCount(); ++i)
    out.push_back(list[i].GetLength() < 0 ? "<none>" : list[i].GetText());
  return out;
}

// The block always holds exactly count elements, and nothing is left locked.
template <typename T>
void ExpectExactBlock(const ZR_List<T>& list) {
  // A list without storage stops here. ASSERT leaves only this helper, not the calling test.
  ASSERT_NE(list.GetHandle(), nullptr);
  // There is no spare capacity: three int32_t elements mean a block of 12 bytes.
  EXPECT_EQ(BMGetHandleSize(list.GetHandle()), list.GetCount() * static_cast<GSSize>(sizeof(T)));
  EXPECT_FALSE(BMIsHandleLocked(list.GetHandle()));
}

// A strict "less" in the callback form of the sort; the third argument is the caller's context,
// unused here.
bool IntLess(const void* a, const void* b, void*) { return *static_cast<const int*>(a) < *static_cast<const int*>(b); }

bool IsEven(const int32_t* element, const void*) { return *element % 2 == 0; }

}  // namespace

TEST_F(ZR_ListTest, NewListIsEmptyWithAnEmptyBlock) {
  ZR_List<int32_t> list;
  EXPECT_EQ(list.GetCount(), 0);
  ExpectExactBlock(list);
  // Starts at a value no search would give, so the -1 below proves that a failed Find writes the
  // index.
  int32_t index = 7;
  EXPECT_FALSE(list.Find(IsEven, index, nullptr));
  EXPECT_EQ(index, -1);
  list.Clear();
  ExpectExactBlock(list);
}

TEST_F(ZR_ListTest, InsertAndDelete) {
  struct Case {
    const char* name;
    // Each edit runs on a fresh {0, 1, 2}. The last two rows pass a reference into the list's own
    // block: Insert(l[2], 0) must take the value 2 before it resizes the block and shifts the
    // elements, or it would insert whatever lies there afterwards.
    void (*edit)(ZR_List<int32_t>&);
    std::vector<int32_t> expected;
  };
  const std::vector<Case> cases = {
      {"append with -1", [](ZR_List<int32_t>& l) { l.Insert(9, -1); }, {0, 1, 2, 9}},
      {"insert at 0", [](ZR_List<int32_t>& l) { l.Insert(9, 0); }, {9, 0, 1, 2}},
      {"insert in the middle", [](ZR_List<int32_t>& l) { l.Insert(9, 2); }, {0, 1, 9, 2}},
      {"insert at count", [](ZR_List<int32_t>& l) { l.Insert(9, 3); }, {0, 1, 2, 9}},
      {"insert past count appends", [](ZR_List<int32_t>& l) { l.Insert(9, 50); }, {0, 1, 2, 9}},
      {"delete the first", [](ZR_List<int32_t>& l) { l.Delete(0); }, {1, 2}},
      {"delete the middle", [](ZR_List<int32_t>& l) { l.Delete(1); }, {0, 2}},
      {"delete the last", [](ZR_List<int32_t>& l) { l.Delete(2); }, {0, 1}},
      {"delete -1", [](ZR_List<int32_t>& l) { l.Delete(-1); }, {0, 1, 2}},
      {"delete count", [](ZR_List<int32_t>& l) { l.Delete(3); }, {0, 1, 2}},
      {"delete by an element's own value", [](ZR_List<int32_t>& l) { l.Delete(l[1]); }, {0, 2}},
      {"insert an element of the list", [](ZR_List<int32_t>& l) { l.Insert(l[2], 0); }, {2, 0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZR_List<int32_t> list = ListOf<int32_t>({0, 1, 2});
    c.edit(list);
    EXPECT_EQ(Values(list), c.expected);
    ExpectExactBlock(list);
  }
  ZR_List<int32_t> empty;
  // Index 0 is already out of range in an empty list, and an index out of range is ignored.
  empty.Delete(0);
  EXPECT_EQ(empty.GetCount(), 0);
}

TEST_F(ZR_ListTest, InsertAndSetSizeAnswerWhetherTheListTookTheElements) {
  ZR_List<int32_t> list = ListOf<int32_t>({0, 1, 2});
  EXPECT_TRUE(list.Insert(9, -2));  // any negative position appends
  EXPECT_EQ(Values(list), (std::vector<int32_t>{0, 1, 2, 9}));
  {
    // The failure is limited to this scope, so the calls after it show the state of the list and
    // not a lack of memory.
    AllocationFailure failure;
    EXPECT_FALSE(list.Insert(7, 0));  // the block could not grow: everything is lost, and said so
  }
  EXPECT_EQ(list.GetHandle(), nullptr);
  EXPECT_FALSE(list.Insert(7, -1));  // a list without storage still says it took nothing
  // The size cannot be met, and the refusal leaves the list as it was, without storage.
  EXPECT_FALSE(list.SetSize(INT32_MAX));
  // SetSize is the way back: it takes a new block and fills it with zeroed elements, the two zeros
  // expected below.
  EXPECT_TRUE(list.SetSize(2));
  EXPECT_TRUE(list.Insert(7, -1));
  EXPECT_EQ(Values(list), (std::vector<int32_t>{0, 0, 7}));
  {
    AllocationFailure failure;
    EXPECT_FALSE(list.SetSize(10));
  }
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ZR_ListTest, StringsAreCopiedIntoTheListAndDestroyedWithIt) {
  ZR_List<ZR_String> list = Strings({"b", "d"});
  ZR_String c = "c";
  list.Insert(c, 1);
  list.Insert("a", 0);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Different text pointers show that the list holds its own copy, so the variable and the element
  // can each free theirs.
  EXPECT_NE(list[2].GetText(), c.GetText());
  list.Delete(1);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "c", "d"}));
  ExpectExactBlock(list);
}

TEST_F(ZR_ListTest, SetSize) {
  ZR_List<ZR_String> list = Strings({"a", "b", "c", "d", "e"});
  // Each of these texts has a block of its own, so the count can tell how many strings were
  // destroyed.
  int64_t withFive = LiveBlockCount();
  list.SetSize(2);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(LiveBlockCount(), withFive - 3);  // the three dropped strings are freed
  ExpectExactBlock(list);
  // Growing constructs the new elements: they are strings without text, not raw bytes.
  list.SetSize(4);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "<none>", "<none>"}));
  ExpectExactBlock(list);
  // A negative size counts as 0 and keeps an empty block, unlike a size that cannot be allocated.
  list.SetSize(-5);
  EXPECT_EQ(list.GetCount(), 0);
  ExpectExactBlock(list);

  ZR_List<ZR_String> fresh;
  fresh.SetSize(3);
  EXPECT_EQ(Texts(fresh), (std::vector<std::string>{"<none>", "<none>", "<none>"}));

  ZR_List<API_Coord> coords;
  // Plain records have no constructor to set them, so the list itself has to clear the new bytes.
  coords.SetSize(2);
  EXPECT_EQ(coords[1].x, 0.0);
  EXPECT_EQ(coords[1].y, 0.0);
  ExpectExactBlock(coords);
}

TEST_F(ZR_ListTest, SetSizeBeyondTheHostsBlockSizesLeavesNoStorage) {
  ZR_List<API_Coord> coords = ListOf<API_Coord>({{1, 2}});
  // 268435455 elements of 16 bytes would need 4294967280 bytes, about twice what a signed 32-bit
  // size can hold. The request is refused, and the element that was there is lost with the block.
  coords.SetSize(INT32_MAX / 8);
  EXPECT_EQ(coords.GetCount(), 0);
  EXPECT_EQ(coords.GetHandle(), nullptr);
}

TEST_F(ZR_ListTest, ClearDestroysTheElementsAndKeepsTheBlock) {
  ZR_List<ZR_String> list = Strings({"a", "b"});
  GSHandle handle = list.GetHandle();
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  // The same handle stays in use, cut to size 0, so a list that was cleared can take new elements
  // at once.
  EXPECT_EQ(list.GetHandle(), handle);
  ExpectExactBlock(list);
  list.Insert("c", -1);
  EXPECT_EQ(Texts(list), std::vector<std::string>{"c"});
}

TEST_F(ZR_ListTest, CopiesAreDeep) {
  ZR_List<ZR_String> source = Strings({"one", "two", "three"});
  {
    ZR_List<ZR_String> copy(source);
    ZR_List<ZR_String> assigned = Strings({"old"});
    // The target already owns a text, which the assignment has to free; the leak check covers
    // that.
    assigned = source;
    for (int32_t i = 0; i < source.GetCount(); ++i) {
      EXPECT_NE(copy[i].GetText(), source[i].GetText());
      EXPECT_NE(assigned[i].GetText(), source[i].GetText());
    }
    EXPECT_NE(copy.GetHandle(), source.GetHandle());
    // Changing one copy and shortening the other must leave the source alone.
    copy[1] = "changed";
    assigned.Delete(0);
    EXPECT_EQ(Texts(source), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Texts(copy), (std::vector<std::string>{"one", "changed", "three"}));
    ExpectExactBlock(copy);
  }
  ZR_List<ZR_String>& self = source;
  // An assignment that emptied its target before copying would lose the three texts here.
  source = self;
  EXPECT_EQ(Texts(source), (std::vector<std::string>{"one", "two", "three"}));

  // The elements are lists themselves, so a deep copy has to run their copy constructor, which in
  // turn copies the strings.
  ZR_List<ZR_List<ZR_String>> nested;
  nested.Insert(source, -1);
  nested.Insert(Strings({"x"}), -1);
  ZR_List<ZR_List<ZR_String>> nestedCopy = nested;
  nestedCopy[0][0] = "ONE";
  nestedCopy[1].Insert("y", -1);
  EXPECT_EQ(Texts(nested[0]), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(Texts(nested[1]), std::vector<std::string>{"x"});
  EXPECT_EQ(Texts(nestedCopy[1]), (std::vector<std::string>{"x", "y"}));
}

TEST_F(ZR_ListTest, FailedReallocationLeavesTheListEmptyWithoutStorage) {
  struct Case {
    const char* name;
    int32_t allocationsBefore;  // allocations that succeed before the reallocation fails
    void (*edit)(ZR_List<ZR_String>&);
  };
  const std::vector<Case> cases = {
      {"Insert", 1, [](ZR_List<ZR_String>& l) { l.Insert("x", 1); }},  // the value's copy is had
      {"SetSize growing", 0, [](ZR_List<ZR_String>& l) { l.SetSize(10); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZR_List<ZR_String> list = Strings({"a", "b", "c"});
    {
      // With 1, the copy of the inserted value gets its memory and the growth of the block does
      // not; with 0, the first allocation already fails.
      AllocationFailure failure(c.allocationsBefore);
      c.edit(list);
    }
    ZR_String kept = "x";
    // Losing the storage still means destroying the three strings, otherwise the fixture would
    // count their blocks as leaked.
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHandle(), nullptr);
    list.Insert(kept, -1);  // a list without storage takes nothing in
    EXPECT_EQ(list.GetCount(), 0);
    // Searching, clearing and deleting have to cope with a null handle and do nothing.
    int32_t index = 0;
    EXPECT_FALSE(list.Find(ZR_NameEquals, index, &kept));
    list.Clear();
    list.Delete(0);
    list.SetSize(1);  // gives it a block again
    EXPECT_EQ(Texts(list), std::vector<std::string>{"<none>"});
    ExpectExactBlock(list);
  }
}

TEST_F(ZR_ListTest, FailedAllocationsInCopyingAndConstruction) {
  ZR_List<ZR_String> source = Strings({"a", "b"});
  {
    AllocationFailure failure;  // the copy's block
    // The constructor does not throw when the block is refused. A copy may therefore hold fewer
    // elements than its source, and the handle tells why.
    ZR_List<ZR_String> copy(source);
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(copy.GetHandle(), nullptr);
  }
  {
    // The optional lets the list be constructed inside the failure scope and still be used after
    // it.
    std::optional<ZR_List<ZR_String>> noStorage;
    {
      AllocationFailure failure;  // the default block
      noStorage.emplace();
    }
    EXPECT_EQ(noStorage->GetHandle(), nullptr);
    // Memory is available again here, yet a copy of a list without storage takes none.
    ZR_List<ZR_String> copyOfNone(*noStorage);
    EXPECT_EQ(copyOfNone.GetHandle(), nullptr);
    EXPECT_EQ(copyOfNone.GetCount(), 0);
  }
  {
    AllocationFailure failure(1);  // the block is had, the second string's text is not
    // A text that cannot be had does throw, unlike a refused block. What the unfinished copy had
    // already taken must be given back, since no destructor runs for it.
    EXPECT_THROW(ZR_List<ZR_String> copy(source), GS::OutOfMemoryException);
  }
  ZR_List<ZR_String> target = Strings({"old"});
  {
    AllocationFailure failure;
    // The old content is given up although the new one cannot be stored. The same assignment
    // succeeds afterwards, so the target remains usable.
    target = source;
  }
  EXPECT_EQ(target.GetCount(), 0);
  EXPECT_EQ(target.GetHandle(), nullptr);
  target = source;
  EXPECT_EQ(Texts(target), (std::vector<std::string>{"a", "b"}));
}

namespace {

// Counts the copies made of it: elements made from a maker's result must be made in their slot.
struct Counted {
  explicit Counted(int32_t v) : value(v) {}
  // Declaring the copy operations suppresses the implicit moves, so an attempt to move an element
  // is counted as a copy too.
  Counted(const Counted& other) : value(other.value) { ++copies; }
  Counted& operator=(const Counted& other) {
    value = other.value;
    ++copies;
    return *this;
  }
  int32_t value;
  // Shared by all objects of the type, so a test sets it to 0 before it counts.
  static inline int32_t copies = 0;
};

// A type of its own, so that the tests cannot mistake another exception for the maker's.
struct MakerFailed {};

// A maker of texts "e0", "e1", ... that records the indices it is asked for and raises at index failAt.
struct TextMaker {
  // A pointer, so that copies of the maker still record into the vector of the test, which has to
  // outlive them.
  std::vector<int32_t>* asked;
  // Indices start at 0, so -1 never raises.
  int32_t failAt = -1;
  ZR_String operator()(int32_t i) const {
    // Recorded before the check, so the index that raises is listed as well.
    asked->push_back(i);
    if (i == failAt)
      throw MakerFailed{};
    return ZR_String(("e" + std::to_string(i)).c_str());
  }
};

}  // namespace

TEST_F(ZR_ListTest, MadeElementsAreBuiltInTheirSlotsInOrder) {
  std::vector<int32_t> asked;
  ZR_List<ZR_String> texts(3, TextMaker{&asked});
  EXPECT_EQ(Texts(texts), (std::vector<std::string>{"e0", "e1", "e2"}));
  EXPECT_EQ(asked, (std::vector<int32_t>{0, 1, 2}));
  ExpectExactBlock(texts);

  Counted::copies = 0;
  // The maker returns a fresh object, which C++17 can build directly in the slot; a temporary in
  // between would raise the count.
  ZR_List<Counted> counted(4, [](int32_t i) { return Counted(10 * i); });
  ASSERT_EQ(counted.GetCount(), 4);
  EXPECT_EQ(counted[3].value, 30);
  // The maker gets 0 and 1 again although the elements land at 4 and 5, hence the values 0 and -1.
  // The count stays 0, so the four older elements are not copied when the block grows either.
  EXPECT_TRUE(counted.AppendMade(2, [](int32_t i) { return Counted(-i); }));
  ASSERT_EQ(counted.GetCount(), 6);
  EXPECT_EQ(counted[4].value, 0);
  EXPECT_EQ(counted[5].value, -1);
  EXPECT_EQ(Counted::copies, 0);

  // Plain records: every byte is the maker's, none is left from the host's block.
  ZR_List<API_Coord> points(5, [](int32_t i) { return API_Coord{i + 0.5, -i - 0.25}; });
  ASSERT_EQ(points.GetCount(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(points[i].x, i + 0.5) << i;
    EXPECT_EQ(points[i].y, -i - 0.25) << i;
  }

  asked.clear();
  // A count of 0 gives a normal empty list that can take elements, while the negative count below
  // gives one without storage. Neither calls the maker.
  ZR_List<ZR_String> none(0, TextMaker{&asked});
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_NE(none.GetHandle(), nullptr);
  EXPECT_TRUE(none.Insert("x", -1));
  ZR_List<ZR_String> negative(-1, TextMaker{&asked});
  EXPECT_EQ(negative.GetHandle(), nullptr);
  EXPECT_TRUE(asked.empty());
}

TEST_F(ZR_ListTest, AppendMadeAddsAfterTheElementsAndCountsFromZero) {
  std::vector<int32_t> asked;
  ZR_List<ZR_String> list = Strings({"a", "b"});
  EXPECT_TRUE(list.AppendMade(2, TextMaker{&asked}));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "e0", "e1"}));
  EXPECT_EQ(asked, (std::vector<int32_t>{0, 1}));
  // Adding nothing counts as success, for 0 and for a negative count: the list stays at 4 elements
  // and the maker is not asked.
  EXPECT_TRUE(list.AppendMade(0, TextMaker{&asked}));
  EXPECT_TRUE(list.AppendMade(-3, TextMaker{&asked}));
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(asked.size(), 2u);
  ExpectExactBlock(list);

  // A list that lost its storage gets a block again, as SetSize gives one.
  std::optional<ZR_List<ZR_String>> noStorage;
  {
    AllocationFailure failure;
    noStorage.emplace();
  }
  // Confirms the starting state; Insert would refuse here, but AppendMade does not.
  ASSERT_EQ(noStorage->GetHandle(), nullptr);
  EXPECT_TRUE(noStorage->AppendMade(1, TextMaker{&asked}));
  EXPECT_EQ(Texts(*noStorage), (std::vector<std::string>{"e0"}));
}

TEST_F(ZR_ListTest, MakingUnderFailuresLeavesNothingBehind) {
  std::vector<int32_t> asked;
  {
    AllocationFailure failure;  // the block
    ZR_List<ZR_String> list(3, TextMaker{&asked});
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHandle(), nullptr);
  }
  // The block comes first: when it cannot be had, the maker is never asked.
  EXPECT_TRUE(asked.empty());
  // A maker that raises: the elements made before it are destroyed with the list under construction.
  EXPECT_THROW(ZR_List<ZR_String>(4, TextMaker{&asked, 2}), MakerFailed);
  // Index 2 raises, so "e0" and "e1" existed by then and index 3 was never reached. The leak check
  // shows that both were destroyed.
  EXPECT_EQ(asked, (std::vector<int32_t>{0, 1, 2}));

  // Appending: a block that cannot grow loses the list, as Insert does; a raising maker keeps what it made.
  ZR_List<ZR_String> list = Strings({"a"});
  {
    AllocationFailure failure;
    EXPECT_FALSE(list.AppendMade(2, TextMaker{&asked}));
  }
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetHandle(), nullptr);
  // Assignment gives the list a block again after the failure above.
  list = Strings({"a"});
  // Raises at index 1, after "e0" was made. The list must then count 2 elements and hold a block
  // of just that size, although 3 more were asked for.
  EXPECT_THROW(list.AppendMade(3, TextMaker{&asked, 1}), MakerFailed);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "e0"}));
  ExpectExactBlock(list);
  EXPECT_TRUE(list.Insert("b", -1));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "e0", "b"}));
}

TEST_F(ZR_ListTest, DeferredBlockReadsAsAnEmptyBlockAndIsTakenWhenTheListFirstGrows) {
  struct Case {
    const char* name;
    // Each row is a different way to grow for the first time; the function answers whether the
    // growth succeeded.
    bool (*grow)(ZR_List<ZR_String>&);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"insert", [](ZR_List<ZR_String>& l) { return l.Insert("a", 0); }, {"a"}},
      {"set size", [](ZR_List<ZR_String>& l) { return l.SetSize(2); }, {"<none>", "<none>"}},
      {"append made", [](ZR_List<ZR_String>& l) { return l.AppendMade(1, [](int32_t) { return ZR_String("m"); }); }, {"m"}},
      {"insert into a copy",
       [](ZR_List<ZR_String>& l) {
         ZR_List<ZR_String> copy(l);
         if (copy.GetHandle() != nullptr)
           return false;
         // The copy is deferred as well, and assigning it back leaves the list deferred. Insert
         // succeeds afterwards, whereas a list without storage would refuse it.
         l = copy;
         return l.Insert("c", -1);
       },
       {"c"}},
  };
  for (const Case& c : cases) {
    const int64_t before = LiveBlockCount();
    ZR_List<ZR_String> list{ZR_ListDeferBlock{}};
    // Everything an empty block allows, and no block taken for it.
    EXPECT_EQ(list.GetCount(), 0) << c.name;
    EXPECT_EQ(list.GetHandle(), nullptr) << c.name;
    int32_t index = 7;
    // The predicate would accept any element, so false means there was nothing to offer it. The
    // maker of "never" below works the same way.
    EXPECT_FALSE(list.Find([](const ZR_String*, const void*) { return true; }, index, nullptr)) << c.name;
    list.Clear();
    list.Delete(0);
    list.Reverse();
    EXPECT_FALSE(list.Move(0, 1)) << c.name;
    EXPECT_TRUE(list.AppendMade(0, [](int32_t) { return ZR_String("never"); })) << c.name;
    ZR_SortList(list, [](const void*, const void*, void*) { return false; }, nullptr);
    // None of the calls above may take a block just to find out that there is nothing to do.
    EXPECT_EQ(LiveBlockCount(), before) << c.name;
    EXPECT_TRUE(c.grow(list)) << c.name;
    EXPECT_EQ(Texts(list), c.expected) << c.name;
    ExpectExactBlock(list);
  }

  // The block cannot be had when the list first grows: the list is then without storage, as after a
  // block that could not grow, until SetSize gives it one.
  ZR_List<int32_t> list{ZR_ListDeferBlock{}};
  {
    AllocationFailure failure;
    // The failed attempt uses up the deferral. Both states show a null handle, but the next Insert
    // is refused even though memory is available again.
    EXPECT_FALSE(list.Insert(1, -1));
  }
  EXPECT_EQ(list.GetHandle(), nullptr);
  EXPECT_FALSE(list.Insert(2, -1));
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.SetSize(1));
  EXPECT_EQ(Values(list), std::vector<int32_t>{0});
  ExpectExactBlock(list);
  // A list dropped to no storage and copied from a deferred one is deferred again.
  ZR_List<int32_t> deferred{ZR_ListDeferBlock{}};
  list = deferred;
  EXPECT_EQ(list.GetHandle(), nullptr);
  // This success tells the two states apart: the assignment brought the deferral along, not just
  // the null handle.
  EXPECT_TRUE(list.Insert(3, -1));
  EXPECT_EQ(Values(list), std::vector<int32_t>{3});
}

TEST_F(ZR_ListTest, FindCallsThePredicateUnderLock) {
  ZR_List<int32_t> list = ListOf<int32_t>({1, 3, 4, 5, 6});
  int32_t index = 0;
  EXPECT_TRUE(list.Find(IsEven, index, nullptr));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.Find([](const int32_t* e, const void*) { return *e > 10; }, index, nullptr));
  EXPECT_EQ(index, -1);
  bool lockedDuringSearch = false;
  // The predicate gets a pointer straight into the block, so the block is locked while it runs and
  // unlocked once Find is done.
  list.Find(
      [&](const int32_t*, const void*) {
        lockedDuringSearch = BMIsHandleLocked(list.GetHandle());
        return true;
      },
      index, nullptr);
  EXPECT_TRUE(lockedDuringSearch);
  EXPECT_FALSE(BMIsHandleLocked(list.GetHandle()));

  // A caller's own lock survives the list's work.
  BMModifyHandleState(list.GetHandle(), BMLockHandle);
  // Insert and Delete resize the block while the caller holds a lock. They and Find have to
  // restore the lock state they found; simply unlocking at the end would take the caller's lock
  // away.
  list.Insert(0, 0);
  list.Delete(1);
  list.Find(IsEven, index, nullptr);
  EXPECT_TRUE(BMIsHandleLocked(list.GetHandle()));
  BMModifyHandleState(list.GetHandle(), BMUnlockHandle);
}

TEST_F(ZR_ListTest, FindByName) {
  struct Layer {
    ZR_String name;
    int32_t pen;
  };
  ZR_List<Layer> layers;
  layers.Insert({"Walls", 1}, -1);
  layers.Insert({"Caf\xC9", 2}, -1);
  layers.Insert({ZR_String(), 3}, -1);
  struct Case {
    ZR_String key;
    bool noCaseFound;
    int32_t noCaseIndex;
    bool exactFound;
    int32_t exactIndex;
  };
  // In the Windows-1252 code page 0xC9 and 0xE9 are the capital and small form of the same letter,
  // so ignoring case has to reach beyond ASCII for the third row. The exact search rejects both
  // this and "WALLS".
  const std::vector<Case> cases = {
      {"WALLS", true, 0, false, -1},
      {"Walls", true, 0, true, 0},
      {"caf\xE9", true, 1, false, -1},
      {"", true, 2, true, 2},  // a string without text counts as ""
      {ZR_String(), true, 2, true, 2},
      {"roof", false, -1, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.GetText());
    // A start value outside the list, so a search that left the index alone would be noticed.
    int32_t index = 99;
    EXPECT_EQ(layers.Find(ZR_NameEqualsNoCase, index, &c.key), c.noCaseFound);
    EXPECT_EQ(index, c.noCaseIndex);
    EXPECT_EQ(layers.Find(ZR_NameEquals, index, &c.key), c.exactFound);
    EXPECT_EQ(index, c.exactIndex);
  }
  int32_t index = 0;
  // Without a key nothing matches, not even the layer whose name has no text.
  EXPECT_FALSE(layers.Find(ZR_NameEquals, index, nullptr));
}

TEST_F(ZR_ListTest, Move) {
  struct Case {
    int32_t from;
    int32_t to;
    bool moved;
    std::vector<std::string> expected;
  };
  // The target is the index the element has afterwards: moving 0 to 2 takes "a" out, and it ends
  // up behind "c". Moving an element onto itself or using an index outside 0 to 3 answers false
  // and changes nothing.
  const std::vector<Case> cases = {
      {0, 2, true, {"b", "c", "a", "d"}},
      {3, 1, true, {"a", "d", "b", "c"}},
      {0, 3, true, {"b", "c", "d", "a"}},
      {1, 1, false, {"a", "b", "c", "d"}},
      {-1, 1, false, {"a", "b", "c", "d"}},
      {1, 4, false, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    ZR_List<ZR_String> list = Strings({"a", "b", "c", "d"});
    EXPECT_EQ(list.Move(c.from, c.to), c.moved);
    EXPECT_EQ(Texts(list), c.expected);
    ExpectExactBlock(list);
  }
  ZR_List<ZR_String> list = Strings({"a", "b"});
  {
    AllocationFailure failure;
    // Moving needs memory for a moment. If that fails it throws, with the elements still in their
    // old order, unlike Insert, which loses the list.
    EXPECT_THROW(list.Move(0, 1), GS::OutOfMemoryException);
  }
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ZR_ListTest, Reverse) {
  // Covers an even count, where each element has a partner, and an odd one, where the middle
  // element stays.
  const std::vector<std::pair<std::vector<int32_t>, std::vector<int32_t>>> cases = {
      {{}, {}},
      {{0}, {0}},
      {{0, 1, 2, 3}, {3, 2, 1, 0}},
      {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}},
  };
  for (const auto& [input, expected] : cases) {
    ZR_List<int32_t> list;
    for (int32_t v : input)
      list.Insert(v, -1);
    list.Reverse();
    EXPECT_EQ(Values(list), expected);
    ExpectExactBlock(list);
  }
  ZR_List<ZR_String> strings = Strings({"a", "b", "c"});
  strings.Reverse();
  EXPECT_EQ(Texts(strings), (std::vector<std::string>{"c", "b", "a"}));
  {
    AllocationFailure failure;
    // The order after the first, successful reversal has to survive the failed one.
    EXPECT_THROW(strings.Reverse(), GS::OutOfMemoryException);
  }
  EXPECT_EQ(Texts(strings), (std::vector<std::string>{"c", "b", "a"}));
}

namespace {

// Sorts a plain vector with ZR_QuickSort through a caller's swap buffer, as lists are sorted.
int32_t QuickSort(std::vector<int>& values) {
  // Room for one element, used by the sort for exchanges and owned by the caller.
  int swap = 0;
  ZR_SortDesc desc{&swap, IntLess, values.data(), static_cast<int32_t>(sizeof(int))};
  // The range is 1-based and includes both ends, so the last index equals the number of values. It
  // is also the answer of a sort that was carried out.
  return ZR_QuickSort(1, static_cast<int32_t>(values.size()), &desc, nullptr);
}

}  // namespace

TEST_F(ZR_ListTest, QuickSortSmallInputs) {
  const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases = {
      {{5}, {5}},
      {{3, 1, 2}, {1, 2, 3}},
      {{2, 2, 1}, {1, 2, 2}},
      {{2, 1}, {1, 2}},
      {{1, 2, 3, 4}, {1, 2, 3, 4}},
      {{9, -4, 7, 0, 7, -4, 3, 8, 1, 2}, {-4, -4, 0, 1, 2, 3, 7, 7, 8, 9}},
  };
  // Taken by value, because the sort works in place and the table is constant.
  for (auto [input, expected] : cases) {
    int32_t last = static_cast<int32_t>(input.size());
    EXPECT_EQ(QuickSort(input), last);
    EXPECT_EQ(input, expected);
  }
  // Only the given 1-based range is sorted.
  std::vector<int> values = {9, 8, 7, 6, 5};
  int swap = 0;
  ZR_SortDesc desc{&swap, IntLess, values.data(), static_cast<int32_t>(sizeof(int))};
  // Positions 2 to 4 hold 8, 7, 6 and become 6, 7, 8; the 9 and the 5 outside stay where they are.
  EXPECT_EQ(ZR_QuickSort(2, 4, &desc, nullptr), 4);
  EXPECT_EQ(values, (std::vector<int>{9, 6, 7, 8, 5}));
}

TEST_F(ZR_ListTest, QuickSortWithoutAPivotBufferLeavesTheRange) {
  std::vector<int> values = {3, 1, 2};
  AllocationFailure failure;
  // The pivot needs a buffer besides the caller's swap variable. Without it the answer is 0, which
  // no sorted range here would give.
  EXPECT_EQ(QuickSort(values), 0);
  EXPECT_EQ(values, (std::vector<int>{3, 1, 2}));
}

TEST_F(ZR_ListTest, QuickSortLargeOrderedAndEqualInputs) {
  // Large enough that a sort which splits ordered or equal values badly would show as quadratic
  // time or very deep recursion.
  constexpr int kCount = 100000;
  std::vector<int> ascending(kCount);
  for (int i = 0; i < kCount; ++i)
    ascending[i] = i;
  std::vector<int> descending(ascending.rbegin(), ascending.rend());
  std::vector<int> equal(kCount, 7);
  std::vector<int> shuffled = ascending;
  // The fixed seed gives the same order on each run.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(42));
  for (std::vector<int>* input : {&ascending, &descending, &equal, &shuffled}) {
    std::vector<int> expected = *input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(QuickSort(*input), kCount);
    EXPECT_EQ(*input, expected);
  }
}

// The sort's own order of equal elements is part of what callers see (it is not stable): every element
// size gives the order of the plain Hoare partition around the middle element, written out here.
template <typename Record>
void HoareReference(std::vector<Record>& v, int32_t first, int32_t last) {
  // Only the smaller part is handled by recursion and the larger one by this loop, which keeps the
  // depth logarithmic.
  while (first < last) {
    // Positions are 1-based, hence the - 1: for 2 to 4 the middle is 3, element v[2]. The pivot is
    // copied, because its slot may be exchanged during the partition.
    Record pivot = v[static_cast<std::size_t>((first + last) / 2 - 1)];
    int32_t i = first, j = last;
    // Both scans also stop at keys equal to the pivot, so equal elements are exchanged. With keys
    // 2, 2, 1 the pivot is 2; the first 2 changes places with the 1, giving 1, 2, 2, and the
    // former first 2 now stands last.
    for (;;) {
      while (v[i - 1].key < pivot.key) ++i;
      while (pivot.key < v[j - 1].key) --j;
      if (i > j) break;
      if (i != j) std::swap(v[i - 1], v[j - 1]);
      // Both indices step on even when they met and nothing was exchanged; otherwise the loop
      // would stay on that element.
      ++i;
      --j;
      if (i > j) break;
    }
    // Here first to j and i to last are the parts left to sort; a part of one element needs no
    // work.
    if (first < j && i < last) {
      if (j - first < last - i) {
        HoareReference(v, first, j);
        first = i;
      } else {
        HoareReference(v, i, last);
        last = j;
      }
    } else if (first < j) {
      last = j;
    } else {
      // Also reached when neither part is left: i is then at or past last, and the outer loop
      // ends.
      first = i;
    }
  }
}

template <typename Record>
void ExpectTheHoarePermutation() {
  std::mt19937 random(7);
  for (int32_t count : {1, 2, 3, 17, 1000, 20000}) {
    std::vector<Record> input(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
      input[static_cast<std::size_t>(k)].key = static_cast<int32_t>(random() % 13);  // many equal keys
      // Remembers the place before sorting. The comparison never looks at it, so it reveals which
      // of several equal elements ended up where.
      input[static_cast<std::size_t>(k)].index = k;
    }
    std::vector<Record> sorted = input, expected = input;
    Record swap{};
    ZR_SortDesc desc{&swap, [](const void* a, const void* b, void*) {
                       return static_cast<const Record*>(a)->key < static_cast<const Record*>(b)->key;
                     },
                     sorted.data(), static_cast<int32_t>(sizeof(Record))};
    // Both sorts start from the same input. Comparing only the keys would accept any correct sort,
    // so the indices are compared below.
    ASSERT_EQ(ZR_QuickSort(1, count, &desc, nullptr), count);
    HoareReference(expected, 1, count);
    for (int32_t k = 0; k < count; ++k)
      ASSERT_EQ(sorted[static_cast<std::size_t>(k)].index, expected[static_cast<std::size_t>(k)].index)
          << sizeof(Record) << "-byte records, " << count << " of them, at " << k;
  }
}

TEST_F(ZR_ListTest, QuickSortOrdersEqualElementsAsTheHoarePartitionDoesForEverySize) {
  // Key and index lead each record so that one template serves them all; the padding only changes
  // the element size to 8, 12, 16 or 24 bytes.
  struct Record8 { int32_t key; int32_t index; };
  struct Record12 { int32_t key; int32_t index; int32_t pad; };
  struct Record16 { int32_t key; int32_t index; int64_t pad; };
  struct Record24 { int32_t key; int32_t index; int64_t pad[2]; };
  ExpectTheHoarePermutation<Record8>();
  ExpectTheHoarePermutation<Record12>();
  ExpectTheHoarePermutation<Record16>();
  ExpectTheHoarePermutation<Record24>();
}

TEST_F(ZR_ListTest, SortListSortsInPlaceAndRestoresTheLock) {
  ZR_List<ZR_String> names = Strings({"pear", "Apple", "fig", "banana"});
  ZR_SortList(
      names,
      [](const void* a, const void* b, void*) {
        return ZR_String::CompareNoCase(static_cast<const ZR_String*>(a)->GetText(),
                                        static_cast<const ZR_String*>(b)->GetText()) < 0;
      },
      nullptr);
  EXPECT_EQ(Texts(names), (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
  // Also checks that the sort leaves the block unlocked.
  ExpectExactBlock(names);

  // Sorted by x the points run -1, 0, 2, 3, and their y values 5, 1, 7, 0 must come along.
  ZR_List<API_Coord> points = ListOf<API_Coord>({{3, 0}, {-1, 5}, {2, 7}, {0, 1}});
  ZR_SortList(
      points,
      [](const void* a, const void* b, void*) {
        return static_cast<const API_Coord*>(a)->x < static_cast<const API_Coord*>(b)->x;
      },
      nullptr);
  std::vector<double> ys;
  for (int32_t i = 0; i < points.GetCount(); ++i)
    ys.push_back(points[i].y);
  EXPECT_EQ(ys, (std::vector<double>{5, 1, 7, 0}));  // whole records move with their key

  ZR_List<int> numbers = ListOf<int>({3, 1, 2});
  {
    AllocationFailure failure;  // no swap buffer: the sort is skipped
    ZR_SortList(numbers, IntLess, nullptr);
  }
  EXPECT_EQ(Values(numbers), (std::vector<int>{3, 1, 2}));
  ZR_List<int> empty;
  // An empty list has no valid 1-based range, and sorting it must simply do nothing.
  ZR_SortList(empty, IntLess, nullptr);
  EXPECT_EQ(empty.GetCount(), 0);
}
