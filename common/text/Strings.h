// common/text holds the common library's texts and numbers: strings, number
// and amount texts, delimited and string lists, HTML snippets, digests, the
// loan formula, message boxes and the cursor and value stacks.
//
// Text routines shared by the whole program: a forgiving integer reader (with
// "$" hexadecimal), padding and trimming, case folding that understands the
// Windows-1252 letters our files carry, replace-all routines, letter and Roman
// numbering of paragraphs, the yes/no reader, word wrapping and the command-line
// switch test. None of them throws: a conversion that cannot succeed gives a
// neutral value (0, "0", an empty text, false). Texts are UTF-8; routines that
// work on the program's short texts cut their result at 255 characters
// (characters, not bytes). The delimited-list routines live in common/text/Csv.h and
// the string lists in common/text/MyStringList.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Utf8.h"

namespace zqt {

// The longest short text, in characters.
inline constexpr std::size_t kShortTextMax = 255;

// The first `count` characters of a text (never splits a character; a bad byte
// is one character, as Utf8Length in platform/Utf8.h counts it).
std::string CutChars(std::string_view text, std::size_t count);
// A short text: the text cut at 255 characters.
std::string ShortStr(std::string_view text);

// Case folding for ASCII, Latin-1 and the Windows-1252 letters beyond it.
std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);
// Comparison without regard to case: <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// Removes every character up to and including the blank (controls, blanks) at both ends.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// Numbers and texts.
std::int64_t SafeStrToInt64(std::string_view text);
std::string IntToShortStr(std::int64_t value);
std::string IIfStr(bool condition, std::string_view a, std::string_view b);
std::string CharStr(char ch, int count);
std::string PadRight(std::string_view text, int width);
std::string PadLeftWith(std::string_view text, int width, char ch);
std::string PadLeft(std::string_view text, int width);
std::string IntToStrPad(std::int64_t value, int width);
std::string IntToStrZero(std::int64_t value, int width);
std::string ZeroFillInt(std::int64_t value, int width);
std::string BoolText(bool value);
bool IsTrueText(std::string_view text);
std::string TrimOuter(std::string_view text);
bool SameTrimmed(std::string_view a, std::string_view b);
bool DiffTrimmed(std::string_view a, std::string_view b);
std::string ProperCaseName(std::string_view text);
// Zero-fills `size` bytes and copies at most size - 1 bytes of the text (whole
// characters only), giving a zero-terminated copy.
void StrToCharBuf(char* buffer, std::size_t size, std::string_view text);
std::string WrapText80(std::string_view text);
std::string ExtractUrlFileName(std::string_view path);
bool HasFileExt(std::string_view fileName, std::string_view ext);

// Replacing. Each returns the number of replacements made.
int StrReplaceAll(std::string& text, std::string_view find, std::string_view replacement);
int ReplaceAll(std::string& text, std::string_view find, std::string_view replacement);
// Ignores case; '?' in `find` stands for any one character.
int ReplaceAllNoCase(std::string& text, std::string_view find, std::string_view replacement);
// Replaces every occurrence of the token, including occurrences that a
// replacement forms with the text around it; ends even when the value holds the token.
void ReplaceToken(std::string& text, std::string_view token, std::string_view value);
// True when `text` holds `pattern` somewhere, case ignored, '?' in the pattern
// matching any one character.
bool ContainsWildNoCase(std::string_view text, std::string_view pattern);

// Lettering and numbering.
std::string NumberToLetters(std::int64_t number, std::string_view alphabet);
std::string LetterOf(std::int64_t number);
std::string RomanNumeral(int number, bool upper);
// Paragraph list styles of NumberLines.
enum NumberLinesStyle : int {
  nlsNumberDot = 1,         // "1. "
  nlsLowerLetterParen = 2,  // "(a) "
  nlsLowerRomanParen = 3,   // "(i) "
  nlsUpperLetterDot = 4,    // "A. "
  nlsUpperRomanDot = 5,     // "I. "
  nlsNumberParen = 6,       // "(1) "
  nlsUpperLetterParen = 7,  // "(A) "
  nlsHtmlListItem = 8,      // <li class="plain">...</li>
};
// `exclusions`: lines holding any of these patterns (case ignored, '?' wild)
// count as empty lines; delimited as for SplitCsv.
std::string NumberLines(std::string_view text, int style, std::string_view exclusions = {});

// Command line.
// The program's command line: the arguments joined with blanks. By default read
// from the running process; SetProgramCommandLine replaces it (start-up, tests).
std::string ProgramCommandLine();
void SetProgramCommandLine(std::string commandLine);
void ResetProgramCommandLine();
bool HasSwitch(std::string_view switchText, bool ignoreCase);
bool IsPostProduction();

}  // namespace zqt
