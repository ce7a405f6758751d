#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/forms/FormDefaults.h"
#include "common/text/CursorStack.h"

namespace zqt {
namespace {

class FakeComponent : public FormComponent {
 public:
  FakeComponent(FormComponentKind kind, std::string name, int tag = 0, int fieldType = 0)
      : kind_(kind), name_(std::move(name)), tag_(tag), fieldType_(fieldType) {}
  FormComponentKind Kind() const override { return kind_; }
  std::string Name() const override { return name_; }
  int Tag() const override { return tag_; }
  void SetCaption(const std::string& c) override {
    if (failCaption) throw std::runtime_error("caption");
    caption = c;
  }
  void SetEditMask(const std::string& m) override { editMask = m; }
  void SetDisplayFormat(const std::string& f) override { displayFormat = f; }
  int FieldType() const override { return fieldType_; }
  void SetPictureMask(const std::string& m) override { pictureMask = m; }
  void SetDropDownCount(int n) override {
    if (failDropDown) throw std::runtime_error("drop-down");
    dropDown = n;
  }
  void ShowFirstPage() override { page = 0; }
  void SetMaxLength(int n) override { maxLength = n; }
  void SetPrintPageSize(int n) override { pageSize = n; }

  std::string caption = "design";
  std::string editMask, displayFormat, pictureMask;
  int dropDown = 8, page = 2, maxLength = 100, pageSize = 1;
  bool failCaption = false, failDropDown = false;

 private:
  FormComponentKind kind_;
  std::string name_;
  int tag_;
  int fieldType_;
};

class FakeOwner : public FormComponentOwner {
 public:
  int ComponentCount() const override { return static_cast<int>(items.size()); }
  FormComponent& Component(int i) override { return *items[static_cast<std::size_t>(i)]; }
  FakeComponent& Add(FormComponentKind kind, std::string name, int tag = 0, int fieldType = 0) {
    items.push_back(std::make_unique<FakeComponent>(kind, std::move(name), tag, fieldType));
    return *items.back();
  }
  std::vector<std::unique_ptr<FakeComponent>> items;
};

class RecordingCursor : public CursorHook {
 public:
  TCursor ScreenCursor() const override { return cursor; }
  void SetScreenCursor(TCursor c) override {
    cursor = c;
    if (c == crHourGlass) ++hourglasses;
  }
  TCursor cursor = crDefault;
  int hourglasses = 0;
};

class FormDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCursorStack();
    cursor_ = std::make_shared<RecordingCursor>();
    previous_ = SetCursorHook(cursor_);
  }
  void TearDown() override { SetCursorHook(previous_); }
  std::shared_ptr<RecordingCursor> cursor_;
  std::shared_ptr<CursorHook> previous_;
};

TEST_F(FormDefaultsTest, GivesEachKindItsSettings) {
  using K = FormComponentKind;
  FakeOwner owner;
  auto& panel = owner.Add(K::Panel, "pnlTop");
  auto& keptPanel = owner.Add(K::Panel, "_pnlTitle");
  auto& unnamedPanel = owner.Add(K::Panel, "");
  auto& dateField = owner.Add(K::DateField, "taFrom");
  auto& datePicture = owner.Add(K::PictureField, "pfDate", 0, kFieldTypeDate);
  auto& dateTimePicture = owner.Add(K::PictureField, "pfStamp", 0, kFieldTypeDateTime);
  auto& textPicture = owner.Add(K::PictureField, "pfText", 0, 1);
  auto& combo = owner.Add(K::ComboBox, "cmbDpy");
  auto& notebook = owner.Add(K::Notebook, "nb");
  auto& pages = owner.Add(K::PageControl, "pc1");
  auto& tabs = owner.Add(K::TabControl, "tc");
  auto& rich = owner.Add(K::RichEdit, "red");
  auto& table = owner.Add(K::Table, "taX");
  std::vector<std::string> seen;
  ApplyFormDefaults(owner, [&seen](FormComponent& c) { seen.push_back(c.Name()); });

  EXPECT_EQ(panel.caption, "");
  EXPECT_EQ(keptPanel.caption, "design");
  EXPECT_EQ(unnamedPanel.caption, "design");
  EXPECT_EQ(dateField.editMask, "!90/90/0000;1;_");
  EXPECT_EQ(dateField.displayFormat, "dd/mm/yyyy");
  EXPECT_EQ(datePicture.pictureMask, "dd/mm/yyyy");
  EXPECT_EQ(dateTimePicture.pictureMask, "dd/mm/yyyy");
  EXPECT_EQ(textPicture.pictureMask, "");
  EXPECT_EQ(combo.dropDown, 25);
  EXPECT_EQ(notebook.page, 0);
  EXPECT_EQ(pages.page, 0);
  EXPECT_EQ(tabs.page, 0);
  EXPECT_EQ(rich.maxLength, 0);
  EXPECT_EQ(rich.pageSize, 9);
  EXPECT_EQ(table.caption, "design");
  ASSERT_EQ(seen.size(), owner.items.size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], owner.items[i]->Name());
  EXPECT_EQ(cursor_->hourglasses, 1);
  EXPECT_EQ(cursor_->cursor, crDefault);
}

TEST_F(FormDefaultsTest, NegativeTagIsLeftAloneButReachesTheCallback) {
  FakeOwner owner;
  auto& panel = owner.Add(FormComponentKind::Panel, "pnlKeep", -1);
  auto& combo = owner.Add(FormComponentKind::ComboBox, "cmbKeep", -1);
  int calls = 0;
  ApplyFormDefaults(owner, [&calls](FormComponent&) { ++calls; });
  EXPECT_EQ(panel.caption, "design");
  EXPECT_EQ(combo.dropDown, 8);
  EXPECT_EQ(calls, 2);
}

TEST_F(FormDefaultsTest, ReapplyKeepsThePageShown) {
  FakeOwner owner;
  auto& notebook = owner.Add(FormComponentKind::Notebook, "nb");
  auto& pages = owner.Add(FormComponentKind::PageControl, "pc1");
  auto& tabs = owner.Add(FormComponentKind::TabControl, "tc");
  auto& date = owner.Add(FormComponentKind::DateField, "taFrom");
  ApplyFormDefaultsEx(owner, kFormDefaultsReapply, nullptr);
  EXPECT_EQ(notebook.page, 2);
  EXPECT_EQ(pages.page, 2);
  EXPECT_EQ(tabs.page, 2);
  EXPECT_EQ(date.displayFormat, "dd/mm/yyyy");
}

TEST_F(FormDefaultsTest, CaptionErrorsAreIgnoredOtherErrorsEndTheWalk) {
  FakeOwner owner;
  owner.Add(FormComponentKind::Panel, "pnlBad").failCaption = true;
  owner.Add(FormComponentKind::ComboBox, "cmbBad").failDropDown = true;
  auto& after = owner.Add(FormComponentKind::ComboBox, "cmbAfter");
  std::vector<std::string> seen;
  EXPECT_THROW(ApplyFormDefaults(owner, [&seen](FormComponent& c) { seen.push_back(c.Name()); }),
               std::runtime_error);
  EXPECT_EQ(seen, std::vector<std::string>{"pnlBad"});
  EXPECT_EQ(after.dropDown, 8);
  EXPECT_EQ(cursor_->cursor, crDefault);  // the hourglass went again
}

}  // namespace
}  // namespace zqt
