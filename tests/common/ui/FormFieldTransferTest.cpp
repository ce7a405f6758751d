/*
 * Checks FormFieldTransfer and FormFieldTransferEx, which copy a value between a Qt control and a
 * variable described by TFieldRef: Put fills the control and Get reads it back. Most cases go
 * through RunCases. Each case makes a control and binds it to a fresh Fields, then puts and
 * compares what the control shows. It then applies a user edit, gets, and compares what the
 * variable holds. The control's type, its object-name prefix (such as _i, obj, rg, cb1, cb2, mi2)
 * and the variable's kind together pick the rule applied. The "not converted" cases expect a
 * pairing with no rule to report true but change nothing. FormFieldTransferEx adds a bias, a hook
 * run before the built-in rules and a fallback for controls with no rule.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QToolButton>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "common/dates/Dates.h"
#include "common/ui/CheckGroup.h"
#include "common/ui/ControlTag.h"
#include "common/ui/DateField.h"
#include "common/ui/Dbc1.h"
#include "common/ui/FormFieldTransfer.h"
#include "common/ui/MyRed.h"
#include "common/ui/NumericField.h"
#include "common/ui/RadioGroup.h"
#include "support/TestEnv.h"

namespace zqt {
namespace {

// The variables a case binds to, with recognisable starting values.
struct Fields {
  std::uint8_t u8 = 0;
  std::int8_t i8 = 0;
  bool flag = false;
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  double f = 0;
  std::int64_t money = 0;
  std::string text;
  // Character storage for CharBuffer bindings; 300 bytes lets the memo case use the whole array as
  // its capacity.
  std::array<char, 300> buffer{};
  std::uint8_t set8 = 0;
  std::uint16_t set16 = 0;
  // Storage for ByteSet bindings; eight items per byte.
  std::array<std::uint8_t, 32> bytes{};
  // Storage for CheckStates: a count followed by that many item objects.
  std::array<std::int32_t, 4> states{};
};

// One binding: a control, a variable, what the control shows after put, what
// the user then does, and what the variable holds after get.
struct Case {
  std::string what;
  // Returns a new control; RunCases takes ownership of it.
  std::function<QObject*()> control;
  // Sets the starting value in the fresh Fields and returns the binding to it.
  std::function<TFieldRef(Fields&)> field;
  std::function<std::string(QObject*)> shown;
  std::string expectShown;
  // May be null, in which case Get reads back what Put left.
  std::function<void(QObject*)> userEdit;
  std::function<std::string(const Fields&)> stored;
  std::string expectStored;
};

// Sets the object name, which the transfer rules read as a prefix, and returns the widget for
// chaining.
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// Each item carries its integer as item data, which the combo rules treat as the item's object.
QComboBox* ComboWithObjects(const char* name, std::initializer_list<std::pair<const char*, int>> items) {
  auto* combo = Named(new QComboBox, name);
  for (const auto& [text, object] : items) combo->addItem(text, object);
  return combo;
}

// Formats the state as "index:text", so "-1:" means nothing is chosen.
std::string ComboShown(QObject* o) {
  auto* combo = static_cast<QComboBox*>(o);
  return std::to_string(combo->currentIndex()) + ":" + combo->currentText().toStdString();
}

std::string Checked(QObject* o) {
  return static_cast<QAbstractButton*>(o)->isChecked() ? "checked" : "unchecked";
}

void Check(QObject* o, bool on) { static_cast<QAbstractButton*>(o)->setChecked(on); }

std::string Num(std::int64_t v) { return std::to_string(v); }

// One character per item in list order, '1' for checked and '0' otherwise.
std::string ListChecks(QObject* o) {
  auto* list = static_cast<QListWidget*>(o);
  std::string marks;
  for (int i = 0; i < list->count(); ++i) marks += list->item(i)->checkState() == Qt::Checked ? '1' : '0';
  return marks;
}

// Item i shows the text i and carries the object 100 + i; all items start unchecked.
QListWidget* CheckList(int count) {
  auto* list = new QListWidget;
  for (int i = 0; i < count; ++i) {
    auto* item = new QListWidgetItem(QString::number(i), list);
    item->setData(kItemObjectRole, 100 + i);
    item->setCheckState(Qt::Unchecked);
  }
  return list;
}

// Formats the date and time to the minute, so fractional day numbers can be compared as text.
std::string DateShown(QObject* o) {
  return static_cast<QDateTimeEdit*>(o)->dateTime().toString("yyyy-MM-dd HH:mm").toStdString();
}

TNumericField* NumericField(const char* picture) {
  auto* field = new TNumericField;
  field->setPicture(picture);
  return field;
}

std::string NumericShown(QObject* o) { return static_cast<TNumericField*>(o)->text().toStdString(); }

// Each case gets its own control and Fields; the unique_ptr deletes the control at the end of the
// iteration. Both transfers are expected to report success, including the pairings that convert
// nothing.
void RunCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QObject> control(c.control());
    Fields fields;
    TFieldRef ref = c.field(fields);
    EXPECT_TRUE(FormFieldTransfer(control.get(), ref, TTransferOp::Put));
    EXPECT_EQ(c.shown(control.get()), c.expectShown);
    if (c.userEdit) c.userEdit(control.get());
    EXPECT_TRUE(FormFieldTransfer(control.get(), ref, TTransferOp::Get));
    EXPECT_EQ(c.stored(fields), c.expectStored);
  }
}

TEST(FormFieldTransferTest, ComboBoxes) {
  RunCases({
      {"_i combo: put selects by object, get gives the chosen item's object",
       [] {
         // With A=5, B=3 and C=7, putting 3 chooses B at index 1, and choosing A gets 5.
         return ComboWithObjects("_iDPY", {{"A", 5}, {"B", 3}, {"C", 7}});
       },
       [](Fields& f) {
         f.u8 = 3;
         return TFieldRef(f.u8);
       },
       ComboShown, "1:B", [](QObject* o) { static_cast<QComboBox*>(o)->setCurrentIndex(0); },
       [](const Fields& f) { return Num(f.u8); }, "5"},
      {"_i combo with no item chosen gives 0",
       [] {
         return ComboWithObjects("_iDPY", {{"A", 5}, {"B", 3}});
       },
       [](Fields& f) {
         // Clearing the choice before get writes 0 into the byte.
         f.u8 = 3;
         return TFieldRef(f.u8);
       },
       ComboShown, "1:B", [](QObject* o) { static_cast<QComboBox*>(o)->setCurrentIndex(-1); },
       [](const Fields& f) { return Num(f.u8); }, "0"},
      {"obj combo: an object no item has leaves the choice",
       [] {
         // Putting 99, which neither item carries, keeps index 1 chosen, so get writes that item's
         // object, 3.
         auto* c = ComboWithObjects("objKind", {{"A", 5}, {"B", 3}});
         c->setCurrentIndex(1);
         return c;
       },
       [](Fields& f) {
         f.i32 = 99;
         return TFieldRef(f.i32);
       },
       ComboShown, "1:B", nullptr, [](const Fields& f) { return Num(f.i32); }, "3"},
      {"_i combo bound to a float is not converted",
       [] {
         // A float is not bound to item objects: index 0, which addItem chose, stays, and get
         // leaves the 3.
         return ComboWithObjects("_iDPY", {{"A", 5}, {"B", 3}});
       },
       [](Fields& f) {
         f.f = 3;
         return TFieldRef(f.f);
       },
       ComboShown, "0:A", nullptr, [](const Fields& f) { return std::to_string(f.f); }, "3.000000"},
      {"map list No/Yes: 1 shows Yes, choosing No gives 0",
       [] {
         // LoadMapList takes "caption\tvalue" lines: putting 1 chooses Yes at index 1, and
         // choosing No gets 0.
         auto* c = Named(new QComboBox, "cmbPrivate");
         LoadMapList(c, {"No\t0", "Yes\t1"});
         return c;
       },
       [](Fields& f) {
         f.u8 = 1;
         return TFieldRef(f.u8);
       },
       ComboShown, "1:Yes", [](QObject* o) { static_cast<QComboBox*>(o)->setCurrentIndex(0); },
       [](const Fields& f) { return Num(f.u8); }, "0"},
      {"map list bound to a text keeps the value as text, cut to the capacity",
       [] {
         // Putting "S" chooses Single. Choosing Family gets its value "FAM", which the capacity of
         // 2 cuts to "FA".
         auto* c = Named(new QComboBox, "cmbType");
         LoadMapList(c, {"Single\tS", "Family\tFAM"});
         c->setCurrentIndex(1);
         return c;
       },
       [](Fields& f) {
         f.text = "S";
         return TFieldRef::ShortText(f.text, 2);
       },
       ComboShown, "0:Single", [](QObject* o) { static_cast<QComboBox*>(o)->setCurrentIndex(1); },
       [](const Fields& f) { return f.text; }, "FA"},
      {"fixed list: the text selects the item that carries it exactly",
       [] {
         // An unnamed combo with plain items matches text by exact case: "weekly" chooses index 2,
         // not "Weekly" at index 1.
         auto* c = new QComboBox;
         c->addItems({"Monthly", "Weekly", "weekly"});
         return c;
       },
       [](Fields& f) {
         f.text = "weekly";
         return TFieldRef::ShortText(f.text, 20);
       },
       ComboShown, "2:weekly", [](QObject* o) { static_cast<QComboBox*>(o)->setCurrentIndex(0); },
       [](const Fields& f) { return f.text; }, "Monthly"},
      {"fixed list: a text no item carries clears the choice",
       [] {
         // "Daily" matches no item, so put clears index 1 and get writes an empty text.
         auto* c = new QComboBox;
         c->addItems({"Monthly", "Weekly"});
         c->setCurrentIndex(1);
         return c;
       },
       [](Fields& f) {
         f.text = "Daily";
         return TFieldRef::ShortText(f.text, 20);
       },
       ComboShown, "-1:", nullptr, [](const Fields& f) { return f.text; }, ""},
      {"editable combo: the text is set and read back cut to the capacity",
       [] {
         // Put replaces the edit text while the one item stays chosen; get keeps 8 characters of
         // "A longer text".
         auto* c = new QComboBox;
         c->setEditable(true);
         c->addItems({"One"});
         return c;
       },
       [](Fields& f) {
         f.text = "Typed";
         return TFieldRef::ShortText(f.text, 8);
       },
       ComboShown, "0:Typed", [](QObject* o) { static_cast<QComboBox*>(o)->setEditText("A longer text"); },
       [](const Fields& f) { return f.text; }, "A longer"},
  });
}

TEST(FormFieldTransferTest, LookupComboTakesItsValueWithTheBias) {
  for (std::int32_t bias : {0, 1}) {
    SCOPED_TRACE(bias);
    TDbc1 combo;
    combo.setLookupType(ltFrequency);
    std::uint8_t freq = 3;
    ASSERT_TRUE(FormFieldTransferEx(&combo, TFieldRef(freq), TTransferOp::Put, bias));
    // Put gives the combo the variable minus the bias, and get adds the bias back: with bias 1, 3
    // becomes 2, and a chosen 5 becomes 6.
    EXPECT_EQ(combo.Value(), 3 - bias);
    combo.setValue(5);
    ASSERT_TRUE(FormFieldTransferEx(&combo, TFieldRef(freq), TTransferOp::Get, bias));
    EXPECT_EQ(freq, 5 + bias);
  }
  // A lookup combo is no plain combo: its value, not its item objects, is bound.
  TDbc1 style;
  style.setObjectName("_iStyle");
  style.setLookupType(ltCSV);
  // Value 2 chooses "How long?", because the leading empty item leaves the values 1 and 2.
  style.setCsvItems(";What rate?;How long?");
  std::int32_t value = 2;
  ASSERT_TRUE(FormFieldTransfer(&style, TFieldRef(value), TTransferOp::Put));
  EXPECT_EQ(style.currentText().toStdString(), "How long?");
  // A double bound to the lookup combo is not converted, so Value stays 2.
  double notAnInteger = 1;
  ASSERT_TRUE(FormFieldTransfer(&style, TFieldRef(notAnInteger), TTransferOp::Put));
  EXPECT_EQ(style.Value(), 2);
}

TEST(FormFieldTransferTest, RadioGroups) {
  // Three items carrying the objects 10, 20 and 30. The obj and _i prefixes bind by object, and rg
  // binds by position.
  auto group = [](const char* name) {
    auto* g = Named(new TRadioGroup, name);
    g->setItems({"a", "b", "c"});
    g->setItemObject(0, 10);
    g->setItemObject(1, 20);
    g->setItemObject(2, 30);
    return g;
  };
  auto index = [](QObject* o) { return Num(static_cast<TRadioGroup*>(o)->ItemIndex()); };
  auto choose = [](int i) { return [i](QObject* o) { static_cast<TRadioGroup*>(o)->setItemIndex(i); }; };
  RunCases({
      {"by object", [&] { return group("objRate"); },
       [](Fields& f) {
         f.i16 = 20;
         return TFieldRef(f.i16);
       },
       index, "1", choose(2), [](const Fields& f) { return Num(f.i16); }, "30"},
      {"by object, nothing chosen gives 0", [&] { return group("_iRate"); },
       [](Fields& f) {
         f.i32 = 30;
         return TFieldRef(f.i32);
       },
       index, "2", choose(-1), [](const Fields& f) { return Num(f.i32); }, "0"},
      {"by position from the first byte", [&] { return group("rgMode"); },
       [](Fields& f) {
         // The position is read from the low byte only: 0x0202 chooses index 2, and choosing index
         // 0 writes 0 into that byte and keeps the 0x0200 above it.
         f.i32 = 0x0202;
         return TFieldRef(f.i32);
       },
       index, "2", choose(0), [](const Fields& f) { return Num(f.i32); }, Num(0x0200)},
      {"by position, nothing chosen gives 0", [&] { return group("rgMode"); },
       [](Fields& f) {
         // With nothing chosen, get writes position 0.
         f.u8 = 1;
         return TFieldRef(f.u8);
       },
       index, "1", choose(-1), [](const Fields& f) { return Num(f.u8); }, "0"},
  });
  // The bias moves both the object and the position.
  std::unique_ptr<TRadioGroup> g(group("objRate"));
  std::int32_t v = 21;
  // With bias 1, 21 - 1 = 20 matches object 20 at index 1, and get gives 20 + 1 = 21.
  ASSERT_TRUE(FormFieldTransferEx(g.get(), TFieldRef(v), TTransferOp::Put, 1));
  EXPECT_EQ(g->ItemIndex(), 1);
  ASSERT_TRUE(FormFieldTransferEx(g.get(), TFieldRef(v), TTransferOp::Get, 1));
  EXPECT_EQ(v, 21);
  std::unique_ptr<TRadioGroup> plain(group("rgMode"));
  std::uint8_t pos = 2;
  // Position 2 - 1 = 1 is chosen; with nothing chosen, get writes 0 + 1 = 1.
  ASSERT_TRUE(FormFieldTransferEx(plain.get(), TFieldRef(pos), TTransferOp::Put, 1));
  EXPECT_EQ(plain->ItemIndex(), 1);
  plain->setItemIndex(-1);
  ASSERT_TRUE(FormFieldTransferEx(plain.get(), TFieldRef(pos), TTransferOp::Get, 1));
  EXPECT_EQ(pos, 1);
}

TEST(FormFieldTransferTest, CheckMarks) {
  RunCases({
      {"cb2 check box, bit 9 of a 16-bit set holding 512", [] { return Named(new QCheckBox, "cb2Options"); },
       [](Fields& f) {
         // cb2 binds bit 9 of a 16-bit set; 512 is bit 9 alone, so unchecking the box writes 0.
         f.set16 = 512;
         return TFieldRef::SetBit(f.set16, 9);
       },
       Checked, "checked", [](QObject* o) { Check(o, false); }, [](const Fields& f) { return Num(f.set16); },
       "0"},
      {"cb1 check box sets its bit and keeps the others", [] { return Named(new QCheckBox, "cb1Options"); },
       [](Fields& f) {
         // cb1 binds bit 4 of a one-byte set: 0x01 leaves the box unchecked, and checking it gives
         // 0x01 | 0x10 = 0x11.
         f.set8 = 0x01;
         return TFieldRef::SetBit(f.set8, 4);
       },
       Checked, "unchecked", [](QObject* o) { Check(o, true); }, [](const Fields& f) { return Num(f.set8); },
       Num(0x11)},
      {"cb2 check box bound to a one-byte set is not converted",
       [] { return Named(new QCheckBox, "cb2Options"); },
       [](Fields& f) {
         // cb2 with a one-byte set has no rule: the box stays unchecked and the 0xFF stays as it
         // is.
         f.set8 = 0xFF;
         return TFieldRef::SetBit(f.set8, 1);
       },
       Checked, "unchecked", [](QObject* o) { Check(o, true); }, [](const Fields& f) { return Num(f.set8); },
       Num(0xFF)},
      {"plain check box reads the first byte only", [] { return Named(new QCheckBox, "cbFirstDay"); },
       [](Fields& f) {
         // The low byte of 0x100 is 0, so the box shows unchecked; checking it sets that byte to 1
         // and keeps the 0x100.
         f.i32 = 0x100;
         return TFieldRef(f.i32);
       },
       Checked, "unchecked", [](QObject* o) { Check(o, true); }, [](const Fields& f) { return Num(f.i32); },
       Num(0x101)},
      {"plain check box on a Boolean", [] { return new QCheckBox; },
       [](Fields& f) {
         f.flag = true;
         return TFieldRef(f.flag);
       },
       Checked, "checked", [](QObject* o) { Check(o, false); }, [](const Fields& f) { return Num(f.flag); },
       "0"},
      {"rb4 radio button, bit 31", [] { return Named(new QRadioButton, "rb4Mode"); },
       [](Fields& f) { return TFieldRef::SetBit(reinterpret_cast<std::uint32_t&>(f.i32), 31); }, Checked,
       "unchecked", [](QObject* o) { Check(o, true); },
       [](const Fields& f) { return Num(static_cast<std::uint32_t>(f.i32)); }, Num(0x80000000u)},
      {"plain radio button can be cleared by the binding",
       [] {
         // Putting 0 unchecks a radio button that was checked beforehand.
         auto* r = new QRadioButton;
         r->setChecked(true);
         return r;
       },
       [](Fields& f) {
         f.u8 = 0;
         return TFieldRef(f.u8);
       },
       Checked, "unchecked", nullptr, [](const Fields& f) { return Num(f.u8); }, "0"},
  });
}

TEST(FormFieldTransferTest, MenuActions) {
  RunCases({
      {"mi2 action, bit 10", [] { return Named(new QAction, "mi2View"); },
       [](Fields& f) {
         // mi2 binds bit 10; 0x0400 is that bit alone, so the action shows checked and unchecking
         // it writes 0.
         f.set16 = 0x0400;
         return TFieldRef::SetBit(f.set16, 10);
       },
       [](QObject* o) {
         return std::string(static_cast<QAction*>(o)->isChecked() ? "checked" : "unchecked");
       },
       "checked", [](QObject* o) { static_cast<QAction*>(o)->setChecked(false); },
       [](const Fields& f) { return Num(f.set16); }, "0"},
      {"plain action on a one-byte variable", [] { return new QAction; },
       [](Fields& f) {
         f.u8 = 1;
         return TFieldRef(f.u8);
       },
       [](QObject* o) {
         return std::string(static_cast<QAction*>(o)->isChecked() ? "checked" : "unchecked");
       },
       "checked", [](QObject* o) { static_cast<QAction*>(o)->setChecked(false); },
       [](const Fields& f) { return Num(f.u8); }, "0"},
      {"plain action on a 32-bit variable is not converted", [] { return new QAction; },
       [](Fields& f) {
         // An unnamed action has no rule for a 32-bit variable: it stays unchecked and the 1
         // remains.
         f.i32 = 1;
         return TFieldRef(f.i32);
       },
       [](QObject* o) {
         return std::string(static_cast<QAction*>(o)->isChecked() ? "checked" : "unchecked");
       },
       "unchecked", nullptr, [](const Fields& f) { return Num(f.i32); }, "1"},
  });
}

TEST(FormFieldTransferTest, TextControls) {
  RunCases({
      {"line edit of 64 characters keeps the first 64 of 80 typed", [] { return new QLineEdit; },
       [](Fields& f) {
         f.text = "Rate file";
         return TFieldRef::ShortText(f.text, 64);
       },
       [](QObject* o) { return static_cast<QLineEdit*>(o)->text().toStdString(); }, "Rate file",
       [](QObject* o) { static_cast<QLineEdit*>(o)->setText(QString(80, 'z')); },
       [](const Fields& f) { return f.text; }, std::string(64, 'z')},
      {"line edit into a buffer writes nothing past it", [] { return new QLineEdit; },
       [](Fields& f) {
         // The buffer is filled with '#' and given a capacity of 10, so get writes at most nine
         // characters and a terminator and leaves buffer[10] as '#'.
         f.buffer.fill('#');
         f.buffer[0] = '\0';
         return TFieldRef::CharBuffer(f.buffer.data(), 10);
       },
       [](QObject* o) { return static_cast<QLineEdit*>(o)->text().toStdString(); }, "",
       [](QObject* o) { static_cast<QLineEdit*>(o)->setText("abcdefghijklmnop"); },
       [](const Fields& f) { return std::string(f.buffer.data()) + "|" + f.buffer[10]; }, "abcdefghi|#"},
      {"line edit bound to a number is not converted",
       [] {
         auto* e = new QLineEdit;
         e->setText("left");
         return e;
       },
       [](Fields& f) {
         // A line edit has no rule for a number: "left" stays shown and 7 stays stored.
         f.i32 = 7;
         return TFieldRef(f.i32);
       },
       [](QObject* o) { return static_cast<QLineEdit*>(o)->text().toStdString(); }, "left", nullptr,
       [](const Fields& f) { return Num(f.i32); }, "7"},
      {"memo of any length: line breaks shown as breaks and stored as CR LF",
       [] { return new QPlainTextEdit; },
       [](Fields& f) {
         // Text bindings have no capacity. appendPlainText adds "three" on a new line, which get
         // stores after a CR LF.
         f.text = "one\r\ntwo";
         return TFieldRef::Text(f.text);
       },
       [](QObject* o) { return static_cast<QPlainTextEdit*>(o)->toPlainText().toStdString(); }, "one\ntwo",
       [](QObject* o) { static_cast<QPlainTextEdit*>(o)->appendPlainText("three"); },
       [](const Fields& f) { return f.text; }, "one\r\ntwo\r\nthree"},
      {"memo into a buffer of 300", [] { return new QTextEdit; },
       [](Fields& f) {
         // The capacity passed is the whole 300-byte array; get turns the memo's line break into
         // CR LF.
         std::strcpy(f.buffer.data(), "a\r\nb");
         return TFieldRef::CharBuffer(f.buffer.data(), f.buffer.size());
       },
       [](QObject* o) { return static_cast<QTextEdit*>(o)->toPlainText().toStdString(); }, "a\nb",
       [](QObject* o) { static_cast<QTextEdit*>(o)->setPlainText("c\nd"); },
       [](const Fields& f) { return std::string(f.buffer.data()); }, "c\r\nd"},
      {"rich editor", [] { return new TMyRed; },
       [](Fields& f) {
         // The capacity of 40 becomes the rich editor's MaxLength, and its line breaks come back
         // as CR LF.
         f.text = "Narrative";
         return TFieldRef::ShortText(f.text, 40);
       },
       [](QObject* o) {
         auto* r = static_cast<TMyRed*>(o);
         return r->toPlainText().toStdString() + "|" + Num(r->MaxLength());
       },
       "Narrative|40", [](QObject* o) { static_cast<TMyRed*>(o)->setPlainText("First\nSecond"); },
       [](const Fields& f) { return f.text; }, "First\r\nSecond"},
      {"list box: its lines are the text", [] { return new QListWidget; },
       [](Fields& f) {
         // Each CR LF-ended line becomes one list item, and get writes every item, the added z
         // included, followed by CR LF.
         std::strcpy(f.buffer.data(), "x\r\ny\r\n");
         return TFieldRef::CharBuffer(f.buffer.data(), f.buffer.size());
       },
       [](QObject* o) {
         auto* l = static_cast<QListWidget*>(o);
         std::string s;
         for (int i = 0; i < l->count(); ++i) s += l->item(i)->text().toStdString() + ";";
         return s;
       },
       "x;y;", [](QObject* o) { static_cast<QListWidget*>(o)->addItem("z"); },
       [](const Fields& f) { return std::string(f.buffer.data()); }, "x\r\ny\r\nz\r\n"},
  });
}

TEST(FormFieldTransferTest, MemoKeepsTheUserWithinTheVariablesCapacity) {
  QPlainTextEdit memo;
  std::string text = "abc";
  TFieldRef ref = TFieldRef::ShortText(text, 10);
  ASSERT_TRUE(FormFieldTransfer(&memo, ref, TTransferOp::Put));
  QTextCursor cursor(memo.document());
  cursor.movePosition(QTextCursor::End);
  // Text added after put is expected to be cut at the capacity, with each line break counted as
  // two characters.
  cursor.insertText("de\nfghijklmnop");
  // A line break is stored as two characters, so "abcde", CR LF and "fgh" fill 10.
  EXPECT_EQ(memo.toPlainText().toStdString(), "abcde\nfgh");
  ASSERT_TRUE(FormFieldTransfer(&memo, ref, TTransferOp::Get));
  EXPECT_EQ(text, "abcde\r\nfgh");
}

TEST(FormFieldTransferTest, NumbersAndDates) {
  RunCases({
      {"spin box, width 1 read signed",
       [] {
         auto* s = new QSpinBox;
         s->setRange(-100, 100);
         return s;
       },
       [](Fields& f) {
         // A one-byte variable is read signed: 0xFB shows -5, and setting -6 stores 0xFA, which is
         // 250.
         f.u8 = 0xFB;
         return TFieldRef(f.u8);
       },
       [](QObject* o) { return Num(static_cast<QSpinBox*>(o)->value()); }, "-5",
       [](QObject* o) { static_cast<QSpinBox*>(o)->setValue(-6); }, [](const Fields& f) { return Num(f.u8); },
       "250"},
      {"spin box with a 16-bit value",
       [] {
         auto* s = new QSpinBox;
         s->setRange(-1000, 1000);
         return s;
       },
       [](Fields& f) {
         // Checks that a 16-bit variable keeps its sign in both directions, putting -300 and
         // getting 450.
         f.i16 = -300;
         return TFieldRef(f.i16);
       },
       [](QObject* o) { return Num(static_cast<QSpinBox*>(o)->value()); }, "-300",
       [](QObject* o) { static_cast<QSpinBox*>(o)->setValue(450); },
       [](const Fields& f) { return Num(f.i16); }, "450"},
      {"double spin box with a currency",
       [] {
         auto* s = new QDoubleSpinBox;
         s->setDecimals(4);
         s->setRange(-1e6, 1e6);
         return s;
       },
       [](Fields& f) {
         // A currency holds ten-thousandths: 12345678 shows as 1234.5678, and -0.0005 stores -5.
         f.money = 12345678;
         return TFieldRef::Currency(f.money);
       },
       [](QObject* o) { return static_cast<QDoubleSpinBox*>(o)->text().toStdString(); }, "1234.5678",
       [](QObject* o) { static_cast<QDoubleSpinBox*>(o)->setValue(-0.0005); },
       [](const Fields& f) { return Num(f.money); }, "-5"},
      {"double spin box bound to a 32-bit integer is not converted",
       [] {
         // A double spin box has no rule for a 32-bit integer: it keeps 12.5 and the 4 remains.
         auto* s = new QDoubleSpinBox;
         s->setValue(12.5);
         return s;
       },
       [](Fields& f) {
         f.i32 = 4;
         return TFieldRef(f.i32);
       },
       [](QObject* o) { return std::to_string(static_cast<QDoubleSpinBox*>(o)->value()); }, "12.500000",
       nullptr, [](const Fields& f) { return Num(f.i32); }, "4"},
      {"money field with a float", [] { return NumericField("$###,###,###.##"); },
       [](Fields& f) {
         // The picture "$###,###,###.##" shows 1234.5 as "$1,234.50".
         f.f = 1234.5;
         return TFieldRef(f.f);
       },
       NumericShown, "$1,234.50", [](QObject* o) { static_cast<TNumericField*>(o)->setAsFloat(99.99); },
       [](const Fields& f) { return std::to_string(f.f); }, "99.990000"},
      {"money field bound to a 32-bit integer is not converted",
       [] {
         auto* n = NumericField("$###,###,###.##");
         n->setAsFloat(7.25);
         return n;
       },
       [](Fields& f) {
         f.i32 = 4;
         return TFieldRef(f.i32);
       },
       NumericShown, "$7.25", nullptr, [](const Fields& f) { return Num(f.i32); }, "4"},
      {"whole-number field with a 32-bit integer", [] { return NumericField("iiii"); },
       [](Fields& f) {
         f.i32 = 12;
         return TFieldRef(f.i32);
       },
       NumericShown, "12", [](QObject* o) { static_cast<TNumericField*>(o)->setAsInteger(365); },
       [](const Fields& f) { return Num(f.i32); }, "365"},
      {"whole-number field bound to a float is not converted", [] { return NumericField("iiii"); },
       [](Fields& f) {
         // An "iiii" field has no rule for a float: it shows 0 and the 3.5 remains.
         f.f = 3.5;
         return TFieldRef(f.f);
       },
       NumericShown, "0", nullptr, [](const Fields& f) { return std::to_string(f.f); }, "3.500000"},
      {"date picker with 0 shows day 0", [] { return new QDateEdit; },
       [](Fields& f) {
         // Day number 0 is 1899-12-30, and the fraction is the time of day, so 45000.75 shows
         // 18:00.
         f.f = 0;
         return TFieldRef(f.f);
       },
       DateShown, "1899-12-30 00:00",
       [](QObject* o) { static_cast<QDateEdit*>(o)->setDate(QDate(2024, 2, 29)); },
       [](const Fields& f) { return std::to_string(f.f); }, std::to_string(SafeEncodeDate(2024, 2, 29))},
      {"date-time picker keeps the time of day", [] { return new QDateTimeEdit; },
       [](Fields& f) {
         f.f = 45000.75;
         return TFieldRef(f.f);
       },
       DateShown, "2023-03-15 18:00", nullptr, [](const Fields& f) { return std::to_string(f.f); },
       std::to_string(45000.75)},
      {"date picker before day 0", [] { return new QDateTimeEdit; },
       [](Fields& f) {
         // The whole part -1 is the day before day 0, and the 0.25 is counted forward from its
         // midnight, giving 06:00.
         f.f = -1.25;
         return TFieldRef(f.f);
       },
       DateShown, "1899-12-29 06:00", nullptr, [](const Fields& f) { return std::to_string(f.f); },
       std::to_string(-1.25)},
      {"date picker with a whole day number", [] { return new QDateTimeEdit; },
       [](Fields& f) {
         // A whole-number binding drops the time on get: 2023-03-16 23:00 stores 45001.
         f.i32 = 45000;
         return TFieldRef(f.i32);
       },
       DateShown, "2023-03-15 00:00",
       [](QObject* o) {
         static_cast<QDateTimeEdit*>(o)->setDateTime(QDateTime(QDate(2023, 3, 16), QTime(23, 0)));
       },
       [](const Fields& f) { return Num(f.i32); }, "45001"},
      {"date field: 0 shows an empty field", [] { return new TDateField; },
       [](Fields& f) {
         // 0 shows as an empty date field and is read back as 0.
         f.f = 0;
         return TFieldRef(f.f);
       },
       [](QObject* o) { return std::string(static_cast<TDateField*>(o)->IsEmpty() ? "empty" : "date"); },
       "empty", nullptr, [](const Fields& f) { return std::to_string(f.f); }, std::to_string(0.0)},
      {"date field with a whole day number", [] { return new TDateField; },
       [](Fields& f) {
         f.i32 = 45000;
         return TFieldRef(f.i32);
       },
       [](QObject* o) { return static_cast<TDateField*>(o)->text().toStdString(); }, "15/03/2023",
       [](QObject* o) { static_cast<TDateField*>(o)->setDate(45010); },
       [](const Fields& f) { return Num(f.i32); }, "45010"},
      {"tool button tag", [] { return new QToolButton; },
       [](Fields& f) {
         // The tool button's "tag" property carries the value; a tag of 40000 comes back cut to 16
         // bits, 40000 - 65536 = -25536.
         f.i16 = -12;
         return TFieldRef(f.i16);
       },
       [](QObject* o) { return Num(TagOf(o)); }, "-12", [](QObject* o) { o->setProperty("tag", 40000); },
       [](const Fields& f) { return Num(f.i16); }, Num(static_cast<std::int16_t>(40000))},
      {"check group value",
       [] {
         auto* g = new TCheckGroup;
         g->setItems({"a", "b", "c", "d"});
         return g;
       },
       [](Fields& f) {
         // Bit i checks item i: 0x05 checks a and c ("1010"), and checking d adds 0x08, giving
         // 0x0D.
         f.u8 = 0x05;
         return TFieldRef(f.u8);
       },
       [](QObject* o) {
         auto* g = static_cast<TCheckGroup*>(o);
         return std::string() + (g->Checked(0) ? '1' : '0') + (g->Checked(1) ? '1' : '0') +
                (g->Checked(2) ? '1' : '0') + (g->Checked(3) ? '1' : '0');
       },
       "1010", [](QObject* o) { static_cast<TCheckGroup*>(o)->setChecked(3, true); },
       [](const Fields& f) { return Num(f.u8); }, Num(0x0D)},
  });
}

TEST(FormFieldTransferTest, CheckLists) {
  RunCases({
      {"one-byte set over a list of 5: bits beyond the list are kept", [] { return CheckList(5); },
       [](Fields& f) {
         // Bit i checks item i. 0x85 has bits 0, 2 and 7, and only the first five items exist. Bit
         // 7 is kept when item 1 is checked, giving 0x87.
         f.u8 = 0x85;
         return TFieldRef(f.u8);
       },
       ListChecks, "10100",
       [](QObject* o) { static_cast<QListWidget*>(o)->item(1)->setCheckState(Qt::Checked); },
       [](const Fields& f) { return Num(f.u8); }, Num(0x87)},
      {"one-byte set over a list of 10: only the first 8 items", [] { return CheckList(10); },
       [](Fields& f) {
         // A one-byte set reaches only the first eight items, so items 8 and 9 stay unchecked.
         f.u8 = 0xFF;
         return TFieldRef(f.u8);
       },
       ListChecks, "1111111100", nullptr, [](const Fields& f) { return Num(f.u8); }, Num(0xFF)},
      {"32-byte set", [] { return CheckList(3); },
       [](Fields& f) {
         // In a 32-byte set, bit 1 of byte 0 checks item 1, and checking item 2 adds 0x04.
         f.bytes[0] = 0x02;
         return TFieldRef::ByteSet(f.bytes.data(), 32);
       },
       ListChecks, "010",
       [](QObject* o) { static_cast<QListWidget*>(o)->item(2)->setCheckState(Qt::Checked); },
       [](const Fields& f) { return Num(f.bytes[0]); }, Num(0x06)},
      {"a set of 3 bytes has no rule", [] { return CheckList(3); },
       [](Fields& f) {
         // A three-byte set matches no rule: nothing is checked and 0x07 is kept.
         f.bytes[0] = 0x07;
         return TFieldRef::ByteSet(f.bytes.data(), 3);
       },
       ListChecks, "000", nullptr, [](const Fields& f) { return Num(f.bytes[0]); }, Num(0x07)},
      {"check states by item object", [] { return CheckList(4); },
       [](Fields& f) {
         // The count 2 and the objects 103 and 101 check items 3 and 1, shown as "0101". After the
         // edit, items 0 and 3 are checked, so get writes 2 and then 100 and 103 in list order.
         f.states = {2, 103, 101, 0};
         return TFieldRef::CheckStates(f.states.data(), sizeof f.states);
       },
       ListChecks, "0101",
       [](QObject* o) {
         auto* l = static_cast<QListWidget*>(o);
         l->item(1)->setCheckState(Qt::Unchecked);
         l->item(0)->setCheckState(Qt::Checked);
       },
       [](const Fields& f) { return Num(f.states[0]) + ":" + Num(f.states[1]) + "," + Num(f.states[2]); },
       "2:100,103"},
  });
}

TEST(FormFieldTransferTest, DialogsTakeTheirFileNameAndFont) {
  QFileDialog files;
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.setDirectory(QString::fromStdString(test::TestHome().string()));
  std::string name = (test::TestHome() / "rates.ir").string();
  // Put selects the file named by the variable, and get reads the whole path back within the
  // capacity of 255.
  ASSERT_TRUE(FormFieldTransfer(&files, TFieldRef::ShortText(name, 255), TTransferOp::Put));
  std::string back;
  ASSERT_TRUE(FormFieldTransfer(&files, TFieldRef::ShortText(back, 255), TTransferOp::Get));
  EXPECT_EQ(back, name);

  QFontDialog fonts;
  fonts.setOption(QFontDialog::DontUseNativeDialog);
  TPasFont font;
  // A family the machine has, so the dialog keeps the style asked for.
  font.name = QApplication::font().family().toStdString();
  font.size = 14;
  font.style = fsItalic;
  // The colour is set only to show that get leaves it alone.
  font.color = 0x0000FF;
  ASSERT_TRUE(FormFieldTransfer(&fonts, TFieldRef(font), TTransferOp::Put));
  EXPECT_EQ(fonts.currentFont().pointSize(), 14);
  EXPECT_TRUE(fonts.currentFont().italic());
  QFont chosen = fonts.currentFont();
  chosen.setItalic(false);
  chosen.setPointSize(11);
  fonts.setCurrentFont(chosen);
  ASSERT_TRUE(FormFieldTransfer(&fonts, TFieldRef(font), TTransferOp::Get));
  // With italic turned off no style bit is left, so style reads 0.
  EXPECT_EQ(font.style, 0);
  EXPECT_EQ(font.size, 11);
  EXPECT_EQ(font.color, 0x0000FFu);  // the dialog has no colour: the record keeps its own
}

TEST(FormFieldTransferTest, UnknownControlsAndHooks) {
  std::int32_t value = 4;
  QLabel label;
  // A QLabel has no rule, and a null control has none either: both report false and the variable
  // keeps 4.
  EXPECT_FALSE(FormFieldTransfer(&label, TFieldRef(value), TTransferOp::Put));
  EXPECT_FALSE(FormFieldTransfer(nullptr, TFieldRef(value), TTransferOp::Get));
  EXPECT_EQ(value, 4);

  int fallbackCalls = 0;
  // The fallback counts its calls and writes 11 through the binding.
  const TTransferHook fallback = [&](QObject*, TFieldRef var, TTransferOp) {
    ++fallbackCalls;
    return var.WriteInt(11);
  };
  // The fifth argument is the hook run first and the sixth is the fallback; {} passes no hook.
  EXPECT_TRUE(FormFieldTransferEx(&label, TFieldRef(value), TTransferOp::Get, 0, {}, fallback));
  EXPECT_EQ(value, 11);
  EXPECT_TRUE(FormFieldTransferEx(nullptr, TFieldRef(value), TTransferOp::Get, 0, {}, fallback));
  EXPECT_EQ(fallbackCalls, 2);

  // A handled control never reaches the fallback; a pre-hook that answers
  // true takes the control over, one that answers false lets the engine run.
  QSpinBox spin;
  spin.setValue(3);
  // The spin box is handled, so its 3 is read and the fallback count stays at 2.
  EXPECT_TRUE(FormFieldTransferEx(&spin, TFieldRef(value), TTransferOp::Get, 0, {}, fallback));
  EXPECT_EQ(value, 3);
  EXPECT_EQ(fallbackCalls, 2);
  const TTransferHook takeOver = [](QObject*, TFieldRef var, TTransferOp) { return var.WriteInt(-1); };
  // takeOver writes -1 and returns true, so the spin box's 3 is never read.
  EXPECT_TRUE(FormFieldTransferEx(&spin, TFieldRef(value), TTransferOp::Get, 0, takeOver));
  EXPECT_EQ(value, -1);
  const TTransferHook decline = [](QObject*, TFieldRef, TTransferOp) { return false; };
  // decline returns false, so the spin box is read as usual and the value is 3 again.
  EXPECT_TRUE(FormFieldTransferEx(&spin, TFieldRef(value), TTransferOp::Get, 0, decline));
  EXPECT_EQ(value, 3);
}

}  // namespace
}  // namespace zqt
