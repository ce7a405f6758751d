#include "common/tokens/Tok.h"

#include "common/text/Strings.h"
#include "common/tokens/TokenDataModule.h"

namespace zqt {

TTok::TTok(std::string_view code1, std::string_view code2, std::string_view code3, int option1, int option2,
           Tdmk& dmk)
    : codes_{CutChars(code1, 3), CutChars(code3, 3), CutChars(code2, 3)},
      option1_(option1),
      option2_(option2),
      formatTable_(dmk.GetFmtTable()) {
  tree_.SetCurrentTable(currentTable_);
  // Gathered tokens keep their order, repeats included.
  gathered_.SetSorted(false);
  gathered_.SetDuplicates(StringList::Duplicates::Accept);
}

}  // namespace zqt
