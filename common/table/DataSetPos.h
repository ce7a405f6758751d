// The dataset-position stack and the two editing-state helpers. Work that
// walks a table pushes the table's position (current row, sort order, RecId)
// first and pops it afterwards, so the user finds the table as it was. The
// stack holds at most 128 entries; each entry belongs to the table it was
// taken from and is only ever applied to that table. EditIfNotEditing and
// PostIfEditing put a table into edit mode when needed and post a pending
// edit without letting the table's filter disturb the post. None of these
// routines throws: failures of the table operations are caught and dropped.
// All of it is used from the user-interface thread only.
#pragma once

#include <cstddef>

namespace zqt {

class MemTable;

inline constexpr std::size_t kDataSetPosStackSize = 128;

// Saves the position of an open table on the stack. Nothing for a missing or
// closed table. On a full stack the push is lost and counted, so that its
// matching pop removes nothing.
void PushDataSetPos(MemTable* table);

// Takes the table's topmost entry off the stack (entries of other tables above
// it stay) and restores it: a changed sort order is set back (and counts as
// moved), else the position counts as moved when another RecId is current;
// when it moved, or when onlyIfMoved is off, the saved row becomes current if
// it still exists and is in the view. With no table the top entry is dropped;
// for a closed table, or when the stack holds no entry of the table, nothing
// happens. The pop that matches a lost push removes nothing.
void PopDataSetPos(MemTable* table, bool onlyIfMoved);

// PopDataSetPos that always goes back to the saved row.
void RestoreDataSetPos(MemTable* table);
// PopDataSetPos that goes back only when the sort order was changed or another
// row is current.
void RestoreDataSetPosIfMoved(MemTable* table);

// Entries on the stack (lost pushes not counted).
std::size_t DataSetPosDepth();
// Empties the stack; for module start-up and tests.
void ResetDataSetPosStack();

// Puts the table into edit mode unless it is editing, inserting or working out
// calculated fields. True when the table is in one of those states afterwards.
bool EditIfNotEditing(MemTable* table);

// Posts a pending edit or insert. A filter handler is detached for the post
// (the table re-filtered without it) and attached again afterwards, with the
// table re-filtered. A failed post is dropped and the edit stays pending.
void PostIfEditing(MemTable* table);

}  // namespace zqt
