// libFuzzer entry for the table stream: arbitrary bytes are loaded into a
// table that has a field of most kinds, and into a table that makes its
// fields from the stream first. Whatever the bytes, nothing may crash, hang
// or read outside a buffer; the one error a damaged stream may raise is
// "The data is incorrect". Whatever loaded must save and load again to as
// many rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/streams/Stream.h"
#include "common/table/MemTable.h"
#include "common/table/MemTableStream.h"

namespace {

void AddFields(zqt::MemTable& t) {
  using zqt::FieldKind;
  t.AddField("sName", FieldKind::String, 12);
  t.AddField("iNum", FieldKind::Integer);
  t.AddField("nSmall", FieldKind::SmallInt);
  t.AddField("wWord", FieldKind::Word);
  t.AddField("bFlag", FieldKind::Boolean);
  t.AddField("fAmt", FieldKind::Float);
  t.AddField("cMoney", FieldKind::Currency);
  t.AddField("dDay", FieldKind::Date);
  t.AddField("tAt", FieldKind::DateTime);
  t.AddField("mNote", FieldKind::Memo);
  t.AddField("xData", FieldKind::Blob);
  t.AddField("sWide", FieldKind::WideString, 6);
  t.AddField("kBcd", FieldKind::Bcd);
}

// A load that meets damage it reports: anything else escaping is a fault.
bool LoadOrReport(zqt::MemTable& t, zqt::Stream& s) {
  try {
    zqt::LoadMemTableFromStream(t, s);
    return true;
  } catch (const zqt::MemTableDataError&) {
    return false;
  }
}

void CheckSavedAgain(const zqt::MemTable& t) {
  zqt::MemoryStream saved;
  zqt::SaveMemTableToStream(t, saved);
  saved.Seek(0);
  zqt::MemTable again;
  for (const zqt::MemFieldDef& def : t.FieldDefs()) again.AddField(def);
  zqt::LoadMemTableFromStream(again, saved);
  if (again.StoredRowCount() != t.StoredRowCount()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  zqt::MemTable fixed;
  AddFields(fixed);
  zqt::MemoryStream s1(bytes);
  if (LoadOrReport(fixed, s1)) CheckSavedAgain(fixed);

  zqt::MemTable made;
  zqt::MemoryStream s2(bytes);
  try {
    zqt::CreateFieldsFromStream(made, s2);
  } catch (const zqt::MemTableDataError&) {
    return 0;
  }
  if (LoadOrReport(made, s2)) CheckSavedAgain(made);
  return 0;
}
