// The token object: what a calculation that offers merge tokens (the tax
// calculation) makes with its three table codes. It owns the token tree,
// string lists for the tokens it gathers, and a scratch table with the
// structure of the data module's format table.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "common/table/MemTable.h"
#include "common/text/MyStringList.h"
#include "common/tokens/TokBtree.h"

namespace zqt {

class Tdmk;

class TTok {
 public:
  // Each code is cut to 3 characters; they are kept in the order first,
  // third, second (a tax calculation passes "Tax", "Wrd", "Alt").
  TTok(std::string_view code1, std::string_view code2, std::string_view code3, int option1, int option2,
       Tdmk& dmk);
  TTok(const TTok&) = delete;
  TTok& operator=(const TTok&) = delete;

  const std::array<std::string, 3>& TableCodes() const { return codes_; }
  TTokBtree& Tree() { return tree_; }
  const std::string& CurrentTable() const { return currentTable_; }
  const std::string& Sections() const { return sections_; }
  int Flag() const { return flag_; }
  int Option1() const { return option1_; }
  int Option2() const { return option2_; }
  StringList& Gathered() { return gathered_; }
  StringList& List(int index) { return lists_[static_cast<std::size_t>(index)]; }
  const std::string& FormatText() const { return formatText_; }
  MemTable& FormatTable() { return *formatTable_; }

 private:
  std::array<std::string, 3> codes_;
  TTokBtree tree_;
  std::string currentTable_ = "tok";
  std::string sections_ = "wrd;wiz";  // a text of at most 7 characters
  int flag_ = 1;
  int option1_;
  int option2_;
  TMyStringlist gathered_;
  std::array<StringList, 6> lists_;
  std::string formatText_ = "%s.  ";
  std::unique_ptr<MemTable> formatTable_;
};

}  // namespace zqt
