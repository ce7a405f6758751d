#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/IntRecords.h"
#include "common/dates/Dates.h"

namespace zqt {
namespace {

TEST(TextPoolTest, EmptyTextIsIndexZeroSoZeroFilledFieldsReadAsNoText) {
  TTextPool pool;
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(pool.Text(0), "");
  TIntLine line;
  EXPECT_EQ(pool.Text(line.Text), "");
  EXPECT_EQ(pool.Text(line.Comment), "");
  EXPECT_EQ(pool.CountString(""), 0);
}

TEST(TextPoolTest, EachDistinctTextIsStoredOnceWithItsUseCount) {
  TTextPool pool;
  const std::vector<std::string> added = {"Total", "0.100000", "Total", "total", "Total"};
  std::vector<std::int32_t> indexes;
  for (const auto& t : added) indexes.push_back(pool.CountString(t));

  EXPECT_EQ(indexes[0], indexes[2]);
  EXPECT_EQ(indexes[0], indexes[4]);
  EXPECT_NE(indexes[0], indexes[3]) << "texts differing in case are different texts";
  EXPECT_EQ(pool.Count(), 4);
  EXPECT_EQ(pool.UseCount(indexes[0]), 3);
  EXPECT_EQ(pool.UseCount(indexes[1]), 1);
  for (std::size_t i = 0; i < added.size(); ++i) EXPECT_EQ(pool.Text(indexes[i]), added[i]);
}

TEST(TextPoolTest, IndexesStayValidWhileThePoolGrows) {
  TTextPool pool;
  const std::int32_t first = pool.CountString("first");
  for (int i = 0; i < 5000; ++i) pool.CountString(std::string(40, 'a') + std::to_string(i));
  EXPECT_EQ(pool.Text(first), "first");
  EXPECT_EQ(pool.CountString("first"), first);
  EXPECT_EQ(pool.CountString(std::string(40, 'a') + "17"), first + 18);
}

TEST(TextPoolTest, EveryTextIsFoundAgainAcrossGrowthAndAfterClear) {
  TTextPool pool;
  std::vector<std::string> texts;
  // Short and long texts, ones that differ only in their last byte and ones of
  // eight-byte multiples, so that look-ups must compare beyond the hash.
  for (int i = 0; i < 3000; ++i) {
    std::string t = (i % 3 == 0) ? std::string(16, 'x') : std::string(static_cast<std::size_t>(i % 9), 'y');
    t += std::to_string(i);
    texts.push_back(t);
  }
  for (std::size_t i = 0; i < texts.size(); ++i)
    ASSERT_EQ(pool.CountString(texts[i]), static_cast<std::int32_t>(i + 1)) << texts[i];
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i + 1);
    EXPECT_EQ(pool.CountString(texts[i]), index) << texts[i];
    EXPECT_EQ(pool.UseCount(index), 2) << texts[i];
    EXPECT_EQ(pool.Text(index), texts[i]);
  }
  EXPECT_EQ(pool.CountString(""), 0);

  // After a clear, the indexes start again in the order of adding.
  pool.Clear();
  for (std::size_t i = 0; i < 100; ++i)
    EXPECT_EQ(pool.CountString(texts[texts.size() - 1 - i]), static_cast<std::int32_t>(i + 1));
  EXPECT_EQ(pool.Count(), 101);
  EXPECT_EQ(pool.UseCount(1), 1);
}

TEST(TextPoolTest, OutOfRangeReadsAreEmptyAndClearStartsAgain) {
  TTextPool pool;
  pool.CountString("x");
  EXPECT_EQ(pool.Text(-1), "");
  EXPECT_EQ(pool.Text(99), "");
  EXPECT_EQ(pool.UseCount(99), 0);
  pool.Clear();
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(pool.CountString("y"), 1);
  pool.Release();
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(pool.Text(0), "");
}

// Makes "text N" for ticket N and counts the texts it made.
class NumberedTexts : public TTextSource {
 public:
  void MakeText(std::uint32_t ticket, std::string& out) const override {
    ++made;
    out = ticket == 0 ? std::string() : "text " + std::to_string(ticket);
  }
  mutable int made = 0;
};

TEST(TextPoolTest, TextsPutOffAreMadeOnTheFirstReadAndCountedAsCountStringCounts) {
  TTextPool pool;
  NumberedTexts source;
  const std::int32_t held = pool.CountString("text 2");
  const std::int32_t one = pool.Defer(source, 1, 100);
  const std::int32_t two = pool.Defer(source, 2, 100);
  const std::int32_t nothing = pool.Defer(source, 0, 100);
  const std::int32_t after = pool.CountString("text 1");
  EXPECT_EQ(pool.Count(), 6) << "an index for each text put off, given at once";
  EXPECT_EQ(source.made, 0);
  EXPECT_EQ(after, 5) << "later texts take the next indexes";

  EXPECT_EQ(pool.Text(two), "text 2");
  EXPECT_EQ(source.made, 3) << "one read makes every text put off";
  EXPECT_EQ(pool.Text(one), "text 1");
  EXPECT_EQ(pool.Text(nothing), "");
  EXPECT_EQ(source.made, 3);
  // A text already held is not stored again: both indexes read it and share its count.
  EXPECT_EQ(pool.UseCount(held), 2);
  EXPECT_EQ(pool.UseCount(two), 2);
  EXPECT_EQ(pool.UseCount(after), 2) << "text 1 was put off before it was counted at once";
  EXPECT_EQ(pool.UseCount(0), 1);
  EXPECT_EQ(pool.Bytes(), std::string("text 2text 1").size()) << "each distinct text once";
  EXPECT_EQ(pool.CountString("text 2"), held);
}

TEST(TextPoolTest, WithinIsExactWhateverIsPutOff) {
  struct Case {
    const char* name;
    std::size_t more;
    std::size_t limit;
    bool within;
  };
  // Held: "abc" (3 bytes); put off: "text 1" and "text 22" (13 bytes, bounded
  // at 100 each), and "text 1" again.
  const std::vector<Case> cases = {
      {"far below the bound", 0, 1000, true},
      {"at the exact size", 0, 16, true},
      {"a byte short", 0, 15, false},
      {"with more, at the size", 4, 20, true},
      {"with more, a byte short", 4, 19, false},
      {"more than the limit", 30, 20, false},
      {"below what is held", 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTextPool pool;
    NumberedTexts source;
    pool.CountString("abc");
    pool.Defer(source, 1, 100);
    pool.Defer(source, 22, 100);
    pool.Defer(source, 1, 100);
    EXPECT_EQ(pool.Within(c.more, c.limit), c.within);
    EXPECT_EQ(pool.Bytes(), 16u);
  }
  TTextPool pool;
  NumberedTexts source;
  pool.Defer(source, 1, 100);
  EXPECT_TRUE(pool.Within(10, 1000));
  EXPECT_EQ(source.made, 0) << "a bound that settles the answer makes nothing";
}

TEST(TextPoolTest, ClearDropsTextsPutOffWithoutMakingThem) {
  TTextPool pool;
  NumberedTexts source;
  pool.Defer(source, 1, 10);
  pool.Defer(source, 2, 10);
  pool.Clear();
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(pool.Bytes(), 0u);
  EXPECT_EQ(source.made, 0);
  const std::int32_t again = pool.Defer(source, 3, 10);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(pool.Text(again), "text 3");
  EXPECT_EQ(source.made, 1);
  // Growth of the look-up while texts put off are made.
  for (std::uint32_t i = 4; i < 3000; ++i) pool.Defer(source, i, 10);
  EXPECT_EQ(pool.Text(2999 - 3 + 1), "text 2999");
  for (std::uint32_t i = 3; i < 3000; ++i) ASSERT_EQ(pool.CountString("text " + std::to_string(i)), i - 2);
}

TEST(EventListTest, DaysAreSortedWholeAndListedOnce) {
  TEventList list;
  const double d1 = SafeEncodeDate(2005, 6, 30);
  const double d2 = SafeEncodeDate(2005, 1, 1);
  const double d3 = SafeEncodeDate(2005, 12, 31);
  EXPECT_TRUE(list.Add(d1));
  EXPECT_TRUE(list.Add(d3));
  EXPECT_TRUE(list.Add(d2 + 0.75));  // a time of day does not make another day
  EXPECT_FALSE(list.Add(d1 + 0.5));
  EXPECT_FALSE(list.Add(d3));

  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Key(0), "20050101");
  EXPECT_EQ(list.Key(1), "20050630");
  EXPECT_EQ(list.Key(2), "20051231");
  EXPECT_EQ(list.Day(1), static_cast<std::int32_t>(d1));
  EXPECT_TRUE(list.Contains(static_cast<std::int32_t>(d2)));
  EXPECT_FALSE(list.Contains(static_cast<std::int32_t>(d2) + 1));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.Contains(static_cast<std::int32_t>(d1)));
}

TEST(RateTextListTest, KeepsEachRateOnceInOrder) {
  TRateTextList list;
  for (const char* t : {"0.100000", "0.050000", "0.100000", "0.075000"}) list.Add(t);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Text(0), "0.050000");
  EXPECT_EQ(list.Text(1), "0.075000");
  EXPECT_EQ(list.Text(2), "0.100000");
  list.Add("0.075000");
  list.Add("0.060000");
  list.Add("0.060000");
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Text(1), "0.060000");
  const std::uint32_t generation = list.Generation();
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_NE(list.Generation(), generation);
  list.Add("0.100000");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Text(0), "0.100000");
}

TEST(RateTextListTest, ReadsBackSortedWhateverTheOrderOfAdding) {
  // Texts added in a scrambled order, some twice, with reads between the
  // additions, against the same texts sorted by the standard library.
  TRateTextList list;
  std::vector<std::string> expected;
  for (int i = 0; i < 5000; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "0.%06d", (i * 7919) % 4001);
    list.Add(text);
    if (std::find(expected.begin(), expected.end(), text) == expected.end()) expected.push_back(text);
    if (i % 997 == 0) {
      std::vector<std::string> sorted = expected;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_EQ(list.Count(), static_cast<std::int32_t>(sorted.size()));
      for (std::size_t k = 0; k < sorted.size(); ++k)
        ASSERT_EQ(list.Text(static_cast<std::int32_t>(k)), sorted[k]);
    }
  }
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(list.Count(), static_cast<std::int32_t>(expected.size()));
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(list.Text(static_cast<std::int32_t>(k)), expected[k]);
}

TEST(IntLineListTest, LinesAreLinkedInOrderAndStayInPlace) {
  TIntLineList lines;
  std::vector<TIntLine*> made;
  for (int i = 1; i <= 300; ++i) {
    TIntLine* l = lines.Make();
    EXPECT_EQ(l->Kind, 0);
    EXPECT_EQ(l->Amount, 0.0);
    l->LineNo = i;
    lines.LinkLast(l);
    made.push_back(l);
  }
  ASSERT_EQ(lines.Count(), 300);
  EXPECT_EQ(lines.First(), made.front());
  EXPECT_EQ(lines.Last(), made.back());
  int expected = 1;
  for (TIntLine* l = lines.First(); l; l = l->Next) {
    EXPECT_EQ(l->LineNo, expected);
    if (l->Prev) {
      EXPECT_EQ(l->Prev->LineNo, expected - 1);
    }
    ++expected;
  }
  EXPECT_EQ(expected, 301);
}

TEST(IntLineListTest, FreeAfterCutsTheTailOff) {
  struct Case {
    int keep;  // line number to keep up to; 0 frees all
    int count;
  };
  for (const Case c : {Case{7, 7}, Case{10, 10}, Case{1, 1}, Case{0, 0}}) {
    TIntLineList lines;
    std::vector<TIntLine*> made;
    for (int i = 1; i <= 10; ++i) {
      TIntLine* l = lines.Make();
      l->LineNo = i;
      lines.LinkLast(l);
      made.push_back(l);
    }
    lines.FreeAfter(c.keep ? made[static_cast<std::size_t>(c.keep - 1)] : nullptr);
    EXPECT_EQ(lines.Count(), c.count) << c.keep;
    if (c.count == 0) {
      EXPECT_EQ(lines.First(), nullptr);
      EXPECT_EQ(lines.Last(), nullptr);
      continue;
    }
    EXPECT_EQ(lines.Last()->LineNo, c.keep);
    EXPECT_EQ(lines.Last()->Next, nullptr);
    // A line added after the cut follows the kept line.
    TIntLine* added = lines.Make();
    added->LineNo = 99;
    lines.LinkLast(added);
    EXPECT_EQ(made[static_cast<std::size_t>(c.keep - 1)]->Next, added);
    EXPECT_EQ(added->Prev->LineNo, c.keep);
  }
}

TEST(IntLineListTest, ManyLinesStayInPlaceAndAClearedListMakesZeroFilledLines) {
  // Thousands of lines, cut back in the middle and grown again, then cleared
  // and made afresh: every line stays where it was made and a new line holds
  // nothing of the one made before at its place.
  TIntLineList lines;
  std::vector<TIntLine*> made;
  for (int i = 1; i <= 5000; ++i) {
    TIntLine* l = lines.Make();
    l->LineNo = i;
    l->Amount = i;
    lines.LinkLast(l);
    made.push_back(l);
  }
  lines.FreeAfter(made[2999]);
  ASSERT_EQ(lines.Count(), 3000);
  made.resize(3000);
  for (int i = 3001; i <= 4500; ++i) {
    TIntLine* l = lines.Make();
    EXPECT_EQ(l->Amount, 0.0) << i;
    l->LineNo = i;
    lines.LinkLast(l);
    made.push_back(l);
  }
  int expected = 1;
  for (TIntLine* l = lines.First(); l; l = l->Next, ++expected) {
    ASSERT_EQ(l, made[static_cast<std::size_t>(expected - 1)]);
    EXPECT_EQ(l->LineNo, expected);
    EXPECT_EQ(l->Amount, expected <= 3000 ? expected : 0.0);
  }
  EXPECT_EQ(expected, 4501);
  for (std::size_t k = 0; k < 2; ++k) {
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(lines.First(), nullptr);
    for (int i = 0; i < 2000; ++i) {
      TIntLine* l = lines.Make();
      ASSERT_EQ(l->LineNo, 0);
      ASSERT_EQ(l->Next, nullptr);
      l->LineNo = i + 1;
      lines.LinkLast(l);
    }
    EXPECT_EQ(lines.Count(), 2000);
    EXPECT_EQ(lines.Last()->LineNo, 2000);
  }
  lines.Release();
  EXPECT_EQ(lines.Count(), 0);
  EXPECT_NE(lines.Make(), nullptr);
}

TEST(IntLineListTest, AnUnlinkedLineCanBeDropped) {
  TIntLineList lines;
  TIntLine* kept = lines.Make();
  lines.LinkLast(kept);
  TIntLine* dropped = lines.Make();
  lines.DropUnlinked(dropped);
  EXPECT_EQ(lines.Count(), 1);
  lines.DropUnlinked(kept);  // linked lines are not dropped
  EXPECT_EQ(lines.Count(), 1);
  EXPECT_EQ(lines.Last(), kept);
}

TEST(IntInputTest, FreshRecordsAreZeroFilled) {
  const TIntInput in;
  EXPECT_EQ(in.Repay.RepayStyle, rpNone);
  EXPECT_EQ(in.Repay.REachRepayment, 0.0);
  EXPECT_EQ(in.RateStyle, rsSingleRate);
  EXPECT_EQ(in.DPY, 0);
  EXPECT_EQ(in.RateAdjust.kind, raNone);
  EXPECT_FALSE(in.FreqMode);
  EXPECT_EQ(in.CompoundStyle, csNo);
  const TIntLine line;
  EXPECT_EQ(line.Prev, nullptr);
  EXPECT_EQ(line.Next, nullptr);
  EXPECT_EQ(line.Flags, 0);
}

}  // namespace
}  // namespace zqt
