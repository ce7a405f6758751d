// libFuzzer entry for the section stream: arbitrary bytes read as a container
// of sections, plain and packed, by every reader, and as the three-section
// form of a packed file. Nothing may crash, hang, read outside a buffer or
// raise, and no reader may leave the container outside its bounds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/packed/SectionObjects.h"
#include "common/packed/SectionStream.h"
#include "common/table/MemTable.h"
#include "common/text/MyStringList.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckBounds(const zqt::Stream& stream) {
  Check(stream.Position() >= 0 && stream.Position() <= stream.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const zqt::PackKey key{"fuzz key", 0xF0220000u};

  // The three-section form, with and without passphrase.
  for (const bool keyed : {false, true}) {
    zqt::MemoryStream container(bytes);
    zqt::MemoryStream header;
    zqt::MemoryStream body;
    zqt::MemoryStream extra;
    zqt::RWPlainSection(container, &header, zqt::kSectionRead, 0);
    zqt::RWPackedSection(container, &body, zqt::kSectionRead, keyed ? key : zqt::PackKey{},
                         zqt::CompressionMode::Normal, 1);
    zqt::RWPlainSection(container, &extra, zqt::kSectionRead, 2);
    CheckBounds(container);
    Check(header.Position() == 0 && body.Position() == 0 && extra.Position() == 0);
  }

  // Sections one after the other, each kind of object.
  {
    zqt::MemoryStream container(bytes);
    char buffer[24] = {};
    std::string text;
    zqt::MemoryStream stream;
    zqt::StringList list;
    std::vector<std::string> lines;
    zqt::MemTable table;
    for (int round = 0; round < 4 && container.Remaining() > 0; ++round) {
      zqt::RWRawSection(container, zqt::SectionBuffer{buffer, sizeof buffer}, 1, zqt::kSectionRead);
      zqt::RWObjSection(container, &text, 2, zqt::kSectionRead);
      zqt::RWObjSection(container, &stream, 3, zqt::kSectionRead);
      zqt::RWObjSection(container, &list, 4, zqt::kSectionRead);
      zqt::RWObjSection(container, &lines, 5, zqt::kSectionRead);
      zqt::RWObjSection(container, &table, 6, zqt::kSectionRead);
      zqt::RWSection(container, {}, 7, true, zqt::kSectionRead);
      CheckBounds(container);
    }
  }

  // Peeking and restoring never moves the container.
  {
    zqt::MemoryStream container(bytes);
    zqt::MemoryStream target;
    zqt::ReadNextSection(container, &target, true, zqt::PackKey{}, zqt::CompressionMode::Stored);
    Check(container.Position() == 0);
  }
  return 0;
}
