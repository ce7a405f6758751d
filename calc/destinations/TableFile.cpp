#include "calc/destinations/TableFile.h"

#include <filesystem>

#include "calc/RepInt.h"
#include "common/files/Paths.h"
#include "common/text/CursorStack.h"
#include "common/text/Strings.h"
#include "platform/AtomicFile.h"

namespace zqt {

namespace {

constexpr const char* kCrLf = "\r\n";

}  // namespace

bool IsCsvFileName(std::string_view fileName) {
  const std::string ext = std::filesystem::path(fileName).extension().string();
  return SameText(ext, ".csv");
}

std::string TableFileText(TRepInt& engine, bool csv) {
  const int mode = csv ? kCsvMode : kTabMode;
  std::string out;
  if (!csv) {
    if (const TRepInput* rq = engine.Request()) out += rq->Title;
    out += kCrLf;
  }
  out += engine.HeadingText(mode);
  out += kCrLf;
  engine.ClearRemembered();
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) {
    if (csv && (l->Flags & lfText)) continue;
    out += engine.LineToText(*l, mode);
    out += kCrLf;
  }
  return out;
}

bool WriteTableFile(TRepInt& engine, const std::string& fileName, std::string& error) {
  CursorGuard busy;
  error.clear();
  const std::string text = TableFileText(engine, IsCsvFileName(fileName));
  ForceFileFolder(fileName);
  AtomicError failure;
  if (!WriteFileAtomic(fileName, text, &failure)) {
    error = failure.message.empty() ? "Cannot write \"" + fileName + "\"" : failure.message;
    return false;
  }
  return true;
}

std::string ClipboardReportText(TRepInt& engine) {
  CursorGuard busy;
  engine.ClearRemembered();
  std::string out = engine.HeadingText(kTabMode);
  out += kCrLf;
  for (const TIntLine* l = engine.Lines.First(); l; l = l->Next) {
    out += engine.LineToText(*l, kTabMode);
    out += kCrLf;
  }
  return out;
}

}  // namespace zqt
