// Writes small valid inputs for the packed-format fuzzers: `packed_seeds
// <sections|codec|hex|table> <folder>` fills the folder with containers of
// sections, packed streams, packed hex texts or table streams.
#include <cstdio>
#include <string>
#include <vector>

#include "common/packed/PackedHexText.h"
#include "common/packed/SectionObjects.h"
#include "common/packed/SectionStream.h"
#include "common/table/MemTable.h"
#include "common/table/MemTableStream.h"
#include "common/text/MyStringList.h"

namespace {

const zqt::PackKey kKey{"fuzz key", 0xF0220000u};

bool Save(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

void FillTable(zqt::MemTable& table) {
  table.AddField("sName", zqt::FieldKind::String, 20);
  table.AddField("fRate", zqt::FieldKind::Float);
  table.AddField("iDays", zqt::FieldKind::Integer);
  table.AddField("dFrom", zqt::FieldKind::Date);
  table.AddField("bOn", zqt::FieldKind::Boolean);
  table.AddField("mNote", zqt::FieldKind::Memo);
  table.Open();
  table.AppendRow(
      {{}, std::string("Standard"), 7.25, std::int64_t{365}, zqt::MemDate{45000}, true, std::string("note")});
  table.AppendRow({{}, std::string("Overdraft"), 12.5, std::int64_t{360}, {}, false, {}});
}

std::string TableBytes() {
  zqt::MemTable table;
  FillTable(table);
  zqt::MemoryStream stream;
  zqt::SaveMemTableToStream(table, stream);
  return stream.Take();
}

std::string ThreeSections(const zqt::PackKey& key, zqt::CompressionMode mode) {
  zqt::MemoryStream container;
  zqt::MemoryStream header("sysh");
  zqt::MemoryStream body;
  zqt::MemoryStream record("record");
  zqt::RWPlainSection(body, &record, zqt::kSectionWrite, 1);
  zqt::MemoryStream extra;
  zqt::RWPlainSection(container, &header, zqt::kSectionWrite, 0);
  zqt::RWPackedSection(container, &body, zqt::kSectionWrite, key, mode, 1);
  zqt::RWPlainSection(container, &extra, zqt::kSectionWrite, 2);
  return container.Take();
}

std::string EveryObject() {
  zqt::MemoryStream container;
  char buffer[8] = "record";
  std::string text = "{\\rtf1 tip\\par}";
  zqt::MemoryStream stream("stream");
  zqt::StringList list;
  list.Add("one");
  std::vector<std::string> lines = {"a", "b"};
  zqt::MemTable table;
  FillTable(table);
  zqt::RWObjSection(container, zqt::SectionBuffer{buffer, sizeof buffer}, 1, zqt::kSectionWrite);
  zqt::RWObjSection(container, &text, 2, zqt::kSectionWrite);
  zqt::RWObjSection(container, &stream, 3, zqt::kSectionWrite);
  zqt::RWObjSection(container, &list, 4, zqt::kSectionWrite);
  zqt::RWObjSection(container, &lines, 5, zqt::kSectionWrite);
  zqt::RWObjSection(container, &table, 6, zqt::kSectionWrite);
  zqt::RWObjSection(container, {}, 7, zqt::kSectionWrite);
  return container.Take();
}

std::string Packed(const std::string& plain, const zqt::PackKey& key) {
  std::string packed;
  zqt::PackBytes(plain, packed, zqt::CompressionMode::Normal, key);
  return packed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <sections|codec|hex|table> <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::string kind = argv[1];
  const std::string folder = argv[2];
  const std::string sample = "Rate 7.25% from 01/07/2024\r\nRate 6.9% from 01/01/2025\r\n";
  bool ok = true;
  if (kind == "sections") {
    ok = Save(folder, "plain", ThreeSections(zqt::PackKey{}, zqt::CompressionMode::Normal)) &&
         Save(folder, "keyed", ThreeSections(kKey, zqt::CompressionMode::Maximum)) &&
         Save(folder, "objects", EveryObject());
  } else if (kind == "codec") {
    ok = Save(folder, "plain", Packed(sample, zqt::PackKey{})) &&
         Save(folder, "keyed", Packed(sample, kKey)) &&
         Save(folder, "table", Packed(TableBytes(), zqt::PackKey{}));
  } else if (kind == "hex") {
    const std::string record = "term=36;rate=7.25";
    ok = Save(folder, "plain", zqt::PackBufferToHex(record.data(), record.size())) &&
         Save(folder, "keyed", zqt::PackBufferToHex(record.data(), record.size(), kKey)) &&
         Save(folder, "text", zqt::TextToHex(sample));
  } else if (kind == "table") {
    ok = Save(folder, "table", TableBytes());
  } else {
    std::fprintf(stderr, "unknown kind: %s\n", kind.c_str());
    return 2;
  }
  if (!ok) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
