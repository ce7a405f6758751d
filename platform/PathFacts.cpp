#include "platform/PathFacts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zqt {

PathFacts StatPath(const std::string& path) {
  PathFacts facts;
  struct stat st {};
  if (path.empty()) {
    facts.error = ENOENT;
    return facts;
  }
  if (::stat(path.c_str(), &st) != 0) {
    facts.error = errno;
    return facts;
  }
  facts.exists = true;
  facts.isRegular = S_ISREG(st.st_mode);
  facts.isDirectory = S_ISDIR(st.st_mode);
  facts.mode = static_cast<unsigned>(st.st_mode & 07777);
  facts.owner = static_cast<unsigned>(st.st_uid);
  return facts;
}

unsigned CurrentUserId() { return static_cast<unsigned>(::geteuid()); }

}  // namespace zqt
