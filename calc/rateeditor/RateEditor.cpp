#include "calc/rateeditor/RateEditor.h"

#include <algorithm>
#include <fstream>

#include "calc/rateeditor/RateFileNames.h"
#include "common/text/Messages.h"
#include "platform/Utf8.h"

namespace zqt {
namespace {

std::string CutToCharacters(const std::string& text, int characters) {
  return text.substr(0, Utf8PrefixSize(text, static_cast<std::size_t>(characters)));
}

// The header exactly as the file holds it: the image a load makes carries the
// file's name and size, which a file never stores.
bool ReadHeaderBytes(const std::string& fileName, InterestFileHeader& header) {
  std::ifstream in(fileName, std::ios::binary);
  std::array<char, kRateHeaderSize> bytes{};
  if (!in.read(bytes.data(), bytes.size())) return false;
  header = DecodeRateHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  return true;
}

}  // namespace

const char* RuleListItem(int position) {
  static const char* const kItems[kRuleListItems] = {"Default (Floating)",
                                                     "Always use rate on first day",
                                                     "Always use rate on last day",
                                                     "",
                                                     "",
                                                     "USA Federal Post-Judgment Algorithm"};
  return position >= 0 && position < kRuleListItems ? kItems[position] : "";
}

TRateEditor::TRateEditor(TRunParams_2 params) : params_(std::move(params)) {
  tiers_.SetOnChanged([this] { changed_ = true; });
}

void TRateEditor::SetMenu(const std::string& menu) { header_.Menu = CutToCharacters(menu, kRateMenuWidth); }

void TRateEditor::SetDescription(const std::string& description) {
  header_.ShortHint = CutToCharacters(description, kRateHintWidth);
}

void TRateEditor::SetDefaultRate(double rate) { header_.defaultRate = rate; }

void TRateEditor::ChooseRuleItem(int position) {
  if (position < 0 || position >= kRuleListItems || *RuleListItem(position) == '\0') return;
  header_.rateRule = static_cast<std::uint8_t>(position);
}

int TRateEditor::RuleItem() const { return header_.rateRule < kRuleListItems ? header_.rateRule : -1; }

void TRateEditor::New() {
  params_.RateFile.clear();
  header_ = InterestFileHeader{};
  header_.defaultRate = 10.0;
  header_.ShortHint = "Enter description here...";
  header_.Menu.clear();
  header_.rateRule = 0;
  tiers_.Clear();
  changed_ = true;
}

int TRateEditor::Open(const std::string& fileName, std::string& message) {
  message = CheckRateFile(fileName);
  InterestFileHeader header;
  TIntFileImagePtr image;
  if (message.empty()) {
    image = LoadRateFile(fileName, {});
    if (!image || !ReadHeaderBytes(fileName, header)) message = "Cannot read " + fileName;
  }
  if (!message.empty()) {
    params_.RateFile.clear();
    changed_ = false;
    return -2;
  }
  AddFolder(RateFileFolder(fileName));
  New();
  params_.RateFile = fileName;
  header_ = header;
  tiers_.Load(image->tiers);
  changed_ = false;
  return 0;
}

bool TRateEditor::Save(const std::string& fileName) {
  if (fileName.empty()) return false;
  InterestFileHeader header = header_;
  header.Menu = CutToCharacters(header.Menu, kRateMenuWidth);
  header.ShortHint = CutToCharacters(header.ShortHint, kRateHintWidth);
  header.fileName.clear();
  if (!WriteRateFile(fileName, header, tiers_.Tiers(), kRateEditorBackupExt, false)) return false;
  header_ = header;
  params_.RateFile = fileName;
  AddFolder(RateFileFolder(fileName));
  changed_ = false;
  return true;
}

std::string TRateEditor::ProposedSaveName() const {
  if (!params_.RateFile.empty()) return params_.RateFile;
  return ProposedRateFileName(params_.RatesFolder, header_.Menu);
}

std::string TRateEditor::ProposedOpenName() const {
  if (!params_.RateFile.empty()) return params_.RateFile;
  return ProposedOpenPattern(params_.RatesFolder);
}

std::string TRateEditor::Caption() const { return RateEditorCaption(params_.RateFile); }

void TRateEditor::AddFolder(const std::string& folder) {
  if (folder.empty()) return;
  if (std::find(params_.Folders.begin(), params_.Folders.end(), folder) == params_.Folders.end()) {
    params_.Folders.push_back(folder);
  }
}

bool TRateEditor::ConfirmLoseChanges(const std::function<bool()>& saveWithDialog) {
  if (!changed_) return true;
  switch (MsgYesNoCancel("Save changes?")) {
    case mrYes:
      if (header_.Menu.empty()) {
        MsgWarning("You must enter a Menu name before saving.");
        return false;
      }
      return saveWithDialog && saveWithDialog();
    case mrNo:
      return true;
    default:
      return false;
  }
}

}  // namespace zqt
