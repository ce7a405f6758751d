// Facts about files on disk: the entries of a folder that match a mask, a
// file's size, last-modified time, read-only state and checksum, and whether a
// path names the running program's own file. These are the questions the
// program asks of a file without reading it as text (see TextFiles.h for that).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zqt {

// Adds folder + name for every entry of the folder that matches the mask (any
// kind of entry, "." and ".." included), in the order the system lists them.
// The mask takes '*' and '?' and is matched without regard to case; "*.*"
// matches every name. A non-empty folder is tidied to end with '/'. The list is
// cleared first when asked.
void ListFiles(const std::string& mask, const std::string& folder, std::vector<std::string>& list,
               bool clear);

// True when the path names the running program's own file (compared without
// regard to case, after resolving links and relative parts).
bool IsRunningProgram(const std::string& fileName);

// The file's size in bytes; 0 when it is missing, cannot be opened, is not a
// regular file, or is the running program's own file. Sizes beyond the 32-bit
// range are cut to its largest value.
int32_t FileSizeOf(const std::string& fileName);

// The file's last-modified local date and time as a day number (days from
// 1899-12-30 with the time as fraction); 0 when the file is missing.
double FileDateTime(const std::string& fileName);
double ExeDateTime();

// Read-only means no write permission for anyone (the mode's write bits).
bool IsReadOnly(const std::string& fileName);
// Gives the owner write permission back when the file is read-only.
void ClearReadOnly(const std::string& fileName);

// The standard CRC-32 (reflected polynomial EDB88320, initial value all ones,
// final inversion) of the file's bytes; 0 when the file cannot be opened, the
// same value as for an empty file.
uint32_t FileChecksum(const std::string& fileName);

}  // namespace zqt
