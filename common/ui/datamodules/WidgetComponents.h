// The controls of a Qt form as the form-defaults walker sees them: every
// object the form holds, in creation order (depth first; the toolkit's own
// inner parts, named "qt_...", left out), each wrapped as a
// component of the walker's kind for its class. The call-backs of the shared
// data module reach the control behind a component through ControlOf.
//   plain QFrame, QWidget or QGroupBox   panel (the "caption" property, or a group box's title)
//   TDateField                           picture field of the date type
//   QComboBox                            combo box
//   QStackedWidget                       notebook
//   QTabWidget                           page control
//   TMyRed                               rich-text editor
//   QTabBar outside a QTabWidget         tab control
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

#include "common/forms/FormDefaults.h"

class QWidget;

namespace zqt {

class TWidgetComponent : public FormComponent {
 public:
  explicit TWidgetComponent(QObject* object);

  QObject* Object() const { return object_; }

  FormComponentKind Kind() const override { return kind_; }
  std::string Name() const override;
  int Tag() const override;
  void SetCaption(const std::string& caption) override;
  int FieldType() const override;
  void SetDropDownCount(int count) override;
  void ShowFirstPage() override;
  void SetMaxLength(int length) override;
  void SetPrintPageSize(int paperSize) override;

 private:
  QPointer<QObject> object_;
  FormComponentKind kind_;
};

class TWidgetComponents : public FormComponentOwner {
 public:
  explicit TWidgetComponents(QObject* form);
  int ComponentCount() const override { return static_cast<int>(components_.size()); }
  FormComponent& Component(int index) override { return components_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<TWidgetComponent> components_;
};

// The control behind a component; null for a component that is no control.
QObject* ControlOf(FormComponent& component);

// The walker over the form's controls.
void ApplyFormDefaultsEx(QObject* form, int options, const FormDefaultsCallback& callback);
void ApplyFormDefaults(QObject* form, const FormDefaultsCallback& callback);

}  // namespace zqt
