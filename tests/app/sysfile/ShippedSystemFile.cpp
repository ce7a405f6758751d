#include "ShippedSystemFile.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "platform/AtomicFile.h"

namespace zqt::test {

namespace fs = std::filesystem;

fs::path SystemFileTool() { return fs::path(ZQT_ROOT_DIR).parent_path() / "make_system_file"; }

int RunSystemFileTool(const std::string& arguments) {
  const std::string command = "\"" + SystemFileTool().string() + "\" " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool MakeShippedSystemFile(const fs::path& file, const std::string& passphrase) {
  const fs::path keys = file.parent_path() / ("keys-" + passphrase + ".ini");
  char check[16];
  std::snprintf(check, sizeof check, "%08X", static_cast<unsigned>(kTestCipherCheck));
  if (!WriteFileAtomic(keys, "[Keys]\nSystemPassphrase=" + passphrase + "\nCipherCheck=" + check + "\n"))
    return false;
  const int code = RunSystemFileTool("\"" ZQT_SOURCE_DIR "/resources/system/system-data.txt\" \"" +
                                     file.string() + "\" --keys \"" + keys.string() + "\"");
  fs::remove(keys);
  return code == 0;
}

}  // namespace zqt::test
