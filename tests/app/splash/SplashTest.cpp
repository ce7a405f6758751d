// The start-up splash and the About box over a store that read the shipped
// system file; links are recorded instead of opened.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/globals/AccessSelfTest.h"
#include "app/globals/DesktopHost.h"
#include "app/globals/GlobalsTestSupport.h"
#include "app/splash/AgreementViewer.h"
#include "app/splash/FAbout.h"
#include "app/splash/Splash.h"
#include "app/splash/SplashWindow.h"
#include "app/store/SysEdRun.h"
#include "common/system/KeyFile.h"
#include "common/ui/datamodules/LocCtrls.h"
#include "platform/AtomicFile.h"
#include "support/Contrast.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "ui_FAbout.h"
#include "ui_FSplash.h"

namespace zqt {
namespace {

namespace fs = std::filesystem;

void SaveShot(QWidget& widget, const char* name) {
  fs::create_directories("/tmp/shots");
  widget.grab().save(QString::fromStdString(std::string("/tmp/shots/") + name));
}

// Runs `action` on the modal window of type W once it shows; closes any modal
// window left after two seconds so that a failing test cannot hang. The
// timers go with `context`, so none outlives its test.
template <class W>
void WhenModal(QObject* context, std::function<void(W&)> action) {
  QTimer::singleShot(0, context, [action] {
    if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) action(*window);
  });
  QTimer::singleShot(2000, context, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
}

class SplashTest : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path tool = fs::path(ZQT_ROOT_DIR).parent_path() / "make_system_file";
    ASSERT_TRUE(fs::exists(tool)) << "build make_system_file first";
    const fs::path folder = test::TestHome() / "zopal" / "bin";
    fs::create_directories(folder);
    const fs::path keyFile = test::TestHome() / "splash-keys.ini";
    ASSERT_TRUE(WriteFileAtomic(keyFile, "[Keys]\nSystemPassphrase=splash-pass\nCipherCheck=0BADC0DE\n"));
    const std::string command =
        "\"" + tool.string() + "\" \"" ZQT_SOURCE_DIR "/resources/system/system-data.txt\" \"" +
        (folder / "ZQT.datz").string() + "\" --keys \"" + keyFile.string() + "\" >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    keys.Set("SystemPassphrase", "splash-pass");
    keys.Set("CipherCheck", "0BADC0DE");
    access.programFolder = folder.string();
    places.programFolder = folder.string();
    places.keys = &keys;
    places.accessOptions = &access;
    previousHost = SetDesktopHost(recorder);
  }
  void TearDown() override {
    store.reset();
    SetDesktopHost(previousHost);
  }
  void Start() {
    ASSERT_TRUE(StartSysEdRun(store, 0, TAppIF{}, nullptr, places));
    ASSERT_TRUE(store->Loaded()) << store->LoadError();
  }
  TSplashForm* Window() {
    auto* splash = dynamic_cast<Tadobesplash10*>(store->Splash());
    return splash != nullptr ? splash->Form() : nullptr;
  }

  KeyFile keys;
  TAccessTestOptions access;
  TSysEdPlaces places;
  std::unique_ptr<TSysEdRun> store;
  std::shared_ptr<test::RecordingDesktop> recorder = std::make_shared<test::RecordingDesktop>();
  std::shared_ptr<TDesktopHost> previousHost;
  QObject context;
};

TEST_F(SplashTest, StatusTextsShowOnTheOneSplashUntilItIsFreed) {
  ShowSplashStatus("Starting program...");
  EXPECT_FALSE(SplashExists()) << "no splash without a store";
  Start();
  EXPECT_FALSE(SplashExists()) << "made on first use only";
  ShowSplashStatus("Starting program...");
  ASSERT_TRUE(SplashExists());
  TSplashForm* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->Mode(), 0);
  EXPECT_EQ(window->Status(), "Starting program......");
  EXPECT_EQ(window->size(), QSize(510, 316));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  Ui::FSplash& form = window->Form();
  EXPECT_TRUE(form.imWhiteout->isVisible()) << "a status shows the bottom strip";
  EXPECT_FALSE(form.imCSlice->isVisible());
  EXPECT_FALSE(form.imAbout->isVisible());
  EXPECT_FALSE(form.spAgreement->isVisible());
  EXPECT_TRUE(form.lbNotice->isEnabled());
  EXPECT_TRUE(form.lbVersion->text().startsWith("V "));
  EXPECT_FALSE(form.imBackground->pixmap().isNull());
  EXPECT_EQ(form.spHome->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(form.spWebSite->toolTip().isEmpty());

  ShowSplashStatus("Creating Main Form.");
  EXPECT_EQ(Window(), window) << "one splash for the run";
  EXPECT_EQ(window->Status(), "Creating Main Form....");
  SaveShot(*window, "splash.png");
  ShowSplashStatus("");
  EXPECT_EQ(window->Status(), "");

  FreeSplash();
  EXPECT_FALSE(SplashExists());
  ShowSplashStatus("Checking rates");
  EXPECT_FALSE(SplashExists()) << "a freed splash is not made again";
}

TEST_F(SplashTest, WithoutPicturesTheSplashDrawsItsOwnBackground) {
  TadobesplashData10 data;
  data.LongFormalName = "Zopal Interest Calculator";
  Tadobesplash10 splash(data);
  ASSERT_NE(splash.Form(), nullptr);
  const QPixmap background = splash.Form()->Form().imBackground->pixmap();
  ASSERT_FALSE(background.isNull());
  EXPECT_EQ(background.size(), QSize(504, 310));
  EXPECT_TRUE(splash.Form()->Form().imAbout->pixmap().isNull()) << "other pictures stay empty";
  splash.ShowProgress("Working");
  EXPECT_EQ(splash.Form()->Status(), "Working...");
  splash.FreeForm();
  EXPECT_EQ(splash.Form(), nullptr);
  splash.SetStatus("after");  // nothing to show it on, and no failure
}

TEST_F(SplashTest, TheAboutBoxNeedsASplashMadeBefore) {
  Start();
  bool shown = false;
  WhenModal<TSplashForm>(&context, [&shown](TSplashForm& window) {
    shown = true;
    window.reject();
  });
  ShowAboutBox(nullptr);
  EXPECT_FALSE(shown);
  QTest::qWait(10);
}

TEST_F(SplashTest, TheAboutBoxShowsItsLayoutModallyAndTheCloseSpotEndsIt) {
  Start();
  ShowSplashStatus("Starting program...");
  FreeSplash();
  bool checked = false;
  WhenModal<TSplashForm>(&context, [&checked](TSplashForm& window) {
    Ui::FSplash& form = window.Form();
    EXPECT_EQ(window.Mode(), 2);
    EXPECT_TRUE(window.isModal());
    EXPECT_TRUE(form.spAgreement->isVisible());
    EXPECT_TRUE(form.imCSlice->isVisible());
    EXPECT_TRUE(form.imAbout->isVisible());
    EXPECT_FALSE(form.imAbout->pixmap().isNull());
    EXPECT_FALSE(form.imWhiteout->isVisible());
    EXPECT_FALSE(form.lbNotice->isEnabled());
    EXPECT_EQ(window.Status(), "");
    SaveShot(window, "about.png");
    checked = true;
    QTest::mouseClick(form.spClose, Qt::LeftButton);
  });
  ShowAboutBox(nullptr);
  EXPECT_TRUE(checked);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SplashTest, TheShippedPicturesAreDrawingsOfTheirPlaces) {
  Start();
  const TadobesplashData10 data = store->SplashData();
  struct Picture {
    const char* name;
    const std::string* bytes;
    QSize place;  // where the window shows it
  };
  for (const Picture& p : {Picture{"background", &data.SplashBg, QSize(504, 310)},
                           Picture{"About picture", &data.About, QSize(204, 53)},
                           Picture{"corner slice", &data.CSlice, QSize(373, 101)}}) {
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(p.bytes->data()),
                                   static_cast<int>(p.bytes->size())))
        << p.name;
    EXPECT_EQ(image.size(), p.place) << p.name;
    // A picture with a name or a mark drawn on it has rows of more than one
    // colour; a bare shade from top to bottom has none.
    int drawnRows = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 1; x < image.width(); ++x) {
        if (image.pixel(x, y) != image.pixel(0, y)) {
          ++drawnRows;
          break;
        }
      }
    }
    EXPECT_GT(drawnRows, image.height() / 5) << p.name;
  }
}

TEST_F(SplashTest, TheAboutBoxShowsItsCloseControlAndTheWayToTheAgreement) {
  Start();
  ShowSplashStatus("Starting program...");
  FreeSplash();
  bool checked = false;
  bool agreementShown = false;
  WhenModal<TSplashForm>(&context, [&](TSplashForm& window) {
    Ui::FSplash& form = window.Form();
    const QImage shown = test::GrabShown(window);
    // Each spot draws something of its own, which contrasts with what lies under it.
    for (QLabel* spot : {form.spClose, form.spAgreement}) {
      ASSERT_TRUE(spot->isVisible()) << spot->objectName().toStdString();
      spot->hide();
      const QImage bare = test::GrabShown(window);
      spot->show();
      const QRect area = test::InImage(QRect(spot->mapTo(&window, QPoint(0, 0)), spot->size()), shown);
      EXPECT_NE(shown.copy(area), bare.copy(area)) << spot->objectName().toStdString() << " shows nothing";
      EXPECT_GE(test::InkContrast(shown, area), 3.0) << spot->objectName().toStdString();
    }
    EXPECT_FALSE(form.spClose->toolTip().isEmpty());
    EXPECT_EQ(form.spAgreement->text(), "Licence");
    SaveShot(window, "about.png");
    WhenModal<TAgreementViewer>(&context, [&agreementShown](TAgreementViewer& viewer) {
      agreementShown = !viewer.Form().reAgreement->toPlainText().isEmpty();
      viewer.reject();
    });
    QTest::mouseClick(form.spAgreement, Qt::LeftButton);
    checked = true;
    QTest::mouseClick(form.spClose, Qt::LeftButton);
  });
  ShowAboutBox(nullptr);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(agreementShown);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Where a label draws its text, in the coordinates of `area`: the text laid
// out with the label's font metrics in the label's contents at the label's
// alignment, wrapped where the label wraps.
QRect TextPlace(const QLabel& label, const QWidget& area) {
  const int m = label.margin();
  const QRect inner = label.contentsRect().adjusted(m, m, -m, -m);
  const int flags =
      static_cast<int>(label.alignment()) | (label.wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
  return label.fontMetrics()
      .boundingRect(inner, flags, label.text())
      .translated(label.mapTo(&area, QPoint(0, 0)));
}

// The margin the box keeps inside its content area: what its About picture
// keeps from the right edge.
int MarginOf(const Ui::FSplash& form) {
  return form.paContent->width() - (form.imAbout->x() + form.imAbout->width());
}

// The notice and the version lie wholly inside the box's content area with
// the box's margin (what its About picture keeps from the right edge) on both
// sides, each inside its own label (a label cuts what runs past it), and apart.
void ExpectTextsWithinTheMargin(Ui::FSplash& form) {
  const QWidget& content = *form.paContent;
  const int margin = MarginOf(form);
  ASSERT_GT(margin, 0);
  for (QLabel* label : {form.lbNotice, form.lbVersion}) {
    SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"");
    ASSERT_FALSE(label->text().isEmpty());
    ASSERT_EQ(label->parentWidget(), &content);
    const QRect text = TextPlace(*label, content);
    EXPECT_GE(text.left(), margin) << "text from " << text.left() << " to " << text.x() + text.width();
    EXPECT_LE(text.x() + text.width(), content.width() - margin)
        << "text from " << text.left() << " to " << text.x() + text.width() << " of " << content.width();
    const QRect place = label->geometry();
    EXPECT_GE(text.left(), place.left()) << "cut on the left";
    EXPECT_LE(text.x() + text.width(), place.x() + place.width()) << "cut on the right";
    EXPECT_LE(text.y() + text.height(), place.y() + place.height()) << "cut at the bottom";
  }
  EXPECT_FALSE(TextPlace(*form.lbNotice, content).intersects(TextPlace(*form.lbVersion, content)));
}

TEST_F(SplashTest, TheAboutBoxKeepsTheNoticeAndTheVersionInsideItsMargin) {
  Start();
  ShowSplashStatus("Starting program...");
  FreeSplash();
  bool checked = false;
  WhenModal<TSplashForm>(&context, [&checked](TSplashForm& window) {
    EXPECT_TRUE(window.Form().lbVersion->text().startsWith("V "));
    ExpectTextsWithinTheMargin(window.Form());
    checked = true;
    window.reject();
  });
  ShowAboutBox(nullptr);
  EXPECT_TRUE(checked);
}

// The start-up splash shows the same two texts in the same places.
TEST_F(SplashTest, TheSplashKeepsTheNoticeAndTheVersionInsideItsMargin) {
  Start();
  ShowSplashStatus("Starting program...");
  TSplashForm* window = Window();
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  ExpectTextsWithinTheMargin(window->Form());
  FreeSplash();
}

// The status line below the notice starts where the notice does, at the
// margin, and its text is not cut by its label.
TEST_F(SplashTest, TheStatusLineStartsAtTheNoticesMargin) {
  Start();
  ShowSplashStatus("Starting program...");
  TSplashForm* window = Window();
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  Ui::FSplash& form = window->Form();
  const QWidget& content = *form.paContent;
  ASSERT_EQ(form.lbStatus->parentWidget(), &content);
  ASSERT_FALSE(form.lbStatus->text().isEmpty());
  const QRect status = TextPlace(*form.lbStatus, content);
  EXPECT_EQ(status.left(), TextPlace(*form.lbNotice, content).left());
  EXPECT_EQ(status.left(), MarginOf(form));
  EXPECT_GE(status.left(), form.lbStatus->geometry().left()) << "cut on the left";
  EXPECT_LE(status.x() + status.width(), form.lbStatus->geometry().x() + form.lbStatus->geometry().width())
      << "cut on the right";
  FreeSplash();
}

TEST_F(SplashTest, TheAboutBoxKeepsAVersionOfAnyLengthInsideItsMargin) {
  struct Case {
    const char* name;
    const char* version;
  };
  // The last row is the widest version a packed number holds: a major part up
  // to 2147, the others below 100, and a build.
  for (const Case& c :
       {Case{"major only", "V 4"}, Case{"release", "V 4.0.0"}, Case{"with a build", "V 4.10.12 Build 57"},
        Case{"widest parts", "V 2147.99.99 Build 99"}}) {
    SCOPED_TRACE(c.name);
    TadobesplashData10 data;
    data.Mode = 2;
    Tadobesplash10 about(data);
    ASSERT_NE(about.Form(), nullptr);
    TSplashForm& window = *about.Form();
    window.Form().lbVersion->setText(QString::fromLatin1(c.version));
    window.KeepTextsInsideMargin();
    window.show();
    QApplication::processEvents();
    ExpectTextsWithinTheMargin(window.Form());
    about.FreeForm();
  }
}

TEST_F(SplashTest, ADarkSkinLeavesTheWindowsOwnColours) {
  Tloctrls skins(nullptr, (fs::path(ZQT_SOURCE_DIR) / "resources" / "skins").string());
  ASSERT_TRUE(skins.LoadNamedSkin("Midnight_V4.skn")) << skins.LastError();
  Start();
  ShowSplashStatus("Starting program...");
  TSplashForm* window = Window();
  ASSERT_NE(window, nullptr);
  const QImage shown = test::GrabShown(*window);
  Ui::FSplash& form = window->Form();
  for (QLabel* label : {form.lbNotice, form.lbVersion, form.lbStatus}) {
    const QRect area = test::InImage(QRect(label->mapTo(window, QPoint(0, 0)), label->size()), shown);
    EXPECT_GE(test::InkContrast(shown, area), 3.0) << label->objectName().toStdString();
  }
  // The frame: a grey line around white.
  EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(QColor(shown.pixel(test::InImage(QRect(2, 2, 1, 1), shown).topLeft())), QColor(Qt::white));
  FreeSplash();
}

TEST_F(SplashTest, SpotsOpenTheirLinksOnlyWhenClickedAndOnlyWebOrMailLinks) {
  Start();
  ShowSplashStatus("Starting program...");
  TSplashForm* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(recorder->links.empty()) << "nothing opens by itself";
  Ui::FSplash& form = window->Form();
  QTest::mouseClick(form.spWebSite, Qt::LeftButton);
  QTest::mouseClick(form.spHome, Qt::LeftButton);
  QTest::mouseClick(form.lbVersion, Qt::LeftButton);
  QTest::mouseClick(form.spHome, Qt::RightButton);
  EXPECT_EQ(recorder->links,
            (std::vector<std::string>{TSysEdRun::MakerHomePage(), "https://www.example.com/brenmor",
                                      "https://www.example.com/brenmor/zopal/history.html"}));

  // A home link that is no web address is not opened.
  MemTable& prd = store->Table(SystemTableId::Prd);
  prd.Edit();
  prd.FieldByName("slnkHome").SetAsString("file:///etc/passwd www.");
  prd.Post();
  recorder->links.clear();
  QTest::mouseClick(form.spHome, Qt::LeftButton);
  EXPECT_TRUE(recorder->links.empty());
  EXPECT_TRUE(recorder->locals.empty());
}

TEST_F(SplashTest, TheNoticeShowsTheAgreementAndCopyingLeavesNoSelection) {
  Start();
  ShowSplashStatus("Starting program...");
  TSplashForm* window = Window();
  ASSERT_NE(window, nullptr);
  QString shownText;
  QString copied;
  bool selectionLeft = true;
  WhenModal<TAgreementViewer>(&context, [&](TAgreementViewer& viewer) {
    Ui::FAbout& form = viewer.Form();
    shownText = form.reAgreement->toPlainText();
    EXPECT_TRUE(form.reAgreement->isReadOnly());
    EXPECT_TRUE(viewer.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(viewer.windowTitle(), "Licence Agreement");
    form.miCopyAll->trigger();
    copied = QApplication::clipboard()->text();
    selectionLeft = form.reAgreement->textCursor().hasSelection();
    viewer.reject();
  });
  QTest::mouseClick(window->Form().lbNotice, Qt::LeftButton);
  // The licence of the shipped system data, its snippets and placeholders filled in.
  EXPECT_TRUE(shownText.startsWith("Zopal Interest Calculator - Licence Agreement\n"))
      << shownText.toStdString();
  for (const char* part :
       {"This agreement sets out the terms on which you may use Zopal Interest Calculator.",
        "between you, the person or organisation that installs or uses Zopal (the program), and "
        "Brenmor, who makes it.",
        "5. No warranty", "6. Limitation of liability",
        "7. Privacy\nThe program keeps your inputs, settings and reports on your own computer",
        "This copy of Zopal was built on "})
    EXPECT_TRUE(shownText.contains(QString::fromUtf8(part))) << part;
  EXPECT_FALSE(shownText.contains(QLatin1Char('%'))) << "every placeholder is filled";
  EXPECT_EQ(copied, shownText);
  EXPECT_FALSE(selectionLeft);
}

TEST_F(SplashTest, MessagesGoThroughTheSplashDataHooksOrTheCommonBoxes) {
  TadobesplashData10 data;
  std::vector<std::string> heard;
  data.OnError = [&heard](const std::string& text) { heard.push_back("error: " + text); };
  data.OnWarning = [&heard](const std::string& text) { heard.push_back("warning: " + text); };
  Tadobesplash10 splash(data);
  splash.ShowError("Bad file");
  splash.ShowWarning("Old rates");
  EXPECT_EQ(heard, (std::vector<std::string>{"error: Bad file", "warning: Old rates"}));
  test::Boxes().Expect(MsgDlgType::Information, "Rates are current");
  splash.ShowInfo("Rates are current");

  Tadobesplash10 plain{TadobesplashData10{}};
  test::Boxes().Expect(MsgDlgType::Error, "No access");
  plain.ShowError("No access");
  test::Boxes().Expect(MsgDlgType::Warning, "Check settings");
  plain.ShowWarning("Check settings");
}

TEST(AgreementViewerTest, RichTextIsShownWithItsFormatsAndPlainTextAsItIs) {
  TAgreementViewer viewer;
  viewer.SetAgreement("{\\rtf1\\ansi Read {\\b this} first.\\par Then sign.\\par}");
  QTextEdit* editor = viewer.Form().reAgreement;
  EXPECT_EQ(editor->toPlainText(), "Read this first.\nThen sign.");
  QTextCursor cursor(editor->document());
  cursor.setPosition(7);  // inside "this"
  EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
  viewer.SetAgreement("Line one\r\nLine two & more");
  EXPECT_EQ(editor->toPlainText(), "Line one\nLine two & more");
}

}  // namespace
}  // namespace zqt
