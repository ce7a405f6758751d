#include "calc/extracalc/ExtraCalcState.h"

#include <bit>
#include <cstring>

#include "common/dates/Dates.h"
#include "common/packed/PackedHexText.h"
#include "common/streams/Stream.h"

namespace zqt {
namespace {

static_assert(std::endian::native == std::endian::little, "the record is written in memory order");

template <class T>
void Put(std::string& record, std::size_t offset, T value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

template <class T>
T Take(std::string_view record, std::size_t offset) {
  T value{};
  std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

}  // namespace

void InitExtraCalcState(TExtraCalcState& state) {
  state = TExtraCalcState{};
  const double today = Today();
  state.DateFirst = today - 100;
  state.DateLast = today;
  state.DayCount = 100;
  state.PvFvFirst = today;
  state.PvFvLast = today + 365;
}

bool InitExtraCalcState(TExtraCalcState& state, std::string_view record) {
  if (record.size() != kExtraCalcStateSize) return false;
  TExtraCalcState s;
  s.DateFirst = Take<double>(record, 0);
  s.DateLast = Take<double>(record, 8);
  s.IncludeFirst = Take<std::uint8_t>(record, 16) != 0;
  s.IncludeLast = Take<std::uint8_t>(record, 17) != 0;
  s.DayCount = Take<std::int32_t>(record, 20);
  s.LoanPrincipal = Take<double>(record, 24);
  s.LoanRate = Take<double>(record, 32);
  s.LoanCount = Take<std::int32_t>(record, 40);
  s.LoanPerYear = Take<std::int32_t>(record, 44);
  s.MortgagePrincipal = Take<double>(record, 48);
  s.MortgageRate = Take<double>(record, 56);
  s.MortgageMonths = Take<std::int32_t>(record, 64);
  s.MortgagePerMonth = Take<std::int32_t>(record, 68);
  s.PvFvKind = Take<std::uint8_t>(record, 72);
  s.PvFvBase = Take<double>(record, 80);
  s.PvFvRate = Take<double>(record, 88);
  s.PvFvPeriods = Take<std::int32_t>(record, 96);
  s.PvFvPayment = Take<double>(record, 104);
  s.PvFvTiming = Take<std::uint8_t>(record, 112);
  s.PvFvEntry = Take<std::uint8_t>(record, 113);
  s.PvFvUnits = Take<std::uint16_t>(record, 114);
  s.PvFvFirst = Take<double>(record, 120);
  s.PvFvLast = Take<double>(record, 128);
  s.PvFvPeriodKind = Take<std::uint8_t>(record, 136);
  state = s;
  return true;
}

std::string ExtraCalcStateRecord(const TExtraCalcState& state) {
  std::string record(kExtraCalcStateSize, '\0');
  Put(record, 0, state.DateFirst);
  Put(record, 8, state.DateLast);
  Put<std::uint8_t>(record, 16, state.IncludeFirst ? 1 : 0);
  Put<std::uint8_t>(record, 17, state.IncludeLast ? 1 : 0);
  Put(record, 20, state.DayCount);
  Put(record, 24, state.LoanPrincipal);
  Put(record, 32, state.LoanRate);
  Put(record, 40, state.LoanCount);
  Put(record, 44, state.LoanPerYear);
  Put(record, 48, state.MortgagePrincipal);
  Put(record, 56, state.MortgageRate);
  Put(record, 64, state.MortgageMonths);
  Put(record, 68, state.MortgagePerMonth);
  Put(record, 72, state.PvFvKind);
  Put(record, 80, state.PvFvBase);
  Put(record, 88, state.PvFvRate);
  Put(record, 96, state.PvFvPeriods);
  Put(record, 104, state.PvFvPayment);
  Put(record, 112, state.PvFvTiming);
  Put(record, 113, state.PvFvEntry);
  Put(record, 114, state.PvFvUnits);
  Put(record, 120, state.PvFvFirst);
  Put(record, 128, state.PvFvLast);
  Put(record, 136, state.PvFvPeriodKind);
  return record;
}

std::string ExtraCalcStateToHex(const TExtraCalcState& state) {
  const std::string record = ExtraCalcStateRecord(state);
  return PackBufferToHex(record.data(), record.size());
}

bool ExtraCalcStateFromHex(std::string_view text, TExtraCalcState& state) {
  MemoryStream unpacked;
  if (!UnpackHexToStream(text, unpacked)) return false;
  return InitExtraCalcState(state, unpacked.Data());
}

}  // namespace zqt
