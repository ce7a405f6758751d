// What the rate-file editor holds and decides, apart from its window: its copy
// of the run record (whose rate file is the current file), the header being
// edited, the tier table, the changed flag, and New, Open, Save and the
// question asked before work would be lost. The window shows the header in
// its controls and copies them back before a save.
#pragma once

#include <functional>
#include <string>

#include "calc/RateFile.h"
#include "calc/rateeditor/RunParams2.h"
#include "calc/rateeditor/TierTable.h"

namespace zqt {

// Items of the calculation-style list; an item's position is the rule byte.
// Positions 3 and 4 are empty: those bytes have no item of their own.
inline constexpr int kRuleListItems = 6;
const char* RuleListItem(int position);

class TRateEditor {
 public:
  explicit TRateEditor(TRunParams_2 params = {});

  TRunParams_2& Params() { return params_; }
  const TRunParams_2& Params() const { return params_; }
  // The current file; empty for a file not saved yet.
  const std::string& FileName() const { return params_.RateFile; }

  InterestFileHeader& Header() { return header_; }
  const InterestFileHeader& Header() const { return header_; }
  TTierTable& Tiers() { return tiers_; }

  bool Changed() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  // Header fields as the controls give them, cut to their rooms (menu name 64
  // characters, description 255).
  void SetMenu(const std::string& menu);
  void SetDescription(const std::string& description);
  void SetDefaultRate(double rate);
  // The user chose an item of the calculation-style list. An empty item (3 or
  // 4) changes nothing, so a rule byte that the list cannot show is kept.
  void ChooseRuleItem(int position);
  // The list item showing the header's rule; -1 when it has none.
  int RuleItem() const;

  // A new file: no name, default rate 10, "Enter description here...", no menu
  // name, rule 0, no tiers; the changed flag is set.
  void New();
  // Opens a rate file: 0 when it was read; -2 when its check fails, with the
  // check's message in `message` and no current file afterwards. The changed
  // flag is clear afterwards either way.
  int Open(const std::string& fileName, std::string& message);
  // Writes the header and tiers (comments cut to 64 characters) to the file,
  // keeping an existing file of that name under ".~nt". The file becomes the
  // current one, its folder joins the folder list and the changed flag is
  // cleared. False, with nothing else changed, when the file could not be written.
  bool Save(const std::string& fileName);

  // The name a save proposes: the current file, else the menu name under the
  // rates folder (empty when the menu name cannot be a file name there).
  std::string ProposedSaveName() const;
  // Where the open dialog starts: the current file, else the rates folder's pattern.
  std::string ProposedOpenName() const;
  std::string Caption() const;

  // Adds a folder to the folder list when it is not there yet.
  void AddFolder(const std::string& folder);

  // Before work would be lost (closing, New, Open): with no changes true. Else
  // asks "Save changes?": Cancel gives false; No true; Yes saves through
  // `saveWithDialog` when there is a menu name (true when that saved), and
  // without one warns "You must enter a Menu name before saving." and gives false.
  bool ConfirmLoseChanges(const std::function<bool()>& saveWithDialog);

 private:
  TRunParams_2 params_;
  InterestFileHeader header_;
  TTierTable tiers_;
  bool changed_ = false;
};

}  // namespace zqt
