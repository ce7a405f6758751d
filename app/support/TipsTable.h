// The tips table: the fields of the tips file k8ttips.dat (a memory-table
// stream of this table, saved and loaded whole) and the defaults of a new
// tip. The header needs nothing of Qt, so the tool that builds the shipped
// tips file from its source text shares it with the program.
#pragma once

#include <string>
#include <utility>

#include "common/table/MemTable.h"

namespace zqt {

inline constexpr const char* kTipsFileName = "k8ttips.dat";

// iSpecial: 0 "Plain", 1 "WWW Roster"; iEdition: 0 "All", 1 "Basic Only",
// 2 "Lite Only". Both are kept with the tip but play no part in showing it.
inline constexpr const char* kTipSpecialNames[] = {"Plain", "WWW Roster"};
inline constexpr const char* kTipEditionNames[] = {"All", "Basic Only", "Lite Only"};

// Defines the fields of the tips table (the table must be closed) and keeps it
// sorted by tip number.
inline void DefineTipsFields(MemTable& table) {
  table.ClearFields();
  table.AddField("Ukey", FieldKind::Integer).SetDisplayLabel("No");
  table.AddField("Skip", FieldKind::Boolean);
  table.AddField("Title", FieldKind::String, 80);
  table.AddField("RTF", FieldKind::Blob);
  table.AddField("iSpecial", FieldKind::Integer);
  table.AddField("Html", FieldKind::String, 2000);
  table.AddField("iEdition", FieldKind::SmallInt);
  table.SetSortedField("Ukey");
}

// The defaults of a tip just added: shown, plain, for every edition, and
// numbered by its record number.
inline void SetNewTipDefaults(MemTable& table) {
  table.FieldByName("Skip").SetAsBoolean(false);
  table.FieldByName("iSpecial").SetAsInteger(0);
  table.FieldByName("iEdition").SetAsInteger(0);
  table.FieldByName("Ukey").SetAsInteger(table.RecIdField().AsInteger());
}

// Adds a tip at the end of the table (open, in browse state) and posts it.
inline void AppendTip(MemTable& table, const std::string& title, std::string rtf, bool skip = false) {
  table.Append();
  SetNewTipDefaults(table);
  table.FieldByName("Title").SetAsString(title);
  table.FieldByName("RTF").SetAsBlob(MemBlob(rtf.begin(), rtf.end()));
  table.FieldByName("Skip").SetAsBoolean(skip);
  table.Post();
}

}  // namespace zqt
