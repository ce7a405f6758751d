#include "app/globals/RunParams.h"

#include <array>
#include <cstddef>

#include "app/globals/DesktopHost.h"
#include "common/text/Messages.h"
#include "common/text/Strings.h"

namespace zqt {
namespace {

constexpr std::array<TRunParamRow, 3> kRows{{
    {"/help", "Show this message"},
    {"/xweb", "Don't check for web access"},
    {"/xwin7", "Don't perform Win 7 tests"},
}};

constexpr TRunParam kAllParams[] = {TRunParam::rpHelp, TRunParam::rpXWeb, TRunParam::rpXWin7};

}  // namespace

const TRunParamRow& RunParamRow(TRunParam param) { return kRows[static_cast<std::size_t>(param)]; }

bool HasRunParam(TRunParam param) { return HasSwitch(RunParamRow(param).switchText, true); }

std::string RunParamsHelp(const std::set<TRunParam>& leftOut) {
  std::string text = "RUN PARAMETERS\r\n" + ProgramCommandLine() + "\r\n\r\n";
  for (const TRunParam param : kAllParams) {
    if (leftOut.count(param) != 0) continue;
    text += std::string(RunParamRow(param).switchText) + ": " + RunParamRow(param).description + "\r\n";
  }
  text += "/log  Log program waypoints\r\n/pp   Post-production tools\r\n/xlog  Skip default logging";
  return text;
}

bool ShowRunParamsHelpIfAsked() {
  if (!HasRunParam(TRunParam::rpHelp)) return false;
  const std::string text = RunParamsHelp();
  DesktopSetClipboard(text);
  MsgInfo(text);
  return true;
}

}  // namespace zqt
