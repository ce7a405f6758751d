// libFuzzer entry for the RTF reader: arbitrary bytes are read as rich text.
// Whatever the bytes, nothing may crash, hang or read outside a buffer, and a
// document that was read must come back unchanged when written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/richtext/RtfReader.h"
#include "common/richtext/RtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  zqt::RtfReader reader;
  reader.SetMaxSize(1u << 20);
  const zqt::RichDocument doc = reader.Read(input);
  if (!zqt::LooksLikeRtf(input) && !doc.Empty()) std::abort();
  const std::string rtf = zqt::RtfWriter().Write(doc);
  zqt::RtfReader again;
  const zqt::RichDocument back = again.Read(rtf);
  if (again.HasError() || !(back == doc)) std::abort();
  (void)doc.PlainText();
  return 0;
}
