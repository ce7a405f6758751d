// The system data store: the module the program creates first. It is built
// from the application interface record (TAppIF), finds the newer of the
// shipped and the downloaded system file, reads it into a working set of
// memory tables after the access self-test, builds the path-shortcut
// resolver on those tables, selects the program's product row and serves the
// splash and About windows with the product's texts, pictures and links.
//
// A system file that is missing, damaged or enciphered with another key is
// not loaded: the tables stay empty (or hold what was read before the
// damage), Loaded() stays false and the run goes on. The store never reads a
// system file from the working folder.
//
// TdmSysEd is the data part (the table set, its behaviour, the file reader);
// TSysEdRun adds what one run of the program needs. One TSysEdRun exists for
// the run: StartSysEdRun makes it and SysEdRun() reaches it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/globals/AppIF.h"
#include "app/sysfile/SystemFile.h"
#include "app/sysfile/SystemTableEvents.h"
#include "app/sysfile/SystemTables.h"
#include "common/jurisdiction/Loc.h"
#include "common/shortcuts/TdmCsp.h"

namespace zqt {

class KeyFile;
class TSysEdRun;
struct TAccessTestOptions;

// What the splash and About windows show, as the store hands it over. The
// pictures are the image bytes of their Bmp rows (empty when there is none).
struct TadobesplashData10 {
  std::string OwnAppCode;
  TLoc PrimeLoc = TLoc::loUninit;
  std::string SkinData;
  TSysEdRun* Store = nullptr;
  std::uint8_t Mode = 0;  // 0 the start-up splash, 2 the About box
  std::string FormalName;
  std::string LongFormalName;
  std::string Whiteout;  // pictures: bottom strip
  std::string SplashBg;  // background
  std::string Ovla;      // overlay
  std::string CSlice;    // corner slice
  std::string About;     // the About picture
  std::string slnkHome;
  std::string slnkVerHist;
  std::string ExtClickLink;
  // The splash's message hooks; each empty one leaves its text to the
  // common message box.
  std::function<void(const std::string&)> OnError;
  std::function<void(const std::string&)> OnInfo;
  std::function<void(const std::string&)> OnWarning;
};

// The splash window as the store owns it: the Qt layer supplies the window
// through TSysEdRun::SetSplashFactory, so the store stays free of Qt.
class TStoreSplash {
 public:
  virtual ~TStoreSplash() = default;
  virtual void ShowProgress(const std::string& text) = 0;
  virtual void SetStatus(const std::string& text) = 0;
};

// Where the store looks, and what it reads with; each empty value is the
// program's own (the running program's folder, the key file).
struct TSysEdPlaces {
  std::string programFolder;  // absolute; the shipped system file lies here
  const KeyFile* keys = nullptr;
  bool development = false;  // load mode 0 becomes 2
  // The access self-test's options (tests inject a probe); null: shown to the user.
  const TAccessTestOptions* accessOptions = nullptr;
};

// The data part of the store: the table set with its behaviour and the reader
// of the system file.
class TdmSysEd {
 public:
  TdmSysEd();
  virtual ~TdmSysEd();
  TdmSysEd(const TdmSysEd&) = delete;
  TdmSysEd& operator=(const TdmSysEd&) = delete;

  SystemFileBody& Body() { return *body_; }
  SystemTableSet& Tables() { return body_->tables; }
  const SystemTableSet& Tables() const { return body_->tables; }
  MemTable& Table(SystemTableId id) { return body_->tables.Table(id); }
  SystemTableEvents& Events() { return *events_; }
  const SystemTableEvents& Events() const { return *events_; }
  // The spare copy of Dat taken after each read.
  MemTable& DatCopy() { return *datCopy_; }

  bool Loaded() const { return loaded_; }
  // Why no system file is loaded (none found, or why the last read failed);
  // empty after a read that loaded the file.
  const std::string& LoadError() const { return loadError_; }
  const std::array<std::uint8_t, kSysFileHeaderSize>& HeaderBuffer() const { return header_; }

  // Reads the file into the table set after the access self-test. True when
  // the access test passed; Loaded() tells whether the file was read whole.
  bool ReadDatzFile(const std::string& file, const TSysEdPlaces& places);

  // The largest integer value of the field over all rows, hidden ones too; 0
  // when no value is larger.
  static std::int64_t TableMaxValue(MemTable& table, std::string_view field);
  // Every occurrence replaced, searching on after each inserted text; the
  // count of replacements (0 when old and new are equal).
  static int ReplaceAllCount(std::string& text, std::string_view oldText, std::string_view newText,
                             bool ignoreCase);

  // The Kev row's sValue and sMemo by sKey (without regard to case) or Ukey.
  bool KeyValue(std::string_view key, std::string& value, std::string& memo);
  bool KeyValue(std::int32_t ukey, std::string& value, std::string& memo);

  // The merge-field test handler: "test1" and "test2" give "test1 value".
  static std::optional<std::string> TestMergeField(std::string_view name);
  // The program's date display format and entry mask on a date field, its
  // label the prefix followed by the format.
  static void DateFieldFormat(MemField& field, std::string_view labelPrefix);

  // Call-backs around each read of the system file; none is set in this program.
  std::function<void(TdmSysEd&)> onBeforeRepeatRead;
  std::function<void(TdmSysEd&)> onBeforeRead;
  std::function<void(TdmSysEd&)> onAfterRead;

 protected:
  // Wires the tables again after a read.
  void Rewire();
  // What the run's store rebuilds once a file was read whole.
  virtual void AfterRead();

  std::unique_ptr<SystemFileBody> body_;
  std::unique_ptr<SystemTableEvents> events_;
  std::unique_ptr<MemTable> datCopy_;
  std::array<std::uint8_t, kSysFileHeaderSize> header_{};
  bool loaded_ = false;
  std::string loadError_;
};

class TSysEdRun : public TdmSysEd {
 public:
  TSysEdRun();
  ~TSysEdRun() override;

  // Own app code and prime locale from the record, then CreateOpen with the
  // record's file override (taken only when it names a file in the program's
  // folder or the download folder); runs the record's start-up call-back.
  void CreateFromAppIF(int loadMode, const TAppIF& appIF, const TSysEdPlaces& places = {});
  // Resolver, then Open. Errors are logged and the store stays usable.
  void CreateOpen(int loadMode, TLoc primeLocale, const std::string& appCode, const std::string& file,
                  const TSysEdPlaces& places = {});
  void Open(int loadMode, const std::string& file, const std::string& appCode);

  std::string FindDatzFile();
  std::string GetDatzCode(const std::string& appCode);
  // The shipped and the downloaded system file's paths.
  std::string InitialDatzPath();
  std::string DownloadDatzPath();

  TadobesplashData10 SplashData();
  // The image bytes of the Bmp row with that Ukey; empty when there is none.
  std::string MakeBmpPicture(std::int64_t key);
  std::string ProductLink(int index);

  std::string CurrentAppCode() const;
  void SetCurrentAppCode(std::string_view code);
  std::string AppCodeInUse() const;
  const std::string& OwnAppCode() const { return ownAppCode_; }
  void SetOwnAppCode(std::string_view code);
  TLoc PrimeLocale() const { return primeLoc_; }
  std::string AppCodeTokenList() const;
  std::string ProductIniPath();
  const std::string& FileName() const { return fileName_; }
  const std::string& DatzCode() const { return datzCode_; }
  bool Designing() const { return designing_; }
  TdmCsp* Resolver() { return resolver_.get(); }
  const TAppIF& AppIF() const { return appIF_; }
  const std::vector<std::string>& Log() const { return log_; }

  // The maker's home page and support address.
  static std::string MakerHomePage();
  static std::string MakerSupportEmail();
  // A product row's link text as a link: a web or mail address as it is,
  // else the Lnk row of that key; the fallback when that gives nothing.
  std::string ResolveLink(const std::string& text, const std::string& fallback);

  // The splash: made hidden on first use by the factory, freed once; after
  // FreeSplash no splash is made again.
  using SplashFactory = std::function<std::unique_ptr<TStoreSplash>(TSysEdRun&)>;
  void SetSplashFactory(SplashFactory factory) { splashFactory_ = std::move(factory); }
  TStoreSplash* Splash();
  bool SplashExists() const { return splash_ != nullptr; }
  void FreeSplash();
  // The splash data remembered when the splash was made (for the About box).
  const std::optional<TadobesplashData10>& RememberedSplashData() const { return remembered_; }

 protected:
  void AfterRead() override;

 private:
  void WireStore();
  void SelectProduct(const std::string& appCode);
  void CopyDatTable();
  std::string ProgramFolderFile();
  // True when the file lies in the program's folder or the download folder,
  // the only folders a system file is read from.
  bool InSystemFileFolder(const std::string& file);
  void AddLog(std::string text);

  TAppIF appIF_;
  TSysEdPlaces places_;
  std::string ownAppCode_;
  std::string currentAppCode_;
  bool wired_ = false;
  TLoc primeLoc_ = TLoc::loUninit;
  bool designing_ = false;
  std::string fileName_;
  std::string datzCode_;
  bool readBefore_ = false;
  std::unique_ptr<TdmCsp> resolver_;
  std::vector<std::string> log_;
  SplashFactory splashFactory_;
  std::unique_ptr<TStoreSplash> splash_;
  bool splashFreed_ = false;
  std::optional<TadobesplashData10> remembered_;
};

// Makes the store from the record with load mode 1, keeps it in `store`,
// makes it the run's store and calls the call-back with it; true. When making
// it throws, the half-made store is freed, `store` stays empty and the
// exception goes on.
bool StartSysEdRun(std::unique_ptr<TSysEdRun>& store, int options, const TAppIF& appIF,
                   const std::function<void(TSysEdRun&)>& callback, const TSysEdPlaces& places = {});

// The run's store; null before StartSysEdRun and after it is freed.
TSysEdRun* SysEdRun();

}  // namespace zqt
