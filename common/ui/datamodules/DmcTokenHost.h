// What the merge-token module asks of the application, answered by the shared
// data module: its re-sort that keeps the current record and its styling for
// the form-defaults walk. Rights (seeing every word, deleting) stay granted.
#pragma once

#include "common/tokens/TokenDataModule.h"

namespace zqt {

class TDmcTokenHost : public TokenModuleHost {
 public:
  // Without a shared data module the re-sort runs without a user interface
  // and there is no styling.
  void ResortKeepingPosition(MemTable& table) override;
  FormDefaultsCallback Styling() const override;
};

}  // namespace zqt
