#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

namespace zqt {
namespace fs = std::filesystem;

namespace {

AtomicFaultHook& FaultHook() {
  static AtomicFaultHook hook;
  return hook;
}

bool Injected(AtomicStep step, const fs::path& target) {
  const auto& hook = FaultHook();
  return hook && hook(step, target);
}

mode_t CurrentUmask() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

void SyncFolder(const fs::path& folder) {
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kTempRandomChars = 6;  // the XXXXXX of mkostemp
constexpr time_t kStaleAfterSeconds = 60;

bool IsTempRandomChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// True when `entry` is a temporary name that a write of `name` makes:
// "." + name + ".tmp-" + six letters or digits.
bool IsOurTemporaryOf(std::string_view entry, std::string_view name) {
  const std::size_t head = 1 + name.size() + kTempMarker.size();
  if (entry.size() != head + kTempRandomChars || entry.front() != '.') return false;
  if (entry.substr(1, name.size()) != name ||
      entry.substr(1 + name.size(), kTempMarker.size()) != kTempMarker)
    return false;
  for (char c : entry.substr(head))
    if (!IsTempRandomChar(c)) return false;
  return true;
}

// A write killed before its rename leaves its temporary file behind. The next
// write of the same target removes such leftovers: only regular files of ours
// with that target's temporary name, and only when untouched for a minute, so
// a write still running in another process keeps its file.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  const int dfd = ::dirfd(dir);
  const time_t now = ::time(nullptr);
  const uid_t me = ::geteuid();
  while (const dirent* e = ::readdir(dir)) {
    if (!IsOurTemporaryOf(e->d_name, name)) continue;
    struct stat st {};
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != me) continue;
    if (now - st.st_mtim.tv_sec < kStaleAfterSeconds) continue;
    ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

void SetAtomicFaultHook(AtomicFaultHook hook) { FaultHook() = std::move(hook); }

AtomicFile::AtomicFile(fs::path target, int mode) : target_(std::move(target)), mode_(mode) {}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail(AtomicStep step, const std::string& what, int err) {
  error_.step = step;
  error_.message = what + " \"" + target_.string() + "\"";
  if (err != 0) error_.message += ": " + std::string(std::strerror(err));
  discard();
  return false;
}

bool AtomicFile::open() {
  discard();
  error_ = {};
  // Replace what a link points to, not the link itself.
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target_, ec))) {
    const fs::path resolved = fs::weakly_canonical(target_, ec);
    if (!ec) target_ = resolved;
  }
  if (Injected(AtomicStep::Create, target_))
    return fail(AtomicStep::Create, "Cannot create a file beside", EACCES);

  fs::path folder = target_.parent_path();
  const std::string name = target_.filename().string();
  RemoveStaleTemporaries(folder, name);
  std::string tmpl = (folder.empty() ? fs::path(".") : folder).string() + "/." + name + ".tmp-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  fd_ = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd_ < 0) return fail(AtomicStep::Create, "Cannot create a file beside", errno);
  tempPath_ = buf.data();

  mode_t mode;
  struct stat st {};
  if (mode_ >= 0) {
    mode = static_cast<mode_t>(mode_);
  } else if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
  } else {
    mode = 0666 & ~CurrentUmask();
  }
  ::fchmod(fd_, mode);
  return true;
}

bool AtomicFile::write(std::string_view bytes) {
  if (fd_ < 0) {
    if (!hasError()) return fail(AtomicStep::Write, "File is not open for writing:", 0);
    return false;
  }
  if (Injected(AtomicStep::Write, target_)) return fail(AtomicStep::Write, "Cannot write", ENOSPC);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(AtomicStep::Write, "Cannot write", errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::commit() {
  if (fd_ < 0) {
    if (!hasError()) return fail(AtomicStep::Write, "File is not open for writing:", 0);
    return false;
  }
  if (Injected(AtomicStep::Write, target_)) return fail(AtomicStep::Write, "Cannot write", ENOSPC);
  if (::fsync(fd_) != 0) return fail(AtomicStep::Write, "Cannot write", errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(AtomicStep::Write, "Cannot write", errno);
  if (Injected(AtomicStep::Replace, target_)) return fail(AtomicStep::Replace, "Cannot replace", EACCES);
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0)
    return fail(AtomicStep::Replace, "Cannot replace", errno);
  tempPath_.clear();
  SyncFolder(target_.parent_path());
  return true;
}

void AtomicFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

bool WriteFileAtomic(const fs::path& target, std::string_view bytes, AtomicError* error, int mode) {
  AtomicFile file(target, mode);
  const bool ok = file.open() && file.write(bytes) && file.commit();
  if (error) *error = file.error();
  return ok;
}

bool ReadFileBytes(const fs::path& file, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

bool CopyFileAtomic(const fs::path& source, const fs::path& target, AtomicError* error, int mode) {
  std::string bytes;
  if (!ReadFileBytes(source, bytes)) {
    if (error) {
      error->step = AtomicStep::Read;
      error->message = "Cannot read \"" + source.string() + "\"";
    }
    return false;
  }
  return WriteFileAtomic(target, bytes, error, mode);
}

}  // namespace zqt
