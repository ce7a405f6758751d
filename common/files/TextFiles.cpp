/*
 * Reads and writes whole text files. LoadTextFile turns a file's bytes into UTF-8 text.
 * SaveTextFile rewrites every line break as CR LF and passes the result to WriteFileAtomic.
 */
#include "common/files/TextFiles.h"

#include <fstream>
#include <sstream>

#include "common/text/Html.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/Utf8.h"

namespace zqt {
namespace {

std::string ReadAll(const std::string& fileName, bool& ok) {
  std::ifstream in(fileName, std::ios::binary);
  // A failure to open is the only read error noticed; an existing empty file also gives an empty
  // text.
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

}  // namespace

std::string LoadTextFile(const std::string& fileName) {
  bool ok = false;
  std::string bytes = ReadAll(fileName, ok);
  if (!ok) return {};
  // A UTF-8 byte-order mark is removed before the check, so it never reaches callers.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  if (IsValidUtf8(bytes)) return bytes;
  return Cp1252ToUtf8(bytes);
}

bool SaveTextFile(const std::string& text, const std::string& fileName) {
  // Lines end at CR LF, a lone CR or a lone LF; each is written with CR LF.
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) {
      out.append(text, i, std::string::npos);
      out += CrLf;
      break;
    }
    out.append(text, i, end - i);
    out += CrLf;
    i = end + 1;
    // CR LF counts as one break. "a\r\nb" gives "a\r\nb\r\n", "a\n" gives "a\r\n", and an empty
    // text writes an empty file.
    if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  return WriteFileAtomic(fileName, out);
}

}  // namespace zqt
