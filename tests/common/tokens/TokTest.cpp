#include <gtest/gtest.h>

#include "common/tokens/Tok.h"
#include "common/tokens/TokenDataModule.h"

namespace zqt {
namespace {

TEST(TokTest, ATaxCalculationsTokenObject) {
  Tdmk dmk("/bin");
  TTok tok("Taxes", "Wrd", "Alt", 3, 7, dmk);
  EXPECT_EQ(tok.TableCodes(), (std::array<std::string, 3>{"Tax", "Alt", "Wrd"}));
  EXPECT_EQ(tok.CurrentTable(), "tok");
  EXPECT_EQ(tok.Tree().CurrentTable(), "tok");
  EXPECT_FALSE(tok.Tree().UsesPool());
  EXPECT_EQ(tok.Tree().Tree().Count(), 0u);
  EXPECT_EQ(tok.Sections(), "wrd;wiz");
  EXPECT_EQ(tok.Flag(), 1);
  EXPECT_EQ(tok.Option1(), 3);
  EXPECT_EQ(tok.Option2(), 7);
  EXPECT_EQ(tok.FormatText(), "%s.  ");

  // The gathered tokens keep their order and their repeats.
  tok.Gathered().Add("b");
  tok.Gathered().Add("a");
  tok.Gathered().Add("b");
  EXPECT_EQ(tok.Gathered().Texts(), (std::vector<std::string>{"b", "a", "b"}));

  // The scratch table is shaped like the module's format table, with its defaults.
  MemTable& formats = tok.FormatTable();
  EXPECT_EQ(formats.FieldDefs().size(), dmk.taFmt().FieldDefs().size());
  formats.Append();
  EXPECT_EQ(formats.FieldByName("ImageIndex").AsInteger(), -1);
  formats.Cancel();
}

TEST(TokTest, CodesAreCutToThreeCharacters) {
  Tdmk dmk("/bin");
  TTok tok("T\xC3\xA4xes", "", "Al", 0, 0, dmk);
  EXPECT_EQ(tok.TableCodes(), (std::array<std::string, 3>{"T\xC3\xA4x", "Al", ""}));
}

}  // namespace
}  // namespace zqt
