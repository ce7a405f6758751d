#include "common/ui/datamodules/WidgetComponents.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>

#include "common/ui/ControlTag.h"
#include "common/ui/DateField.h"
#include "common/ui/MyRed.h"

namespace zqt {
namespace {

bool IsPanel(const QObject* o) {
  const QMetaObject* meta = o->metaObject();
  return meta == &QFrame::staticMetaObject || meta == &QWidget::staticMetaObject ||
         qobject_cast<const QGroupBox*>(o) != nullptr;
}

FormComponentKind KindOf(const QObject* o) {
  if (o == nullptr) return FormComponentKind::Other;
  if (qobject_cast<const TDateField*>(o)) return FormComponentKind::PictureField;
  if (qobject_cast<const QComboBox*>(o)) return FormComponentKind::ComboBox;
  if (qobject_cast<const QStackedWidget*>(o)) return FormComponentKind::Notebook;
  if (qobject_cast<const QTabWidget*>(o)) return FormComponentKind::PageControl;
  if (qobject_cast<const TMyRed*>(o)) return FormComponentKind::RichEdit;
  if (qobject_cast<const QTabBar*>(o) && !qobject_cast<const QTabWidget*>(o->parent()))
    return FormComponentKind::TabControl;
  if (IsPanel(o)) return FormComponentKind::Panel;
  return FormComponentKind::Other;
}

// The parts that Qt's own widgets are built of (a calendar's grid, a scroll
// area's viewport) are named "qt_..."; they are no controls of the form.
bool IsToolkitPart(const QObject* o) { return o->objectName().startsWith(QStringLiteral("qt_")); }

void Collect(QObject* parent, std::vector<TWidgetComponent>& into) {
  for (QObject* child : parent->children()) {
    if (IsToolkitPart(child)) {
      // A tab widget keeps the form's own pages in a page stack of its own.
      if (qobject_cast<QTabWidget*>(parent) && qobject_cast<QStackedWidget*>(child)) Collect(child, into);
      continue;
    }
    into.emplace_back(child);
    Collect(child, into);
  }
}

}  // namespace

TWidgetComponent::TWidgetComponent(QObject* object) : object_(object), kind_(KindOf(object)) {}

std::string TWidgetComponent::Name() const {
  return object_ ? object_->objectName().toStdString() : std::string();
}

int TWidgetComponent::Tag() const { return TagOf(object_); }

void TWidgetComponent::SetCaption(const std::string& caption) {
  if (!object_) return;
  if (auto* box = qobject_cast<QGroupBox*>(object_)) {
    box->setTitle(QString::fromStdString(caption));
  } else if (object_->property("caption").isValid()) {
    object_->setProperty("caption", QString::fromStdString(caption));
  }
}

int TWidgetComponent::FieldType() const {
  // Date fields of a form hold dates only.
  return kind_ == FormComponentKind::PictureField ? kFieldTypeDate : 0;
}

void TWidgetComponent::SetDropDownCount(int count) {
  if (auto* combo = qobject_cast<QComboBox*>(object_)) combo->setMaxVisibleItems(count);
}

void TWidgetComponent::ShowFirstPage() {
  if (auto* stack = qobject_cast<QStackedWidget*>(object_)) {
    if (stack->count() > 0) stack->setCurrentIndex(0);
  } else if (auto* tabs = qobject_cast<QTabWidget*>(object_)) {
    if (tabs->count() > 0) tabs->setCurrentIndex(0);
  } else if (auto* bar = qobject_cast<QTabBar*>(object_)) {
    if (bar->count() > 0) bar->setCurrentIndex(0);
  }
}

void TWidgetComponent::SetMaxLength(int length) {
  if (auto* red = qobject_cast<TMyRed*>(object_)) red->setMaxLength(length);
}

void TWidgetComponent::SetPrintPageSize(int paperSize) {
  if (auto* red = qobject_cast<TMyRed*>(object_)) red->setPrintPageSize(paperSize);
}

TWidgetComponents::TWidgetComponents(QObject* form) {
  if (form != nullptr) Collect(form, components_);
}

QObject* ControlOf(FormComponent& component) {
  auto* widget = dynamic_cast<TWidgetComponent*>(&component);
  return widget ? widget->Object() : nullptr;
}

void ApplyFormDefaultsEx(QObject* form, int options, const FormDefaultsCallback& callback) {
  TWidgetComponents components(form);
  ApplyFormDefaultsEx(components, options, callback);
}

void ApplyFormDefaults(QObject* form, const FormDefaultsCallback& callback) {
  ApplyFormDefaultsEx(form, 0, callback);
}

}  // namespace zqt
