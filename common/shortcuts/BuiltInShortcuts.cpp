#include "common/shortcuts/BuiltInShortcuts.h"

namespace zqt {

const std::vector<BuiltInShortcut>& BuiltInShortcuts() {
  static const std::vector<BuiltInShortcut> set = {
      {"APPDATA", 1, 5, "", 5, ""},
      {"APPDATCOM", 1, 9, "/Brenmor/VUK/Common", 9, "/Brenmor/VUK/Common"},
      {"APPDATP", 1, 0, "<APPDATA>/Def/Packages", 0, "<APPDATA>/Def/Packages"},
      {"APPDATPLOC", 1, 0, "<APPDATA>/%Country%/Packages", 0, "<APPDATA>/%Country%/Packages"},
      {"AUS", 1, 0, "<INSTALL>/AUS", 0, "<IEXE_>/AUS"},
      {"BIN", 1, 0, "<INSTALL>/Def/Eng/Common/Bin", 0, "<IEXE>/Def/Common/Bin"},
      {"CAN", 1, 0, "<INSTALL>/CAN", 0, "<IEXE_>/CAN"},
      {"DEF", 1, 0, "<INSTALL>/DEF", 0, "<IEXE_>/DEF"},
      {"DIALM", 1, 0, "<INSTALL>/%Language%/Dialect", 0, "<IEXE_>/Dialect Master"},
      {"EIR", 1, 0, "<INSTALL>/EIR", 0, "<IEXE_>/EIR"},
      {"GRAPH", 2, 0, "<INSTALL>/Eng/Def/Common/Graphics", 0, "<IEXE_>/Def/Common/Graphics"},
      {"HLP", 2, 0, "<DIALM>/Web Help", 0, "<DIALM>/Web Help"},
      {"IEXE", 1, 0, kDoNotUsePath, 4, "/iexe/%Language%"},
      {"IEXE_", 1, 0, kDoNotUsePath, 4, "/iexe_/%Language%"},
      {"IND", 1, 0, "<INSTALL>/IND", 0, "<IEXE_>/IND"},
      {"INSTALL", 2, 14, "", 0, ""},
      {"KYA", 1, 0, "<INSTALL>/KYA", 0, "<IEXE_>/KYA"},
      {"VUKPROGC", 1, 20, "", 20, ""},
      {"MRG", 2, 0, "<APPDATA>/Merge", 0, "<APPDATA>/Merge"},
      {"MULTIMEDIA", 2, 0, "<INSTALL>/Eng/Def/Multimedia", 0, "<IEXE_>/Def/Multimedia"},
      {"ORIG", 1, 0, "<INSTALL>/Eng/Def/Common/Original", 0, "<IEXE_>/Def/Common/Original"},
      {"PIN", 1, 0, "<PKG>/Initial", 0, "<PKG>/Initial"},
      {"PINLOC", 1, 0, "<PKGLOC>/Initial", 0, "<PKGLOC>/Initial"},
      {"PKG", 1, 0, "<INSTALL>/DEF/Packages", 0, "<IEXE>/DEF/Packages"},
      {"PKGLOC", 1, 0, "<INSTALL>/%Country%/Packages", 0, "<IEXE>/%Country%/Packages"},
      {"RSC", 2, 0, "<INSTALL>/Eng/Def/Common/Rsc", 0, "<IEXE_>/Def/Common/Rsc"},
      {"SAF", 1, 0, "<INSTALL>/SAF", 0, "<IEXE_>/SAF"},
      {"SKN", 2, 0, "<INSTALL>/Eng/Def/Common/Skins", 0, "<IEXE>/Def/Common/Skins"},
      {"TPL", 1, 0, "<INSTALL>/Eng/Def/Common/Template", 0, "<IEXE>/Def/Common/Template"},
      {"UKD", 1, 0, "<INSTALL>/UKD", 0, "<IEXE_>/UKD"},
      {"USA", 1, 0, "<INSTALL>/USA", 0, "<IEXE_>/USA"},
      {"USRDAT", 2, 0, "<APPDATA>/Data", 0, "<APPDATA>/Data"},
      {"WEB", 1, 0, "<DIALM>/Web", 0, "<DIALM>/Web"},
      {"WINCOMAPP", 1, 8, "", 8, ""},
      {"WINDESK", 1, 13, "", 13, ""},
      {"WINDOWS", 1, 10, "", 10, ""},
      {"WINMYDOC", 1, 18, "", 18, ""},
      {"WINRECDOC", 1, 12, "", 12, ""},
      {"WINSYS", 1, 11, "", 11, ""},
      {"WINTEMP", 1, 7, "", 7, ""},
      {"WINUSRAPP", 1, 9, "", 9, ""},
      {"WIZ", 1, 0, "<INSTALL>/Def/Eng/Common/Wiz", 0, "<IEXE_>/Def/Common/Wiz"},
      {"APPALLDATA", 1, 24, "", 5, ""},
  };
  return set;
}

}  // namespace zqt
