// Writes small valid inputs for the system-file fuzzer: `system_file_seeds
// <folder>` puts there a whole system file enciphered with the fuzz key, its
// plain body, and a body of empty tables.
#include <cstdio>
#include <string>

#include "app/sysfile/SystemFile.h"
#include "app/sysfile/SystemFileSource.h"
#include "common/packed/SectionStream.h"

namespace {

const zqt::PackKey kKey{"fuzz key", 0xF0220000u};

bool Save(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

constexpr const char* kSource =
    "[file]\nSystemName=Fuzz\nBuild=3\nGuid={G}\nLUF=/l\nRUF=https://r\n"
    "[Prd]\nName|AppCode|UKey|Pub|InstallDate\nZopal|ZQT|1|True|2026-11-30 09:30\n"
    "[Csp]\nToken|Master|iRelPath|ChildPath|iMaster\nRATES|ZQT|1|Rates|1\n"
    "[Dat]\nUkey|Menu|Default Rate\n7|Cash|4.35\n"
    "[Bld]\nMaster|BuildNo\n1|12\n"
    "[Bmp]\nUkey|Image\n1|@picture:4x4:FF0000:0000FF\n"
    "[Sys]\niCSlice|iOvla|iAbout|iWhiteout\n1|1|1|1\n";

// The body with its two records cut short (a reader takes what a record
// section holds), so that a plain body fits the fuzzer's input length.
std::string ShortBody(const zqt::SystemFileBody& body) {
  zqt::MemoryStream full;
  zqt::WriteSystemBody(full, body);
  full.Seek(0);
  zqt::MemoryStream out;
  zqt::SectionHeader header;
  while (zqt::ReadSectionHeader(full, header, false)) {
    std::string payload = full.ReadBytes(static_cast<std::size_t>(header.length));
    if (header.id <= 2 && payload.size() > 1100) payload.resize(1100);
    zqt::WriteSectionHeader(out, header.id, static_cast<std::int32_t>(payload.size()));
    out.Write(payload);
  }
  return out.Data();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: system_file_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  zqt::SysFileHeader header;
  zqt::SystemFileBody body;
  if (!zqt::ParseSystemFileSource(kSource, folder, header, body).empty()) return 1;
  zqt::SystemFileBody empty;
  const bool ok = Save(folder, "file.datz", zqt::SystemFileBytes(kKey, header, body)) &&
                  Save(folder, "body.bin", ShortBody(body)) &&
                  Save(folder, "empty-body.bin", ShortBody(empty));
  return ok ? 0 : 1;
}
