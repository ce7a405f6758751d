#include "app/store/SysEdRun.h"

namespace zqt {

namespace {
TSysEdRun* g_store = nullptr;
}

TdmSysEd::TdmSysEd()
    : body_(std::make_unique<SystemFileBody>()),
      events_(std::make_unique<SystemTableEvents>(body_->tables)),
      datCopy_(std::make_unique<MemTable>()) {}
TdmSysEd::~TdmSysEd() = default;
bool TdmSysEd::ReadDatzFile(const std::string&, const TSysEdPlaces&) { return false; }
std::int64_t TdmSysEd::TableMaxValue(MemTable&, std::string_view) { return 0; }
int TdmSysEd::ReplaceAllCount(std::string&, std::string_view, std::string_view, bool) { return 0; }
bool TdmSysEd::KeyValue(std::string_view, std::string&, std::string&) { return false; }
bool TdmSysEd::KeyValue(std::int32_t, std::string&, std::string&) { return false; }
std::optional<std::string> TdmSysEd::TestMergeField(std::string_view) { return std::nullopt; }

TSysEdRun::TSysEdRun() = default;
TSysEdRun::~TSysEdRun() {
  if (g_store == this) g_store = nullptr;
}
void TSysEdRun::CreateFromAppIF(int, const TAppIF& appIF, const TSysEdPlaces& places) {
  appIF_ = appIF;
  places_ = places;
}
void TSysEdRun::CreateOpen(int, TLoc, const std::string&, const std::string&, const TSysEdPlaces&) {}
void TSysEdRun::Open(int, const std::string&, const std::string&) {}
std::string TSysEdRun::FindDatzFile() { return {}; }
std::string TSysEdRun::GetDatzCode(const std::string&) { return "ZQT"; }
std::string TSysEdRun::InitialDatzPath() { return {}; }
std::string TSysEdRun::DownloadDatzPath() { return {}; }
TadobesplashData10 TSysEdRun::SplashData() { return {}; }
std::string TSysEdRun::MakeBmpPicture(std::int64_t) { return {}; }
std::string TSysEdRun::ProductLink(int) { return MakerHomePage(); }
std::string TSysEdRun::CurrentAppCode() const { return {}; }
void TSysEdRun::SetCurrentAppCode(std::string_view) {}
std::string TSysEdRun::AppCodeInUse() const { return ownAppCode_; }
void TSysEdRun::SetOwnAppCode(std::string_view code) { ownAppCode_ = std::string(code); }
std::string TSysEdRun::AppCodeTokenList() const { return {}; }
std::string TSysEdRun::ProductIniPath() { return {}; }
std::string TSysEdRun::MakerHomePage() { return "https://brenmor.example.com"; }
std::string TSysEdRun::MakerSupportEmail() { return "mailto:support@brenmor.example.com"; }
TStoreSplash* TSysEdRun::Splash() { return splash_.get(); }
void TSysEdRun::FreeSplash() {
  splash_.reset();
  splashFreed_ = true;
}
void TSysEdRun::SelectProduct() {}
void TSysEdRun::AddLog(std::string text) { log_.push_back(std::move(text)); }

bool StartSysEdRun(std::unique_ptr<TSysEdRun>& store, int, const TAppIF& appIF,
                   const std::function<void(TSysEdRun&)>& callback, const TSysEdPlaces& places) {
  auto made = std::make_unique<TSysEdRun>();
  made->CreateFromAppIF(1, appIF, places);
  store = std::move(made);
  g_store = store.get();
  if (callback) callback(*store);
  return true;
}

TSysEdRun* SysEdRun() { return g_store; }

}  // namespace zqt
