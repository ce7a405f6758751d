// Whole text files: reading a file's text in one piece and writing a text as
// lines. What the program writes ends each line with CR LF and replaces the file
// atomically; what it reads may come from the earlier program, so text that is
// not UTF-8 is taken as Windows-1252.
#pragma once

#include <string>

namespace zqt {

// The whole text of the file; empty when it does not exist. Text that is not
// UTF-8 is taken as Windows-1252 (files written by the earlier program).
std::string LoadTextFile(const std::string& fileName);

// Writes the text as lines, each ending with CR LF (a final line break adds no
// empty line). The file is replaced atomically; false when it cannot be written.
bool SaveTextFile(const std::string& text, const std::string& fileName);

}  // namespace zqt
