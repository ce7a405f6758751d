#include <gtest/gtest.h>

#include <QTextEdit>
#include <memory>

#include "common/ui/HiddenRichEdit.h"

namespace zqt {
namespace {

TEST(NewHiddenRichEditTest, SitsOnAHiddenHostAndConvertsText) {
  for (bool visible : {true, false}) {
    std::unique_ptr<QTextEdit> edit(NewHiddenRichEdit(visible));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->parentWidget(), nullptr);
    EXPECT_FALSE(edit->parentWidget()->isVisible()) << "the host is never shown";
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(edit->isVisibleTo(edit->parentWidget()), visible);
    EXPECT_EQ(edit->width(), 10000);
    edit->setHtml(QStringLiteral("<p><b>Bold</b> text</p>"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Bold text"));
  }
}

}  // namespace
}  // namespace zqt
