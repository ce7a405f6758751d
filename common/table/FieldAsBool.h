// A field read as a yes-or-no, whatever its kind: the flags of the program's
// tables are Booleans in some tables, integers or texts holding a number in
// others.
#pragma once

namespace zqt {

class MemField;

// Boolean fields as they are; small integer, integer and word fields: not 0;
// any other field: false when its text is empty, else true when the text
// reads as an integer other than 0, false when it is 0 or does not read.
// Never raises (a field that cannot be read is false).
bool FieldAsBool(const MemField& field);

}  // namespace zqt
