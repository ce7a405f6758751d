#include "app/globals/AppGlobals.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "app/globals/AppIF.h"
#include "app/globals/ProductRecord.h"
#include "common/dates/IntlSettings.h"
#include "common/files/PathMacros.h"
#include "common/files/Paths.h"
#include "common/system/Versions.h"
#include "common/text/Strings.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/PathFacts.h"

namespace zqt {
namespace {

std::string ParentFolder(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const auto slash = p.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

// A folder under a base; an empty base stays empty, so that a folder the
// system lacks never turns into one at the file-system root.
std::string Under(const std::string& base, const std::string& part) {
  if (base.empty()) return {};
  if (base == "/") return "/" + part;
  return base + "/" + part;
}

// Replaces every "<TargetDir>" of the text, without regard to case, by the target.
std::string ReplaceTargetDir(const std::string& text, const std::string& target) {
  static const std::string kMacro = "<targetdir>";
  const std::string lower = AnsiLowerCase(text);
  std::string out;
  std::size_t from = 0;
  for (auto at = lower.find(kMacro); at != std::string::npos; at = lower.find(kMacro, from)) {
    out.append(text, from, at - from);
    out += target;
    from = at + kMacro.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

}  // namespace

const std::array<const char*, 9>& CountryMacros() {
  static const std::array<const char*, 9> kMacros{"<LAU>", "<LUS>", "<LCA>", "<LUK>", "<LNZ>",
                                                  "<LSA>", "<LKY>", "<LEI>", "<LIN>"};
  return kMacros;
}

const std::array<const char*, 9>& CountryFolderNames() {
  static const std::array<const char*, 9> kNames{"australia",    "usa",   "canada", "uk",   "new zealand",
                                                 "south africa", "kenya", "eire",   "india"};
  return kNames;
}

TAppFolders MakeAppFolders(const TAppPlaces& places) {
  const std::string programFile = places.programFile.empty() ? ProgramFile() : places.programFile;
  const std::string userVuk = places.userVukFolder.empty() ? GetUserVukFolder() : places.userVukFolder;
  TAppFolders f;
  f.Root = ParentFolder(ParentFolder(programFile));
  f.Bin = Under(f.Root, "bin");
  f.Lib = places.ratesLib.empty() ? GetRatesLibFolder() : places.ratesLib;
  f.Pkg = Under(f.Root, "packages");
  f.AppData = Under(userVuk, "k7t");
  f.AppDatP = Under(f.AppData, "packages");
  f.Dat = Under(f.AppData, "data");
  f.Mrg = Under(f.AppData, "merge");
  f.Usr = Under(f.AppData, "user");
  f.UsrRat = Under(f.Usr, "Custom Rates");
  f.UsrDat = Under(f.Usr, "Data");
  f.Rsc = Under(f.Bin, "rsc/eng");
  f.Skn = Under(f.Bin, "rsc/skins");
  f.Jur = f.Lib;
  f.Hlp = Under(f.Root, "help");
  f.Sys = Under(f.Rsc, "data");
  f.Wiz = Under(f.Rsc, "wiz");
  f.Pin = Under(f.Pkg, "initial");
  for (std::size_t i = 0; i < f.Countries.size(); ++i) f.Countries[i] = Under(f.Lib, CountryFolderNames()[i]);
  return f;
}

std::string MakeMacroList(const TAppFolders& f) {
  std::vector<std::pair<std::string, std::string>> items{
      {"<LIB>", f.Lib},         {"<USRRAT>", f.UsrRat}, {"<USRDAT>", f.UsrDat},   {"<USR>", f.Usr},
      {"<APPDATP>", f.AppDatP}, {"<MRG>", f.Mrg},       {"<APPDATA>", f.AppData}, {"<SKN>", f.Skn}};
  for (std::size_t i = 0; i < f.Countries.size(); ++i) items.emplace_back(CountryMacros()[i], f.Countries[i]);
  const std::vector<std::pair<std::string, std::string>> rest{
      {"<WIZ>", f.Wiz}, {"<SYS>", f.Sys}, {"<HLP>", f.Hlp}, {"<JUR>", f.Jur}, {"<RSC>", f.Rsc},
      {"<DAT>", f.Dat}, {"<PIN>", f.Pin}, {"<PKG>", f.Pkg}, {"<BIN>", f.Bin}, {"<ROOT>", f.Root}};
  items.insert(items.end(), rest.begin(), rest.end());
  std::string list;
  for (const auto& [name, folder] : items) {
    if (!list.empty()) list += ';';
    list += MacroListItem(name, folder);
  }
  return AddWinFolderTags(list);
}

std::vector<std::string> KnownProgramFolders(const TAppFolders& f) {
  std::vector<std::string> known;
  for (const std::string* folder : {&f.Lib, &f.UsrRat, &f.UsrDat, &f.Usr, &f.Dat, &f.Rsc, &f.Sys, &f.Hlp}) {
    if (!folder->empty()) known.push_back(*folder);
  }
  return known;
}

TAppGlobals& AppGlobals() {
  static TAppGlobals globals;
  return globals;
}

std::string HelpRegion(int country) {
  switch (country) {
    case 61:
    case 2:
    case 27:
    case 44:
    case 64:
      return "AU";
    default:
      return "US";
  }
}

void InitAppGlobals(const TAppGlobalsOptions& options) {
  TAppIF& app = AppIF();
  app = TAppIF{};

  ProductRecord& product = Product();
  const std::string version = options.versionCode7.empty() ? ExeVersionStr(7) : options.versionCode7;
  product.VersionText = MakeVersionText(version, product.EditionSuffix);
  product.ShortCaption = CutChars(product.ShortName + " " + product.VersionText, 24);

  TAppGlobals& g = AppGlobals();
  g = TAppGlobals{};
  g.ProductTitle = CutChars(product.ProductName + " " + product.VersionText, 63);
  g.SettingsIni = GetCommonVukCommonFolder() + "/k8t.ini";
  g.MakerIni = EnsureMakerIni();
  g.LanguageFolder = "Eng";

  g.Folders = MakeAppFolders(options.places);
  g.MacroList = MakeMacroList(g.Folders);
  SetMacroList(g.MacroList);
  CreateMacroFolders(g.MacroList, true);

  const std::string programFile =
      options.places.programFile.empty() ? ProgramFile() : options.places.programFile;
  g.PublishError = PublishProgramFolders(g.MakerIni, programFile, g.Folders);

  const int country = options.country >= 0 ? options.country : IntlSettings().Country;
  const std::string helpName = AnsiLowerCase(Product().HelpBase + HelpRegion(country));
  const std::string& hlp = g.Folders.Hlp;
  g.HlpFileName = CutChars(Under(hlp, helpName + ".hlp"), 255);
  g.ChmFileName = CutChars(Under(hlp, helpName + ".chm"), 255);
  g.Manual1ADoc = CutChars(Under(hlp, "manual1a.pdf"), 255);
  g.ExamplesDoc = CutChars(Under(hlp, "k7q.chm"), 255);
  g.FaqDoc = CutChars(Under(hlp, "faq.pdf"), 255);

  g.Links.Create(Under(g.Folders.Sys, "links.memz"));
  g.WordTablePath = Under(g.Folders.Sys, "wrd.dat");
}

std::string PublishProgramFolders(const std::string& makerIni, const std::string& programFile,
                                  const TAppFolders& f) {
  if (makerIni.empty()) return "The maker's settings file has no folder";
  IniFile ini(makerIni);
  ini.beginUpdate();
  ini.WriteString("K8T", "EXE", programFile);
  ini.WriteString("K8T", "BIN_DIR", f.Bin);
  ini.WriteString("K8T", "SKIN_DIR", f.Skn);
  ini.WriteString("K8T", "RSC_DIR", f.Rsc);
  ini.WriteString("K8T", "HELP_DIR", f.Hlp);
  ini.WriteString("K8T", "LIB_DIR", f.Lib);
  ini.WriteString("K8T", "SYS_DIR", f.Sys);
  if (ini.endUpdate()) return {};
  return ini.errorString().empty() ? "Cannot write " + makerIni : ini.errorString();
}

bool IsStartableProgramAt(const std::string& path, const PathFactsSource& factsOf, unsigned user) {
  if (path.empty() || path.front() != '/') return false;
  const PathFacts file = factsOf(path);
  if (!file.exists || !file.isRegular || (file.mode & 0111u) == 0) return false;
  if (!OwnedByUserOrRoot(file, user) || WritableByOthers(file)) return false;
  // Whoever may rename or replace an entry of a folder on the way could put
  // another program in its place, so every folder up to the root counts. A
  // sticky folder (such as /tmp) lets only an entry's owner rename or remove
  // it, and each entry's owner is checked in turn.
  std::string folder = ParentFolder(path);
  while (!folder.empty()) {
    const PathFacts f = factsOf(folder);
    if (!f.exists || !f.isDirectory || !OwnedByUserOrRoot(f, user)) return false;
    if (WritableByOthers(f) && (f.mode & S_ISVTX) == 0) return false;
    if (folder == "/") break;
    folder = ParentFolder(folder);
  }
  return true;
}

bool IsStartableProgram(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return false;
  const std::string resolved(real);
  std::free(real);
  // The path as given (the folders its links lie in) and the file it leads to.
  const unsigned user = CurrentUserId();
  return IsStartableProgramAt(path, StatPath, user) && IsStartableProgramAt(resolved, StatPath, user);
}

std::string FindSiblingExe(const std::string& makerIni, const std::string& section,
                           const std::string& installSection) {
  const IniFile ini(makerIni);
  const std::string exe = ini.ReadString(section, "Exe", "");
  if (IsStartableProgram(exe)) return exe;
  const std::string target = ini.ReadString(installSection, "Target", "");
  const std::string installed = ReplaceTargetDir(ini.ReadString(installSection, "isExe", ""), target);
  return IsStartableProgram(installed) ? installed : std::string();
}

std::string FindK8RExe() { return FindSiblingExe(EnsureMakerIni(), "K8R", "K8R_IS"); }
std::string FindK9RExe() { return FindSiblingExe(EnsureMakerIni(), "K9R", "K9R_IS"); }

}  // namespace zqt
