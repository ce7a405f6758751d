// Memory copies of a table. A copy takes over the source's data fields and
// the rows of its view, so work that must not disturb a table the user is
// looking at (or must see every row whatever the filter hides) runs on the
// copy. The source is left as it was found: its position is pushed and
// restored, its controls hear nothing while the copy is made, and a filter
// suspended for the copy is set again. The program has one dataset class,
// the memory table, so every source and target here is one.
#pragma once

#include <memory>

namespace zqt {

class MemTable;

// Closes the table and opens it again (for a memory table that empties it).
// Nothing for a missing table.
void ReopenDataSet(MemTable* table);

// Loads `target` with a copy of `source`: the target is closed, its fields
// become the source's data fields (calculated ones are not copied) and it
// receives the rows of the source's view in view order, numbered anew. With
// `suspend` the source's filter is switched off for the copy, so every row is
// copied, and set again afterwards; failures while suspending or restoring
// the filter are ignored, failures of the copy reach the caller. Returns the
// target.
MemTable& CopyToMemData(MemTable& source, MemTable& target, bool suspend);
// CopyToMemData into a new table (by default with the filter suspended).
std::unique_ptr<MemTable> CopyToNewMemData(MemTable& source, bool suspend = true);

// Appends every row of the source's view to the target, fields matched by
// name (without case); a value a target field cannot hold leaves it unset.
// A target that has no fields of its own (only its record number) first
// takes over the source's data fields; a closed target is opened. Rows go in
// without events.
void CopyRows(MemTable& source, MemTable& target);

}  // namespace zqt
