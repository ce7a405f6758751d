#include "common/ui/FormFieldTransfer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>
#include <string>

#include "common/forms/CheckStates.h"
#include "common/text/Strings.h"
#include "common/ui/CheckGroup.h"
#include "common/ui/ControlTag.h"
#include "common/ui/DateField.h"
#include "common/ui/Dbc1.h"
#include "common/ui/MyRed.h"
#include "common/ui/NumericField.h"
#include "common/ui/QtPasFont.h"
#include "common/ui/RadioGroup.h"

namespace zqt {

namespace {

// What one transfer found: whether the control's class has rules, and
// whether the value could be converted (a value that could not leaves both
// sides as they were; the caller only learns "handled").
struct Outcome {
  bool handled = true;
  bool converted = true;
};

Outcome NotHandled() { return {false, false}; }
Outcome NotConverted() { return {true, false}; }
Outcome Done(bool converted = true) { return {true, converted}; }

QString ToQ(const std::string& text) { return QString::fromStdString(text); }
std::string FromQ(const QString& text) { return text.toStdString(); }

// ---- Texts ----

Outcome PutText(TFieldRef& var, const std::function<void(const QString&)>& show) {
  std::string text;
  if (!var.ReadText(text)) return NotConverted();
  show(ToQ(text));
  return Done();
}

Outcome GetText(TFieldRef& var, const QString& text) { return Done(var.WriteText(FromQ(text))); }

// ---- Items with integer objects ----

int32_t ComboObject(const QComboBox& combo, int index) {
  bool ok = false;
  const int value = combo.itemData(index, kItemObjectRole).toInt(&ok);
  return ok ? value : 0;
}

Outcome PutComboByObject(QComboBox& combo, TFieldRef& var) {
  int32_t value = 0;
  if (!var.ReadInt(value)) return NotConverted();
  for (int i = 0; i < combo.count(); ++i) {
    if (ComboObject(combo, i) == value) {
      combo.setCurrentIndex(i);
      break;
    }
  }
  return Done();
}

Outcome GetComboByObject(const QComboBox& combo, TFieldRef& var) {
  if (!var.WriteInt(0)) return NotConverted();
  if (combo.count() > 0 && combo.currentIndex() >= 0) var.WriteInt(ComboObject(combo, combo.currentIndex()));
  return Done();
}

// ---- Combo boxes whose items map captions to stored values ----

bool HasMapList(const QComboBox& combo) {
  for (int i = 0; i < combo.count(); ++i)
    if (combo.itemData(i, kMapValueRole).isValid()) return true;
  return false;
}

bool IsWholeNumberField(const TFieldRef& var) {
  const int width = var.Width();
  int32_t probe = 0;
  return (width == 1 || width == 2 || width == 4) && var.ReadInt(probe);
}

Outcome PutComboMapped(QComboBox& combo, TFieldRef& var) {
  QString wanted;
  if (IsWholeNumberField(var)) {
    int32_t value = 0;
    var.ReadInt(value);
    wanted = QString::number(value);
  } else {
    std::string text;
    if (!var.ReadText(text)) return NotConverted();
    wanted = ToQ(text);
  }
  for (int i = 0; i < combo.count(); ++i) {
    if (combo.itemData(i, kMapValueRole).toString() == wanted) {
      combo.setCurrentIndex(i);
      break;
    }
  }
  return Done();
}

Outcome GetComboMapped(const QComboBox& combo, TFieldRef& var) {
  const int index = combo.currentIndex();
  const QString value = index >= 0 ? combo.itemData(index, kMapValueRole).toString() : QString();
  if (IsWholeNumberField(var)) return Done(var.WriteInt(static_cast<int32_t>(SafeStrToInt64(FromQ(value)))));
  return GetText(var, value);
}

// ---- Combo boxes ----

Outcome TransferLookupCombo(TDbc1& combo, TFieldRef& var, TTransferOp op, int32_t bias) {
  if (op == TTransferOp::Put) {
    int32_t value = 0;
    if (!var.ReadInt(value)) return NotConverted();
    combo.setValue(BiasForPut(value, bias));
    return Done();
  }
  return Done(var.WriteInt(BiasForGet(combo.Value(), bias)));
}

Outcome TransferCombo(QComboBox& combo, TFieldRef& var, TTransferOp op) {
  const bool byObject = HasObjectPrefix(FromQ(combo.objectName()));
  if (op == TTransferOp::Put) {
    if (byObject) return PutComboByObject(combo, var);
    if (HasMapList(combo)) return PutComboMapped(combo, var);
    if (combo.isEditable()) return PutText(var, [&](const QString& text) { combo.setEditText(text); });
    // A fixed list shows no choice unless an item carries the text exactly.
    return PutText(var, [&](const QString& text) {
      combo.setCurrentIndex(-1);
      const int index = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (index >= 0) combo.setCurrentIndex(index);
    });
  }
  if (byObject) return GetComboByObject(combo, var);
  if (HasMapList(combo)) return GetComboMapped(combo, var);
  return GetText(var, combo.currentText());
}

// ---- Radio groups ----

Outcome TransferRadioGroup(TRadioGroup& group, TFieldRef& var, TTransferOp op, int32_t bias) {
  const bool byObject = HasObjectPrefix(FromQ(group.objectName()));
  if (op == TTransferOp::Put) {
    if (byObject) {
      int32_t value = 0;
      if (!var.ReadInt(value)) return NotConverted();
      const int32_t wanted = BiasForPut(value, bias);
      for (int i = 0; i < group.Count(); ++i) {
        if (group.ItemObject(i) == wanted) {
          group.setItemIndex(i);
          break;
        }
      }
      return Done();
    }
    uint8_t first = 0;
    if (!var.ReadFirstByte(first)) return NotConverted();
    group.setItemIndex(BiasForPut(first, bias));
    return Done();
  }
  const int index = group.ItemIndex();
  if (byObject) {
    // No choice gives 0, so a stored code never comes from a missing item.
    const int32_t value = index >= 0 ? BiasForGet(group.ItemObject(index), bias) : 0;
    return Done(var.WriteInt(value));
  }
  const int32_t value = index >= 0 ? BiasForGet(index, bias) : bias;
  return Done(var.WriteFirstByte(static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu)));
}

// ---- Check marks: check boxes, radio buttons, menu actions ----

// A button may not be unchecked directly while it is the checked one of an
// exclusive set; the binding can always clear it.
void SetButtonChecked(QAbstractButton& button, bool checked) {
  if (button.isChecked() == checked) return;
  if (!checked && button.autoExclusive()) {
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(true);
    return;
  }
  button.setChecked(checked);
}

// `setBytes`: the set size that the control's name prefix announces (0: none).
Outcome TransferCheckMark(int setBytes, TFieldRef& var, TTransferOp op, bool checked,
                          const std::function<void(bool)>& setChecked) {
  if (setBytes != 0) {
    if (var.kind() != TFieldRef::Kind::SetBit || var.SetBytes() != setBytes) return NotConverted();
    if (op == TTransferOp::Put) {
      bool on = false;
      var.ReadBit(on);
      setChecked(on);
      return Done();
    }
    return Done(var.WriteBit(checked));
  }
  if (op == TTransferOp::Put) {
    uint8_t first = 0;
    if (!var.ReadFirstByte(first)) return NotConverted();
    setChecked(first != 0);
    return Done();
  }
  return Done(var.WriteFirstByte(checked ? 1 : 0));
}

Outcome TransferAbstractButton(QAbstractButton& button, TSetControl kind, TFieldRef& var, TTransferOp op) {
  return TransferCheckMark(SetPrefixBytes(FromQ(button.objectName()), kind), var, op, button.isChecked(),
                           [&](bool on) { SetButtonChecked(button, on); });
}

Outcome TransferAction(QAction& action, TFieldRef& var, TTransferOp op) {
  const int setBytes = SetPrefixBytes(FromQ(action.objectName()), TSetControl::MenuItem);
  // Without a set prefix only a one-byte variable checks a menu item.
  if (setBytes == 0 && var.Width() != 1) return NotConverted();
  return TransferCheckMark(setBytes, var, op, action.isChecked(), [&](bool on) {
    if (on) action.setCheckable(true);
    action.setChecked(on);
  });
}

// ---- Numbers and dates ----

Outcome TransferSpinBox(QSpinBox& spin, TFieldRef& var, TTransferOp op) {
  if (op == TTransferOp::Put) {
    int32_t value = 0;
    if (!var.ReadSignedInt(value)) return NotConverted();
    spin.setValue(value);
    return Done();
  }
  return Done(var.WriteInt(spin.value()));
}

Outcome TransferDoubleSpinBox(QDoubleSpinBox& spin, TFieldRef& var, TTransferOp op) {
  double value = 0;
  if (op == TTransferOp::Put) {
    if (!var.ReadFloat(value) && !var.ReadCurrency(value)) return NotConverted();
    if (!std::isfinite(value)) return NotConverted();
    spin.setValue(value);
    return Done();
  }
  if (var.kind() == TFieldRef::Kind::Currency) return Done(var.WriteCurrency(spin.value()));
  return Done(var.WriteFloat(spin.value()));
}

const QDate& DayZero() {
  static const QDate zero(1899, 12, 30);
  return zero;
}

constexpr double kMsPerDay = 86400000.0;

// A day number with its time of day as a fraction; before day 0 the fraction
// still counts forward from midnight (-1.25 is 29 December 1899, 6 a.m.).
QDateTime DateTimeOfDay(double date) {
  const double whole = std::trunc(date);
  double ms = std::round(std::fabs(date - whole) * kMsPerDay);
  if (ms >= kMsPerDay) ms = kMsPerDay - 1;
  return QDateTime(DayZero().addDays(static_cast<qint64>(whole)), QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

double DayOfDateTime(const QDateTime& value) {
  const auto whole = static_cast<double>(DayZero().daysTo(value.date()));
  const double fraction = value.time().isValid() ? value.time().msecsSinceStartOfDay() / kMsPerDay : 0.0;
  return whole < 0 ? whole - fraction : whole + fraction;
}

// The date a variable holds: a whole day (a 32-bit integer) or a day number
// with its time of day. False when it holds no finite number.
bool ReadDate(TFieldRef& var, double& date) {
  if (var.kind() == TFieldRef::Kind::Int32) {
    int32_t day = 0;
    var.ReadInt(day);
    date = day;
    return true;
  }
  return var.ReadFloat(date) && std::isfinite(date);
}

Outcome WriteDate(TFieldRef& var, double date) {
  if (var.kind() == TFieldRef::Kind::Int32) return Done(var.WriteInt(WholeDayOf(date)));
  return Done(var.WriteFloat(date));
}

Outcome TransferDateEdit(QDateTimeEdit& edit, TFieldRef& var, TTransferOp op) {
  if (op == TTransferOp::Put) {
    double date = 0;
    if (!ReadDate(var, date)) return NotConverted();
    edit.setDateTime(DateTimeOfDay(date));
    return Done();
  }
  return WriteDate(var, DayOfDateTime(edit.dateTime()));
}

// ---- Lists ----

class ListWidgetItems : public CheckListItems {
 public:
  explicit ListWidgetItems(QListWidget& list) : list_(list) {}
  int ItemCount() const override { return list_.count(); }
  bool ItemChecked(int index) const override { return list_.item(index)->checkState() == Qt::Checked; }
  void SetItemChecked(int index, bool checked) override {
    list_.item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  int32_t ItemObject(int index) const override {
    bool ok = false;
    const int value = list_.item(index)->data(kItemObjectRole).toInt(&ok);
    return ok ? value : 0;
  }

 private:
  QListWidget& list_;
};

bool IsCheckListSet(const TFieldRef& var) {
  switch (var.SetBitCount() / 8) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 32:
      return true;
    default:
      return false;
  }
}

// A list widget bound to a text shows the text's lines; bound to a set or a
// check-state array it is a check list.
Outcome TransferListWidget(QListWidget& list, TFieldRef& var, TTransferOp op) {
  if (IsCheckListSet(var)) {
    const int bits = std::min(var.SetBitCount(), list.count());
    for (int i = 0; i < bits; ++i) {
      if (op == TTransferOp::Put) {
        bool on = false;
        var.ReadSetBit(i, on);
        list.item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
      } else {
        var.WriteSetBit(i, list.item(i)->checkState() == Qt::Checked);
      }
    }
    return Done();
  }
  if (var.kind() == TFieldRef::Kind::CheckStates) {
    ListWidgetItems items(list);
    if (op == TTransferOp::Put)
      CheckListRestore(items, var.CheckStatesArray(), var.CheckStatesBytes());
    else
      CheckListSave(items, var.CheckStatesArray(), var.CheckStatesBytes());
    return Done();
  }
  if (op == TTransferOp::Put) {
    return PutText(var, [&](const QString& text) {
      list.clear();
      for (const auto& line : SplitTextLines(FromQ(text))) list.addItem(ToQ(line));
    });
  }
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(list.count()));
  for (int i = 0; i < list.count(); ++i) lines.push_back(FromQ(list.item(i)->text()));
  return Done(var.WriteText(JoinTextLines(lines)));
}

// ---- Memos ----

const char* const kMaxLengthProperty = "maxLength";
const char* const kMaxLengthWatched = "zqtMaxLengthWatched";

// The length of a memo's text as the program stores it (line breaks count two).
int StoredLength(const QString& text) {
  return static_cast<int>(text.size() + text.count(QLatin1Char('\n')));
}

// Keeps the memo's text within its "maxLength" property (0: no limit), so the
// user cannot type more than the variable holds.
template <class Memo>
void LimitMemo(Memo& memo, int maxLength) {
  memo.setProperty(kMaxLengthProperty, maxLength);
  if (memo.property(kMaxLengthWatched).toBool()) return;
  memo.setProperty(kMaxLengthWatched, true);
  QObject::connect(&memo, &Memo::textChanged, &memo, [&memo] {
    const int limit = memo.property(kMaxLengthProperty).toInt();
    if (limit <= 0) return;
    const QString text = memo.toPlainText();
    if (StoredLength(text) <= limit) return;
    int keep = 0;
    int stored = 0;
    while (keep < text.size()) {
      const int step = text[keep] == QLatin1Char('\n') ? 2 : 1;
      if (stored + step > limit) break;
      stored += step;
      ++keep;
    }
    QTextCursor cursor(memo.document());
    cursor.setPosition(keep);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  });
}

template <class Memo>
Outcome TransferMemo(Memo& memo, TFieldRef& var, TTransferOp op) {
  if (op == TTransferOp::Put) {
    std::string text;
    if (!var.ReadText(text)) return NotConverted();
    LimitMemo(memo, static_cast<int>(var.TextCapacity()));
    memo.setPlainText(ToQ(LineBreaksToLf(text)));
    return Done();
  }
  return Done(var.WriteText(LineBreaksToCrLf(FromQ(memo.toPlainText()))));
}

// The rich editor takes the variable's text with the variable's capacity as
// its maximum length. The text moves as plain text, line breaks stored as CR
// LF: an RTF header with its font and colour tables alone would fill most of a
// fixed-width variable, and cutting RTF to the width would lose its end.
Outcome TransferRichEdit(TMyRed& edit, TFieldRef& var, TTransferOp op) {
  if (op == TTransferOp::Put) {
    std::string text;
    if (!var.ReadText(text)) return NotConverted();
    edit.setMaxLength(static_cast<int>(var.TextCapacity()));
    edit.setPlainText(ToQ(LineBreaksToLf(text)));
    return Done();
  }
  return Done(var.WriteText(LineBreaksToCrLf(FromQ(edit.toPlainText()))));
}

// ---- Own entry fields ----

// A picture without decimals makes a whole-number field, bound to integers by
// width; any other is a real field, bound to a float or a currency.
Outcome TransferNumericField(TNumericField& field, TFieldRef& var, TTransferOp op) {
  const bool whole = field.PictureParts().Decimals == 0;
  if (op == TTransferOp::Put) {
    if (whole) {
      int32_t value = 0;
      if (!var.ReadSignedInt(value)) return NotConverted();
      field.setAsInteger(value);
      return Done();
    }
    double value = 0;
    if (!var.ReadFloat(value) && !var.ReadCurrency(value)) return NotConverted();
    if (!std::isfinite(value)) return NotConverted();
    field.setAsFloat(value);
    return Done();
  }
  if (whole) return Done(var.WriteInt(static_cast<int32_t>(field.AsInteger())));
  if (var.kind() == TFieldRef::Kind::Currency) return Done(var.WriteCurrency(field.AsFloat()));
  return Done(var.WriteFloat(field.AsFloat()));
}

// A date of 0 shows the empty field; an empty field gives 0.
Outcome TransferDateField(TDateField& field, TFieldRef& var, TTransferOp op) {
  if (op == TTransferOp::Put) {
    double date = 0;
    if (!ReadDate(var, date)) return NotConverted();
    field.setDate(date);
    return Done();
  }
  return WriteDate(var, field.Date());
}

// ---- The engine ----

Outcome Transfer(QObject* control, TFieldRef& var, TTransferOp op, int32_t bias) {
  if (auto* dialog = qobject_cast<QFontDialog*>(control)) {
    TPasFont* record = var.Font();
    if (!record) return NotConverted();
    // A fresh font: the dialog's own carries a style name that would outrank
    // the record's bold and italic.
    QFont font;
    QColor color;
    PasFontToFont(*record, font, color);
    if (op == TTransferOp::Put)
      dialog->setCurrentFont(font);
    else
      *record =
          FontToPasFont(dialog->currentFont(), color);  // the dialog has no colour: the record keeps its own
    return Done();
  }
  if (auto* field = qobject_cast<TDateField*>(control)) return TransferDateField(*field, var, op);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    if (op == TTransferOp::Put) return PutText(var, [&](const QString& text) { edit->setText(text); });
    return GetText(var, edit->text());
  }
  if (auto* lookup = qobject_cast<TDbc1*>(control)) return TransferLookupCombo(*lookup, var, op, bias);
  if (auto* combo = qobject_cast<QComboBox*>(control)) return TransferCombo(*combo, var, op);
  if (auto* group = qobject_cast<TRadioGroup*>(control)) return TransferRadioGroup(*group, var, op, bias);
  if (auto* radio = qobject_cast<QRadioButton*>(control))
    return TransferAbstractButton(*radio, TSetControl::RadioButton, var, op);
  if (auto* button = qobject_cast<QToolButton*>(control)) {
    if (op == TTransferOp::Put) {
      int32_t value = 0;
      if (!var.ReadInt(value)) return NotConverted();
      button->setProperty("tag", value);
      return Done();
    }
    return Done(var.WriteInt(TagOf(button)));
  }
  if (auto* field = qobject_cast<TNumericField*>(control)) return TransferNumericField(*field, var, op);
  if (auto* spin = qobject_cast<QSpinBox*>(control)) return TransferSpinBox(*spin, var, op);
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) return TransferDoubleSpinBox(*spin, var, op);
  if (auto* check = qobject_cast<QCheckBox*>(control))
    return TransferAbstractButton(*check, TSetControl::CheckBox, var, op);
  if (auto* group = qobject_cast<TCheckGroup*>(control)) {
    if (op == TTransferOp::Put) {
      int32_t value = 0;
      if (!var.ReadInt(value)) return NotConverted();
      group->setValue(value);
      return Done();
    }
    return Done(var.WriteInt(group->Value()));
  }
  if (auto* date = qobject_cast<QDateTimeEdit*>(control)) return TransferDateEdit(*date, var, op);
  if (auto* list = qobject_cast<QListWidget*>(control)) return TransferListWidget(*list, var, op);
  if (auto* dialog = qobject_cast<QFileDialog*>(control)) {
    if (op == TTransferOp::Put) return PutText(var, [&](const QString& text) { dialog->selectFile(text); });
    return GetText(var, dialog->selectedFiles().value(0));
  }
  if (auto* action = qobject_cast<QAction*>(control)) return TransferAction(*action, var, op);
  if (auto* rich = qobject_cast<TMyRed*>(control)) return TransferRichEdit(*rich, var, op);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) return TransferMemo(*memo, var, op);
  if (auto* memo = qobject_cast<QTextEdit*>(control)) return TransferMemo(*memo, var, op);
  return NotHandled();
}

}  // namespace

bool FormFieldTransfer(QObject* control, TFieldRef var, TTransferOp op) {
  return FormFieldTransferEx(control, var, op, 0);
}

bool FormFieldTransferEx(QObject* control, TFieldRef var, TTransferOp op, std::int32_t bias,
                         const TTransferHook& preHook, const TTransferHook& fallback) {
  if (preHook && preHook(control, var, op)) return true;
  if (!control) return fallback ? fallback(control, var, op) : false;
  bool handled = true;
  try {
    handled = Transfer(control, var, op, bias).handled;
  } catch (...) {
    // A control that refuses a value must not end the form's routine.
    handled = true;
  }
  if (!handled && fallback) return fallback(control, var, op);
  return handled;
}

void LoadMapList(QComboBox* combo, const QStringList& entries) {
  if (!combo) return;
  combo->clear();
  for (const QString& entry : entries) {
    const auto tab = entry.indexOf(QLatin1Char('\t'));
    combo->addItem(tab < 0 ? entry : entry.left(tab));
    combo->setItemData(combo->count() - 1, tab < 0 ? entry : entry.mid(tab + 1), kMapValueRole);
  }
}

}  // namespace zqt
