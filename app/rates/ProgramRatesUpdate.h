// The rates update as the program runs it: the fetch goes to the rates server
// (TdmZopalXMySql), the folders are the program's own and the rates-data key
// comes from the key file. The main window makes one controller per package
// with MakeProgramRatesUpdate and keeps it until it closes.
#pragma once

#include <memory>
#include <string>

#include "app/rates/TZopalXApp.h"

namespace zqt {

class KeyFile;
class TdmZopalXMySql;
struct BuildFetch;

// The update's form of a server fetch: a server that did not answer gives
// "Sorry, the rates server could not be reached ..." with the reason on the
// next line; a login that is not configured gives the key file's message; a
// connection or query that failed gives "Sorry, connection error ..." with
// the reason on the next line; no build "Internal error - no matching build
// data found."; a blob that could not be saved "Internal error - could not
// find download file." with the reason.
RatesFetchResult RatesFetchResultOf(const BuildFetch& fetch);

// Fetches the package's newest build through the server module, which must
// outlive the fetcher.
RatesFetcher RatesServerFetcher(TdmZopalXMySql& server, std::string package);

// A controller for the package over the program's folders, the key file's
// rates-data key, and the server module.
std::unique_ptr<TZopalXApp> MakeProgramRatesUpdate(const std::string& package, TdmZopalXMySql& server,
                                                   const KeyFile& keys, TZopalXCallbacks callbacks);

}  // namespace zqt
