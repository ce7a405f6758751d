#include "common/richtext/RtfReader.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/Cp1252.h"
#include "platform/Utf8.h"

namespace zqt {

namespace {

// Where the text of a group goes.
enum class Destination { Body, ColorTable, Skip };

struct GroupState {
  CharFormat format;
  Destination destination = Destination::Body;
  int unicodeSkip = 1;  // \ucN: fallback characters after each \uN
  bool hidden = false;  // \v: text that is not shown (field codes, index entries)
};

// Groups whose content is not text of the body. Any group that starts with
// \* is passed over as well, whatever its word.
constexpr std::string_view kSkippedDestinations[] = {
    "annotation", "atnauthor",  "atnid",     "author",    "bkmkend",  "bkmkstart",    "colorschememapping",
    "comment",    "company",    "datastore", "doccomm",   "fldinst",  "filetbl",      "fonttbl",
    "footer",     "footerf",    "footerl",   "footerr",   "footnote", "generator",    "header",
    "headerf",    "headerl",    "headerr",   "info",      "keywords", "latentstyles", "listoverridetable",
    "listtable",  "nonshppict", "object",    "operator",  "pict",     "revtbl",       "rsidtbl",
    "shp",        "stylesheet", "subject",   "themedata", "title",    "xmlnstbl"};

constexpr std::string_view kUnderlineWords[] = {
    "ul",    "uld",      "uldash",    "uldashd",    "uldashdd",  "uldb",       "ulhwave", "ulldash", "ulth",
    "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",     "ulwave"};

template <std::size_t N>
bool Contains(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

constexpr std::size_t kMaxWordLetters = 32;
constexpr int kMaxUnicodeSkip = 16;
constexpr int kMaxFontSize = 3276;  // half points; what a rich editor accepts at most

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Parser {
 public:
  Parser(std::string_view input, int maxDepth) : in_(input), maxDepth_(maxDepth) {}

  // Fills the document; returns the error text (empty when all went well).
  std::string Run(RichDocument& doc) {
    doc_ = &doc;
    doc.paragraphs.clear();
    doc.NewParagraph();
    // The opening brace of the document is the first thing after blanks.
    while (pos_ < in_.size() && in_[pos_] != '{') ++pos_;
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      if (c == '{') {
        if (static_cast<int>(groups_.size()) >= maxDepth_) {
          doc.paragraphs.clear();
          return "The rich text nests its groups more than " + std::to_string(maxDepth_) + " levels deep.";
        }
        groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
        skipFallback_ = 0;
        starredGroup_ = false;
      } else if (c == '}') {
        groups_.pop_back();
        skipFallback_ = 0;
        starredGroup_ = false;
        if (groups_.empty()) break;  // the end of the document; what follows is not read
      } else if (c == '\\') {
        ControlSequence();
      } else {
        RawCharacter(static_cast<unsigned char>(c));
      }
      if (groups_.empty()) break;
    }
    FlushHighSurrogate();
    if (!doc.paragraphs.empty() && doc.paragraphs.back().runs.empty()) doc.paragraphs.pop_back();
    if (!groups_.empty()) return "The rich text ends inside a group: a closing brace is missing.";
    return {};
  }

 private:
  GroupState& State() { return groups_.back(); }
  bool InBody() const { return groups_.back().destination == Destination::Body; }

  // A character of the text (not a control word).
  void RawCharacter(unsigned char c) {
    if (c == '\r' || c == '\n' || c == 0) return;  // line ends of the file are not text
    if (State().destination == Destination::ColorTable) {
      if (c == ';') EndColorEntry();
      return;
    }
    if (c == '\t') {
      EmitUtf8("\t");
    } else if (c >= 0x20 && c != 0x7F) {
      EmitByte(c);
    }
  }

  void ControlSequence() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    const std::string_view word = in_.substr(start, std::min<std::size_t>(pos_ - start, kMaxWordLetters + 1));
    std::optional<int> param;
    bool negative = false;
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    if (pos_ < in_.size() && IsDigit(in_[pos_])) {
      std::int64_t value = 0;
      while (pos_ < in_.size() && IsDigit(in_[pos_])) {
        // Parameters are 16-bit in practice; more digits than a 32-bit value holds stop counting.
        if (value < 100000000000LL) value = value * 10 + (in_[pos_] - '0');
        ++pos_;
      }
      value = std::min<std::int64_t>(value, 0x7FFFFFFF);
      param = static_cast<int>(negative ? -value : value);
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    ControlWord(word, param);
  }

  void ControlSymbol(char c) {
    switch (c) {
      case '*':
        starredGroup_ = true;
        return;
      case '\'': {
        int value = 0;
        int digits = 0;
        while (digits < 2 && pos_ < in_.size() && HexValue(in_[pos_]) >= 0) {
          value = value * 16 + HexValue(in_[pos_]);
          ++pos_;
          ++digits;
        }
        if (digits == 0) return;
        if (State().destination == Destination::Body) EmitByte(static_cast<unsigned char>(value));
        return;
      }
      case '\\':
      case '{':
      case '}':
        if (State().destination == Destination::Body) EmitByte(static_cast<unsigned char>(c));
        return;
      case '~':
        EmitCode(0x00A0);
        return;
      case '_':
        EmitCode(0x2011);
        return;
      case '\r':
      case '\n':
        Word("par");
        return;
      default:
        // \- (optional hyphen), \: (sub-entry) and others show nothing, but
        // still stand for one fallback character after \uN.
        EmitNothing();
        return;
    }
  }

  void Word(std::string_view word) { ControlWord(word, std::nullopt); }

  void ControlWord(std::string_view word, std::optional<int> param) {
    GroupState& state = State();
    if (word == "bin") {
      // Binary data: its bytes are not RTF and must not be read as such.
      const std::size_t count = static_cast<std::size_t>(std::max(0, param.value_or(0)));
      pos_ += std::min(count, in_.size() - pos_);
      EmitNothing();
      return;
    }
    if (state.destination == Destination::Skip) return;
    if (starredGroup_ || Contains(kSkippedDestinations, word)) {
      starredGroup_ = false;
      state.destination = Destination::Skip;
      return;
    }
    if (word == "colortbl") {
      state.destination = Destination::ColorTable;
      colors_.clear();
      entry_ = RgbColor{};
      entryHasValue_ = false;
      return;
    }
    if (state.destination == Destination::ColorTable) {
      const auto component = static_cast<std::uint8_t>(std::clamp(param.value_or(0), 0, 255));
      if (word == "red") {
        entry_.red = component;
      } else if (word == "green") {
        entry_.green = component;
      } else if (word == "blue") {
        entry_.blue = component;
      } else {
        return;
      }
      entryHasValue_ = true;
      return;
    }
    const bool on = !param.has_value() || *param != 0;
    CharFormat& format = state.format;
    if (word == "par" || word == "page" || word == "sect" || word == "row") {
      if (Fallback()) return;
      FlushHighSurrogate();
      doc_->NewParagraph();
    } else if (word == "line") {
      EmitUtf8("\n");
    } else if (word == "tab" || word == "cell") {
      EmitUtf8("\t");
    } else if (word == "u") {
      UnicodeCharacter(param.value_or(0));
    } else if (word == "uc") {
      state.unicodeSkip = std::clamp(param.value_or(1), 0, kMaxUnicodeSkip);
    } else if (word == "plain") {
      format = CharFormat{};
      state.hidden = false;
    } else if (word == "v") {
      state.hidden = on;
    } else if (word == "b") {
      format.bold = on;
    } else if (word == "i") {
      format.italic = on;
    } else if (word == "ulnone") {
      format.underline = false;
    } else if (Contains(kUnderlineWords, word)) {
      format.underline = on;
    } else if (word == "fs") {
      const int size = param.value_or(24);
      format.fontSize = size <= 0 ? 0 : std::min(size, kMaxFontSize);
    } else if (word == "cf") {
      const int index = param.value_or(0);
      format.color.reset();
      if (index >= 0 && static_cast<std::size_t>(index) < colors_.size())
        format.color = colors_[static_cast<std::size_t>(index)];
    } else if (word == "emdash") {
      EmitCode(0x2014);
    } else if (word == "endash") {
      EmitCode(0x2013);
    } else if (word == "bullet") {
      EmitCode(0x2022);
    } else if (word == "lquote") {
      EmitCode(0x2018);
    } else if (word == "rquote") {
      EmitCode(0x2019);
    } else if (word == "ldblquote") {
      EmitCode(0x201C);
    } else if (word == "rdblquote") {
      EmitCode(0x201D);
    } else if (word == "enspace") {
      EmitCode(0x2002);
    } else if (word == "emspace") {
      EmitCode(0x2003);
    } else {
      EmitNothing();  // an unknown word still counts as a fallback character
    }
  }

  void EndColorEntry() {
    // An entry without components is the automatic colour.
    if (entryHasValue_) {
      colors_.emplace_back(entry_);
    } else {
      colors_.emplace_back(std::nullopt);
    }
    entry_ = RgbColor{};
    entryHasValue_ = false;
  }

  void UnicodeCharacter(int value) {
    const auto unit = static_cast<char32_t>(value < 0 ? value + 65536 : value) & 0xFFFFu;
    const int skip = State().unicodeSkip;
    skipFallback_ = 0;  // a \u is never itself the fallback of the one before
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      FlushHighSurrogate();
      highSurrogate_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_ != 0) {
      const char32_t code = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
      highSurrogate_ = 0;
      EmitCode(code);
    } else {
      EmitCode(unit);
    }
    skipFallback_ = skip;
  }

  // Swallows one fallback character after \uN; true when it did.
  bool Fallback() {
    if (skipFallback_ <= 0) return false;
    --skipFallback_;
    return true;
  }

  void EmitNothing() { Fallback(); }

  void EmitByte(unsigned char byte) {
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      EmitNothing();  // an escaped control character is not text
    } else if (byte < 0x80) {
      const char c = static_cast<char>(byte);
      EmitUtf8(std::string_view(&c, 1));
    } else {
      const char c = static_cast<char>(byte);
      EmitUtf8(Cp1252ToUtf8(std::string_view(&c, 1)));
    }
  }

  void EmitCode(char32_t code) {
    if ((code < 0x20 && code != '\t') || code == 0x7F) return;  // control characters are not text
    std::string utf8;
    AppendUtf8(utf8, code);
    EmitUtf8(utf8);
  }

  void EmitUtf8(std::string_view text) {
    if (Fallback()) return;
    if (State().destination != Destination::Body || State().hidden) return;
    FlushHighSurrogate();
    doc_->AppendText(text, State().format);
  }

  // A high surrogate that no low one followed stands for nothing valid.
  void FlushHighSurrogate() {
    if (highSurrogate_ == 0) return;
    highSurrogate_ = 0;
    if (!groups_.empty() && State().destination == Destination::Body) {
      std::string utf8;
      AppendUtf8(utf8, kReplacementChar);
      doc_->AppendText(utf8, State().format);
    }
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  int maxDepth_;
  RichDocument* doc_ = nullptr;
  std::vector<GroupState> groups_;
  bool starredGroup_ = false;
  int skipFallback_ = 0;
  char32_t highSurrogate_ = 0;
  std::vector<std::optional<RgbColor>> colors_;
  RgbColor entry_;
  bool entryHasValue_ = false;
};

}  // namespace

bool LooksLikeRtf(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
    ++i;
  return bytes.substr(i, 5) == "{\\rtf";
}

RichDocument RtfReader::Read(std::string_view rtf) {
  error_.clear();
  RichDocument doc;
  if (rtf.size() > maxSize_) {
    error_ = "The rich text is larger than " + std::to_string(maxSize_) + " bytes.";
    return doc;
  }
  if (!LooksLikeRtf(rtf)) {
    error_ = "The text is not rich text (RTF).";
    return doc;
  }
  Parser parser(rtf, std::max(1, maxDepth_));
  error_ = parser.Run(doc);
  return doc;
}

}  // namespace zqt
