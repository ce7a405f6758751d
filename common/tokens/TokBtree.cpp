#include "common/tokens/TokBtree.h"

#include <exception>

#include "common/text/Strings.h"
#include "platform/Utf8.h"

namespace zqt {

namespace {

constexpr std::size_t kTableCodeChars = 3;
constexpr std::size_t kFilterChars = 255;
constexpr std::size_t kListWidth = 80;
// What a token costs beyond its texts: the number, the code, the item and the terminators.
constexpr std::int64_t kTokenOverhead = 16;
constexpr std::int64_t kValueOverhead = 5;

const TToken& Token(const void* item) { return *static_cast<const TToken*>(item); }

bool IsListBreak(char32_t c) { return c == '\t' || c == ' ' || c == '-' || c == '.'; }

// Wraps each CR LF line at the list width: after the last break character
// that keeps the line within the width, else after the first one beyond it;
// a line without break characters stays whole.
std::string WrapListText(std::string_view text) {
  std::string out;
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find("\r\n", lineStart);
    const bool last = lineEnd == std::string_view::npos;
    if (last) lineEnd = text.size();
    const std::u32string line = DecodeUtf8(text.substr(lineStart, lineEnd - lineStart));
    std::size_t start = 0;
    while (line.size() - start > kListWidth) {
      std::size_t cut = 0;
      for (std::size_t i = start; i < line.size(); ++i) {
        if (!IsListBreak(line[i])) continue;
        if (i + 1 - start <= kListWidth || cut == 0) cut = i + 1;
        if (i + 1 - start >= kListWidth) break;
      }
      if (cut == 0 || cut >= line.size()) break;
      out += EncodeUtf8(line.substr(start, cut - start));
      out += "\r\n";
      start = cut;
    }
    out += EncodeUtf8(line.substr(start));
    if (last) break;
    out += "\r\n";
    lineStart = lineEnd + 2;
  }
  return out;
}

}  // namespace

bool TokenPassesFilter(std::string_view tableCode, std::string_view filter, bool exclude) {
  if (filter.empty()) return true;
  const std::string key = ";" + AnsiLowerCase(tableCode) + ";";
  const bool found = CutChars(filter, kFilterChars).find(key) != std::string::npos;
  return found != exclude;
}

int CompareTokens(const TToken& a, const TToken& b) {
  const int byTable = CompareLocaleText(a.tableCode, b.tableCode, true);
  return byTable != 0 ? byTable : CompareLocaleText(a.name, b.name, true);
}

std::string TokenListEntry(const TToken& token, std::string_view value, const TTokListContext& context) {
  const std::string head = "[" + token.tableCode + "." + token.name + "]";
  if (context.mode != 1)
    return head + "\r\n" + context.openChar + token.tableCode + token.name + context.closeChar;
  const std::string quoted = "\"" + std::string(value) + "\"";
  if (Utf8Length(value) + Utf8Length(token.name) + 4 < kListWidth) return head + " " + quoted;
  return WrapListText(head + "\r\n" + quoted);
}

TTokBtree::TTokBtree(bool poolValues) {
  if (poolValues) pool_ = std::make_unique<TSlibBtree>();
  InsertSequence = true;
  SetIndex(TBtreeIndexNo::biIndexA,
           [](const void* a, const void* b) { return CompareTokens(Token(a), Token(b)); });
  SetCompareMethod(TCompareMethod::cmCustom);
  SetDisposeMethod(TDisposeMethod::dmCustom);
  SetOnDisposeData([this](void* item) {
    auto* token = static_cast<TToken*>(item);
    std::int64_t bytes = static_cast<std::int64_t>(token->name.size()) + kTokenOverhead;
    if (!UsesPool()) bytes += static_cast<std::int64_t>(token->value.size()) + kValueOverhead;
    SubtractBytes(bytes);
    delete token;
  });
  OnIterate = [this](TBtree&, void* item, void* extra) {
    auto& context = *static_cast<TTokListContext*>(extra);
    const TToken& token = Token(item);
    if (!TokenPassesFilter(token.tableCode, context.filter, context.exclude)) return true;
    if (!context.output.empty()) context.output += "\r\n\r\n";
    context.output += TokenListEntry(token, ValueText(&token), context);
    return true;
  };
}

TTokBtree::~TTokBtree() { EmptyTree(); }

void TTokBtree::SetCurrentTable(std::string_view code) { currentTable_ = CutChars(code, kTableCodeChars); }

bool TTokBtree::AddToken(std::string_view tableCode, std::string_view name, std::string_view value) {
  auto token = std::make_unique<TToken>();
  token->tableCode = CutChars(tableCode, kTableCodeChars);
  token->name = std::string(name);
  std::int64_t bytes = static_cast<std::int64_t>(name.size()) + kTokenOverhead;
  if (UsesPool()) {
    if (FindToken(token->tableCode, name) != nullptr) return false;
    // Tokens of the same value share its text in the pool.
    pool_->SetIndexNo(TBtreeIndexNo::biIndexA);
    const TSlibItem key{0, std::string(value)};
    if (const auto* pooled = static_cast<const TSlibItem*>(pool_->Find(&key))) {
      token->valueNumber = pooled->number;
    } else {
      token->valueNumber = nextPoolNumber_++;
      pool_->AddText(token->valueNumber, value);
    }
  } else {
    token->value = std::string(value);
    bytes += static_cast<std::int64_t>(value.size()) + kValueOverhead;
  }
  if (!Tree().Insert(token.get())) return false;
  token.release();
  AddBytes(bytes);
  return true;
}

const TToken* TTokBtree::FindToken(std::string_view tableCode, std::string_view name) {
  TToken key;
  key.tableCode = CutChars(tableCode, kTableCodeChars);
  key.name = std::string(name);
  return static_cast<const TToken*>(Find(&key));
}

std::string TTokBtree::ValueText(const TToken* token) {
  if (token == nullptr) return {};
  try {
    return UsesPool() ? pool_->TextOf(token->valueNumber) : token->value;
  } catch (const std::exception&) {
    return {};
  }
}

std::string TTokBtree::ListTokens(TTokListContext context) {
  context.output.clear();
  Tree().Iterate(OnIterate, false, &context);
  return context.output;
}

}  // namespace zqt
