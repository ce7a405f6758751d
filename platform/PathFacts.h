// What the system says of a path before the program trusts what lies there:
// whether it exists, its kind, its permission bits and its owner. A file that
// decides what the program does (a key file, a program to start) is used only
// when nobody but its owner, or root, can change it. The facts come from a
// source that tests replace, since a test run as root cannot make the system
// refuse it anything by file modes.
#pragma once

#include <functional>
#include <string>

namespace zqt {

struct PathFacts {
  bool exists = false;
  bool isRegular = false;
  bool isDirectory = false;
  unsigned mode = 0;   // the permission bits with set-id and sticky (07777)
  unsigned owner = 0;  // the owner's user id
  // The system's reason (an errno value) when the facts could not be read;
  // `exists` is then false and the other facts say nothing. 0 when there is
  // none to give.
  int error = 0;
};

// The facts of a path as stat() gives them (links followed); none, with the
// reason, when they cannot be read. A path whose facts cannot be read is not
// to be trusted: it may exist and belong to anyone.
PathFacts StatPath(const std::string& path);

// Where the facts come from: StatPath, or a test's own.
using PathFactsSource = std::function<PathFacts(const std::string& path)>;

// The user id the program runs as (effective).
unsigned CurrentUserId();

// True when someone other than the owner may write the path (group or others
// write bits).
inline bool WritableByOthers(const PathFacts& facts) { return (facts.mode & 022u) != 0; }
// True when someone other than the owner may read the path.
inline bool ReadableByOthers(const PathFacts& facts) { return (facts.mode & 044u) != 0; }
// True when the owner is `user` or root: nobody else can change its bits.
inline bool OwnedByUserOrRoot(const PathFacts& facts, unsigned user) {
  return facts.owner == user || facts.owner == 0;
}

}  // namespace zqt
