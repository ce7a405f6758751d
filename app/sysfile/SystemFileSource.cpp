#include "app/sysfile/SystemFileSource.h"

#include <charconv>
#include <optional>
#include <vector>

#include "app/sysfile/SourcePicture.h"
#include "common/dates/Dates.h"
#include "common/table/FieldValue.h"
#include "common/text/Strings.h"
#include "platform/AtomicFile.h"
#include "platform/SafePath.h"

namespace zqt {
namespace {

std::vector<std::string> SplitRow(std::string_view line) {
  std::vector<std::string> cells(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      if (next == 'n') {
        cells.back() += "\r\n";
      } else {
        cells.back() += next;
      }
    } else if (c == '|') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

bool ParseInt(std::string_view text, int& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// "yyyy-mm-dd" or "yyyy-mm-dd hh:nn[:ss]" as a day number.
std::optional<double> ParseStamp(std::string_view text) {
  int y = 0, m = 0, d = 0, hh = 0, nn = 0, ss = 0;
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!ParseInt(text.substr(0, 4), y) || !ParseInt(text.substr(5, 2), m) || !ParseInt(text.substr(8, 2), d))
    return std::nullopt;
  if (text.size() > 10) {
    if (text[10] != ' ' || text.size() < 16 || text[13] != ':') return std::nullopt;
    if (!ParseInt(text.substr(11, 2), hh) || !ParseInt(text.substr(14, 2), nn)) return std::nullopt;
    if (text.size() > 16 && (text.size() != 19 || text[16] != ':' || !ParseInt(text.substr(17, 2), ss)))
      return std::nullopt;
    if (hh > 23 || nn > 59 || ss > 59) return std::nullopt;
  }
  if (m < 1 || m > 12) return std::nullopt;
  const double day = SafeEncodeDate(y, m, d);
  if (day == 0 && !(y == 1899 && m == 12 && d == 30)) return std::nullopt;
  return day + (hh * 3600 + nn * 60 + ss) / 86400.0;
}

class Parser {
 public:
  Parser(const std::filesystem::path& folder, SysFileHeader& header, SystemFileBody& body)
      : folder_(folder), header_(header), body_(body) {}

  std::string Line(std::string_view line) {
    if (line.starts_with('[')) {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos) return "a block name without ']'";
      const std::string_view name = line.substr(1, close - 1);
      fields_.clear();
      inFile_ = name == "file";
      table_ = nullptr;
      if (inFile_) return {};
      const auto id = SystemTableByName(name);
      if (!id) return "no system table is named " + std::string(name);
      id_ = *id;
      table_ = &body_.tables.Table(*id);
      return {};
    }
    if (inFile_) return FileLine(line);
    if (table_ == nullptr) return "a line outside any block";
    if (fields_.empty()) return FieldLine(line);
    return RowLine(line);
  }

  std::string Finish() {
    PutSysHRecord(body_.h, h_);
    PutSysPathRecord(body_.path, path_);
    header_.build = h_.build;
    return {};
  }

 private:
  std::string FileLine(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "a [file] line without '='";
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    if (key == "SystemName") {
      header_.systemName = value;
    } else if (key == "Build") {
      if (!ParseInt(value, h_.build)) return "Build is no whole number";
    } else if (key == "Guid") {
      h_.guid = value;
    } else if (key == "WebFolder") {
      h_.webFolder = value;
    } else if (key == "UpdateIni") {
      h_.updateIniName = value;
    } else if (key == "LUF") {
      path_.luf = value;
    } else if (key == "RUF") {
      path_.ruf = value;
    } else {
      return "unknown [file] key " + key;
    }
    return {};
  }

  std::string FieldLine(std::string_view line) {
    const std::vector<std::string> names = SplitRow(line);
    if (table_->FieldCount() <= 1 && id_ == SystemTableId::Prl) {
      // Prl declares its fields in its stream: here they are texts.
      table_->Close();
      for (const std::string& name : names) table_->AddField(Trim(name), FieldKind::String, 255);
      table_->Open();
    }
    for (const std::string& name : names) {
      MemField* field = table_->FindField(Trim(name));
      if (field == nullptr || field->Index() == 0 || field->IsCalculated())
        return "table " + std::string(SystemTableName(id_)) + " has no stored field " + Trim(name);
      fields_.push_back(field->Index());
    }
    return {};
  }

  std::string RowLine(std::string_view line) {
    const std::vector<std::string> cells = SplitRow(line);
    if (cells.size() != fields_.size())
      return std::to_string(cells.size()) + " values for " + std::to_string(fields_.size()) + " fields";
    std::vector<MemValue> values(static_cast<std::size_t>(table_->FieldCount()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const MemField& field = table_->Field(fields_[i]);
      MemValue value;
      if (std::string error = Value(field, cells[i], value); !error.empty()) return error;
      values[static_cast<std::size_t>(fields_[i])] = std::move(value);
    }
    try {
      table_->AppendRow(std::move(values));
    } catch (const MemTableError& e) {
      return e.what();
    }
    return {};
  }

  std::string Value(const MemField& field, const std::string& cell, MemValue& out) {
    if (cell.empty()) return {};
    const FieldKind kind = field.Kind();
    if (cell.starts_with("@picture:") && IsBlobKind(kind)) {
      auto picture = MakeSourcePicture(cell);
      if (!picture) return "no picture can be made from " + cell;
      out = MemBlob(std::move(*picture));
      return {};
    }
    if (cell.starts_with("@file:") && (IsBlobKind(kind) || kind == FieldKind::Memo)) {
      const auto file = SafeJoinRelative(folder_.string(), cell.substr(6));
      std::string bytes;
      if (!file || !ReadFileBytes(*file, bytes)) return "cannot read " + cell;
      if (kind == FieldKind::Memo) {
        out = std::move(bytes);
      } else {
        out = MemBlob(bytes.begin(), bytes.end());
      }
      return {};
    }
    MemValue given = cell;
    if (IsDateKind(kind)) {
      const auto day = ParseStamp(cell);
      if (!day) return field.FieldName() + ": " + cell + " is no date";
      given = MemDate{*day};
    }
    std::string error = fieldvalue::CoerceValue(kind, field.Size(), field.FieldName(), given, out);
    return error;
  }

  std::filesystem::path folder_;
  SysFileHeader& header_;
  SystemFileBody& body_;
  SysHRecord h_;
  SysPathRecord path_;
  bool inFile_ = false;
  MemTable* table_ = nullptr;
  SystemTableId id_ = SystemTableId::Prd;
  std::vector<int> fields_;
};

}  // namespace

std::string ParseSystemFileSource(std::string_view text, const std::filesystem::path& folder,
                                  SysFileHeader& header, SystemFileBody& body) {
  body.Clear();
  Parser parser(folder, header, body);
  int number = 0;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (Trim(line).empty() || line.starts_with('#')) continue;
    if (std::string error = parser.Line(line); !error.empty())
      return "line " + std::to_string(number) + ": " + error;
  }
  return parser.Finish();
}

}  // namespace zqt
