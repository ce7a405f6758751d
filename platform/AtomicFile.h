// Atomic file replacement. Every file the program replaces (rate files, INI
// rewrites, copies, downloads) is first written in full to a temporary file in
// the target's own folder, flushed to disk, and then renamed over the target, so
// a crash or a failed write never leaves a half-written file and never loses the
// old one. A replaced file keeps the permission bits of the file it replaces; a
// new file gets the usual ones (0666 less the umask) unless a mode is given.
// When the target is a symbolic link, the file it points to is replaced. The
// temporary file is named ".<name>.tmp-XXXXXX"; a write killed before its
// rename leaves one behind, and the next write of that target removes such
// leftovers once they are a minute old.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zqt {

// The step of a replacement that failed.
enum class AtomicStep {
  None,     // all is well
  Create,   // the temporary file could not be created (missing folder, no rights)
  Write,    // writing or flushing the temporary file failed (disk full, ...)
  Replace,  // the temporary file could not be renamed over the target
  Read,     // CopyFileAtomic: the source could not be read
};

struct AtomicError {
  AtomicStep step = AtomicStep::None;
  std::string message;  // empty when all is well
};

// Writes `bytes` as the whole new content of `target`. `mode` < 0 keeps the
// mode of an existing target (0666 less umask for a new one).
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                     AtomicError* error = nullptr, int mode = -1);

// Copies `source` over `target` atomically (read whole, then WriteFileAtomic).
// A source that cannot be read fails with step Read and leaves the target alone.
bool CopyFileAtomic(const std::filesystem::path& source, const std::filesystem::path& target,
                    AtomicError* error = nullptr, int mode = -1);

// Reads a whole regular file into `bytes`; false when it cannot be read.
bool ReadFileBytes(const std::filesystem::path& file, std::string& bytes);

// A replacement written in pieces: open, write as often as needed, then commit.
// Destroying it without a commit removes the temporary file and leaves the
// target untouched.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path target, int mode = -1);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool open();
  bool write(std::string_view bytes);
  bool commit();   // flush, sync, rename over the target, sync the folder
  void discard();  // drop the temporary file

  bool hasError() const { return error_.step != AtomicStep::None; }
  const AtomicError& error() const { return error_; }
  const std::string& errorString() const { return error_.message; }
  const std::filesystem::path& target() const { return target_; }

 private:
  bool fail(AtomicStep step, const std::string& what, int err);

  std::filesystem::path target_;  // the file to replace (links resolved on open)
  std::filesystem::path tempPath_;
  int mode_ = -1;
  int fd_ = -1;
  AtomicError error_;
};

// Test seam: a hook asked before each step; returning true makes that step fail
// as if the system had refused it. Install with ScopedAtomicFault in tests.
using AtomicFaultHook = std::function<bool(AtomicStep step, const std::filesystem::path& target)>;
void SetAtomicFaultHook(AtomicFaultHook hook);

class ScopedAtomicFault {
 public:
  explicit ScopedAtomicFault(AtomicFaultHook hook) { SetAtomicFaultHook(std::move(hook)); }
  ~ScopedAtomicFault() { SetAtomicFaultHook(nullptr); }
  ScopedAtomicFault(const ScopedAtomicFault&) = delete;
  ScopedAtomicFault& operator=(const ScopedAtomicFault&) = delete;
};

}  // namespace zqt
