#include "calc/IntData.h"

#include <filesystem>
#include <system_error>

#include "common/files/Paths.h"
#include "common/table/MemTable.h"
#include "common/table/MemTableStream.h"
#include "common/tokens/TokenDataModule.h"

namespace zqt {

Tdmi::Tdmi(std::string wordTablePath, Tdmk* tokens) : path_(std::move(wordTablePath)) {
  if (path_.empty()) path_ = AppFolderFile(kDefaultWordTableFile);

  if (tokens) {
    words_ = tokens->GetWrdTable();
  } else {
    Tdmk own(GetExeFolder());
    words_ = own.GetWrdTable();
  }
  words_->SetSortedField("Menu");

  std::error_code ec;
  if (!std::filesystem::is_regular_file(path_, ec)) return;
  try {
    LoadMemTableFromFile(*words_, path_);
  } catch (const MemTableError& e) {
    loadError_ = e.what();
    if (!words_->Active()) words_->Open();
    words_->EmptyTable();
  }
  words_->First();
}

Tdmi::~Tdmi() = default;

}  // namespace zqt
