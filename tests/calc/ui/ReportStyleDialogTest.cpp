#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

#include "calc/RepInt.h"
#include "calc/ui/ReportStyleDialog.h"
#include "common/text/Messages.h"
#include "common/ui/NumericField.h"
#include "ui_FRepStyle.h"

namespace zqt {
namespace {

enum class Close { TextButton, TableButton, Cancel };

struct StyleCase {
  std::string name;
  bool clickShading;  // toggles "Use shaded rows" the way a user does
  int percent;        // typed into "Shade percent"
  Close close;
  int result;
  std::uint8_t style;
  bool shaded;
  int shadePercent;
};

TEST(ReportStyleDialogTest, OnlyAStyleButtonChangesTheRequest) {
  const std::vector<StyleCase> cases = {
      {"text style", false, 15, Close::TextButton, mrOk, kTextStyle, true, 15},
      {"table style, darker", false, 40, Close::TableButton, mrOk, kTableStyle, true, 40},
      {"table style, no shading", true, 15, Close::TableButton, mrOk, kTableStyle, false, 15},
      {"percent kept within 100", false, 250, Close::TableButton, mrOk, kTableStyle, true, 100},
      {"closed without a choice", true, 60, Close::Cancel, mrCancel, 9, true, 15},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TRepInput request;
    TRepInt::InitRepInput(request);
    request.Style = 9;
    request.Title = "Calculation Result";
    const int result = EditReportStyle(request, nullptr, [&](QDialog& d) {
      auto& dialog = static_cast<ReportStyleDialog&>(d);
      Ui::FRepStyle& form = dialog.Form();
      if (c.clickShading) form.cbShading->click();
      form.edPercent->setAsInteger(c.percent);
      switch (c.close) {
        case Close::TextButton:
          form.SpeedButton2->click();
          break;
        case Close::TableButton:
          form.SpeedButton1->click();
          break;
        case Close::Cancel:
          dialog.reject();
          break;
      }
      return dialog.result();
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(request.Style, c.style);
    EXPECT_EQ(request.Shaded, c.shaded);
    EXPECT_EQ(request.ShadePercent, c.shadePercent);
    EXPECT_EQ(request.Title, "Calculation Result");
  }
}

TEST(ReportStyleDialogTest, PercentShowsOnlyWithShadedRows) {
  for (bool shaded : {true, false}) {
    TRepInput request;
    TRepInt::InitRepInput(request);
    request.Shaded = shaded;
    request.ShadePercent = 200;  // beyond what the field holds
    ReportStyleDialog dialog(request);
    Ui::FRepStyle& form = dialog.Form();
    EXPECT_EQ(dialog.windowTitle(), "Report Style");
    EXPECT_EQ(form.cbShading->text(), "Use shaded rows");
    EXPECT_EQ(form.SpeedButton1->text(), "Table style report with columns\nand column headings.");
    EXPECT_EQ(form.SpeedButton2->text(),
              "Text style report in same format as\nthe calculation results screen.");
    EXPECT_EQ(form.cbShading->isChecked(), shaded);
    EXPECT_EQ(form.edPercent->AsInteger(), 100);
    for (int click = 0; click < 2; ++click) {
      const bool visible = form.cbShading->isChecked();
      EXPECT_EQ(form.edPercent->isHidden(), !visible);
      EXPECT_EQ(form.laPercent->isHidden(), !visible);
      form.cbShading->click();
    }
  }
}

}  // namespace
}  // namespace zqt
