// The tips dialog driven as a user drives it: the tip after the one shown
// last, Next and Previous, "Show tips at startup" and the last tip handed
// back, a missing tips file, the call while the dialog is open, and the
// developer's editing panel with its "Save changes?" question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/support/FTips.h"
#include "app/support/TipsTable.h"
#include "common/table/MemTableStream.h"
#include "common/ui/datamodules/Dmc.h"
#include "platform/IniFile.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "ui_FTips.h"

namespace zqt {
namespace {
namespace fs = std::filesystem;
using test::Boxes;

std::string WriteTips(const std::vector<bool>& skips) {
  MemTable table;
  DefineTipsFields(table);
  table.Open();
  for (std::size_t i = 0; i < skips.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    AppendTip(table, "Tip " + n, "{\\rtf1 Text of tip " + n + "\\par}", skips[i]);
  }
  const fs::path file = test::TestHome() / "help" / "k8ttips.dat";
  fs::create_directories(file.parent_path());
  SaveMemTableToFile(table, file);
  return file.string();
}

std::vector<std::string> StoredTitles(const std::string& file) {
  MemTable table;
  DefineTipsFields(table);
  LoadMemTableFromFile(table, file);
  std::vector<std::string> titles;
  for (table.First(); !table.Eof(); table.Next()) titles.push_back(table.FieldByName("Title").AsString());
  return titles;
}

// Runs `action` on the tips dialog once it is open, then closes any modal
// window still open, so that no test waits for a person.
void WhenTipsOpen(QObject* context, const std::function<void(TFTip&)>& action) {
  QTimer::singleShot(0, context, [action] {
    auto* dialog = qobject_cast<TFTip*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    action(*dialog);
  });
  QTimer::singleShot(3000, context, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
}

std::string Shown(TFTip& dialog) {
  return dialog.Form().laWizCounter->text().toStdString() + " | " +
         dialog.Form().redRun->toPlainText().trimmed().toStdString();
}

class FTipsTest : public ::testing::Test {
 protected:
  FTipsTest() {
    main_.setGeometry(100, 80, 900, 700);
    main_.show();
  }
  QWidget main_;
};

TEST_F(FTipsTest, WalksTheTipsAndHandsBackTheLastAndTheChoice) {
  const std::string file = WriteTips({false, false, false, true, false});
  bool showTips = true;
  int lastTip = 3;
  std::vector<std::string> seen;
  bool panelShown = true;
  QPoint placed;
  WhenTipsOpen(&main_, [&](TFTip& d) {
    panelShown = d.Form().paDev->isVisible();
    placed = d.pos();
    EXPECT_TRUE(d.Form().cbShowTips->isChecked());
    seen.push_back(Shown(d));
    d.Form().sbNext->click();
    seen.push_back(Shown(d));
    d.Form().sbNext->click();
    seen.push_back(Shown(d));
    d.Form().sbBack->click();
    d.Form().sbBack->click();
    seen.push_back(Shown(d));
    d.Form().cbShowTips->click();
    d.Form().tbAccept->click();
  });
  ShowTipsDialog(showTips, lastTip, file, &main_);
  EXPECT_EQ(seen, (std::vector<std::string>{"Tip 5 | Text of tip 5", "Tip 1 | Text of tip 1",
                                            "Tip 2 | Text of tip 2", "Tip 5 | Text of tip 5"}));
  EXPECT_FALSE(panelShown);
  // Centred on the main window.
  const QRect frame = main_.frameGeometry();
  EXPECT_EQ(placed,
            QPoint(frame.left() + (frame.width() - 472) / 2, frame.top() + (frame.height() - 346) / 2));
  EXPECT_EQ(lastTip, 5);
  EXPECT_FALSE(showTips);
  // Nothing was edited, so nothing was asked or written.
  EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(FTipsTest, TickingShowTipsIsHandedBack) {
  const std::string file = WriteTips({false, false});
  bool showTips = false;
  int lastTip = 1;
  WhenTipsOpen(&main_, [&](TFTip& d) {
    EXPECT_FALSE(d.Form().cbShowTips->isChecked());
    d.Form().cbShowTips->click();
    d.reject();  // closed with the window's close button
  });
  ShowTipsDialog(showTips, lastTip, file, &main_);
  EXPECT_TRUE(showTips);
  EXPECT_EQ(lastTip, 2);
}

TEST_F(FTipsTest, MissingFileShowsAnEmptyDialogAndWritesNothing) {
  const fs::path file = test::TestHome() / "help" / "k8ttips.dat";
  bool showTips = true;
  int lastTip = 4;
  std::string shown = "not opened";
  WhenTipsOpen(&main_, [&](TFTip& d) {
    d.Form().sbNext->click();
    d.Form().sbBack->click();
    shown = Shown(d);
    d.Form().tbAccept->click();
  });
  ShowTipsDialog(showTips, lastTip, file.string(), &main_);
  EXPECT_EQ(shown, " | ");
  EXPECT_EQ(lastTip, 0);
  EXPECT_TRUE(showTips);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(FTipsTest, ShippedTipsShowInTheDialog) {
  const fs::path tool = fs::path(ZQT_ROOT_DIR).parent_path() / "make_tips";
  ASSERT_TRUE(fs::exists(tool)) << "build make_tips first";
  const fs::path file = test::TestHome() / "k8ttips.dat";
  const std::string command =
      tool.string() + " '" ZQT_SOURCE_DIR "/resources/tips/tips.txt' '" + file.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  bool showTips = true;
  int lastTip = 0;
  std::string shown;
  WhenTipsOpen(&main_, [&](TFTip& d) {
    shown = Shown(d);
    if (const char* dir = std::getenv("ZQT_SHOT_DIR")) {
      fs::create_directories(dir);
      d.grab().save(QString::fromStdString((fs::path(dir) / "tips.png").string()));
    }
    d.Form().tbAccept->click();
  });
  ShowTipsDialog(showTips, lastTip, file.string(), &main_);
  EXPECT_EQ(shown.substr(0, 27), "Welcome | Enter the first d");
  EXPECT_EQ(lastTip, 1);
}

TEST_F(FTipsTest, ACallWhileTheDialogIsOpenDoesNothing) {
  const std::string file = WriteTips({false, false, false});
  bool showTips = true;
  int lastTip = 0;
  bool innerShowTips = false;
  int innerLastTip = 7;
  bool innerReturned = false;
  WhenTipsOpen(&main_, [&](TFTip& d) {
    ShowTipsDialog(innerShowTips, innerLastTip, file, &main_);
    innerReturned = true;
    d.Form().tbAccept->click();
  });
  ShowTipsDialog(showTips, lastTip, file, &main_);
  EXPECT_TRUE(innerReturned);
  EXPECT_FALSE(innerShowTips);
  EXPECT_EQ(innerLastTip, 7);
  EXPECT_EQ(lastTip, 1);
}

TEST_F(FTipsTest, SizeIsKeptInTheSharedSettingsStore) {
  Tdmc dmc;
  const std::string settings = (test::TestHome() / "k8t.ini").string();
  dmc.SetIniFileName(settings);
  const std::string file = WriteTips({false, false});
  bool showTips = true;
  int lastTip = 0;
  WhenTipsOpen(&main_, [&](TFTip& d) {
    d.resize(600, 420);
    d.Form().tbAccept->click();
  });
  ShowTipsDialog(showTips, lastTip, file, &main_);
  const IniFile ini(settings);
  EXPECT_EQ(ini.ReadInteger("Tip.FormState", "Width", 0), 600);
  EXPECT_EQ(ini.ReadInteger("Tip.FormState", "Height", 0), 420);

  // The next time it opens at that size, centred on the main window again.
  QSize openedSize;
  QPoint openedAt;
  WhenTipsOpen(&main_, [&](TFTip& d) {
    openedSize = d.size();
    openedAt = d.pos();
    d.Form().tbAccept->click();
  });
  ShowTipsDialog(showTips, lastTip, file, &main_);
  const QRect frame = main_.frameGeometry();
  EXPECT_EQ(openedSize, QSize(600, 420));
  EXPECT_EQ(openedAt,
            QPoint(frame.left() + (frame.width() - 600) / 2, frame.top() + (frame.height() - 420) / 2));
}

// The developer's panel: a tip added and written, then kept or dropped by
// the answer to "Save changes?".
TEST_F(FTipsTest, EditingPanelAsksToSaveChanges) {
  struct Case {
    const char* name;
    ModalResult answer;
    std::vector<std::string> stored;
  };
  const Case cases[] = {
      {"saved", mrYes, {"Tip 1", "Tip 2", "Fresh tip"}},
      {"dropped", mrNo, {"Tip 1", "Tip 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = WriteTips({false, false});
    TFTip dialog(&main_, true);
    dialog.Book().SetFileName(file);
    dialog.LoadTips();
    dialog.ShowCurrent();
    dialog.show();
    EXPECT_TRUE(dialog.Form().paDev->isVisible());
    EXPECT_TRUE(dialog.Form().edTitle->isVisible());
    EXPECT_FALSE(dialog.Form().laWizCounter->isVisible());

    dialog.Form().sbInsert->click();
    EXPECT_EQ(dialog.Book().CurrentRecId(), 3);
    dialog.Form().edTitle->clear();
    QTest::keyClicks(dialog.Form().edTitle, "Fresh tip");
    dialog.Form().redRTF->setPlainText("Fresh text");
    dialog.Form().cmbEdition->setCurrentIndex(2);
    emit dialog.Form().cmbEdition->activated(2);
    dialog.Form().sbPost->click();
    EXPECT_EQ(dialog.Form().redRun->toPlainText().trimmed().toStdString(), "Fresh text");
    EXPECT_EQ(dialog.Book().Table().FieldByName("iEdition").AsInteger(), 2);
    EXPECT_TRUE(dialog.Book().Modified());

    Boxes().Expect(MsgDlgType::Confirmation, "Save changes?", c.answer);
    dialog.Form().tbAccept->click();
    EXPECT_EQ(StoredTitles(file), c.stored);
  }
}

TEST_F(FTipsTest, EditsInTheEditorsArePostedOnMovingOn) {
  const std::string file = WriteTips({false, false});
  TFTip dialog(&main_, true);
  dialog.Book().SetFileName(file);
  dialog.LoadTips();
  dialog.ShowCurrent();
  dialog.show();
  dialog.Form().edTitle->clear();
  QTest::keyClicks(dialog.Form().edTitle, "Renamed");
  dialog.Form().sbNext->click();
  EXPECT_EQ(dialog.Form().edTitle->text().toStdString(), "Tip 2");
  dialog.Form().sbBack->click();
  EXPECT_EQ(dialog.Form().edTitle->text().toStdString(), "Renamed");

  // The grid view: choosing a row shows that tip.
  dialog.Form().sbView->click();
  EXPECT_TRUE(dialog.GridShown());
  QTableView* grid = dialog.Form().grTips;
  ASSERT_EQ(grid->model()->rowCount(), 2);
  grid->setCurrentIndex(grid->model()->index(1, 0));
  EXPECT_EQ(dialog.Form().edTitle->text().toStdString(), "Tip 2");
  EXPECT_EQ(dialog.Form().redRTF->toPlainText().trimmed().toStdString(), "Text of tip 2");

  dialog.Form().sbDelete->click();
  EXPECT_EQ(dialog.Book().Table().RecordCount(), 1);
  Boxes().Expect("Save changes?", mrYes);
  dialog.accept();
  EXPECT_EQ(StoredTitles(file), (std::vector<std::string>{"Renamed"}));
}

TEST_F(FTipsTest, DoubleClickReloadsTheTipOnlyWithTheEditingPanel) {
  const std::string file = WriteTips({false});
  for (bool editing : {true, false}) {
    SCOPED_TRACE(editing);
    TFTip dialog(&main_, editing);
    dialog.Book().SetFileName(file);
    dialog.LoadTips();
    dialog.ShowCurrent();
    dialog.show();
    dialog.Form().redRun->setPlainText(QStringLiteral("scribbled over"));
    QTest::mouseDClick(dialog.Form().redRun->viewport(), Qt::LeftButton);
    EXPECT_EQ(dialog.Form().redRun->toPlainText().trimmed().toStdString(),
              editing ? "Text of tip 1" : "scribbled over");
  }
}

}  // namespace
}  // namespace zqt
