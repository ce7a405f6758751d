#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "common/streams/Stream.h"
#include "common/table/MemTable.h"
#include "common/table/MemTableStream.h"
#include "support/TestEnv.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

using namespace std::string_literals;

// Little-endian bytes put together by hand, so the tests pin the layout
// instead of checking the writer against the reader.
class Bytes {
 public:
  Bytes& Raw(std::string_view s) {
    data_.append(s);
    return *this;
  }
  Bytes& U8(std::uint8_t v) {
    data_.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& U16(std::uint16_t v) { return Le(v, 2); }
  Bytes& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
  Bytes& I64(std::int64_t v) { return Le(static_cast<std::uint64_t>(v), 8); }
  Bytes& F64(double v) { return Le(std::bit_cast<std::uint64_t>(v), 8); }
  // "Ver", 1.8 and the count.
  Bytes& Head(std::int32_t count) { return Raw("Ver").F64(1.8).I32(count); }
  Bytes& Desc(std::int32_t size, std::uint16_t code, std::string_view name) {
    I32(size).U16(code).U16(static_cast<std::uint16_t>(name.size() + 1)).Raw(name);
    return U8(0);
  }
  Bytes& Str(std::string_view text) {
    return I32(static_cast<std::int32_t>(text.size() + 1)).Raw(text).U8(0);
  }
  const std::string& Data() const { return data_; }

 private:
  Bytes& Le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) data_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  std::string data_;
};

std::string Saved(const MemTable& t) {
  MemoryStream s;
  SaveMemTableToStream(t, s);
  return s.Data();
}

void Load(MemTable& t, const std::string& bytes) {
  MemoryStream s(bytes);
  LoadMemTableFromStream(t, s);
}

MemValue At(const MemTable& t, int row, std::string_view field) {
  return t.StoredValue(static_cast<std::size_t>(row), t.FieldIndex(field));
}

std::string TextAt(const MemTable& t, int row, std::string_view field) {
  const MemValue v = At(t, row, field);
  if (IsNull(v)) return "<null>";
  return std::get<std::string>(v);
}

// --- The layout, byte by byte ---

TEST(MemTableStream, WritesTheLayoutByteByByte) {
  MemTable t;
  t.AddField("sName", FieldKind::String, 3);
  t.AddField("iNum", FieldKind::Integer);
  t.AddField("bOn", FieldKind::Boolean);
  t.Open();
  t.AppendRow({{}, std::string("ab"), std::int64_t{258}, true});
  t.AppendRow({{}, {}, {}, false});

  const std::string expected =
      "Ver\xCD\xCC\xCC\xCC\xCC\xCC\xFC\x3F"  // signature, 1.8
      "\x03\x00\x00\x00"                     // three descriptors
      "\x04\x00\x00\x00\x01\x00\x06\x00sName\x00"
      "\x04\x00\x00\x00\x03\x00\x05\x00iNum\x00"
      "\x02\x00\x00\x00\x05\x00\x04\x00"
      "bOn\x00"
      // first record: "ab", 258, true
      "\x03\x00\x00\x00"
      "ab\x00"
      "\x01\x02\x01\x00\x00"
      "\x01\x01\x00"
      // second record: unset string, unset integer, false
      "\x01\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00"
      "\x01\x00\x00"s;
  EXPECT_EQ(Saved(t), expected);
}

TEST(MemTableStream, DatesCountFromYearOneAndDateTimesInMilliseconds) {
  MemTable t;
  t.AddField("dDay", FieldKind::Date);
  t.AddField("tAt", FieldKind::DateTime);
  t.Open();
  // 2000-01-01 is day 36526 of the table; noon of it for the date-time.
  t.AppendRow({{}, MemDate{36526}, MemDate{36526.5}});
  t.AppendRow({{}, MemDate{0}, MemDate{0}});
  const std::string expected = Bytes()
                                   .Head(2)
                                   .Desc(4, 9, "dDay")
                                   .Desc(8, 11, "tAt")
                                   .U8(1)
                                   .Raw("\x08\x24\x0B\x00"s)  // 730120
                                   .U8(1)
                                   .Raw("\x00\x00\x07\x5B\xC2\xAF\xCC\x42"s)
                                   .U8(1)
                                   .I32(693594)
                                   .U8(1)
                                   .F64(59926521600000.0)
                                   .Data();
  EXPECT_EQ(Saved(t), expected);
}

TEST(MemTableStream, ReadsAStreamWrittenByHand) {
  MemTable t;
  t.AddField("sName", FieldKind::String, 10);
  t.AddField("dDay", FieldKind::Date);
  t.AddField("tAt", FieldKind::DateTime);
  t.AddField("wCount", FieldKind::Word);
  t.AddField("sWide", FieldKind::WideString, 5);
  t.AddField("mNote", FieldKind::Memo);
  const std::string bytes = Bytes()
                                .Head(6)
                                .Desc(11, 1, "sName")
                                .Desc(4, 9, "dDay")
                                .Desc(8, 11, "tAt")
                                .Desc(2, 4, "wCount")
                                .Desc(5, 20, "sWide")
                                .Desc(0, 14, "mNote")
                                .Str("Caf\xE9")
                                .U8(1)
                                .I32(730120)
                                .U8(1)
                                .F64(59926521600000.0 + 36526.75 * 86400000.0)
                                .U8(1)
                                .U16(65535)
                                .I32(2)
                                .U8(1)
                                .U16(0x00E9)
                                .U16(0x20AC)
                                .I32(3)
                                .Raw("a\r\n")
                                .Data();
  Load(t, bytes);
  ASSERT_EQ(t.StoredRowCount(), 1u);
  EXPECT_EQ(TextAt(t, 0, "sName"), "Café");
  EXPECT_EQ(At(t, 0, "dDay"), MemValue(MemDate{36526}));
  EXPECT_EQ(At(t, 0, "tAt"), MemValue(MemDate{36526.75}));
  EXPECT_EQ(At(t, 0, "wCount"), MemValue(std::int64_t{65535}));
  EXPECT_EQ(TextAt(t, 0, "sWide"), "é€");
  EXPECT_EQ(TextAt(t, 0, "mNote"), "a\r\n");
  EXPECT_EQ(At(t, 0, "RecId"), MemValue(std::int64_t{1}));
  EXPECT_EQ(t.RecNo(), 1);
}

// --- Round trips of every kind ---

struct KindCase {
  std::string name;
  FieldKind kind;
  int size;
  MemValue value;
  MemValue expected;  // null: the value itself
};

void PrintTo(const KindCase& c, std::ostream* os) {
  test::PrintFields(os, c.name, c.kind, c.size, fieldvalue::ValueText(c.kind, c.value));
}

class MemTableStreamKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MemTableStreamKinds, ValueAndNullRoundTrip) {
  const KindCase& c = GetParam();
  MemTable out;
  out.AddField("F", c.kind, c.size);
  out.AddField("After", FieldKind::Integer);  // catches a value of the wrong length
  out.Open();
  out.AppendRow({{}, c.value, std::int64_t{77}});
  out.AppendRow({{}, {}, std::int64_t{78}});

  MemTable in;
  in.AddField("F", c.kind, c.size);
  in.AddField("After", FieldKind::Integer);
  Load(in, Saved(out));
  ASSERT_EQ(in.StoredRowCount(), 2u);
  EXPECT_EQ(At(in, 0, "F"), IsNull(c.expected) ? c.value : c.expected);
  EXPECT_EQ(At(in, 0, "After"), MemValue(std::int64_t{77}));
  EXPECT_TRUE(IsNull(At(in, 1, "F")));
  EXPECT_EQ(At(in, 1, "After"), MemValue(std::int64_t{78}));
}

MemBlob Blob(std::string_view s) { return MemBlob(s.begin(), s.end()); }

INSTANTIATE_TEST_SUITE_P(
    EveryKind, MemTableStreamKinds,
    ::testing::Values(KindCase{"string", FieldKind::String, 10, std::string("Zoë"), {}},
                      KindCase{"string outside the code page", FieldKind::String, 10, std::string("a✓b"),
                               std::string("a?b")},
                      KindCase{"string full size", FieldKind::String, 3, std::string("abc"), {}},
                      KindCase{"small int lowest", FieldKind::SmallInt, 0, std::int64_t{-32768}, {}},
                      KindCase{"integer lowest",
                               FieldKind::Integer,
                               0,
                               std::int64_t{std::numeric_limits<std::int32_t>::min()},
                               {}},
                      KindCase{"word highest", FieldKind::Word, 0, std::int64_t{65535}, {}},
                      KindCase{"boolean true", FieldKind::Boolean, 0, true, {}},
                      KindCase{"boolean false", FieldKind::Boolean, 0, false, {}},
                      KindCase{"float tiny", FieldKind::Float, 0, 1.5e-300, {}},
                      KindCase{"float negative", FieldKind::Float, 0, -1234.5678, {}},
                      KindCase{"currency", FieldKind::Currency, 0, 1234567.89, {}},
                      KindCase{"bcd", FieldKind::Bcd, 0, 123.456, {}},
                      KindCase{"bcd negative fraction", FieldKind::Bcd, 0, -0.00125, {}},
                      KindCase{"bcd large", FieldKind::Bcd, 0, 9.87654321e20, {}},
                      KindCase{"date", FieldKind::Date, 0, MemDate{45306}, {}},
                      KindCase{"date before the zero day", FieldKind::Date, 0, MemDate{-693593}, {}},
                      KindCase{"time", FieldKind::Time, 0, MemDate{0.75}, {}},
                      KindCase{"date time", FieldKind::DateTime, 0, MemDate{45306.5}, {}},
                      KindCase{"date time to the millisecond", FieldKind::DateTime, 0,
                               MemDate{45306 + 1234.4 / 86400000.0}, MemDate{3914438401234.0 / 86400000.0}},
                      KindCase{"auto increment", FieldKind::AutoInc, 0, std::int64_t{7}, {}},
                      KindCase{"blob with zero bytes", FieldKind::Blob, 0, Blob("\x00\x01\xFF\x00"s), {}},
                      KindCase{"memo", FieldKind::Memo, 0, std::string("line one\r\nlíne two"), {}},
                      KindCase{"graphic", FieldKind::Graphic, 0, Blob("GIF89a"), {}},
                      KindCase{"formatted memo", FieldKind::FmtMemo, 0, Blob("{\\rtf1}"), {}},
                      KindCase{"typed binary", FieldKind::TypedBinary, 0, Blob("\x7F\x80"), {}},
                      KindCase{"wide string", FieldKind::WideString, 10, std::string("日本 😀"), {}},
                      KindCase{"large int lowest",
                               FieldKind::LargeInt,
                               0,
                               std::int64_t{std::numeric_limits<std::int64_t>::min()},
                               {}}),
    test::TestNames());

// --- The Part's edge cases ---

TEST(MemTableStream, EmptyTableWritesOnlyTheHeaderAndLoadsEmpty) {
  MemTable t;
  t.AddField("sName", FieldKind::String, 5);
  t.Open();
  EXPECT_EQ(Saved(t), Bytes().Head(1).Desc(6, 1, "sName").Data());

  MemTable in;
  in.AddField("sName", FieldKind::String, 5);
  Load(in, Saved(t));
  EXPECT_TRUE(in.Active());
  EXPECT_EQ(in.StoredRowCount(), 0u);
}

TEST(MemTableStream, ClosedTableWritesNothing) {
  MemTable t;
  t.AddField("sName", FieldKind::String, 5);
  EXPECT_EQ(Saved(t), "");
}

TEST(MemTableStream, StreamWithoutSignatureHasNoFlagBytes) {
  MemTable t;
  t.AddField("iNum", FieldKind::Integer);
  t.AddField("sName", FieldKind::String, 5);
  const std::string bytes =
      Bytes().I32(2).Desc(4, 3, "iNum").Desc(6, 1, "sName").I32(41).Str("x").I32(-2).Str("yz").Data();
  Load(t, bytes);
  ASSERT_EQ(t.StoredRowCount(), 2u);
  EXPECT_EQ(At(t, 0, "iNum"), MemValue(std::int64_t{41}));
  EXPECT_EQ(At(t, 1, "iNum"), MemValue(std::int64_t{-2}));
  EXPECT_EQ(TextAt(t, 1, "sName"), "yz");
}

TEST(MemTableStream, AnyVersionAfterTheSignatureHasFlagBytes) {
  for (const double version : {0.5, 1.0, 1.8, 2.5}) {
    MemTable t;
    t.AddField("iNum", FieldKind::Integer);
    Load(t, Bytes().Raw("Ver").F64(version).I32(1).Desc(4, 3, "iNum").U8(1).I32(6).U8(0).I32(7).Data());
    ASSERT_EQ(t.StoredRowCount(), 2u) << version;
    EXPECT_EQ(At(t, 0, "iNum"), MemValue(std::int64_t{6})) << version;
    EXPECT_TRUE(IsNull(At(t, 1, "iNum"))) << version;
  }
}

TEST(MemTableStream, EmptyAndUnsetStringsAreBothLengthOneAndLoadUnset) {
  MemTable t;
  t.AddField("s", FieldKind::String, 5);
  t.Open();
  t.Append();
  t.FieldByName("s").SetValue(std::string());
  t.Post();
  t.AppendRow({{}, {}});
  EXPECT_EQ(Saved(t), Bytes().Head(1).Desc(6, 1, "s").Str("").Str("").Data());

  MemTable in;
  in.AddField("s", FieldKind::String, 5);
  // Length 0 reads as unset too.
  Load(in, Saved(t) + Bytes().I32(0).Data());
  ASSERT_EQ(in.StoredRowCount(), 3u);
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(IsNull(At(in, r, "s"))) << r;
}

TEST(MemTableStream, RecordNumbersAreNotStoredAndCountFromOne) {
  MemTable t;
  t.AddField("n", FieldKind::Integer);
  t.Open();
  for (int i = 0; i < 3; ++i) t.AppendRow({{}, std::int64_t{i}});
  t.First();
  t.Delete();  // RecIds now 2, 3
  const std::string bytes = Saved(t);
  EXPECT_EQ(bytes.find("RecId"), std::string::npos);

  MemTable in;
  in.AddField("n", FieldKind::Integer);
  Load(in, bytes);
  ASSERT_EQ(in.StoredRowCount(), 2u);
  EXPECT_EQ(At(in, 0, "RecId"), MemValue(std::int64_t{1}));
  EXPECT_EQ(At(in, 1, "RecId"), MemValue(std::int64_t{2}));
  EXPECT_EQ(At(in, 1, "n"), MemValue(std::int64_t{2}));
}

TEST(MemTableStream, RowsHiddenByTheFilterAreWrittenInStorageOrder) {
  MemTable t;
  t.AddField("n", FieldKind::Integer);
  t.SetSortedField("n");
  t.SetSortOptions({true, true});
  t.Open();
  for (int i : {1, 2, 3}) t.AppendRow({{}, std::int64_t{i}});
  t.SetOnFilterRecord([](MemTable& m) { return m.FieldByName("n").AsInteger() != 2; });
  t.SetFiltered(true);
  ASSERT_EQ(t.RecordCount(), 2);

  MemTable in;
  in.AddField("n", FieldKind::Integer);
  Load(in, Saved(t));
  ASSERT_EQ(in.StoredRowCount(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(At(in, i, "n"), MemValue(std::int64_t{i + 1}));
}

TEST(MemTableStream, CalculatedFieldsAreNeitherWrittenNorRead) {
  MemTable t;
  t.AddField("n", FieldKind::Integer);
  t.AddField("c", FieldKind::Integer, 0, FieldRole::Calculated);
  t.Open();
  t.AppendRow({{}, std::int64_t{5}});
  EXPECT_EQ(Saved(t), Bytes().Head(1).Desc(4, 3, "n").U8(1).I32(5).Data());

  MemTable in;
  in.AddField("n", FieldKind::Integer);
  in.AddField("c", FieldKind::Integer, 0, FieldRole::Calculated);
  Load(in, Bytes().Head(2).Desc(4, 3, "n").Desc(4, 3, "c").U8(1).I32(5).U8(1).I32(9).Data());
  ASSERT_EQ(in.StoredRowCount(), 1u);
  EXPECT_EQ(At(in, 0, "n"), MemValue(std::int64_t{5}));
  EXPECT_TRUE(IsNull(At(in, 0, "c")));
}

// --- Matching ---

TEST(MemTableStream, NamesMatchWithoutCaseInAnyOrderAndMissingFieldsStayUnset) {
  MemTable in;
  in.AddField("Alpha", FieldKind::Integer);
  in.AddField("Beta", FieldKind::String, 10);
  in.AddField("Gamma", FieldKind::Float);
  Load(in, Bytes().Head(2).Desc(11, 1, "BETA").Desc(4, 3, "alpha").Str("b").U8(1).I32(3).Data());
  ASSERT_EQ(in.StoredRowCount(), 1u);
  EXPECT_EQ(At(in, 0, "Alpha"), MemValue(std::int64_t{3}));
  EXPECT_EQ(TextAt(in, 0, "Beta"), "b");
  EXPECT_TRUE(IsNull(At(in, 0, "Gamma")));
}

struct SkipCase {
  std::string name;
  std::string descriptor;
  std::string value;  // the stored value of one record
};

void PrintTo(const SkipCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.descriptor, c.value); }

class MemTableStreamSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(MemTableStreamSkip, UnmatchedFieldIsSkippedInEveryRecord) {
  const SkipCase& c = GetParam();
  const std::string record = Bytes().U8(1).I32(10).Data() + c.value + Bytes().Str("z").Data();
  const std::string bytes = Bytes().Head(3).Desc(4, 3, "before").Data() + c.descriptor +
                            Bytes().Desc(4, 1, "after").Data() + record + record;
  MemTable in;
  in.AddField("before", FieldKind::Integer);
  in.AddField("after", FieldKind::String, 3);
  Load(in, bytes);
  ASSERT_EQ(in.StoredRowCount(), 2u);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(At(in, r, "before"), MemValue(std::int64_t{10}));
    EXPECT_EQ(TextAt(in, r, "after"), "z");
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, MemTableStreamSkip,
    ::testing::Values(
        SkipCase{"string", Bytes().Desc(6, 1, "x").Data(), Bytes().Str("hello").Data()},
        SkipCase{"blob", Bytes().Desc(0, 13, "x").Data(), Bytes().I32(3).Raw("abc").Data()},
        SkipCase{"empty memo", Bytes().Desc(0, 14, "x").Data(), Bytes().I32(0).Data()},
        SkipCase{"typed binary", Bytes().Desc(0, 19, "x").Data(), Bytes().I32(1).U8(9).Data()},
        SkipCase{"wide string of one character", Bytes().Desc(4, 20, "x").Data(),
                 Bytes().I32(1).U8(1).U16(0x41).Data()},
        SkipCase{"empty wide string", Bytes().Desc(4, 20, "x").Data(), Bytes().I32(0).Data()},
        SkipCase{"float", Bytes().Desc(8, 6, "x").Data(), Bytes().U8(1).F64(2.5).Data()},
        SkipCase{"bcd", Bytes().Desc(34, 8, "x").Data(), Bytes().U8(1).Raw(std::string(34, '\7')).Data()},
        SkipCase{"kind without code", Bytes().Desc(5, 0xFFFF, "x").Data(), Bytes().U8(0).Raw("12345").Data()},
        SkipCase{"record number", Bytes().Desc(4, 3, "RecId").Data(), Bytes().U8(1).I32(99).Data()}),
    test::TestNames());

TEST(MemTableStream, LongStringIsCutToTheFieldAndShortOneKept) {
  MemTable in;
  in.AddField("s", FieldKind::String, 3);
  in.AddField("n", FieldKind::Integer);
  Load(in, Bytes()
               .Head(2)
               .Desc(21, 1, "s")
               .Desc(4, 3, "n")
               .Str("abcdefgh")
               .U8(1)
               .I32(1)
               .Str("ab")
               .U8(1)
               .I32(2)
               .Data());
  ASSERT_EQ(in.StoredRowCount(), 2u);
  EXPECT_EQ(TextAt(in, 0, "s"), "abc");
  EXPECT_EQ(At(in, 0, "n"), MemValue(std::int64_t{1}));
  EXPECT_EQ(TextAt(in, 1, "s"), "ab");
}

TEST(MemTableStream, CutTextThatEndsTheStreamStillAddsItsRecord) {
  MemTable in;
  in.AddField("s", FieldKind::String, 2);
  Load(in, Bytes().Head(1).Desc(21, 1, "s").Str("first").Str("second").Data());
  ASSERT_EQ(in.StoredRowCount(), 2u);
  EXPECT_EQ(TextAt(in, 1, "s"), "se");
}

TEST(MemTableStream, ShorterStoredValueFillsPartOfTheFieldAndLongerIsCut) {
  MemTable in;
  in.AddField("wide", FieldKind::Integer);
  in.AddField("narrow", FieldKind::SmallInt);
  // A 2-byte -1 read into a 4-byte field fills its low half only; a 4-byte
  // 0x00010002 read into a 2-byte field keeps its low half.
  Load(
      in,
      Bytes().Head(2).Desc(2, 2, "wide").Desc(4, 3, "narrow").U8(1).U16(0xFFFF).U8(1).I32(0x00010002).Data());
  ASSERT_EQ(in.StoredRowCount(), 1u);
  EXPECT_EQ(At(in, 0, "wide"), MemValue(std::int64_t{65535}));
  EXPECT_EQ(At(in, 0, "narrow"), MemValue(std::int64_t{2}));
}

TEST(MemTableStream, FlagByteZeroLoadsUnsetAndAnyNonZeroBooleanIsTrue) {
  MemTable in;
  in.AddField("n", FieldKind::Integer);
  in.AddField("b", FieldKind::Boolean);
  Load(in, Bytes().Head(2).Desc(4, 3, "n").Desc(2, 5, "b").U8(0).I32(1234).U8(1).U16(2).Data());
  ASSERT_EQ(in.StoredRowCount(), 1u);
  EXPECT_TRUE(IsNull(At(in, 0, "n")));
  EXPECT_EQ(At(in, 0, "b"), MemValue(true));
}

TEST(MemTableStream, NoMatchedDescriptorLeavesTheTableEmpty) {
  MemTable in;
  in.AddField("n", FieldKind::Integer);
  Load(in, Bytes().Head(1).Desc(4, 3, "other").U8(1).I32(1).Data());
  EXPECT_TRUE(in.Active());
  EXPECT_EQ(in.StoredRowCount(), 0u);
}

TEST(MemTableStream, LoadReplacesTheRowsAndStartsOnTheFirst) {
  MemTable t;
  t.AddField("n", FieldKind::Integer);
  t.Open();
  for (int i = 0; i < 4; ++i) t.AppendRow({{}, std::int64_t{i}});
  t.Last();
  Load(t, Bytes().Head(1).Desc(4, 3, "n").U8(1).I32(7).U8(1).I32(8).Data());
  EXPECT_EQ(t.StoredRowCount(), 2u);
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_EQ(t.FieldByName("n").AsInteger(), 7);
}

// --- Damage ---

TEST(MemTableStream, NameLongerThan255IsIncorrectData) {
  MemTable in;
  in.AddField("n", FieldKind::Integer);
  const std::string name(255, 'a');  // 256 with its terminator
  MemoryStream s(Bytes().Head(1).Desc(4, 3, name).U8(1).I32(1).Data());
  try {
    LoadMemTableFromStream(in, s);
    FAIL() << "no error";
  } catch (const MemTableDataError& e) {
    EXPECT_STREQ(e.what(), "The data is incorrect");
  }
  EXPECT_TRUE(in.Active());
  EXPECT_EQ(in.StoredRowCount(), 0u);

  // 254 characters and the terminator are still a name.
  MemTable ok;
  ok.AddField(std::string(254, 'a'), FieldKind::Integer);
  Load(ok, Bytes().Head(1).Desc(4, 3, std::string(254, 'A')).U8(1).I32(1).Data());
  EXPECT_EQ(ok.StoredRowCount(), 1u);
}

TEST(MemTableStream, TruncatedStreamLosesOnlyItsLastRecordAtEveryLength) {
  MemTable t;
  t.AddField("s", FieldKind::String, 8);
  t.AddField("n", FieldKind::Integer);
  t.AddField("w", FieldKind::WideString, 4);
  t.AddField("b", FieldKind::Blob);
  t.Open();
  t.AppendRow({{}, std::string("one"), std::int64_t{1}, std::string("ü"), Blob("xy")});
  t.AppendRow({{}, std::string("two"), std::int64_t{2}, {}, {}});
  t.AppendRow({{}, {}, std::int64_t{3}, std::string("abcd"), Blob("z")});
  const std::string whole = Saved(t);
  const std::string header =
      Bytes().Head(4).Desc(9, 1, "s").Desc(4, 3, "n").Desc(4, 20, "w").Desc(0, 13, "b").Data();
  ASSERT_EQ(whole.substr(0, header.size()), header);
  // Where each record ends.
  const std::size_t r1 = header.size() + 8 + 5 + 7 + 6, r2 = r1 + 8 + 5 + 4 + 4, r3 = whole.size();
  for (std::size_t len = 0; len <= whole.size(); ++len) {
    MemTable in;
    in.AddField("s", FieldKind::String, 8);
    in.AddField("n", FieldKind::Integer);
    in.AddField("w", FieldKind::WideString, 4);
    in.AddField("b", FieldKind::Blob);
    Load(in, whole.substr(0, len));
    const std::size_t expected = len >= r3 ? 3 : len >= r2 ? 2 : len >= r1 ? 1 : 0;
    ASSERT_EQ(in.StoredRowCount(), expected) << "length " << len;
    if (expected >= 1) {
      EXPECT_EQ(TextAt(in, 0, "w"), "ü");
    }
  }
}

struct DamageCase {
  std::string name;
  std::string bytes;
  std::size_t rows;
};

void PrintTo(const DamageCase& c, std::ostream* os) { test::PrintFields(os, c.name, c.rows); }

class MemTableStreamDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(MemTableStreamDamage, LoadsWhatCameBeforeTheDamage) {
  const DamageCase& c = GetParam();
  MemTable in;
  in.AddField("s", FieldKind::String, 4);
  in.AddField("n", FieldKind::Integer);
  Load(in, c.bytes);
  EXPECT_EQ(in.StoredRowCount(), c.rows);
}

const std::string kGoodRecord = Bytes().Str("ok").U8(1).I32(1).Data();

INSTANTIATE_TEST_SUITE_P(
    Streams, MemTableStreamDamage,
    ::testing::Values(
        DamageCase{"nothing", "", 0}, DamageCase{"signature only", "Ver", 0},
        DamageCase{"count cut", Bytes().Raw("Ver").F64(1.8).U16(1).Data(), 0},
        DamageCase{"descriptor cut", Bytes().Head(2).Desc(5, 1, "s").I32(4).U16(3).Data(), 0},
        DamageCase{"negative count", Bytes().Head(-1).Data() + kGoodRecord, 0},
        DamageCase{
            "negative string length",
            Bytes().Head(2).Desc(5, 1, "s").Desc(4, 3, "n").Data() + kGoodRecord + Bytes().I32(-5).Data(), 1},
        DamageCase{"huge string length",
                   Bytes().Head(2).Desc(5, 1, "s").Desc(4, 3, "n").Data() + kGoodRecord +
                       Bytes().I32(0x7FFFFFFF).Data(),
                   1},
        DamageCase{"negative fixed size",
                   Bytes().Head(2).Desc(5, 1, "s").Desc(-4, 3, "n").Data() + kGoodRecord, 0},
        DamageCase{"fixed size larger than the stream",
                   Bytes().Head(2).Desc(5, 1, "s").Desc(1 << 30, 3, "n").Data() + kGoodRecord, 0},
        DamageCase{"version zero with empty values", Bytes().I32(1).Desc(0, 3, "n").Data() + "garbage", 0}),
    test::TestNames());

// --- Creating fields ---

TEST(MemTableStream, CreateFieldsAddsWhatTheTableLacksAndKeepsThePosition) {
  MemTable t;
  t.AddField("Known", FieldKind::Integer);
  t.Open();
  const std::string bytes = Bytes()
                                .Head(5)
                                .Desc(4, 3, "KNOWN")
                                .Desc(41, 1, "sName")
                                .Desc(12, 20, "sWide")
                                .Desc(8, 11, "tAt")
                                .Desc(7, 0xFFFF, "odd")
                                .Data();
  MemoryStream s("prefix" + bytes);
  s.Seek(6);
  CreateFieldsFromStream(t, s);
  EXPECT_EQ(s.Position(), 6);
  EXPECT_FALSE(t.Active());
  ASSERT_EQ(t.FieldCount(), 5);
  EXPECT_EQ(t.Field(1).FieldName(), "Known");
  EXPECT_EQ(t.Field(2).FieldName(), "sName");
  EXPECT_EQ(t.Field(2).Kind(), FieldKind::String);
  EXPECT_EQ(t.Field(2).Size(), 40);
  EXPECT_EQ(t.Field(3).Kind(), FieldKind::WideString);
  EXPECT_EQ(t.Field(3).Size(), 12);
  EXPECT_EQ(t.Field(4).Kind(), FieldKind::DateTime);
  EXPECT_EQ(t.FindField("odd"), nullptr);
}

// A damaged descriptor size (the most negative one among them) gives a
// text field of no declared size instead of overflowing.
TEST(MemTableStream, CreateFieldsTakesANegativeTextSizeAsNone) {
  MemTable t;
  const std::string bytes =
      Bytes().Head(2).Desc(std::numeric_limits<std::int32_t>::min(), 1, "sLow").Desc(-5, 20, "wLow").Data();
  MemoryStream s(bytes);
  CreateFieldsFromStream(t, s);
  ASSERT_EQ(t.FieldCount(), 3);
  EXPECT_EQ(t.FieldByName("sLow").Kind(), FieldKind::String);
  EXPECT_EQ(t.FieldByName("wLow").Kind(), FieldKind::WideString);
}

TEST(MemTableStream, CreatedFieldsLoadTheirOwnStream) {
  MemTable out;
  out.AddField("sName", FieldKind::String, 12);
  out.AddField("cAmt", FieldKind::Currency);
  out.AddField("mNote", FieldKind::Memo);
  out.Open();
  out.AppendRow({{}, std::string("Ann"), 10.5, std::string("note")});
  MemoryStream s(Saved(out));

  MemTable in;
  CreateFieldsFromStream(in, s);
  LoadMemTableFromStream(in, s);
  EXPECT_EQ(in.FieldDefs().size(), 3u);
  EXPECT_EQ(in.FieldByName("sName").Size(), 12);
  ASSERT_EQ(in.StoredRowCount(), 1u);
  EXPECT_EQ(TextAt(in, 0, "sName"), "Ann");
  EXPECT_EQ(At(in, 0, "cAmt"), MemValue(10.5));
  EXPECT_EQ(TextAt(in, 0, "mNote"), "note");
}

// --- Files ---

TEST(MemTableStream, SavesToAndLoadsFromAFile) {
  MemTable out;
  out.AddField("n", FieldKind::Integer);
  out.Open();
  out.AppendRow({{}, std::int64_t{42}});
  const auto file = test::TestHome() / "table.mem";
  SaveMemTableToFile(out, file);

  MemTable in;
  in.AddField("n", FieldKind::Integer);
  LoadMemTableFromFile(in, file);
  ASSERT_EQ(in.StoredRowCount(), 1u);
  EXPECT_EQ(At(in, 0, "n"), MemValue(std::int64_t{42}));
}

TEST(MemTableStream, ClosedTableLeavesTheFileAloneAndMissingFileFails) {
  MemTable t;
  t.AddField("n", FieldKind::Integer);
  const auto file = test::TestHome() / "none.mem";
  SaveMemTableToFile(t, file);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_THROW(LoadMemTableFromFile(t, file), MemTableError);
  t.Open();
  EXPECT_THROW(SaveMemTableToFile(t, test::TestHome() / "no" / "such" / "x.mem"), MemTableError);
}

}  // namespace
}  // namespace zqt
