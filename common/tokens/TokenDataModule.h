// The merge-token data module (dmk), made at start: its memory tables give
// the structure of the token, word, file, HTML and format tables that other
// parts of the program clone, with the defaults, checks and re-sorting that
// their events carry; the clones (GetWrdTable and the like) take the
// structure and the handlers. The module's own tables stay empty.
//
// What the module asks of the application (whether the user may see every
// word and delete records, the re-sort that keeps the current record, the
// shared styling of the form-defaults walk) comes through TokenModuleHost,
// which app/ fills; the default grants everything and re-sorts without
// a user interface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/forms/FormDefaults.h"
#include "common/table/MemTable.h"

namespace zqt {

// The colour fields hold the system's window colour as this value.
inline constexpr std::int32_t kClWindow = -16777211;

inline constexpr const char* kNotAllowedToDelete = "You are not allowed to delete this record!";

class TokenModuleHost {
 public:
  virtual ~TokenModuleHost() = default;
  // The user may see every word, also those marked not to be seen.
  virtual bool MaySeeAll() const { return true; }
  virtual bool MayDelete() const { return true; }
  // Sorts the table again by its sort field, keeping its current record.
  virtual void ResortKeepingPosition(MemTable& table);
  // The shared styling that the form-defaults walk hands each component.
  virtual FormDefaultsCallback Styling() const { return {}; }
};

class Tdmk {
 public:
  // The program folder's files that the module names (and never reads) are
  // under `exeFolder`.
  explicit Tdmk(const std::string& exeFolder, std::shared_ptr<TokenModuleHost> host = nullptr);
  ~Tdmk();
  Tdmk(const Tdmk&) = delete;
  Tdmk& operator=(const Tdmk&) = delete;

  MemTable& Old_taTok() { return *taTok_; }
  MemTable& taWrd() { return *taWrd_; }
  MemTable& taFil() { return *taFil_; }
  MemTable& taHtm() { return *taHtm_; }
  MemTable& taFmt() { return *taFmt_; }

  const std::string& FmtFileName() const { return fmtFileName_; }
  const std::string& WrdFileName() const { return wrdFileName_; }

  // New, empty tables with the structure and every handler of a module
  // table, date fields keeping their formats, then the standard field
  // formats. The word and file tables come filtered.
  std::unique_ptr<MemTable> GetWrdTable();
  std::unique_ptr<MemTable> GetFilTable();
  std::unique_ptr<MemTable> GetFmtTable();
  std::unique_ptr<MemTable> GetHtmTable();

  // The working tables made at creation: two word tables, then one each of
  // the format, HTML and file tables.
  const std::vector<std::unique_ptr<MemTable>>& WorkingTables() const { return working_; }

 private:
  void DefineTables();
  void BindEvents();
  void ApplyDefaults();

  std::shared_ptr<TokenModuleHost> host_;
  std::unique_ptr<MemTable> taTok_;
  std::unique_ptr<MemTable> taWrd_;
  std::unique_ptr<MemTable> taFil_;
  std::unique_ptr<MemTable> taHtm_;
  std::unique_ptr<MemTable> taFmt_;
  std::string fmtFileName_;
  std::string wrdFileName_;
  std::vector<std::unique_ptr<MemTable>> working_;
};

}  // namespace zqt
