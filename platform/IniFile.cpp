#include "platform/IniFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/Utf8.h"

namespace zqt {
namespace {

constexpr int kOther = 0;
constexpr int kSection = 1;
constexpr int kKey = 2;

std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

std::string Folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = Fold(c);
  return out;
}

// Lists names once, the first spelling kept. The folded names seen so far are
// kept in a hash set, so a file of a hundred thousand names lists in one pass.
class NameLister {
 public:
  void Add(const std::string& name) {
    if (seen_.insert(Folded(name)).second) names_.push_back(name);
  }
  std::vector<std::string> Take() { return std::move(names_); }

 private:
  std::unordered_set<std::string> seen_;
  std::vector<std::string> names_;
};

std::string Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return std::string(v.substr(1, v.size() - 2));
  return std::string(v);
}

bool HasLineBreak(std::string_view s) { return !IniFile::CanHoldValue(s); }

bool ParseInt32(std::string_view text, int32_t& out) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  uint64_t magnitude = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  if (base == 16) {
    // Hexadecimal texts name the 32-bit pattern: $FFFFFFFF is -1.
    if (magnitude > 0xFFFFFFFFull) return false;
    uint32_t bits = static_cast<uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    out = static_cast<int32_t>(bits);
    return true;
  }
  if (negative) {
    if (magnitude > 2147483648ull) return false;
    out = static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  } else {
    if (magnitude > 2147483647ull) return false;
    out = static_cast<int32_t>(magnitude);
  }
  return true;
}

}  // namespace

IniFile::IniFile(std::string fileName, int fileMode) : fileName_(std::move(fileName)), fileMode_(fileMode) {}

bool IniFile::CanHoldValue(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

IniFile::Stamp IniFile::stampOf(const std::string& fileName) {
  Stamp s;
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return s;
  s.exists = true;
  s.dev = static_cast<uint64_t>(st.st_dev);
  s.ino = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<uint64_t>(st.st_size);
  s.mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
  s.mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return s;
}

void IniFile::refresh() const {
  if (dirty_) return;  // gathered changes are not yet on disk: keep them
  if (loaded_ && stampOf(fileName_) == stamp_) return;
  load();
}

void IniFile::load() const {
  lines_.clear();
  stamp_ = stampOf(fileName_);
  loaded_ = true;
  std::string bytes;
  if (!ReadFileBytes(fileName_, bytes)) return;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (!IsValidUtf8(bytes)) bytes = Cp1252ToUtf8(bytes);

  // A line ends at LF, CR LF or a CR of its own, and its meaning ends at a NUL
  // byte, so no name or value read ever holds a character that WriteString
  // refuses: whatever is read can be written back. The bytes after a NUL stay
  // in the line's text and go back to the file unchanged.
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    const std::string_view raw(bytes.data() + start, end - start);
    Line line;
    line.text = std::string(raw);
    const std::string_view t = Trim(raw.substr(0, raw.find('\0')));
    if (!t.empty() && t.front() == '[') {
      const auto close = t.find(']');
      if (close != std::string_view::npos) {
        line.kind = kSection;
        line.name = std::string(Trim(t.substr(1, close - 1)));
      }
    } else if (!t.empty() && t.front() != ';') {
      const auto eq = t.find('=');
      if (eq != std::string_view::npos && !Trim(t.substr(0, eq)).empty()) {
        line.kind = kKey;
        line.name = std::string(Trim(t.substr(0, eq)));
        line.value = std::string(Trim(t.substr(eq + 1)));
      }
    }
    lines_.push_back(std::move(line));
    start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

int IniFile::findSection(std::string_view section) const {
  const std::string_view name = Trim(section);
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == kSection && SameName(lines_[i].name, name)) return static_cast<int>(i);
  return -1;
}

int IniFile::sectionEnd(int headerIndex) const {
  std::size_t i = static_cast<std::size_t>(headerIndex) + 1;
  while (i < lines_.size() && lines_[i].kind != kSection) ++i;
  return static_cast<int>(i);
}

int IniFile::findKey(int headerIndex, std::string_view key) const {
  const std::string_view name = Trim(key);
  const int end = sectionEnd(headerIndex);
  for (int i = headerIndex + 1; i < end; ++i)
    if (lines_[static_cast<std::size_t>(i)].kind == kKey &&
        SameName(lines_[static_cast<std::size_t>(i)].name, name))
      return i;
  return -1;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  refresh();
  const int s = findSection(section);
  if (s < 0) return std::string(defaultValue);
  const int k = findKey(s, key);
  if (k < 0) return std::string(defaultValue);
  return Unquote(lines_[static_cast<std::size_t>(k)].value);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const {
  refresh();
  const int s = findSection(section);
  if (s < 0) return defaultValue;
  const int k = findKey(s, key);
  if (k < 0) return defaultValue;
  int32_t v = 0;
  return ParseInt32(Unquote(lines_[static_cast<std::size_t>(k)].value), v) ? v : defaultValue;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  refresh();
  NameLister keys;
  const int s = findSection(section);
  if (s < 0) return keys.Take();
  const int end = sectionEnd(s);
  for (int i = s + 1; i < end; ++i) {
    const Line& l = lines_[static_cast<std::size_t>(i)];
    if (l.kind == kKey) keys.Add(l.name);
  }
  return keys.Take();
}

std::vector<std::string> IniFile::ReadSections() const {
  refresh();
  NameLister names;
  for (const Line& l : lines_) {
    if (l.kind == kSection) names.Add(l.name);
  }
  return names.Take();
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
  refresh();
  std::vector<std::string> out;
  const int s = findSection(section);
  if (s < 0) return out;
  const int end = sectionEnd(s);
  for (int i = s + 1; i < end; ++i) {
    const Line& l = lines_[static_cast<std::size_t>(i)];
    if (l.kind == kKey) out.push_back(l.name + "=" + Unquote(l.value));
  }
  return out;
}

bool IniFile::SectionExists(std::string_view section) const {
  refresh();
  return findSection(section) >= 0;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  refresh();
  const int s = findSection(section);
  return s >= 0 && findKey(s, key) >= 0;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  error_.clear();
  const std::string_view sec = Trim(section);
  const std::string_view k = Trim(key);
  if (sec.empty() || HasLineBreak(sec) || sec.find(']') != std::string_view::npos) {
    error_ = "Invalid section name";
    return false;
  }
  if (k.empty() || HasLineBreak(k) || k.find('=') != std::string_view::npos || k.front() == '[' ||
      k.front() == ';') {
    error_ = "Invalid key name";
    return false;
  }
  if (HasLineBreak(value)) {
    error_ = "A value must not hold a line break";
    return false;
  }
  refresh();
  Line line;
  line.kind = kKey;
  line.value = std::string(Trim(value));
  int s = findSection(sec);
  if (s < 0) {
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line{});
    Line header;
    header.kind = kSection;
    header.name = std::string(sec);
    header.text = "[" + header.name + "]";
    lines_.push_back(std::move(header));
    line.name = std::string(k);
    line.text = line.name + "=" + std::string(value);
    lines_.push_back(std::move(line));
    return commitChange();
  }
  const int found = findKey(s, k);
  if (found >= 0) {
    Line& old = lines_[static_cast<std::size_t>(found)];
    const std::string text = old.name + "=" + std::string(value);
    if (old.text == text) return true;
    old.text = text;
    old.value = line.value;
    return commitChange();
  }
  // A new key goes after the section's last non-blank line.
  int at = s + 1;
  const int end = sectionEnd(s);
  for (int i = s + 1; i < end; ++i)
    if (!Trim(lines_[static_cast<std::size_t>(i)].text).empty()) at = i + 1;
  line.name = std::string(k);
  line.text = line.name + "=" + std::string(value);
  lines_.insert(lines_.begin() + at, std::move(line));
  return commitChange();
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return WriteString(section, key, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  error_.clear();
  refresh();
  const int s = findSection(section);
  if (s < 0) return true;
  // One pass over the section, however many copies of the key it holds.
  const std::string_view name = Trim(key);
  const auto first = lines_.begin() + s + 1;
  const auto last = lines_.begin() + sectionEnd(s);
  const auto kept =
      std::remove_if(first, last, [name](const Line& l) { return l.kind == kKey && SameName(l.name, name); });
  if (kept == last) return true;
  lines_.erase(kept, last);
  return commitChange();
}

bool IniFile::EraseSection(std::string_view section) {
  error_.clear();
  refresh();
  // One pass over the file, however many copies of the section it holds: a
  // copy runs from its header to the next header.
  const std::string_view name = Trim(section);
  bool changed = false;
  bool dropping = false;
  std::size_t out = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == kSection) dropping = SameName(lines_[i].name, name);
    if (dropping) {
      changed = true;
      continue;
    }
    if (out != i) lines_[out] = std::move(lines_[i]);
    ++out;
  }
  if (!changed) return true;
  lines_.resize(out);
  return commitChange();
}

bool IniFile::commitChange() {
  dirty_ = true;
  if (updateDepth_ > 0) return true;
  return flush();
}

bool IniFile::flush() {
  std::string text;
  for (const Line& l : lines_) {
    text += l.text;
    text += '\n';
  }
  AtomicError err;
  const bool ok = WriteFileAtomic(fileName_, text, &err, fileMode_);
  dirty_ = false;
  if (ok) {
    stamp_ = stampOf(fileName_);
  } else {
    error_ = err.message;
    loaded_ = false;  // memory must not claim what the disk does not hold
  }
  return ok;
}

void IniFile::beginUpdate() {
  if (updateDepth_ == 0) refresh();
  ++updateDepth_;
}

bool IniFile::endUpdate() {
  if (updateDepth_ == 0) return true;
  if (--updateDepth_ > 0) return true;
  return dirty_ ? flush() : true;
}

}  // namespace zqt
