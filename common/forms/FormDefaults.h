// The form-defaults walker: run over every form and data module when it is
// created, it gives the components that the owner holds the program's common
// settings (panels lose their design-time caption, date fields get the date
// mask and format, combo boxes a longer drop-down, notebooks and page controls
// their first page, rich-text editors no length limit and A4 paper) and then
// hands each component to an optional call-back (the shared styling). The
// walker knows components only through the small FormComponent interface, so
// the Qt form layer plugs its widgets in with adapters. A component whose Tag
// is below 0 is left alone, but still reaches the call-back.
#pragma once

#include <functional>
#include <string>

namespace zqt {

// What a component is, as far as the walker cares.
enum class FormComponentKind {
  Other,
  Panel,         // caption cleared unless its name begins with "_"
  DateField,     // a date field of a dataset
  PictureField,  // a data-aware picture field (mask by its field type)
  Table,         // left as it is
  ComboBox,
  Notebook,
  PageControl,
  RichEdit,  // a data-aware rich-text editor
  TabControl,
};

// One component of a form. The setters a kind does not use are never called
// for it; their default does nothing.
class FormComponent {
 public:
  virtual ~FormComponent() = default;
  virtual FormComponentKind Kind() const = 0;
  virtual std::string Name() const = 0;
  virtual int Tag() const = 0;

  virtual void SetCaption(const std::string& /*caption*/) {}
  virtual void SetEditMask(const std::string& /*mask*/) {}
  virtual void SetDisplayFormat(const std::string& /*format*/) {}
  // Picture fields: the type of the field they show (kFieldTypeDate, ...).
  virtual int FieldType() const { return 0; }
  virtual void SetPictureMask(const std::string& /*mask*/) {}
  virtual void SetDropDownCount(int /*count*/) {}
  // Notebooks, page controls and tab controls: show the first page or tab.
  virtual void ShowFirstPage() {}
  virtual void SetMaxLength(int /*length*/) {}
  virtual void SetPrintPageSize(int /*paperSize*/) {}
};

// The components a form or data module owns, in the owner's order.
class FormComponentOwner {
 public:
  virtual ~FormComponentOwner() = default;
  virtual int ComponentCount() const = 0;
  virtual FormComponent& Component(int index) = 0;
};

using FormDefaultsCallback = std::function<void(FormComponent&)>;

// Option bit 0: re-apply; notebooks, page controls and tab controls stay on
// the page they show.
inline constexpr int kFormDefaultsReapply = 1;

inline constexpr const char* kDateFieldEditMask = "!90/90/0000;1;_";
inline constexpr const char* kDateFieldDisplayFormat = "dd/mm/yyyy";
inline constexpr const char* kDatePictureMask = "dd/mm/yyyy";
inline constexpr int kFieldTypeDate = 9;
inline constexpr int kFieldTypeDateTime = 11;
inline constexpr int kComboDropDownCount = 25;
inline constexpr int kPaperSizeA4 = 9;

// Treats every component of the owner in order under the hourglass (popped
// also when a component fails). Errors while clearing a panel's caption are
// ignored; any other error ends the walk and reaches the caller.
void ApplyFormDefaultsEx(FormComponentOwner& owner, int options, const FormDefaultsCallback& callback);
// ApplyFormDefaultsEx with options 0.
void ApplyFormDefaults(FormComponentOwner& owner, const FormDefaultsCallback& callback);

}  // namespace zqt
