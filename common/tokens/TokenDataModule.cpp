#include "common/tokens/TokenDataModule.h"

#include <utility>

#include "common/table/FieldFormats.h"
#include "common/table/MemTableClone.h"

namespace zqt {

namespace {

// Clones take every handler and keep the date fields' own formats.
constexpr std::uint32_t kCloneOptions = cloAllEvents | cloKeepDateFormats;

void AddFields(MemTable& table, std::initializer_list<MemFieldDef> fields) {
  for (const auto& def : fields) table.AddField(def);
}

MemFieldDef Str(const char* name, int size, const char* label = "") {
  MemFieldDef def;
  def.name = name;
  def.kind = FieldKind::String;
  def.size = size;
  def.displayLabel = label;
  return def;
}

MemFieldDef Of(const char* name, FieldKind kind, const char* label = "") {
  MemFieldDef def;
  def.name = name;
  def.kind = kind;
  def.displayLabel = label;
  return def;
}

void SetBooleans(MemTable& t, std::initializer_list<const char*> names, bool value) {
  for (const char* name : names) t.FieldByName(name).SetAsBoolean(value);
}

// The module's tables as the walker sees them: tables, left as they are.
class TableComponent : public FormComponent {
 public:
  explicit TableComponent(MemTable& table) : table_(&table) {}
  FormComponentKind Kind() const override { return FormComponentKind::Table; }
  std::string Name() const override { return table_->Name(); }
  int Tag() const override { return 0; }

 private:
  MemTable* table_;
};

class ModuleComponents : public FormComponentOwner {
 public:
  explicit ModuleComponents(std::vector<MemTable*> tables) {
    for (MemTable* t : tables) components_.emplace_back(*t);
  }
  int ComponentCount() const override { return static_cast<int>(components_.size()); }
  FormComponent& Component(int index) override { return components_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<TableComponent> components_;
};

std::unique_ptr<MemTable> CloneOf(MemTable& source, bool filtered) {
  auto table = NewMemDataLike(source, kCloneOptions);
  ApplyFieldFormats(*table);
  if (filtered) table->SetFiltered(true);
  return table;
}

}  // namespace

void TokenModuleHost::ResortKeepingPosition(MemTable& table) {
  table.DisableControls();
  const Bookmark mark = table.GetBookmark();
  const std::string sorted = table.SortedField();
  table.SetSortedField("");
  table.SetSortedField(sorted);
  if (mark != kNoBookmark && table.IsValidBookmark(mark)) table.GotoBookmark(mark);
  table.EnableControls();
}

Tdmk::Tdmk(const std::string& exeFolder, std::shared_ptr<TokenModuleHost> host)
    : host_(host ? std::move(host) : std::make_shared<TokenModuleHost>()),
      taTok_(std::make_unique<MemTable>("Old_taTok")),
      taWrd_(std::make_unique<MemTable>("_taWrd")),
      taFil_(std::make_unique<MemTable>("_taFil")),
      taHtm_(std::make_unique<MemTable>("_taHtm")),
      taFmt_(std::make_unique<MemTable>("_taFmt")) {
  DefineTables();
  BindEvents();
  ApplyDefaults();
  std::string folder = exeFolder;
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  fmtFileName_ = folder + "/fmt.dat";
  wrdFileName_ = folder + "/wrd.dat";
  working_.push_back(GetWrdTable());
  working_.push_back(GetWrdTable());
  working_.push_back(GetFmtTable());
  working_.push_back(GetHtmTable());
  working_.push_back(GetFilTable());
}

Tdmk::~Tdmk() = default;

void Tdmk::DefineTables() {
  AddFields(*taTok_, {Str("Token", 64), Of("Value", FieldKind::Memo), Str("Question", 255)});
  taTok_->SetSortedField("Token");

  AddFields(*taWrd_,
            {Str("Token", 64), Str("Menu", 64), Of("Value", FieldKind::Memo), Of("Sort", FieldKind::Integer),
             Of("BlankOk", FieldKind::Boolean), Of("xFmt", FieldKind::Boolean),
             Of("xInt", FieldKind::Boolean), Of("xOut", FieldKind::Boolean), Of("xRep", FieldKind::Boolean),
             Of("Hint", FieldKind::Memo), Of("Select", FieldKind::Boolean), Of("xVar", FieldKind::Boolean),
             Of("xFirstRun", FieldKind::Boolean), Of("AltValue", FieldKind::Memo),
             Of("AllowUserEdit", FieldKind::Boolean), Of("AllowUserSee", FieldKind::Boolean),
             Str("Sample", 80), Of("No", FieldKind::Integer), Of("HTML", FieldKind::Memo)});
  taWrd_->SetSortedField("Token");

  AddFields(*taFil_, {Of("Key", FieldKind::Integer), Str("Menu", 80), Str("Filename", 255),
                      Of("blob", FieldKind::Blob)});
  taFil_->SetSortedField("Key");

  AddFields(*taHtm_, {Of("CSS", FieldKind::Memo), Of("HtmlHead", FieldKind::Memo),
                      Of("HTMLFoot", FieldKind::Memo), Str("Menu", 80)});

  AddFields(*taFmt_, {Str("Menu", 80, "Tab Text"),
                      Of("Landscape", FieldKind::Boolean),
                      Of("Ukey", FieldKind::Integer, "Key"),
                      Of("ImageIndex", FieldKind::Integer),
                      Str("InternalName", 80),
                      Of("Hide", FieldKind::Boolean),
                      Of("Body", FieldKind::Blob),
                      Of("FactoryBody", FieldKind::Blob),
                      Of("AllowUserEdit", FieldKind::Boolean),
                      Of("AllowUserSee", FieldKind::Boolean),
                      Of("ForceDisclaimer", FieldKind::Boolean),
                      Of("Comments", FieldKind::Blob),
                      Of("Disabled", FieldKind::Boolean),
                      Of("UseHeader", FieldKind::Boolean),
                      Str("AppendBefore", 32),
                      Str("AppendAfter", 32),
                      Of("ImageOnly", FieldKind::Boolean),
                      Str("Sequence", 80),
                      Of("Light", FieldKind::Blob),
                      Of("LightActive", FieldKind::Boolean),
                      Of("IsCombo", FieldKind::Boolean),
                      Of("Roster", FieldKind::Memo),
                      Of("Color", FieldKind::Integer),
                      Of("iFormat", FieldKind::Integer),
                      Of("HTML", FieldKind::Memo),
                      Of("rtf", FieldKind::Blob),
                      Str("HtmlSeq", 80)});
  taFmt_->SetSortedField("Ukey");

  for (MemTable* t : {taTok_.get(), taWrd_.get(), taFil_.get(), taHtm_.get(), taFmt_.get()}) t->Open();
}

void Tdmk::BindEvents() {
  // The handlers reach the table they run for through their argument, so
  // that clones carry them over; they keep the host alive for as long.
  const std::shared_ptr<TokenModuleHost> host = host_;
  auto refuseDelete = [host](MemTable&) {
    if (!host->MayDelete()) throw MemTableVeto(kNotAllowedToDelete);
  };
  auto resort = [host](MemTable& t) { host->ResortKeepingPosition(t); };

  MemTableEvents& wrd = taWrd_->Events();
  wrd.OnNewRecord = [](MemTable& t) {
    t.FieldByName("Sort").SetAsInteger(static_cast<std::int64_t>(t.RecordCount()) * 10 + 10);
    SetBooleans(t, {"xOut", "xFmt", "AllowUserEdit", "AllowUserSee"}, true);
    SetBooleans(t, {"BlankOk", "xVar", "xFirstRun"}, false);
    t.FieldByName("AltValue").SetAsString("");
  };
  wrd.BeforePost = [](MemTable& t) {
    MemField& menu = t.FieldByName("Menu");
    MemField& token = t.FieldByName("Token");
    const std::string menuText = menu.AsString();
    const std::string tokenText = token.AsString();
    if (!menuText.empty() && tokenText.empty()) token.SetAsString(menuText);
    if (menuText.empty() && !tokenText.empty()) menu.SetAsString(tokenText);
  };
  wrd.BeforeDelete = refuseDelete;
  wrd.AfterPost = resort;
  taWrd_->SetOnFilterRecord(
      [host](MemTable& t) { return host->MaySeeAll() || t.FieldByName("AllowUserSee").AsBoolean(); });
  taWrd_->SetFiltered(true);

  taFil_->Events().AfterPost = resort;

  MemTableEvents& fmt = taFmt_->Events();
  fmt.OnNewRecord = [](MemTable& t) {
    SetBooleans(t, {"Hide", "IsCombo", "LightActive", "Disabled", "Landscape"}, false);
    SetBooleans(t, {"UseHeader", "ForceDisclaimer", "AllowUserEdit", "AllowUserSee"}, true);
    t.FieldByName("ImageIndex").SetAsInteger(-1);
    t.FieldByName("iFormat").SetAsInteger(0);
    t.FieldByName("Color").SetAsInteger(kClWindow);
  };
  fmt.BeforeDelete = refuseDelete;
  fmt.AfterPost = resort;
  fmt.AfterDelete = resort;
}

void Tdmk::ApplyDefaults() {
  ModuleComponents components({taTok_.get(), taWrd_.get(), taFil_.get(), taHtm_.get(), taFmt_.get()});
  ApplyFormDefaults(components, host_->Styling());
}

std::unique_ptr<MemTable> Tdmk::GetWrdTable() { return CloneOf(*taWrd_, true); }
std::unique_ptr<MemTable> Tdmk::GetFilTable() { return CloneOf(*taFil_, true); }
std::unique_ptr<MemTable> Tdmk::GetFmtTable() { return CloneOf(*taFmt_, false); }
std::unique_ptr<MemTable> Tdmk::GetHtmTable() { return CloneOf(*taHtm_, false); }

}  // namespace zqt
