#include "app/sysfile/SystemTables.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "common/text/Strings.h"

namespace zqt {

namespace {

struct FieldSpec {
  const char* name;
  FieldKind kind;
  int size = 0;
  FieldRole role = FieldRole::Data;
};

constexpr FieldSpec Text(const char* name, int size = 20) { return {name, FieldKind::String, size}; }
constexpr FieldSpec Int(const char* name) { return {name, FieldKind::Integer}; }
constexpr FieldSpec Small(const char* name) { return {name, FieldKind::SmallInt}; }
constexpr FieldSpec Bool(const char* name) { return {name, FieldKind::Boolean}; }
constexpr FieldSpec Float(const char* name) { return {name, FieldKind::Float}; }
constexpr FieldSpec Stamp(const char* name) { return {name, FieldKind::DateTime}; }
constexpr FieldSpec Memo(const char* name) { return {name, FieldKind::Memo}; }
constexpr FieldSpec Blob(const char* name) { return {name, FieldKind::Blob}; }
constexpr FieldSpec Graphic(const char* name) { return {name, FieldKind::Graphic}; }
constexpr FieldSpec CalcText(const char* name, int size) {
  return {name, FieldKind::String, size, FieldRole::Calculated};
}

struct TableSpec {
  SystemTableId id;
  const char* name;
  int section;
  const char* sort;  // fields separated by ';'
  bool descending;
  bool readOnly;
  std::vector<FieldSpec> fields;
};

// Kinds and sizes the system data gives for the fields this program reads;
// the others carry the kinds that their names and the editing side's
// defaults imply (keys int32, flags Boolean, notes memo).
const std::vector<TableSpec>& Specs() {
  static const std::vector<TableSpec> specs = {
      {SystemTableId::Prd,
       "Prd",
       3,
       "Name",
       false,
       false,
       {Text("Name", 64),
        Text("AppCode", 8),
        Int("UKey"),
        Bool("Pub"),
        Text("DatzCode", 16),
        Text("SysInitialFolder", 128),
        Text("SysDownloadToFolder", 128),
        Int("iPrimeLoc"),
        Text("LocalExe", 255),
        Text("AppDevRoot", 255),
        Text("PathCustom1", 255),
        Text("PathCustom2", 255),
        Text("PathCustom3", 255),
        Text("AssumedInstExe", 255),
        Text("FormalName", 128),
        Text("LongFormalName", 128),
        Int("iSplashBg"),
        Text("slnkHome", 128),
        Text("slnkVerHist", 128),
        Text("slnkFAQ", 128),
        CalcText("ExtClickLink", 255),
        CalcText("ExtClickLinkIS", 255),
        Text("Support_Email", 80),
        Text("ExeVer4", 20),
        Text("ExeVer0", 20),
        Text("ExeVer6", 20),
        Int("InstallBuild"),
        Int("InstallBuildDev"),
        Stamp("InstallDate"),
        Int("MinInstall"),
        Text("MinInstallMsg", 255),
        Text("MinExe", 12),
        Text("MinExeMsg", 255),
        Text("WebExe", 128),
        Text("AppWebFolder", 255),
        Int("WebExeLocBytes"),
        Int("iUrlDownloadLnk"),
        Int("iUrlDownloadLnkIS"),
        Text("InstallSize", 20),
        Int("ilfNormal"),
        Int("ilfPurpose"),
        Text("GUID", 38),
        Text("ProductIniName", 64),
        Text("Addl1", 255),
        Text("Addl2", 255),
        Text("Addl3", 255),
        Text("Addl4", 255),
        Text("Addl5", 255),
        CalcText("Menu", 128),
        Text("IconText", 64),
        Int("iFamily"),
        Text("HelpUpdateMenu", 64),
        Text("Export_Lib", 255),
        Text("zExport_Lib", 255),
        Text("Packages", 255),
        Bool("AskUpdateInf"),
        Text("UrlDownloadClk", 255),
        Bool("SysEdMirrorInclDat"),
        Bool("SysEdMirrorInclCpi"),
        Bool("SysEdMirrorInclDatBlob"),
        Int("SysEdMirrorFileSize"),
        CalcText("UrlDownload", 255),
        Text("InstallshieldSrcFile", 255),
        Text("HMFile", 255),
        Int("Options"),
        Memo("Notes"),
        Memo("Bat1"),
        Memo("Bat2"),
        Text("dpr", 255),
        Memo("Custom"),
        Text("AssumedXTok", 255),
        Text("WebHelpIndex", 255),
        Text("WebHelpIndexUrl", 255),
        Text("HlpXmlLink", 255),
        Text("HlpVerHistFile", 255),
        Text("HlpXmlFilter", 255),
        Text("PadGenXml", 255),
        Text("PadGenXmlFilter", 255),
        Text("PadGenXmlLink", 255),
        CalcText("InstallSizeKb", 20),
        CalcText("InstallSizeMb", 20),
        Text("PadGenXmlUrl", 255),
        Text("PadDesc45", 45),
        Text("PadDesc80", 80),
        Text("PadDesc250", 250),
        Memo("PadDesc450"),
        Memo("PadDesc2000"),
        Text("PadKeywords", 255),
        Text("PkgLogFile", 255),
        Text("DefaultPkgWebFolder", 255),
        Bool("SysEdMirrorInclFil"),
        Bool("SysEdMirrorAggressive"),
        Text("WebExeLoc", 255),
        Int("UpdatingChoice"),
        Bool("IsZopal"),
        CalcText("UrlDownloadIS", 255),
        Text("UrlDownloadClkIS", 255)}},
      {SystemTableId::Lnk,
       "Lnk",
       4,
       "Menu",
       false,
       true,
       {Text("Menu", 180),  Int("Ukey"),         Small("Active"),   Text("Link", 180),   Text("Col2", 32),
        Small("bFam"),      Small("bLit"),       Small("bSup"),     Small("bGen"),       Small("bPi"),
        Small("bHome"),     Small("bBar"),       Small("iType"),    Text("strDate", 16), Small("iSpecial"),
        Small("IsDefault"), Memo("Description"), Int("Bmk_Master"), Small("iStatus"),    Text("sKey", 32)}},
      {SystemTableId::Ver,
       "Ver",
       6,
       "Ukey",
       false,
       false,
       {Text("Menu", 80), Int("Ukey"), Text("Params", 240)}},
      {SystemTableId::Jur,
       "Jur",
       7,
       "Country;Province",
       false,
       false,
       {Text("Country", 80), Text("Province", 128), Int("Ukey"), Int("Ident"), Text("Pac", 4),
        Text("Prefix", 3), Bool("Pub"), Bool("Temp"), Memo("Overview"), Int("iType"), Blob("LocBlob")}},
      {SystemTableId::Dat,
       "Dat",
       8,
       "",
       false,
       false,
       {Int("Master"),
        Int("DataType"),
        Text("Menu", 128),
        Int("Ukey"),
        Text("Guid", 38),
        Int("Ident"),
        Text("MenuPath", 255),
        Text("Locales", 64),
        Text("Owner_Guid", 38),
        Memo("Long Hint"),
        Text("Short Hint", 128),
        Memo("Update Note"),
        Stamp("Next Bringup"),
        Text("FNAME", 64),
        Small("Pub"),
        Int("Status"),
        Int("GridColor"),
        Int("Automation"),
        Text("Job", 64),
        Stamp("Last Check"),
        Small("LockRvw"),
        Small("LockDpy"),
        Small("LockInt"),
        Small("LockCom"),
        Small("LockCrOrd"),
        Int("Dpy"),
        Int("Compound"),
        Int("Rvw"),
        Float("Default Rate"),
        Memo("Research"),
        Int("SameAs"),
        Int("Style"),
        Float("Max"),
        Float("Min"),
        Float("Adj"),
        Int("Int"),
        Stamp("utcCrcDateTime"),
        Text("Country", 80),
        Text("Province", 128),
        Text("Pac", 4),
        Text("Prefix", 3),
        Blob("K8"),
        Int("K8Size"),
        Int("K7TCrc"),
        Int("K7RCrc"),
        Int("K8QCrc")}},
      {SystemTableId::Pkg,
       "Pkg",
       9,
       "Sort",
       false,
       false,
       {Int("iMaster"),
        Bool("Active"),
        Text("Code", 16),
        Text("Menu", 128),
        Text("Master", 16),
        Int("Ukey"),
        Text("Locales", 64),
        Text("PIN", 255),
        Text("DownloadTo", 255),
        Int("iPrimeLoc"),
        Int("BuildNo"),
        Text("PropogateTo", 255),
        Text("WebFolder", 255),
        Text("Cypher", 64),
        Text("Sort", 32),
        CalcText("PkgCode", 32),
        Memo("InternalNotes"),
        Int("IncludedFiles"),
        Int("ExcludedFiles"),
        Int("IncludedBytes"),
        Int("IncludedCBytes"),
        Int("MaxInstances"),
        CalcText("PkgCodeBuild", 40),
        CalcText("PINFile", 255),
        Text("Stats", 64),
        Text("CsvShortcutsCode", 255),
        Text("AppCode", 8)}},
      {SystemTableId::Tok,
       "Tok",
       10,
       "Token",
       false,
       false,
       {Bool("Active"), Text("Token", 32), Text("Value", 255), Memo("Memo")}},
      {SystemTableId::Clk,
       "Clk",
       11,
       "Menu",
       false,
       true,
       {Int("id"), Bool("Active"), Int("iLink"), Text("Url", 255), Text("Menu", 128), Bool("LogIt"),
        Stamp("Embargo"), Stamp("Expires"), Text("ExpUrl", 255), Int("iExpUrl"), Text("sKey", 32),
        Text("ExtClickLink", 255), Text("IntClickLink", 255)}},
      {SystemTableId::Rat,
       "Rat",
       12,
       "DFrom",
       true,
       false,
       {Stamp("DFrom"), Float("Percent"), Text("Comment", 80), Bool("Pub"), Int("Master"), Int("iDFrom"),
        Text("Master_Guid", 38), Int("id"), Int("CRC")}},
      {SystemTableId::Cpi,
       "cpi",
       13,
       "Sort",
       false,
       false,
       {Int("Sort"), Int("Year"), Float("Syd"), Float("Mel"), Float("Bne"), Float("Adl"), Float("Per"),
        Float("Hob"), Float("Dwn"), Float("Cnb"), Float("WtAvg"), Float("Qtr Index"), Text("Qtr", 8),
        Int("Ukey")}},
      {SystemTableId::Kev,
       "Kev",
       14,
       "sKey",
       false,
       false,
       {Text("sKey", 12), Int("iGroup"), Text("sValue", 255), Memo("sMemo"), Text("Menu", 255), Int("Ukey"),
        Text("AppCodes", 200)}},
      {SystemTableId::Fpa,
       "Fpa",
       15,
       "iHost",
       false,
       false,
       {Int("iHost"), Text("http", 255), Text("ftp", 255)}},
      {SystemTableId::Csp,
       "Csp",
       16,
       "Token",
       false,
       false,
       {Text("Token", 20), Text("Master", 16), Int("iRelPath"), Text("ChildPath", 255), Int("iMaster"),
        Text("DevChildPath", 255), Int("iDevRelPath"), CalcText("nomPath", 255), CalcText("nomDevPath", 255),
        CalcText("dummy", 20), Memo("Memo"), Int("calcLength"), Text("AppCode", 8), Int("CspType"),
        Int("Ukey")}},
      {SystemTableId::Prl, "Prl", 17, "", false, false, {}},
      {SystemTableId::Dlc,
       "Dlc",
       18,
       "Sort",
       false,
       false,
       {Bool("Use"), Int("Sort"), Text("AUS", 64), Text("USA", 64), Text("CAN", 64), Text("NZL", 64),
        Text("UKD", 64), Text("EIR", 64), Text("SAF", 64), Text("KYA", 64), Text("IND", 64),
        Bool("bMatchCase")}},
      {SystemTableId::Bat,
       "Bat",
       19,
       "Menu",
       false,
       false,
       {Int("Ukey"), Text("Menu", 128), Memo("Notes"), Memo("BAT"), Int("iPrdUkey"), Text("AppCode", 8)}},
      {SystemTableId::Tip,
       "Tip",
       20,
       "Sort",
       false,
       false,
       {Int("Sort"), Bool("Skip"), Text("Title", 128), Text("MustMatch", 255), Text("MustNotMatch", 255),
        Int("Ukey"), Memo("DevRTF"), Int("iSpecial"), Int("iPrdUkey"), Memo("RunRtf"), Text("AppCode", 8)}},
      {SystemTableId::Inr,
       "Inr",
       21,
       "Ukey",
       false,
       false,
       {Int("iPrdUkey"), Bool("Active"), Text("S1", 128), Text("CellText", 255), Int("Nth"),
        Text("NewValue", 255), Int("Ukey"), Text("AppCode", 8)}},
      {SystemTableId::Msc, "Msc", 22, "", false, false, {Memo("PadGenCommonXml"), Memo("HlpCommonXml")}},
      {SystemTableId::Ini,
       "Ini",
       23,
       "Sort",
       false,
       false,
       {Bool("Active"), Text("Folder", 255), Text("Filespec", 255), Text("csvExclude", 255), Bool("Sub"),
        Text("Shortcut", 255), Stamp("DFrom"), Int("Sort"), Int("Ukey"), Stamp("DTo"), Int("iDialect"),
        Int("iMode"), Int("Master"), Text("Redirect", 255), Text("AppCode", 8)}},
      {SystemTableId::Fil,
       "Fil",
       24,
       "Filename",
       false,
       false,
       {Text("Filename", 255), Int("WizNo"), Int("Bytes"), Text("Folder", 255), Blob("Data"), Blob("Data2"),
        Text("ExpandedFilename", 255), Blob("ExpandedData"), Bool("Expanded"), Int("Master"), Int("Ukey"),
        Int("iMode"), Int("iDialect"), Bool("Excluded"), CalcText("Runpath", 255),
        Text("SourceFilename", 255), Int("CBytes"), Int("CRC32"), Text("AppCode", 8)}},
      {SystemTableId::Bld,
       "Bld",
       25,
       "BuildNo",
       true,
       false,
       {Int("Master"), Stamp("RevDate"), Int("Ukey"), Text("Menu", 128), Stamp("Date"), Memo("Notes"),
        Int("DatSize"), Text("MinExe", 128), Text("URL", 255), Bool("Critical"), Int("BuildNo"),
        Text("PkgName", 64), Bool("Active"), Text("AppCode", 8)}},
      {SystemTableId::Tod,
       "Tod",
       26,
       "Priority",
       false,
       false,
       {Int("Priority"), Text("Caption", 128), Int("Status"), Blob("Blob"), Text("AppCode", 8),
        Bool("flgBlockUpdates"), Int("Ukey"), Int("HelpContext")}},
      {SystemTableId::Sdv,
       "Sdv",
       27,
       "Version",
       true,
       false,
       {Int("Version"), Stamp("DateTime"), Blob("Blob")}},
      {SystemTableId::Bmp,
       "Bmp",
       30,
       "Ukey",
       false,
       false,
       {Int("Ukey"), Text("Menu", 60), Text("Path", 200), Graphic("Image"), Text("AppCodes", 200),
        Text("Stats", 32)}},
      {SystemTableId::Sys,
       "Sys",
       31,
       "",
       false,
       false,
       {Int("iCSlice"), Int("iOvla"), Int("iAbout"), Int("iWhiteout")}},
  };
  return specs;
}

const TableSpec& SpecOf(SystemTableId id) { return Specs()[static_cast<std::size_t>(id)]; }

}  // namespace

const std::array<SystemTableId, kSystemTableCount>& AllSystemTables() {
  static const std::array<SystemTableId, kSystemTableCount> all = [] {
    std::array<SystemTableId, kSystemTableCount> ids{};
    for (std::size_t i = 0; i < kSystemTableCount; ++i) ids[i] = Specs()[i].id;
    return ids;
  }();
  return all;
}

std::string_view SystemTableName(SystemTableId id) { return SpecOf(id).name; }

std::optional<SystemTableId> SystemTableByName(std::string_view name) {
  for (const TableSpec& spec : Specs())
    if (SameText(spec.name, name)) return spec.id;
  return std::nullopt;
}

int SystemTableSection(SystemTableId id) { return SpecOf(id).section; }

void DefineSystemTable(SystemTableId id, MemTable& table) {
  const TableSpec& spec = SpecOf(id);
  table.Close();
  table.ClearFields();
  table.SetName(std::string("ta") + spec.name);
  for (const FieldSpec& field : spec.fields) table.AddField(field.name, field.kind, field.size, field.role);
  table.SetSortedField(spec.sort);
  SortOptions options;
  options.descending = spec.descending;
  table.SetSortOptions(options);
  table.SetReadOnly(spec.readOnly);
}

void DefineFrmTable(MemTable& table) {
  table.Close();
  table.ClearFields();
  table.SetName("taFrm");
  table.AddField("Ukey", FieldKind::Integer);
  table.AddField("iFormType", FieldKind::Integer);
  table.AddField("Name", FieldKind::String, 64);
  table.SetSortedField("Ukey");
  table.SetSortOptions(SortOptions{});
  table.SetReadOnly(false);
}

void DefineFwzTable(MemTable& table) {
  table.Close();
  table.ClearFields();
  table.SetName("taFwz");
  table.AddField("FrmUkey", FieldKind::Integer);
  table.AddField("Sort", FieldKind::Integer);
  table.AddField("Page", FieldKind::String, 64);
  table.SetSortedField("FrmUkey;Sort");
  table.SetSortOptions(SortOptions{});
  table.SetReadOnly(false);
}

SystemTableSet::SystemTableSet() : frm_(std::make_unique<MemTable>()), fwz_(std::make_unique<MemTable>()) {
  DefineFrmTable(*frm_);
  frm_->Open();
  DefineFwzTable(*fwz_);
  fwz_->Open();
  for (SystemTableId id : AllSystemTables()) {
    auto table = std::make_unique<MemTable>();
    DefineSystemTable(id, *table);
    table->Open();
    tables_[static_cast<std::size_t>(id)] = std::move(table);
  }
}

void SystemTableSet::EmptyAll() {
  for (SystemTableId id : AllSystemTables()) {
    MemTable& table = Table(id);
    table.Close();
    if (SpecOf(id).fields.empty()) table.ClearFields();
    table.Open();
  }
  for (MemTable* table : {frm_.get(), fwz_.get()}) {
    table->Close();
    table->Open();
  }
}

}  // namespace zqt
