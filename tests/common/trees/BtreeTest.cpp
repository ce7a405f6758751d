#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/trees/Btree.h"
#include "common/trees/SlibBtree.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

std::vector<std::string> Strings(TBtree& tree) {
  std::vector<std::string> out;
  tree.Tree().Iterate(
      [&out](TBtree&, void* item, void*) {
        out.push_back(StringItem(item));
        return true;
      },
      false, nullptr);
  return out;
}

// A string tree whose disposal counts and frees its items.
struct CountingTree {
  TBtree tree;
  int disposed = 0;
  CountingTree() {
    tree.SetDisposeMethod(TDisposeMethod::dmCustom);
    tree.SetOnDisposeData([this](void* item) {
      ++disposed;
      delete static_cast<std::string*>(item);
    });
  }
};

int ByText(const void* a, const void* b) { return CompareLocaleText(StringItem(a), StringItem(b), true); }
int ByLength(const void* a, const void* b) {
  const auto x = StringItem(a).size();
  const auto y = StringItem(b).size();
  return x < y ? -1 : (x > y ? 1 : 0);
}

TEST(BtreeTest, ANewTreeIsCustomAndFindsEveryTwoItemsEqual) {
  CountingTree t;
  EXPECT_EQ(t.tree.UniformMethod(), TUniformMethod::umCustom);
  EXPECT_EQ(t.tree.CompareMethod(), TCompareMethod::cmCustom);
  EXPECT_EQ(t.tree.DisposeMethod(), TDisposeMethod::dmCustom);
  EXPECT_EQ(t.tree.DupDataMethod(), TDupDataMethod::ddCustom);
  EXPECT_TRUE(t.tree.IndexNames().empty());
  // No comparison in force: a second item is equal to the first and refused.
  EXPECT_TRUE(t.tree.Tree().Insert(NewStringItem("one")));
  void* second = NewStringItem("two");
  EXPECT_FALSE(t.tree.Tree().Insert(second));
  delete static_cast<std::string*>(second);
  EXPECT_EQ(t.tree.Tree().Count(), 1u);
}

TEST(BtreeTest, UniformMethodSetsTheThreeKinds) {
  TBtree tree;
  tree.SetUniformMethod(TUniformMethod::umLongInt);
  EXPECT_EQ(tree.CompareMethod(), TCompareMethod::cmLongInt);
  EXPECT_EQ(tree.DisposeMethod(), TDisposeMethod::dmLongInt);
  EXPECT_EQ(tree.DupDataMethod(), TDupDataMethod::ddLongInt);
  for (const int v : {42, -7, 1000, 0}) EXPECT_TRUE(tree.Tree().Insert(LongIntItem(v)));
  EXPECT_FALSE(tree.Tree().Insert(LongIntItem(42)));
  std::vector<int> order;
  tree.Tree().Iterate(
      [&order](TBtree&, void* item, void*) {
        order.push_back(LongIntOf(item));
        return true;
      },
      false, nullptr);
  EXPECT_EQ(order, (std::vector<int>{-7, 0, 42, 1000}));
  EXPECT_EQ(LongIntOf(tree.Find(LongIntItem(1000))), 1000);
  EXPECT_EQ(tree.Find(LongIntItem(5)), nullptr);
  EXPECT_TRUE(tree.Tree().Erase(LongIntItem(0)));
  EXPECT_FALSE(tree.Tree().Erase(LongIntItem(0)));
  EXPECT_EQ(tree.Tree().Count(), 3u);
}

TEST(BtreeTest, StringTreeOrdersAsTheLocaleAndFreesItsItems) {
  TBtree tree;
  tree.SetUniformMethod(TUniformMethod::umString);
  tree.SetOnDisposeData([](void*) {});  // with a handler, the tree disposes by its kind
  for (const char* s : {"cherry", "Banana", "apple", "banana"})
    EXPECT_TRUE(tree.Tree().Insert(NewStringItem(s)));
  EXPECT_EQ(Strings(tree), (std::vector<std::string>{"apple", "banana", "Banana", "cherry"}));
  // The sanitizer build sees a leak if the tree did not free what it erases or holds.
  const std::string key = "cherry";
  EXPECT_TRUE(tree.Tree().Erase(&key));
}

TEST(BtreeTest, WithoutADisposalHandlerNothingIsFreed) {
  std::string kept = "kept";
  {
    TBtree tree;
    tree.SetUniformMethod(TUniformMethod::umString);
    EXPECT_TRUE(tree.Tree().Insert(&kept));  // not the tree's to free
  }
  EXPECT_EQ(kept, "kept");
}

TEST(BtreeTest, IndexesSwitchTheOrder) {
  CountingTree t;
  t.tree.SetIndex(TBtreeIndexNo::biIndexA, ByText);
  for (const char* s : {"ccc", "a", "bb", "dddd"}) EXPECT_TRUE(t.tree.Tree().Insert(NewStringItem(s)));
  EXPECT_EQ(t.tree.IndexNo(), TBtreeIndexNo::biIndexA);
  EXPECT_EQ(Strings(t.tree), (std::vector<std::string>{"a", "bb", "ccc", "dddd"}));

  t.tree.SetIndex(TBtreeIndexNo::biIndexC, [](const void* a, const void* b) { return -ByLength(a, b); });
  EXPECT_EQ(t.tree.IndexNo(), TBtreeIndexNo::biIndexA) << "setting another index does not switch";
  t.tree.SetIndexNo(TBtreeIndexNo::biIndexC);
  EXPECT_EQ(t.tree.IndexNo(), TBtreeIndexNo::biIndexC);
  EXPECT_EQ(Strings(t.tree), (std::vector<std::string>{"dddd", "ccc", "bb", "a"}));
  const std::string key = "xx";
  ASSERT_NE(t.tree.Find(&key), nullptr) << "found by the index in force: the length";
  EXPECT_EQ(StringItem(t.tree.Find(&key)), "bb");

  t.tree.SetIndexNo(TBtreeIndexNo::biIndexB);  // no method: nothing changes
  EXPECT_EQ(t.tree.IndexNo(), TBtreeIndexNo::biIndexC);

  // Replacing the method of the index in force applies the new one.
  t.tree.SetIndex(TBtreeIndexNo::biIndexC, ByLength);
  EXPECT_EQ(Strings(t.tree), (std::vector<std::string>{"a", "bb", "ccc", "dddd"}));

  // Only a custom order follows the indexes.
  t.tree.SetCompareMethod(TCompareMethod::cmString);
  t.tree.SetIndexNo(TBtreeIndexNo::biIndexA);
  EXPECT_EQ(t.tree.IndexNo(), TBtreeIndexNo::biIndexC);
}

TEST(BtreeTest, IndexNamesListTheIndexesWithAMethod) {
  TBtree tree;
  tree.SetIndex(TBtreeIndexNo::biIndexB, ByText);
  tree.SetIndex(TBtreeIndexNo::biIndexD, ByLength);
  tree.SetIndex(TBtreeIndexNo::biIndexF, ByLength);
  tree.SetIndexName(TBtreeIndexNo::biIndexD, "By length");
  tree.SetIndexName(TBtreeIndexNo::biIndexE, "No method");
  const auto names = tree.IndexNames();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], std::make_pair(std::string("Index 1"), TBtreeIndexNo::biIndexB));
  EXPECT_EQ(names[1], std::make_pair(std::string("By length"), TBtreeIndexNo::biIndexD));
  EXPECT_EQ(names[2], std::make_pair(std::string("Index 3"), TBtreeIndexNo::biIndexF));
}

TEST(BtreeTest, TheCurrentTreeIsSetOnlyWhileTheTreeWorks) {
  CountingTree t;
  TBtree* seen = nullptr;
  void* inner = reinterpret_cast<void*>(1);
  t.tree.SetIndex(TBtreeIndexNo::biIndexA, [&](const void* a, const void* b) {
    seen = CurrentBtree();
    // A search from inside a comparison finds nothing instead of re-entering.
    inner = t.tree.Find(a);
    return ByText(a, b);
  });
  EXPECT_TRUE(t.tree.Tree().Insert(NewStringItem("a")));
  EXPECT_TRUE(t.tree.Tree().Insert(NewStringItem("b")));
  const std::string key = "b";
  EXPECT_NE(t.tree.Find(&key), nullptr);
  EXPECT_EQ(seen, &t.tree);
  EXPECT_EQ(inner, nullptr);
  EXPECT_EQ(CurrentBtree(), nullptr);
}

TEST(BtreeTest, CustomDisposalRunsForErasedAndRemainingItems) {
  TRam ram;
  int freed = 0;
  ram.OnFreeRamSuccess = [&freed] { ++freed; };
  int disposed = 0;
  {
    TBtree tree;
    tree.Ram = &ram;
    tree.SetIndex(TBtreeIndexNo::biIndexA, ByText);
    tree.SetOnDisposeData([&disposed](void* item) {
      ++disposed;
      delete static_cast<std::string*>(item);
    });
    for (const char* s : {"x", "y", "z"}) tree.Tree().Insert(NewStringItem(s));
    const std::string key = "y";
    EXPECT_TRUE(tree.Tree().Erase(&key));
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(freed, 1);
  }
  EXPECT_EQ(disposed, 3);
  EXPECT_EQ(freed, 3);
}

TEST(BtreeTest, IterationStopsWhereTheActionSays) {
  TBtree tree;
  tree.SetUniformMethod(TUniformMethod::umLongInt);
  for (int v = 1; v <= 5; ++v) tree.Tree().Insert(LongIntItem(v));
  int extra = 0;
  void* stop = tree.Tree().Iterate(
      [](TBtree&, void* item, void* data) {
        *static_cast<int*>(data) += LongIntOf(item);
        return LongIntOf(item) != 3;
      },
      true, &extra);
  EXPECT_EQ(LongIntOf(stop), 3);
  EXPECT_EQ(extra, 5 + 4 + 3);
  EXPECT_EQ(tree.Tree().Iterate([](TBtree&, void*, void*) { return true; }, false, nullptr), nullptr);
}

TEST(BtreeTest, ACloneHoldsCopies) {
  CountingTree t;
  t.tree.SetIndex(TBtreeIndexNo::biIndexA, ByText);
  for (const char* s : {"b", "a"}) t.tree.Tree().Insert(NewStringItem(s));
  EXPECT_EQ(t.tree.Tree().Clone(), nullptr) << "no way to copy the items";

  t.tree.SetOnDuplicateData([](const void* item) -> void* { return NewStringItem(StringItem(item) + "'"); });
  auto copy = t.tree.Tree().Clone();
  ASSERT_NE(copy, nullptr);
  std::vector<std::string> texts;
  copy->Iterate(
      [&texts](TBtree&, void* item, void*) {
        texts.push_back(StringItem(item));
        return true;
      },
      false, nullptr);
  EXPECT_EQ(texts, (std::vector<std::string>{"a'", "b'"}));
  copy.reset();
  EXPECT_EQ(t.disposed, 2) << "the clone disposes of its own copies";
  EXPECT_EQ(t.tree.Tree().Count(), 2u);
}

TEST(BtreeTest, ShortStringCopiesAreCutAt255Characters) {
  TBtree tree;
  tree.SetUniformMethod(TUniformMethod::umShortString);
  tree.SetOnDisposeData([](void*) {});
  tree.SetOnDuplicateData([](const void*) -> void* { return nullptr; });  // the kind decides, not the handler
  tree.Tree().Insert(NewStringItem(std::string(300, 'q')));
  auto copy = tree.Tree().Clone();
  ASSERT_NE(copy, nullptr);
  std::size_t length = 0;
  copy->Iterate(
      [&length](TBtree&, void* item, void*) {
        length = StringItem(item).size();
        return true;
      },
      false, nullptr);
  EXPECT_EQ(length, 255u);
}

TEST(BtreeTest, BytesInUseKeepTheirPeak) {
  TBtree tree;
  tree.AddBytes(100);
  tree.AddBytes(50);
  tree.SubtractBytes(120);
  tree.AddBytes(10);
  EXPECT_EQ(tree.BytesInUse(), 40);
  EXPECT_EQ(tree.PeakBytes(), 150);
}

struct CompareCase {
  const char* name;
  const char* a;
  const char* b;
  bool ignoreCase;
  int expected;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.a, c.b, c.ignoreCase, c.expected);
}

class LocaleTextComparison : public ::testing::TestWithParam<CompareCase> {};

TEST_P(LocaleTextComparison, GivesMinusOneZeroOrOne) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(CompareLocaleText(c.a, c.b, c.ignoreCase), c.expected);
  EXPECT_EQ(CompareLocaleText(c.b, c.a, c.ignoreCase), -c.expected) << "antisymmetric";
}

INSTANTIATE_TEST_SUITE_P(Cases, LocaleTextComparison,
                         ::testing::Values(CompareCase{"equal", "Tax", "Tax", false, 0},
                                           CompareCase{"case ignored", "TAX", "tax", true, 0},
                                           CompareCase{"lower case first", "tax", "Tax", false, -1},
                                           CompareCase{"letters before case", "apple", "Banana", false, -1},
                                           CompareCase{"letters before case ignored", "Zed", "apple", true,
                                                       1},
                                           CompareCase{"prefix first", "Alt", "Alto", true, -1},
                                           CompareCase{"empty first", "", "a", false, -1}),
                         test::TestNames());

TEST(SlibBtreeTest, KeepsNumberedTextsAndTheirBytes) {
  TSlibBtree pool;
  EXPECT_TRUE(pool.InsertSequence);
  EXPECT_EQ(pool.IndexNo(), TBtreeIndexNo::biIndexA);
  EXPECT_TRUE(pool.AddText(7, "seven"));
  EXPECT_TRUE(pool.AddText(3, "Seven")) << "texts compare with regard to case";
  EXPECT_FALSE(pool.AddText(9, "seven"));
  EXPECT_EQ(pool.BytesInUse(), 2 * (5 + 13));
  EXPECT_EQ(pool.TextOf(3), "Seven");
  EXPECT_EQ(pool.IndexNo(), TBtreeIndexNo::biIndexB);
  EXPECT_EQ(pool.TextOf(7), "seven");
  EXPECT_EQ(pool.TextOf(8), "");
  EXPECT_FALSE(pool.AddText(7, "other")) << "number 7 is there under index B";
  const TSlibItem key{3, {}};
  EXPECT_TRUE(pool.Tree().Erase(&key));
  EXPECT_EQ(pool.BytesInUse(), 5 + 13);
  EXPECT_EQ(pool.PeakBytes(), 2 * (5 + 13));
}

}  // namespace
}  // namespace zqt
