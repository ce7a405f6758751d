// The system tables: the memory tables that the system file carries (products,
// path shortcuts, links, pictures and the tables of the maker's data editing),
// each with the fields, sort order and read-only state it has in the system
// data store. The file's body holds one table per numbered section; a table
// here knows its section, so the reader and writer walk the same list. Field 0
// of every table is the record number the memory table keeps itself. The
// behaviour of the tables (filters, calculated fields, defaults) is attached
// elsewhere, on top of these definitions.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/table/MemTable.h"

namespace zqt {

// The tables in the order of their sections in the body.
enum class SystemTableId {
  Prd,  // products
  Lnk,  // web-link library
  Ver,  // version notes
  Jur,  // jurisdictions
  Dat,  // rate-series definitions
  Pkg,  // data packages
  Tok,  // user tokens (merge fields)
  Clk,  // click-link library
  Rat,  // rates
  Cpi,  // consumer price index
  Kev,  // key/value snippets
  Fpa,  // web host equivalents
  Csp,  // path shortcuts
  Prl,  // product list: takes whatever fields its stream declares
  Dlc,  // dialect words
  Bat,  // batch scripts
  Tip,  // tips
  Inr,  // INI-cell replacements
  Msc,  // shared snippets
  Ini,  // folder-import rules
  Fil,  // embedded files
  Bld,  // builds
  Tod,  // notices
  Sdv,  // system-data versions
  Bmp,  // pictures
  Sys,  // picture assignments
};
inline constexpr std::size_t kSystemTableCount = 26;

// All tables, in section order.
const std::array<SystemTableId, kSystemTableCount>& AllSystemTables();

// The table's short name as the body's section label gives it ("Prd", "cpi").
std::string_view SystemTableName(SystemTableId id);
// The table whose short name this is, without regard to case.
std::optional<SystemTableId> SystemTableByName(std::string_view name);
// The body section that holds the table (Prd 3, Csp 16, Bmp 30, ...). Bld is
// held by section 25 and also loaded from section 5 before it.
int SystemTableSection(SystemTableId id);

// Empties the table's fields (closing it) and gives it the table's fields,
// its component name ("taPrd"), its sort order and its read-only state. The
// table is left closed; the caller opens it.
void DefineSystemTable(SystemTableId id, MemTable& table);

// The two tables of the wizard forms, which the system file does not carry:
// Frm, the forms (keyed by Ukey, with their form type), and Fwz, the pages of
// a form (by FrmUkey).
void DefineFrmTable(MemTable& table);
void DefineFwzTable(MemTable& table);

// The set of system tables, each defined and open (empty), with the two
// tables of the wizard forms.
class SystemTableSet {
 public:
  SystemTableSet();
  SystemTableSet(const SystemTableSet&) = delete;
  SystemTableSet& operator=(const SystemTableSet&) = delete;

  MemTable& Table(SystemTableId id) { return *tables_[static_cast<std::size_t>(id)]; }
  const MemTable& Table(SystemTableId id) const { return *tables_[static_cast<std::size_t>(id)]; }
  MemTable& Prd() { return Table(SystemTableId::Prd); }
  MemTable& Csp() { return Table(SystemTableId::Csp); }
  MemTable& Lnk() { return Table(SystemTableId::Lnk); }
  MemTable& Bmp() { return Table(SystemTableId::Bmp); }
  MemTable& Sys() { return Table(SystemTableId::Sys); }
  MemTable& Kev() { return Table(SystemTableId::Kev); }
  MemTable& Frm() { return *frm_; }
  MemTable& Fwz() { return *fwz_; }
  const MemTable& Frm() const { return *frm_; }
  const MemTable& Fwz() const { return *fwz_; }

  // Every table emptied of rows (fields and events stay; Prl, which takes its
  // stream's fields, loses them too).
  void EmptyAll();

 private:
  std::array<std::unique_ptr<MemTable>, kSystemTableCount> tables_;
  std::unique_ptr<MemTable> frm_;
  std::unique_ptr<MemTable> fwz_;
};

}  // namespace zqt
