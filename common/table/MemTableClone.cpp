#include "common/table/MemTableClone.h"

#include <utility>

#include "common/dates/IntlSettings.h"
#include "common/table/MemDataCopy.h"
#include "common/table/MemTable.h"
#include "common/text/Strings.h"

namespace zqt {

namespace {

bool Has(std::uint32_t options, std::uint32_t bits) { return (options & (cloAllEvents | bits)) != 0; }

void CopyEvents(const MemTable& source, MemTable& target, std::uint32_t options) {
  const MemTableEvents& from = source.Events();
  MemTableEvents& to = target.Events();
  if (Has(options, cloNewRecord)) to.OnNewRecord = from.OnNewRecord;
  if (Has(options, cloBeforeDelete)) to.BeforeDelete = from.BeforeDelete;
  if (Has(options, cloBeforeInsert)) to.BeforeInsert = from.BeforeInsert;
  if (Has(options, cloBeforeScroll)) to.BeforeScroll = from.BeforeScroll;
  if (Has(options, cloBeforePost)) to.BeforePost = from.BeforePost;
  if (Has(options, cloBeforeCancel)) to.BeforeCancel = from.BeforeCancel;
  if (Has(options, cloAfterCancel)) to.AfterCancel = from.AfterCancel;
  if (Has(options, cloAfterInsert)) to.AfterInsert = from.AfterInsert;
  if (Has(options, cloAfterScroll)) to.AfterScroll = from.AfterScroll;
  if (Has(options, cloAfterDelete)) to.AfterDelete = from.AfterDelete;
  if (Has(options, cloAfterPost)) to.AfterPost = from.AfterPost;
  if (Has(options, cloCalcFields | cloCalcFieldsToo)) target.SetOnCalcFields(from.OnCalcFields);
  if (Has(options, cloFilterRecord)) target.SetOnFilterRecord(from.OnFilterRecord);
}

}  // namespace

std::unique_ptr<MemTable> CloneMemDataStructure(MemTable& source, std::uint32_t options,
                                                const std::string& name, bool copyRows) {
  auto clone = std::make_unique<MemTable>(name);
  source.Open();
  for (int i = 1; i < source.FieldCount(); ++i) {
    const MemField& f = source.Field(i);
    if (SameText(f.FieldName(), "RecId")) continue;
    MemFieldDef def;
    def.name = f.FieldName();
    def.kind = f.Kind();
    def.role = f.Def().role;
    if (!f.ComponentName().empty()) def.componentName = "_" + f.ComponentName();
    def.editMask = f.EditMask();
    def.visible = f.Visible();
    def.displayLabel = f.Def().displayLabel;
    def.displayWidth = f.DisplayWidth();
    if (IsTextKind(f.Kind()) || IsBlobKind(f.Kind())) def.size = f.Size();
    if (f.Kind() == FieldKind::Date || f.Kind() == FieldKind::DateTime)
      def.displayFormat = (options & cloKeepDateFormats) ? f.DisplayFormat() : "ddd " + DisplayDateFormat();
    clone->AddField(std::move(def));
  }
  clone->SetSortOptions(source.GetSortOptions());
  clone->SetSortedField(source.SortedField());
  clone->Open();
  CopyEvents(source, *clone, options);
  clone->SetFiltered(source.Filtered());
  if (copyRows || (options & cloCopyRows)) CopyRows(source, *clone);
  return clone;
}

std::unique_ptr<MemTable> NewMemDataLike(MemTable& source, std::uint32_t options) {
  return CloneMemDataStructure(source, options, {}, false);
}

}  // namespace zqt
