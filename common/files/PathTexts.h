// Path texts: the tidying rules that every stored or built path goes through.
// A folder is held without a trailing separator unless a routine says so; the
// separator is '/', a leading '/' makes a path absolute, and paths written by
// the earlier Windows program (with '\') are turned into this form by
// NormalizeSlashes. None of these routines touches the file system and none
// of them changes the case of a path.
#pragma once

#include <string>

namespace zqt {

// The path separator of every path this program builds.
inline constexpr char kPathSep = '/';

// Trimmed, every run of '/' reduced to one, then one trailing '/' added when
// missing. An empty path gives a lone "/".
std::string TidyPathSlash(const std::string& path);

// Trimmed, every run of '/' reduced to one, one trailing '/' removed. The root
// folder itself stays "/" (it has no other name).
std::string TidyPathNoSlash(const std::string& path);

// Every '\' becomes '/', then every pair "//" met in one left-to-right pass
// becomes "/" (so a run of three leaves two).
std::string NormalizeSlashes(const std::string& path);

// The folder of a file name: surrounding double quotes removed, tidied without
// a trailing '/', the part up to the last '/', tidied again. A folder path with
// a trailing '/' gives its parent; a bare name gives an empty text.
std::string ExtractFolder(const std::string& fileName);

// Double quotes removed; the part up to and including the last '/'; empty
// when there is none.
std::string ExtractPathPart(const std::string& path);

// True when the text names a web or ftp address ("http:", "https:" or "ftp:"
// anywhere, without regard to case).
bool IsUrl(const std::string& text);

// True when the path is absolute (begins with '/').
bool IsAbsolutePath(const std::string& path);

}  // namespace zqt
