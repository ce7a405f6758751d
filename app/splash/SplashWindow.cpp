#include "app/splash/SplashWindow.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <algorithm>
#include <exception>

#include "app/globals/DesktopHost.h"
#include "app/splash/AgreementViewer.h"
#include "app/store/SplashTexts.h"
#include "common/dates/DateFormat.h"
#include "common/dates/IntlSettings.h"
#include "common/files/FileFacts.h"
#include "common/system/DeveloperMode.h"
#include "common/system/Versions.h"
#include "common/system/Waypoints.h"
#include "common/text/Messages.h"
#include "platform/Folders.h"
#include "ui_FSplash.h"

namespace zqt {

namespace {

const QColor kGrey(0x80, 0x80, 0x80);
const QColor kLinkBlue(0x1A, 0x5E, 0xA8);

void Fill(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// The visible caption of the agreement spot, and its hint.
const char* const kAgreementCaption = "Licence";
const char* const kAgreementHint = "Read the licence agreement";

// The window is drawn by its pictures and its own colours: a skin of the
// program (a dark one in particular) must not paint its panels over or give
// its labels a text colour meant for another background.
const char* const kOwnColours =
    "#paOuter { background-color: #808080; border: none; }"
    "#paInner { background-color: #ffffff; border: none; }"
    "#paContent, #paContent QLabel { background: transparent; border: none; color: #808080; }"
    "#paContent QLabel#spAgreement { color: #1a5ea8; text-decoration: underline; }";

// The close control of the About box: a round button with a cross, drawn so
// that it shows on any picture behind it.
QPixmap CloseGlyph(const QSize& size, qreal ratio) {
  QPixmap glyph(size * ratio);
  glyph.setDevicePixelRatio(ratio);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = std::min(size.width(), size.height()) - 8.0;
  const QRectF circle(QPointF((size.width() - side) / 2.0, (size.height() - side) / 2.0), QSizeF(side, side));
  painter.setPen(QPen(kGrey, 1.5));
  painter.setBrush(Qt::white);
  painter.drawEllipse(circle);
  QPen cross(QColor(0x4A, 0x55, 0x60), 2.0);
  cross.setCapStyle(Qt::RoundCap);
  painter.setPen(cross);
  const qreal in = side * 0.32;
  painter.drawLine(circle.topLeft() + QPointF(in, in), circle.bottomRight() - QPointF(in, in));
  painter.drawLine(circle.bottomLeft() + QPointF(in, -in), circle.topRight() + QPointF(-in, in));
  return glyph;
}

std::string ProgramFileDate() {
  const std::string file = ProgramFile();
  if (file.empty()) return {};
  const double date = FileDateTime(file);
  if (date <= 0) return {};
  return FormatDateText(ShortDateFormat(), date, IntlSettings().DateSeparator);
}

}  // namespace

TSplashForm::TSplashForm(const TadobesplashData10& splashData, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      ui_(std::make_unique<Ui::FSplash>()),
      data_(splashData) {
  ui_->setupUi(this);
  setStyleSheet(QString::fromLatin1(kOwnColours));
  setFixedSize(510, 316);
  setWindowTitle(QString::fromStdString(data_.FormalName.empty() ? "Zopal" : data_.FormalName));
  Fill(ui_->paOuter, kGrey);
  Fill(ui_->paInner, Qt::white);

  if (data_.SplashBg.empty()) {
    ui_->imBackground->setPixmap(PlaceholderBackground(QString::fromStdString(data_.LongFormalName)));
  } else {
    SetPicture(ui_->imBackground, data_.SplashBg);
  }
  SetPicture(ui_->imCSlice, data_.CSlice);
  SetPicture(ui_->imAbout, data_.About);
  SetPicture(ui_->imWhiteout, data_.Whiteout);

  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  for (QLabel* label : {ui_->lbNotice, ui_->lbVersion, ui_->lbStatus}) {
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kGrey);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, kGrey);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
  }
  ui_->lbNotice->setText(QString::fromUtf8(splash_text::kNotice));
  ui_->lbVersion->setText(QStringLiteral("V ") + QString::fromStdString(ExeVersionStr(7)));
  ui_->lbStatus->clear();
  ui_->spWebSite->setToolTip(QString::fromUtf8(splash_text::kWebSiteHint));
  ui_->spHome->setToolTip(QString::fromUtf8(splash_text::kHomeHint));
  // The About box shows what its two spots do; the start-up splash leaves
  // them bare (see ApplyLayout).
  ui_->spAgreement->setFont(font);
  ui_->spAgreement->setToolTip(QString::fromUtf8(kAgreementHint));
  ui_->spAgreement->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  for (QWidget* clickable : {static_cast<QWidget*>(ui_->lbNotice), static_cast<QWidget*>(ui_->lbVersion),
                             static_cast<QWidget*>(ui_->spClose), static_cast<QWidget*>(ui_->spAgreement),
                             static_cast<QWidget*>(ui_->spWebSite), static_cast<QWidget*>(ui_->spHome)}) {
    clickable->setCursor(Qt::PointingHandCursor);
    clickable->installEventFilter(this);
  }
}

TSplashForm::~TSplashForm() = default;

QPixmap TSplashForm::PlaceholderBackground(const QString& title) {
  QPixmap picture(504, 310);
  QPainter painter(&picture);
  QLinearGradient shade(0, 0, 0, 310);
  shade.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
  shade.setColorAt(1, QColor(0x9D, 0xC3, 0xE6));
  painter.fillRect(picture.rect(), shade);
  painter.setPen(Qt::white);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(30);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(20, 80, 464, 90), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   title.isEmpty() ? QStringLiteral("Zopal") : title);
  return picture;
}

void TSplashForm::SetPicture(QWidget* widget, const std::string& bytes) {
  auto* label = qobject_cast<QLabel*>(widget);
  if (label == nullptr) return;
  QPixmap picture;
  if (!bytes.empty() &&
      picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size())))
    label->setPixmap(picture);
  else
    label->clear();
}

void TSplashForm::SetStatus(const std::string& text) {
  try {
    ui_->lbStatus->setText(QString::fromStdString(SplashStatusText(text)));
    ui_->lbStatus->repaint();
    ui_->imWhiteout->setVisible(true);
    if (!isVisible()) setVisible(true);
  } catch (const std::exception& e) {
    LogError(std::string("Tadobesplash10.SetStatus: ") + e.what());
  }
}

std::string TSplashForm::Status() const { return ui_->lbStatus->text().toStdString(); }

void TSplashForm::OpenLink(int index) {
  if (data_.Store == nullptr) return;
  DesktopOpenLink(data_.Store->ProductLink(index));
}

void TSplashForm::ShowAgreement() {
  if (data_.Store == nullptr) return;
  AgreementValues values;
  values.exeDate = ProgramFileDate();
  values.formalName = data_.FormalName;
  values.longFormalName = data_.LongFormalName;
  const std::string text = FillAgreementPlaceholders(AgreementSource(*data_.Store), values);
  TAgreementViewer viewer(this);
  viewer.SetAgreement(text);
  viewer.setWindowState(viewer.windowState() | Qt::WindowMaximized);
  viewer.exec();
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonRelease) return QDialog::eventFilter(watched, event);
  if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
  if (watched == ui_->spClose) {
    reject();
  } else if (watched == ui_->lbNotice || watched == ui_->spAgreement) {
    if (static_cast<QWidget*>(watched)->isEnabled()) ShowAgreement();
  } else if (watched == ui_->lbVersion) {
    OpenLink(5);
  } else if (watched == ui_->spWebSite) {
    OpenLink(0);
  } else if (watched == ui_->spHome) {
    OpenLink(3);
  } else {
    return false;
  }
  return true;
}

void TSplashForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    if (DevSourcePresent())
      move(area.topLeft());
    else
      move(area.center() - QPoint(width() / 2, height() / 2));
  }
  if (!laidOut_) {
    laidOut_ = true;
    ApplyLayout();
  }
}

void TSplashForm::KeepTextsInsideMargin() {
  const QWidget* content = ui_->paContent;
  QLabel* notice = ui_->lbNotice;
  QLabel* version = ui_->lbVersion;
  // The form's fixed places put the two texts against the edges, the version's
  // last digit under the right one.
  const int margin = content->width() - (ui_->imAbout->x() + ui_->imAbout->width());
  const int right = content->width() - margin;
  const int gap = version->x() - (notice->x() + notice->width());
  const int width = std::min(std::max(version->width(), version->sizeHint().width()), right - margin);
  version->setGeometry(right - width, version->y(), width, version->height());
  notice->setGeometry(margin, notice->y(), std::max(0, version->x() - gap - margin), notice->height());
  // The status line lies under the notice: its text starts at the same margin.
  QLabel* status = ui_->lbStatus;
  const int statusEnd = status->x() + status->width();
  status->setGeometry(margin, status->y(), std::max(0, statusEnd - margin), status->height());
}

void TSplashForm::ApplyLayout() {
  KeepTextsInsideMargin();
  const bool about = data_.Mode == 2;
  ui_->imCSlice->setVisible(about);
  ui_->imAbout->setVisible(about);
  ui_->imWhiteout->setVisible(false);
  ui_->spAgreement->setVisible(about);
  ui_->lbNotice->setEnabled(!about);
  ui_->lbStatus->clear();
  // A modal box without a title bar needs a close control the user can see,
  // besides Escape; so does the way to the agreement.
  if (about) {
    ui_->spClose->setPixmap(CloseGlyph(ui_->spClose->size(), devicePixelRatioF()));
    ui_->spClose->setAlignment(Qt::AlignCenter);
    ui_->spAgreement->setText(QString::fromUtf8(kAgreementCaption));
  } else {
    ui_->spClose->clear();
    ui_->spAgreement->clear();
  }
}

Tadobesplash10::Tadobesplash10(TadobesplashData10 splashData, QWidget* parent)
    : data_(std::move(splashData)), parent_(parent) {
  SetupForm();
}

Tadobesplash10::~Tadobesplash10() = default;

void Tadobesplash10::SetupForm() {
  if (form_) return;
  try {
    form_ = std::make_unique<TSplashForm>(data_, parent_);
  } catch (const std::exception& e) {
    LogError(std::string("Tadobesplash10.SetupForm: ") + e.what());
  }
}

void Tadobesplash10::ShowProgress(const std::string& text) {
  SetupForm();
  if (!form_) return;
  form_->show();
  SetStatus(text);
}

void Tadobesplash10::SetStatus(const std::string& text) {
  if (form_) form_->SetStatus(text);
}

int Tadobesplash10::ShowModalBox() {
  SetupForm();
  return form_ ? form_->exec() : QDialog::Rejected;
}

void Tadobesplash10::FreeForm() { form_.reset(); }

void Tadobesplash10::ShowError(const std::string& text) {
  if (data_.OnError)
    data_.OnError(text);
  else
    MsgError(text);
}

void Tadobesplash10::ShowInfo(const std::string& text) {
  if (data_.OnInfo)
    data_.OnInfo(text);
  else
    MsgInfo(text);
}

void Tadobesplash10::ShowWarning(const std::string& text) {
  if (data_.OnWarning)
    data_.OnWarning(text);
  else
    MsgWarning(text);
}

}  // namespace zqt
