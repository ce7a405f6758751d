// An INI settings file with the semantics Windows gives its profile files: a
// file of "[Section]" lines each followed by "Key=Value" lines. Section and key
// names are matched without regard to case (ASCII), the first of duplicate names
// wins, blanks around names and values are ignored, and a value enclosed in a
// matching pair of double or single quotes is read without them. Writing keeps
// the order of sections and keys and every comment or unknown line of the file;
// each write goes straight to disk by an atomic replace of the whole file (a
// beginUpdate()/endUpdate() pair gathers many writes into one replace), and a
// write that fails returns false. Files are written in UTF-8; a file that is not
// valid UTF-8 is read as Windows-1252. The file is read again whenever it changed
// on disk since it was last read, so several IniFile objects on one file, or
// another program writing it, see each other's changes as Windows callers would.
// A line ends at LF, CR LF or a lone CR, and what a line says ends at a NUL
// byte: the reader never hands out a name or value that the writer refuses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zqt {

class IniFile {
 public:
  // `fileMode` >= 0: the permission bits the file is written with (0600 for a
  // file holding a secret), also when it replaces a file of other bits;
  // otherwise an existing file keeps its bits and a new one gets 0666 less
  // the umask.
  explicit IniFile(std::string fileName, int fileMode = -1);

  // True when a value can stand in the file as it is: it holds no line break
  // (CR or LF) and no NUL. Every value the reader gives passes.
  static bool CanHoldValue(std::string_view value);

  const std::string& fileName() const { return fileName_; }

  // Reading. A missing file reads as an empty one.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // Decimal, or hexadecimal after "$" or "0x" (an optional sign first); the
  // default when the key is missing or its value is no 32-bit integer.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
  // ReadInteger(default ? 1 : 0) != 0.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // Key names of a section, as spelled in the file, in file order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // Section names, as spelled in the file, in file order, each once.
  std::vector<std::string> ReadSections() const;
  // "Key=Value" lines of a section in file order, values as ReadString gives them.
  std::vector<std::string> ReadSectionValues(std::string_view section) const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  // Writing: true when the file on disk holds the change. A name or value that
  // would break the file's line structure (one that CanHoldValue refuses; a
  // key holding '=' or starting with '[' or ';'; a section holding ']') is
  // refused with false and errorString() says so.
  // The folder must exist; the file is created when missing.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
  bool DeleteKey(std::string_view section, std::string_view key);
  bool EraseSection(std::string_view section);

  // Gathers writes: between beginUpdate() and the matching endUpdate() changes
  // are kept in memory (writes answer true) and endUpdate() writes them in one
  // replace, answering whether that succeeded. Pairs may nest.
  void beginUpdate();
  bool endUpdate();

  // Text of the last failure; empty after a successful operation.
  const std::string& errorString() const { return error_; }

 private:
  struct Line {
    std::string text;   // the line as read or as made (without line break)
    int kind = 0;       // 0 other (blank, comment, unknown), 1 section header, 2 key=value
    std::string name;   // section name or key name (trimmed)
    std::string value;  // key lines: the trimmed value as stored
  };
  struct Stamp {
    bool exists = false;
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const Stamp&) const = default;
  };

  void refresh() const;
  void load() const;
  bool flush();
  bool commitChange();
  static Stamp stampOf(const std::string& fileName);
  int findSection(std::string_view section) const;  // index of header line or -1
  int sectionEnd(int headerIndex) const;            // index after the section's last line
  int findKey(int headerIndex, std::string_view key) const;

  std::string fileName_;
  int fileMode_ = -1;
  mutable std::vector<Line> lines_;
  mutable Stamp stamp_;
  mutable bool loaded_ = false;
  int updateDepth_ = 0;
  bool dirty_ = false;
  mutable std::string error_;
};

}  // namespace zqt
