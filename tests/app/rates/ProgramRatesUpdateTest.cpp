#include <gtest/gtest.h>

#include <string>

#include "app/rates/ProgramRatesUpdate.h"
#include "app/rates/TdmZopalXMySql.h"
#include "support/TestNames.h"

namespace zqt {
namespace {

struct OutcomeCase {
  const char* name;
  FetchOutcome outcome;
  bool reached;
  const char* detail;   // the server module's message
  const char* message;  // the update's message
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
  test::PrintFields(os, c.outcome, c.reached, c.detail, c.message);
}

class RatesFetchResultOfTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(RatesFetchResultOfTest, GivesTheUpdatesMessage) {
  const OutcomeCase& c = GetParam();
  BuildFetch fetch;
  fetch.outcome = c.outcome;
  fetch.reached = c.reached;
  fetch.saved = c.outcome == FetchOutcome::Saved;
  fetch.message = c.detail;
  const RatesFetchResult result = RatesFetchResultOf(fetch);
  EXPECT_EQ(result.reached, c.reached);
  EXPECT_EQ(result.saved, fetch.saved);
  EXPECT_EQ(result.message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RatesFetchResultOfTest,
    ::testing::Values(OutcomeCase{"saved", FetchOutcome::Saved, true, "", ""},
                      OutcomeCase{"unreachable says so with the reason", FetchOutcome::Unreachable, false,
                                  "The rates server x does not answer.",
                                  "Sorry, the rates server could not be reached - please try again later.\r\n"
                                  "The rates server x does not answer."},
                      OutcomeCase{"not configured passes the key message", FetchOutcome::NotConfigured, false,
                                  "RatesHost is missing", "RatesHost is missing"},
                      OutcomeCase{"refused login", FetchOutcome::ConnectFailed, true,
                                  "The rates server refused the login.",
                                  "Sorry, connection error (firewall?) - please try again later.\r\n"
                                  "The rates server refused the login."},
                      OutcomeCase{"query timed out", FetchOutcome::QueryFailed, true, "",
                                  "Sorry, connection error (firewall?) - please try again later."},
                      OutcomeCase{"no build", FetchOutcome::NoBuild, true, "no published build",
                                  "Internal error - no matching build data found."},
                      OutcomeCase{"unknown package", FetchOutcome::UnknownPackage, false, "",
                                  "Internal error - no matching build data found."},
                      OutcomeCase{"damaged blob", FetchOutcome::BadBlob, true, "damaged or too large",
                                  "Internal error - could not find download file.\r\ndamaged or too large"},
                      OutcomeCase{"target not written", FetchOutcome::WriteFailed, true, "disk full",
                                  "Internal error - could not find download file.\r\ndisk full"}),
    test::TestNames());

}  // namespace
}  // namespace zqt
