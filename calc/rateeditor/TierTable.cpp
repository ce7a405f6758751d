#include "calc/rateeditor/TierTable.h"

#include <cmath>

#include "common/dates/DateDisplayFormat.h"
#include "platform/Utf8.h"

namespace zqt {
namespace {

// Room the grid gives a typed comment; the file keeps only its first 64
// characters, so what is cut is decided when the file is written.
constexpr int kCommentsRoom = 255;

}  // namespace

TTierTable::TTierTable() : table_("Int") {
  MemField& rate = table_.AddField("Rate", FieldKind::Float);
  rate.SetDisplayLabel("% Rate");
  MemField& from = table_.AddField("DFrom", FieldKind::DateTime);
  from.SetDisplayLabel("Date That~It Started");
  from.SetDisplayFormat(DateDisplayFormat());
  table_.AddField("Comments", FieldKind::String, kCommentsRoom);
  table_.FieldByName("RecId").SetVisible(false);
  table_.SetSortedField("DFrom");
  table_.Open();
  table_.Events().AfterPost = [this](MemTable&) { Changed(); };
  table_.Events().AfterDelete = [this](MemTable&) { Changed(); };
}

void TTierTable::Changed() {
  if (!loading_ && onChanged_) onChanged_();
}

void TTierTable::Clear() {
  loading_ = true;
  table_.EmptyTable();
  loading_ = false;
}

bool TTierTable::AddRow(double dFrom, double rate, const std::string& comments) {
  try {
    table_.Append();
    table_.FieldByName("DFrom").SetAsDateTime(dFrom);
    table_.FieldByName("Rate").SetAsFloat(rate);
    table_.FieldByName("Comments").SetAsString(comments);
    table_.Post();
    return true;
  } catch (const MemTableError&) {
    if (table_.State() == DataSetState::Insert || table_.State() == DataSetState::Edit) table_.Cancel();
    return false;
  }
}

int TTierTable::Load(const std::vector<InterestTier>& tiers) {
  loading_ = true;
  int added = 0;
  for (const InterestTier& tier : tiers) {
    if (!std::isfinite(tier.DFrom) || !std::isfinite(tier.Rate)) continue;
    if (AddRow(tier.DFrom, tier.Rate, tier.Comments)) ++added;
  }
  loading_ = false;
  if (!table_.IsEmpty()) table_.Last();
  return added;
}

void TTierTable::AddTier(double dFrom, double rate, const std::string& comments) {
  AddRow(dFrom, rate, comments);
}

std::vector<InterestTier> TTierTable::Tiers() const {
  std::vector<InterestTier> tiers;
  const int rate = table_.FieldIndex("Rate");
  const int from = table_.FieldIndex("DFrom");
  const int comments = table_.FieldIndex("Comments");
  const int rows = table_.RecordCount();
  tiers.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    InterestTier tier;
    const MemValue& r = table_.ValueAt(row, rate);
    const MemValue& d = table_.ValueAt(row, from);
    const MemValue& c = table_.ValueAt(row, comments);
    if (const double* v = std::get_if<double>(&r)) tier.Rate = *v;
    if (const MemDate* v = std::get_if<MemDate>(&d)) tier.DFrom = v->days;
    if (const std::string* v = std::get_if<std::string>(&c)) {
      tier.Comments = v->substr(0, Utf8PrefixSize(*v, static_cast<std::size_t>(kRateCommentsWidth)));
    }
    tiers.push_back(std::move(tier));
  }
  return tiers;
}

}  // namespace zqt
