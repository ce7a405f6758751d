// Structure clones: a new memory table shaped like another, with its fields
// (names, kinds, sizes, labels, masks, widths, visibility), its sort and the
// event handlers the options choose, and optionally its rows. Forms use it
// to get a scratch table that behaves like the table it stands in for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zqt {

class MemTable;

// The option bits of CloneMemDataStructure.
enum CloneOption : std::uint32_t {
  cloAllEvents = 1u << 0,     // every handler listed below
  cloCopyRows = 1u << 1,      // the rows as well
  cloCalcFields = 1u << 2,    // OnCalcFields
  cloNewRecord = 1u << 3,     // OnNewRecord
  cloFilterRecord = 1u << 4,  // OnFilterRecord
  cloBeforeDelete = 1u << 5,
  cloBeforeInsert = 1u << 6,
  cloBeforeScroll = 1u << 7,
  cloBeforePost = 1u << 8,
  cloBeforeCancel = 1u << 9,
  cloAfterCancel = 1u << 10,
  cloAfterInsert = 1u << 11,
  cloAfterScroll = 1u << 12,
  cloKeepDateFormats = 1u << 13,  // dates keep their own display format
  cloAfterDelete = 1u << 14,
  cloAfterPost = 1u << 15,
  cloCalcFieldsToo = 1u << 16,  // OnCalcFields, as cloCalcFields
};

// A new table (named `name` when one is given) with a field for every field
// of the source but "RecId": same name, kind and role; a component name
// becomes "_" followed by the source's; edit mask, visibility, display label
// and display width copied; texts and blobs of the source's size. Date and
// date-time fields show "ddd " followed by the program's date display format
// unless cloKeepDateFormats is set (then they keep the source's format); no
// other display format is copied.
// It takes the source's sort, is opened (a closed source is opened too),
// gets the handlers the options choose and the source's filtered state, and
// with `copyRows` or cloCopyRows receives the source's rows (CopyRows).
std::unique_ptr<MemTable> CloneMemDataStructure(MemTable& source, std::uint32_t options,
                                                const std::string& name = {}, bool copyRows = false);

// CloneMemDataStructure without a name; rows only with cloCopyRows.
std::unique_ptr<MemTable> NewMemDataLike(MemTable& source, std::uint32_t options);

}  // namespace zqt
