// The rates update over the rates server and the program's folders.
#include "app/rates/ProgramRatesUpdate.h"

#include "app/rates/TdmZopalXMySql.h"
#include "common/system/KeyFile.h"

namespace zqt {

RatesFetchResult RatesFetchResultOf(const BuildFetch& fetch) {
  RatesFetchResult result;
  result.reached = fetch.reached;
  result.saved = fetch.saved;
  auto withReason = [&fetch](const char* message) {
    return fetch.message.empty() ? std::string(message) : std::string(message) + "\r\n" + fetch.message;
  };
  switch (fetch.outcome) {
    case FetchOutcome::Saved:
      break;
    case FetchOutcome::Unreachable:
      result.message = withReason(kFetchUnreachable);
      break;
    case FetchOutcome::NotConfigured:
      result.message = fetch.message;
      break;
    case FetchOutcome::ConnectFailed:
    case FetchOutcome::QueryFailed:
      result.message = withReason(kFetchConnectionError);
      break;
    case FetchOutcome::UnknownPackage:
    case FetchOutcome::NoBuild:
      result.message = kFetchNoBuild;
      break;
    case FetchOutcome::BadBlob:
    case FetchOutcome::WriteFailed:
      result.message = withReason(kFetchNoFile);
      break;
  }
  return result;
}

RatesFetcher RatesServerFetcher(TdmZopalXMySql& server, std::string package) {
  return [&server, package = std::move(package)](const std::string& targetFile) {
    return RatesFetchResultOf(server.FetchBuild(package, targetFile));
  };
}

std::unique_ptr<TZopalXApp> MakeProgramRatesUpdate(const std::string& package, TdmZopalXMySql& server,
                                                   const KeyFile& keys, TZopalXCallbacks callbacks) {
  return std::make_unique<TZopalXApp>(package, ProgramRatesFolders(), RatesDataKey(keys),
                                      RatesServerFetcher(server, package), std::move(callbacks));
}

}  // namespace zqt
