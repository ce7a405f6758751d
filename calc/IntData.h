// The interest data module: the one instance the start-up makes after the
// rates-server module and keeps for the whole run. Its working part is the
// word table: an empty table with the merge-token module's word structure,
// sorted by its menu text, filled from the word-table file when that file
// exists. A plain installation has no such file, so an empty table is the
// normal case and no message is shown for it. The wider interest and debt
// model that the module once carried (tiers, events, costs, payments, ...) is
// read by nothing in this program and is not built.
#pragma once

#include <memory>
#include <string>

namespace zqt {

class MemTable;
class Tdmk;

// The word-table file beside the program when the application gives no path.
inline constexpr const char* kDefaultWordTableFile = "bin/wrd.dat";

class Tdmi {
 public:
  // `wordTablePath` is the application's word-table file; empty takes
  // kDefaultWordTableFile under the folder above the program's folder, and
  // that becomes the path kept. The structure comes from `tokens`; without
  // one the module makes a token module of its own for it.
  explicit Tdmi(std::string wordTablePath, Tdmk* tokens = nullptr);
  ~Tdmi();
  Tdmi(const Tdmi&) = delete;
  Tdmi& operator=(const Tdmi&) = delete;

  MemTable& WordTable() { return *words_; }
  const MemTable& WordTable() const { return *words_; }
  const std::string& WordTablePath() const { return path_; }
  // Why an existing word-table file could not be loaded; empty when it was
  // loaded or there was none. The table is then empty.
  const std::string& LoadError() const { return loadError_; }

 private:
  std::string path_;
  std::unique_ptr<MemTable> words_;
  std::string loadError_;
};

}  // namespace zqt
