// The run parameters: the switches the program understands on its command
// line, each a separate word matched without regard to case, and the help
// text that "/help" shows at start. "/xwin7" skips the file-access self-test;
// "/xweb" is accepted and changes nothing; "/pp" (post-production tools),
// "/log" and "/xlog" are named in the help text only.
#pragma once

#include <set>
#include <string>

namespace zqt {

enum class TRunParam { rpHelp, rpXWeb, rpXWin7 };

struct TRunParamRow {
  const char* switchText;   // at most 8 characters
  const char* description;  // at most 40 characters
};

// The table row of a parameter.
const TRunParamRow& RunParamRow(TRunParam param);

// True when the program's command line holds the row's switch as a word.
bool HasRunParam(TRunParam param);

// "RUN PARAMETERS", the command line as given, an empty line, one line per
// row not left out ("switch: description"), then the lines of "/log", "/pp"
// and "/xlog"; lines joined with CR LF.
std::string RunParamsHelp(const std::set<TRunParam>& leftOut = {});

// At start: with "/help" on the command line, the help text goes to the
// clipboard and an information box; true when it was shown. The program
// starts as usual either way.
bool ShowRunParamsHelpIfAsked();

}  // namespace zqt
