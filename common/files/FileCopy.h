// Backups and checked file copies. RotateBackups shifts a file through its
// backup copies before the file is rewritten (the oldest copy is overwritten,
// the file itself stays in place); CopyFileChecked copies a file and reports the
// outcome as a small code. Both replace their targets atomically (a complete
// copy is written beside the target and renamed over it), so a failure never
// leaves a half-written file and never loses the old target.
#pragma once

#include <string>
#include <string_view>

namespace zqt {

// Result codes of CopyFileChecked.
inline constexpr int kCopyDone = 0;        // copied: the target exists afterwards
inline constexpr int kCopyNoSource = 1;    // the source does not exist (or cannot be read)
inline constexpr int kCopyNoFolder = 2;    // the target's folder could not be created
inline constexpr int kCopyCannotSave = 3;  // the new copy could not be written
inline constexpr int kCopyCannotReplace =
    -1;  // the old target could not be replaced, or is missing afterwards

// Copies `source` over `target`, creating the target's folder with all missing
// parents; the old target stays as it was unless the copy is complete.
int CopyFileChecked(const std::string& source, const std::string& target);

// The backup extensions of `fileName`: its own extension first, then the items
// of `backupExtensions` (split at ',' and ';'), each given a leading '.' when it
// lacks one. For i from the last down to 1, the copy with extension i - 1 (the
// file itself for 0), when it exists, loses its read-only state and is copied
// over the name with extension i. `result` gets the file name back. False, with
// the reason in *error, when a copy fails (the copies made so far stay).
bool RotateBackups(const std::string& fileName, std::string_view backupExtensions, std::string& result,
                   std::string* error = nullptr);

// The file name with its extension (from the last '.' of the last part)
// replaced by `extension` (dot included).
std::string ChangeFileExtension(const std::string& fileName, std::string_view extension);

}  // namespace zqt
