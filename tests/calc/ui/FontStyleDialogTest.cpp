#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "calc/ui/FontStyleDialog.h"
#include "support/CalcFixtures.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

using test::Boxes;
using test::MakeFontStyle;

struct Controls {
  QComboBox* font;
  QSpinBox* size;
  QCheckBox* bold;
  QCheckBox* italic;
  QCheckBox* underline;
  QCheckBox* strikeout;
  QComboBox* colour;
  QLabel* sample;
};

Controls Find(QDialog& d) {
  return {d.findChild<QComboBox*>("fontCombo"),      d.findChild<QSpinBox*>("sizeSpin"),
          d.findChild<QCheckBox*>("boldCheck"),      d.findChild<QCheckBox*>("italicCheck"),
          d.findChild<QCheckBox*>("underlineCheck"), d.findChild<QCheckBox*>("strikeoutCheck"),
          d.findChild<QComboBox*>("colourCombo"),    d.findChild<QLabel*>("sampleLabel")};
}

int Occurrences(const QComboBox* combo, const QString& text) {
  int n = 0;
  for (int i = 0; i < combo->count(); ++i) n += combo->itemText(i) == text;
  return n;
}

QString AnInstalledFamily() {
  const QStringList families = QFontDatabase::families();
  return families.isEmpty() ? QString() : families.first();
}

TEST(FontStyleDialogTest, ShowsTheStyleAndGivesItBackUnchanged) {
  const std::string installed = AnInstalledFamily().toStdString();
  struct Case {
    ReportFontStyle style;
    FontSizeRange sizes;
  };
  const Case cases[] = {
      {*FactoryFontStyle("Footer"), FontSizeLimits(5, 0)},
      {MakeFontStyle("Body Text", installed, 0x000000FF, 11, true, true, false, 1, true),
       FontSizeLimits(0, 0)},
      {MakeFontStyle("Grid Text", "No Such Family 7", 0x00123456, 300, false, false, true, 0, false),
       FontSizeLimits(0, 0)},
      {MakeFontStyle("Report Title", "arial", 0x00FFFFFF, 14, true, false, true, 0, true),
       FontSizeLimits(8, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style.style + " / " + c.style.font);
    FontStyleDialog dialog;
    dialog.SetStyle(c.style, c.sizes);
    const Controls w = Find(dialog);
    ASSERT_TRUE(w.font && w.size && w.bold && w.italic && w.underline && w.strikeout && w.colour && w.sample);
    EXPECT_EQ(w.font->currentText().toStdString(), c.style.font);
    EXPECT_EQ(Occurrences(w.font, QString::fromStdString(c.style.font)), 1);
    EXPECT_EQ(w.size->minimum(), c.sizes.smallest);
    EXPECT_EQ(w.size->maximum(), c.sizes.largest);
    EXPECT_EQ(w.size->value(), c.style.size);
    EXPECT_EQ(w.bold->isChecked(), c.style.bold);
    EXPECT_EQ(w.italic->isChecked(), c.style.italic);
    EXPECT_EQ(w.underline->isChecked(), c.style.underline);
    EXPECT_EQ(w.strikeout->isChecked(), c.style.strikeout);
    EXPECT_EQ(w.colour->currentData().toInt(), c.style.colour);
    EXPECT_EQ(dialog.Style(), c.style);
  }
}

TEST(FontStyleDialogTest, SizesStayWithinTheLimits) {
  struct Case {
    FontSizeRange sizes;
    int typed;
    int expected;
  };
  const Case cases[] = {
      {FontSizeLimits(5, 0), 400, 360},   {FontSizeLimits(5, 0), 3, 5}, {FontSizeLimits(5, 0), 361, 360},
      {FontSizeLimits(5, 0), 5, 5},       {FontSizeLimits(0, 0), 4, 4}, {FontSizeLimits(0, 0), 0, 1},
      {FontSizeLimits(0, 0), 1000, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FontStyleDialog dialog;
    dialog.SetStyle(*FactoryFontStyle("Footer"), c.sizes);
    Find(dialog).size->setValue(c.typed);
    EXPECT_EQ(dialog.Style().size, c.expected);
  }
  // A stored size below the smallest comes up at the smallest.
  FontStyleDialog dialog;
  dialog.SetStyle(MakeFontStyle("Footer", "Arial", 0, 4, false, false, false, 0, false),
                  FontSizeLimits(5, 0));
  EXPECT_EQ(dialog.Style().size, 5);
}

TEST(FontStyleDialogTest, ChoicesMadeInTheControlsAreTheStyleGivenBack) {
  const ReportFontStyle start = MakeFontStyle("Grid Text", "Arial", 0, 9, false, false, false, 1, false);
  FontStyleDialog dialog;
  dialog.SetStyle(start, FontSizeLimits(0, 0));
  const Controls w = Find(dialog);
  const int other = w.font->currentIndex() == 0 ? 1 : 0;
  ASSERT_LT(other, w.font->count());
  w.font->setCurrentIndex(other);
  w.size->setValue(17);
  w.bold->setChecked(true);
  w.italic->setChecked(true);
  w.underline->setChecked(true);
  w.strikeout->setChecked(true);
  w.colour->setCurrentIndex(w.colour->findText("Red"));

  ReportFontStyle expected = start;
  expected.font = w.font->itemText(other).toStdString().substr(0, kFontStyleNameMax);
  expected.size = 17;
  expected.bold = expected.italic = expected.underline = expected.strikeout = true;
  expected.colour = 0x000000FF;
  EXPECT_EQ(dialog.Style(), expected);

  const QFont sample = w.sample->font();
  EXPECT_EQ(sample.family(), w.font->itemText(other));
  EXPECT_TRUE(sample.bold() && sample.italic() && sample.underline() && sample.strikeOut());
  EXPECT_EQ(w.sample->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST(FontStyleDialogTest, AColourThatIsNotListedIsAddedOnce) {
  FontStyleDialog dialog;
  dialog.SetStyle(*FactoryFontStyle("Body Text"), FontSizeLimits(0, 0));
  QComboBox* colours = Find(dialog).colour;
  const int listed = colours->count();
  struct Case {
    std::int32_t colour;
    int added;
  };
  const Case cases[] = {{0x00FF0000, 0}, {0x00010203, 1}, {0x00010203, 1}, {0x00FFFFFF, 1}, {0x00040506, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    dialog.SetColour(c.colour);
    EXPECT_EQ(dialog.Style().colour, c.colour);
    EXPECT_EQ(colours->count(), listed + c.added);
  }
}

// Answers the modal font dialog once it is up.
void WhenDialogOpens(std::function<void(FontStyleDialog&)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = dynamic_cast<FontStyleDialog*>(modal);
    if (dialog == nullptr) {
      ADD_FAILURE() << "the font dialog did not open";
      if (modal) modal->close();
      return;
    }
    act(*dialog);
  });
}

TEST(FontStyleDialogTest, EditingThroughTheDialog) {
  struct Case {
    const char* name;
    bool limited;  // the footer's call: sizes 5 and up, no white
    bool accept;
    std::int32_t expectedColour;
    bool errorBox;
  };
  const std::int32_t navy = 0x00800000;
  const Case cases[] = {
      {"Footer", true, true, navy, true},
      {"Body Text", false, true, 0x00FFFFFF, false},
      {"Grid Text", false, false, navy, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRp rp((test::TestHome() / "k8t.ini").string(), "ZQT Fonts");
    for (const auto& s : FactoryFontStyles()) rp.AddStyle(s).colour = navy;
    rp.SetFontDialog(FontStyleDialogRunner());
    const ReportFontStyle before = *rp.FindStyle(c.name);

    FontSizeRange offered;
    WhenDialogOpens([&](FontStyleDialog& d) {
      const Controls w = Find(d);
      offered = {w.size->minimum(), w.size->maximum()};
      w.size->setValue(24);
      w.strikeout->setChecked(true);
      d.SetColour(0x00FFFFFF);
      c.accept ? d.accept() : d.reject();
    });
    if (c.errorBox) Boxes().Expect(MsgDlgType::Error, "White font is not allowed");
    const bool result = c.limited ? rp.EditStyleLimited(c.name, 5, 0, false) : rp.EditStyle(c.name);
    EXPECT_TRUE(result);
    EXPECT_EQ(offered, c.limited ? FontSizeLimits(5, 0) : FontSizeLimits(0, 0));

    ReportFontStyle expected = before;
    if (c.accept) {
      expected.size = 24;
      expected.strikeout = true;
      expected.colour = c.expectedColour;
    }
    EXPECT_EQ(*rp.FindStyle(c.name), expected);
  }
}

}  // namespace
}  // namespace zqt
