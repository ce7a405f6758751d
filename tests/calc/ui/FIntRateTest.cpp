#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>

#include "calc/ui/FIntRate.h"
#include "calc/ui/WizCtrl.h"
#include "common/text/Messages.h"
#include "common/ui/MemTableModel.h"
#include "common/ui/MyRed.h"
#include "common/ui/NumericField.h"
#include "tests/support/CalcFixtures.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDates.h"
#include "tests/support/TestEnv.h"
#include "ui_FIntRate.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;
using test::Boxes;
using test::D;

class FIntRateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    params_.RatesFolder = (test::TestHome() / "Rates").string();
    fs::create_directories(params_.RatesFolder);
    const fs::path wiz = test::TestHome() / "wiz";
    fs::create_directories(wiz);
    for (int step = 1; step <= 4; ++step) {
      std::ofstream(wiz / (std::to_string(RateEditorPageNumber(step)) + ".rtf"), std::ios::binary)
          << "{\\rtf1\\ansi Page of step " << step << "\\par}";
    }
    SetRateEditorPageFolder(wiz.string());
  }
  void TearDown() override { SetRateEditorPageFolder({}); }

  // A form on screen whose mode has run.
  std::unique_ptr<TFIntRate> Shown(int mode) {
    auto form = std::make_unique<TFIntRate>(params_, mode);
    form->SetOpenChooser([this](const std::string& proposed) {
      openProposals_.push_back(proposed);
      return openAnswer_;
    });
    form->SetSaveChooser([this](const std::string& proposed) {
      saveProposals_.push_back(proposed);
      return saveAnswer_;
    });
    form->show();
    QApplication::processEvents();
    return form;
  }

  static void SetCell(TFIntRate& form, int row, const char* field, const QString& text) {
    MemTableModel& model = form.TierModel();
    const int column = model.ColumnOf(field);
    QTableView* grid = form.Form().dbgInt;
    grid->setCurrentIndex(grid->model()->index(row, column));
    ASSERT_EQ(grid->currentIndex().column(), column);
    model.setData(model.index(row, column), text, Qt::EditRole);
  }

  TRunParams_2 params_;
  std::string openAnswer_;
  std::string saveAnswer_;
  std::vector<std::string> openProposals_;
  std::vector<std::string> saveProposals_;
};

TEST_F(FIntRateTest, NewFileStartsOnTheFirstStepWithTheDefaults) {
  auto form = Shown(kRateEditNew);
  Ui::FIntRate& ui = form->Form();
  EXPECT_EQ(form->Step(), 1);
  EXPECT_EQ(ui.edMenu->text(), "");
  EXPECT_EQ(ui.meDescription->toPlainText(), "Enter description here...");
  EXPECT_DOUBLE_EQ(ui.edDefault->AsFloat(), 10.0);
  EXPECT_EQ(ui.edRvw->currentIndex(), 0);
  EXPECT_EQ(form->windowTitle(), "Interest Rates ()");
  EXPECT_EQ(ui.lbStep->text(), "Step 1 of 4");
  EXPECT_EQ(ui.reWizard->toPlainText().trimmed(), "Page of step 1");
  EXPECT_FALSE(ui.btnBack->isEnabled());
  EXPECT_TRUE(ui.btnNext->isEnabled());
  EXPECT_FALSE(ui.btnHome->isEnabled());
  EXPECT_TRUE(form->Editor().Changed());
  Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", mrNo);
  EXPECT_TRUE(form->close());
}

TEST_F(FIntRateTest, StepsMoveThroughTheFourPages) {
  auto form = Shown(kRateEditNew);
  Ui::FIntRate& ui = form->Form();
  const char* const titles[] = {"Name", "Description", "Rates", "Default"};
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(form->Step(), step);
    EXPECT_EQ(ui.lbStep->text(), QString("Step %1 of 4").arg(step));
    EXPECT_EQ(ui.ggProgress->value(), step);
    EXPECT_EQ(ui.reWizard->toPlainText().trimmed(), QString("Page of step %1").arg(step));
    EXPECT_EQ(ui.nav1->isVisibleTo(form.get()), step == 3);
    EXPECT_EQ(ui.sbMain->currentMessage(), titles[step - 1]);
    EXPECT_EQ(ui.btnHome->isEnabled(), step == 4);
    EXPECT_EQ(ui.btnNext->isEnabled(), step != 4);
    EXPECT_EQ(ui.btnBack->isEnabled(), step != 1);
    if (step < 4) ui.btnNext->click();
  }
  ui.btnBack->click();
  EXPECT_EQ(form->Step(), 3);
  form->Editor().SetChanged(false);
  form->close();
}

TEST_F(FIntRateTest, NewFileEditedInTheGridIsSaved) {
  auto form = Shown(kRateEditNew);
  Ui::FIntRate& ui = form->Form();
  ui.edMenu->setFocus();
  ui.edMenu->selectAll();
  ui.edMenu->insert("Home loans");
  emit ui.edMenu->textEdited(ui.edMenu->text());
  ui.btnNext->click();
  ui.meDescription->setPlainText("Variable home loan rates");
  ui.btnNext->click();
  ui.navInsert->click();
  ASSERT_EQ(form->TierModel().rowCount(), 1);
  SetCell(*form, 0, "DFrom", "01/07/2005");
  SetCell(*form, 0, "Rate", "5.25");
  SetCell(*form, 0, "Comments", QString(80, 'c'));
  MemTableModel& model = form->TierModel();
  EXPECT_EQ(model.data(model.index(0, model.ColumnOf("DFrom"))).toString(), "01/07/2005");
  ui.btnNext->click();
  ui.edDefault->setAsFloat(4.5);

  const std::string expected = params_.RatesFolder + "/Home loans.ci2";
  ASSERT_TRUE(form->SaveFile(false));
  EXPECT_TRUE(saveProposals_.empty());
  EXPECT_FALSE(form->Editor().Changed());
  EXPECT_EQ(form->windowTitle(), "Interest Rates (" + QString::fromStdString(expected) + ")");

  const TIntFileImagePtr image = LoadRateFile(expected, {});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->header.Menu, "Home loans");
  EXPECT_EQ(image->header.ShortHint, "Variable home loan rates");
  EXPECT_DOUBLE_EQ(image->header.defaultRate, 4.5);
  ASSERT_EQ(image->tiers.size(), 1u);
  EXPECT_DOUBLE_EQ(image->tiers[0].DFrom, D(2005, 7, 1));
  EXPECT_DOUBLE_EQ(image->tiers[0].Rate, 5.25);
  EXPECT_EQ(image->tiers[0].Comments, std::string(64, 'c'));

  EXPECT_TRUE(form->close());  // saved: nothing to ask
}

TEST_F(FIntRateTest, AMenuNameThatLeavesTheRatesFolderIsNotUsedAsTheFileName) {
  auto form = Shown(kRateEditNew);
  form->Form().edMenu->setText("../outside");
  saveAnswer_.clear();  // the user cancels the dialog
  EXPECT_FALSE(form->SaveFile(false));
  ASSERT_EQ(saveProposals_.size(), 1u);
  EXPECT_EQ(saveProposals_[0], params_.RatesFolder);
  EXPECT_FALSE(fs::exists(test::TestHome() / "outside.ci2"));
  form->Editor().SetChanged(false);
  form->close();
}

TEST_F(FIntRateTest, EditingATierCellSetsTheChangedFlag) {
  params_.RateFile = test::WriteTestRates({{D(2005, 1, 1), 5, "a"}}, 3, rrFloating, "Edit", "edit.ci2");
  auto form = Shown(kRateEditOpen);
  ASSERT_EQ(form->TierModel().rowCount(), 1);
  EXPECT_FALSE(form->Editor().Changed());
  SetCell(*form, 0, "Rate", "6.5");
  EXPECT_TRUE(form->Editor().Changed());
  Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", mrCancel);
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", mrNo);
  EXPECT_TRUE(form->close());
  // No means the file on disk stays as it was.
  const TIntFileImagePtr image = LoadRateFile(params_.RateFile, {});
  ASSERT_TRUE(image);
  EXPECT_DOUBLE_EQ(image->tiers.at(0).Rate, 5);
}

TEST_F(FIntRateTest, UnreadableStartDayShowsTheFormatHint) {
  params_.RateFile = test::WriteTestRates({{D(2005, 1, 1), 5, "a"}}, 3, rrFloating, "Dates", "dates.ci2");
  auto form = Shown(kRateEditOpen);
  Boxes().Expect(MsgDlgType::Error, "You must enter the date in the indicated format");
  SetCell(*form, 0, "DFrom", "not a date");
  EXPECT_DOUBLE_EQ(form->Editor().Tiers().Tiers().at(0).DFrom, D(2005, 1, 1));
  EXPECT_FALSE(form->Editor().Changed());
  form->close();
}

TEST_F(FIntRateTest, OpeningAGivenFileShowsItWithoutTheDialog) {
  params_.RateFile = test::WriteTestRates({}, 7.25, rrFirstDay, "Empty", "empty.ci2");
  auto form = Shown(kRateEditOpen);
  Ui::FIntRate& ui = form->Form();
  EXPECT_TRUE(openProposals_.empty());
  EXPECT_EQ(ui.edMenu->text(), "Empty");
  EXPECT_DOUBLE_EQ(ui.edDefault->AsFloat(), 7.25);
  EXPECT_EQ(ui.edRvw->currentIndex(), rrFirstDay);
  EXPECT_EQ(form->TierModel().rowCount(), 0);
  EXPECT_FALSE(form->Editor().Changed());
  EXPECT_TRUE(form->close());
}

TEST_F(FIntRateTest, MissingGivenFileAsksForOneAndCancelKeepsNone) {
  params_.RateFile = (test::TestHome() / "gone.ci2").string();
  openAnswer_.clear();
  auto form = Shown(kRateEditOpen);
  ASSERT_EQ(openProposals_.size(), 1u);
  EXPECT_EQ(openProposals_[0], params_.RateFile);
  EXPECT_EQ(form->TierModel().rowCount(), 0);
  EXPECT_TRUE(form->close());
}

TEST_F(FIntRateTest, FileThatFailsItsCheckIsReportedAndNotKept) {
  params_.RateFile = (test::TestHome() / "junk.ci2").string();
  std::ofstream(params_.RateFile, std::ios::binary) << "junk";
  Boxes().Expect(MsgDlgType::Warning, "junk.ci2");
  auto form = Shown(kRateEditOpen);
  EXPECT_EQ(form->Editor().FileName(), "");
  EXPECT_TRUE(form->close());
}

TEST_F(FIntRateTest, OpenWithUnsavedWorkAsksFirst) {
  const std::string other =
      test::WriteTestRates({{D(2009, 9, 9), 9, "other"}}, 2, rrFloating, "Other", "o.ci2");
  auto form = Shown(kRateEditNew);
  openAnswer_ = other;

  Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", mrCancel);
  EXPECT_EQ(form->OpenFile(true), -1);
  EXPECT_TRUE(openProposals_.empty());
  EXPECT_EQ(form->Editor().FileName(), "");

  Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", mrNo);
  EXPECT_EQ(form->OpenFile(true), 0);
  EXPECT_EQ(form->Editor().FileName(), other);
  EXPECT_EQ(form->Form().edMenu->text(), "Other");
  ASSERT_EQ(openProposals_.size(), 1u);
  EXPECT_EQ(openProposals_[0], params_.RatesFolder + "/*.ci2");

  // Nothing changed since: New goes ahead without a question.
  form->NewFile();
  EXPECT_EQ(form->Editor().FileName(), "");
  EXPECT_EQ(form->Form().edMenu->text(), "");
  Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", mrNo);
  EXPECT_TRUE(form->close());
}

TEST_F(FIntRateTest, NewWithUnsavedWorkAsksFirst) {
  params_.RateFile = test::WriteTestRates({{D(2005, 1, 1), 5, ""}}, 3, rrFloating, "Kept", "kept.ci2");
  auto form = Shown(kRateEditOpen);
  SetCell(*form, 0, "Comments", "typed");
  Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", mrCancel);
  form->NewFile();
  EXPECT_EQ(form->Editor().FileName(), params_.RateFile);
  EXPECT_EQ(form->TierModel().rowCount(), 1);

  // Yes saves through the dialog, which proposes the current file, then starts afresh.
  Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", mrYes);
  saveAnswer_ = params_.RateFile;
  form->NewFile();
  ASSERT_EQ(saveProposals_.size(), 1u);
  EXPECT_EQ(saveProposals_[0], params_.RateFile);
  EXPECT_EQ(form->Editor().FileName(), "");
  EXPECT_EQ(form->TierModel().rowCount(), 0);
  EXPECT_EQ(LoadRateFile(params_.RateFile, {})->tiers.at(0).Comments, "typed");
  Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", mrNo);
  EXPECT_TRUE(form->close());
}

TEST_F(FIntRateTest, NavigatorMovesThroughAndDeletesTiers) {
  params_.RateFile =
      test::WriteTestRates({{D(2001, 1, 1), 1, "a"}, {D(2002, 1, 1), 2, "b"}, {D(2003, 1, 1), 3, "c"}}, 3,
                           rrFloating, "Nav", "nav.ci2");
  auto form = Shown(kRateEditOpen);
  Ui::FIntRate& ui = form->Form();
  EXPECT_EQ(ui.dbgInt->currentIndex().row(), 2);  // the last tier is selected on opening
  ui.navFirst->click();
  EXPECT_EQ(ui.dbgInt->currentIndex().row(), 0);
  ui.navNext->click();
  EXPECT_EQ(ui.dbgInt->currentIndex().row(), 1);
  ui.navDelete->click();
  EXPECT_TRUE(form->Editor().Changed());
  const auto tiers = form->Editor().Tiers().Tiers();
  ASSERT_EQ(tiers.size(), 2u);
  EXPECT_EQ(tiers[0].Comments, "a");
  EXPECT_EQ(tiers[1].Comments, "c");
  ui.navLast->click();
  EXPECT_EQ(ui.dbgInt->currentIndex().row(), 1);
  ui.navPrior->click();
  EXPECT_EQ(ui.dbgInt->currentIndex().row(), 0);
  form->Editor().SetChanged(false);
  form->close();
}

TEST_F(FIntRateTest, ClosingWithChangesAndNoMenuNameStaysOpen) {
  auto form = Shown(kRateEditNew);
  Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", mrYes);
  Boxes().Expect(MsgDlgType::Warning, "You must enter a Menu name before saving.");
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(saveProposals_.empty());

  form->Form().edMenu->setText("Kept");
  saveAnswer_ = params_.RatesFolder + "/chosen.ci2";
  Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", mrYes);
  EXPECT_TRUE(form->close());
  ASSERT_EQ(saveProposals_.size(), 1u);
  EXPECT_EQ(saveProposals_[0], params_.RatesFolder + "/Kept.ci2");
  EXPECT_TRUE(fs::exists(saveAnswer_));
}

TEST_F(FIntRateTest, ChoosingAnEmptyStyleItemKeepsTheRule) {
  params_.RateFile = test::WriteTestRates({}, 3, rrStepped, "Stepped", "stepped.ci2");
  auto form = Shown(kRateEditOpen);
  QComboBox* list = form->Form().edRvw;
  EXPECT_EQ(list->currentIndex(), 3);
  list->setCurrentIndex(4);
  emit list->activated(4);
  EXPECT_TRUE(form->Editor().Changed());
  ASSERT_TRUE(form->SaveFile(false));
  EXPECT_EQ(LoadRateFile(params_.RateFile, {})->header.rateRule, rrStepped);
  emit list->activated(5);
  ASSERT_TRUE(form->SaveFile(false));
  EXPECT_EQ(LoadRateFile(params_.RateFile, {})->header.rateRule, 5);
  EXPECT_TRUE(form->close());
}

// What Qt reports through its message handler while a test runs.
QStringList g_qtWarnings;

void RecordQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg && type != QtInfoMsg) g_qtWarnings << text;
}

struct GridEditCase {
  const char* name;
  const char* field;
  const char* typed;
  Qt::Key key;
  std::vector<std::string> comments;  // the tiers in order afterwards
  const char* box;                    // the error box expected, or nullptr
};

TEST_F(FIntRateTest, TypingIntoTheGridClosesEachEditorOnceWhereverTheRowGoes) {
  const GridEditCase cases[] = {
      {"start day moved past the next tier, Enter",
       "DFrom",
       "01/01/2010",
       Qt::Key_Return,
       {"b", "a", "c"},
       nullptr},
      {"start day moved to the end, Tab", "DFrom", "01/01/2040", Qt::Key_Tab, {"b", "c", "a"}, nullptr},
      {"rate, row stays, Enter", "Rate", "9", Qt::Key_Return, {"a", "b", "c"}, nullptr},
      {"unreadable start day, Enter", "DFrom", "99/99/9999", Qt::Key_Return, {"a", "b", "c"}, kTierDateError},
      {"unreadable start day, Tab to the comment",
       "DFrom",
       "99/99/9999",
       Qt::Key_Tab,
       {"a", "b", "c"},
       kTierDateError},
  };
  for (const GridEditCase& c : cases) {
    SCOPED_TRACE(c.name);
    params_.RateFile =
        test::WriteTestRates({{D(2001, 1, 1), 1, "a"}, {D(2002, 1, 1), 2, "b"}, {D(2030, 1, 1), 3, "c"}}, 3,
                             rrFloating, "Grid", "grid.ci2");
    auto form = Shown(kRateEditOpen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Form().btnNext->click();
    form->Form().btnNext->click();
    ASSERT_EQ(form->Step(), 3);
    QTableView* grid = form->Form().dbgInt;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, form->TierModel().ColumnOf(c.field)));

    g_qtWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordQtWarnings);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (editor != nullptr) {
      editor->selectAll();
      QTest::keyClicks(editor, c.typed);
      if (c.box) Boxes().Expect(MsgDlgType::Error, c.box);
      QTest::keyClick(editor, c.key);
      // The editor commits and closes through queued calls, and goes itself
      // with a deferred delete: a few turns of the event loop see them all.
      for (int turn = 0; turn < 5; ++turn) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
    qInstallMessageHandler(previous);
    ASSERT_NE(editor, nullptr) << "F2 opened no editor";

    EXPECT_TRUE(g_qtWarnings.isEmpty()) << g_qtWarnings.join("\n").toStdString();
    std::vector<std::string> comments;
    for (const InterestTier& t : form->Editor().Tiers().Tiers()) comments.push_back(t.Comments);
    EXPECT_EQ(comments, c.comments);
    Boxes().VerifyAllShown();
    form->Editor().SetChanged(false);
    form->close();
  }
}

TEST_F(FIntRateTest, GridTitlesBreakWhereTheLabelSays) {
  auto form = Shown(kRateEditNew);
  const QAbstractItemModel* grid = form->Form().dbgInt->model();
  const int column = form->TierModel().ColumnOf("DFrom");
  EXPECT_EQ(grid->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), "Date That\nIt Started");
  EXPECT_EQ(grid->headerData(form->TierModel().ColumnOf("Rate"), Qt::Horizontal).toString(), "% Rate");
  form->Editor().SetChanged(false);
  form->close();
}

TEST_F(FIntRateTest, ShippedPagesAreShownForEachStep) {
  SetRateEditorPageFolder(std::string(ZQT_SOURCE_DIR) + "/resources/wizard");
  auto form = Shown(kRateEditNew);
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    QFile file(QString::fromStdString(form->Wizard().PageFile(RateEditorPageNumber(step))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TMyRed reader;
    EXPECT_EQ(reader.LoadRtf(file.readAll()), "");
    EXPECT_TRUE(form->Form().reWizard->toPlainText().startsWith(QString("Step %1:").arg(step)));
    if (step == 3) {
      form->Form().navInsert->click();
      fs::create_directories("/tmp/shots");
      form->grab().save("/tmp/shots/editor.png");
    }
    form->Form().btnNext->click();
  }
  form->Editor().SetChanged(false);
  form->close();
}

TEST_F(FIntRateTest, CallerRecordIsNotChanged) {
  params_.RateFile = test::WriteTestRates({}, 3, rrFloating, "Mine", "mine.ci2");
  params_.Folders = {"/somewhere"};
  TRunParams_2 caller = params_;
  TFIntRate form(caller, kRateEditOpen);
  form.Activate();
  EXPECT_EQ(form.Editor().Params().Folders.size(), 2u);
  EXPECT_EQ(caller.Folders.size(), 1u);
  EXPECT_EQ(caller.RateFile, params_.RateFile);
}

TEST_F(FIntRateTest, ModalEditorGivesTheFileItEndedWith) {
  params_.RateFile = test::WriteTestRates({{D(2004, 4, 4), 4, ""}}, 3, rrFloating, "Modal", "modal.ci2");
  TRunParams_2 caller = params_;
  bool closed = false;
  int tries = 0;
  // Closes the editor once its file is shown, from inside its modal loop; one
  // that never shows it is closed after a few seconds, so the test cannot hang.
  std::function<void()> closeWhenOpen = [&] {
    auto* form = qobject_cast<TFIntRate*>(QApplication::activeModalWidget());
    const bool shown =
        form != nullptr && form->Editor().FileName() == caller.RateFile && form->TierModel().rowCount() == 1;
    if (form != nullptr && (shown || ++tries > 300)) {
      form->Editor().SetChanged(false);
      closed = shown && form->close();
      if (!shown) form->close();
      return;
    }
    QTimer::singleShot(10, closeWhenOpen);
  };
  QTimer::singleShot(0, closeWhenOpen);
  EXPECT_EQ(EditRateFileWizard(caller, kRateEditOpen, nullptr), params_.RateFile);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(caller.Folders.empty());
}

}  // namespace
}  // namespace zqt
