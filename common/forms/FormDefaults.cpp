/*
 * Gives each component of an owner the form's common settings according to its kind, then passes
 * every component to the optional call-back. ApplyFormDefaultsEx walks the components in index
 * order while an hourglass cursor guard is alive, and ApplyDefaults does the per-kind work; of the
 * options, only the re-apply bit changes what it does.
 */
#include "common/forms/FormDefaults.h"

#include "common/text/CursorStack.h"

namespace zqt {
namespace {

void ApplyDefaults(FormComponent& c, int options) {
  const bool reapply = (options & kFormDefaultsReapply) != 0;
  switch (c.Kind()) {
    case FormComponentKind::Panel:
      // Only the panel case is wrapped in a try; an exception from any other kind leaves
      // ApplyDefaults and ends the walk.
      try {
        // A panel named with a leading "_" (or not named) keeps its caption.
        std::string name = c.Name();
        if (!name.empty() && name.front() != '_') c.SetCaption(std::string());
      } catch (...) {
        // A caption that cannot be cleared is no reason to stop the walk.
      }
      break;
    case FormComponentKind::DateField:
      c.SetEditMask(kDateFieldEditMask);
      c.SetDisplayFormat(kDateFieldDisplayFormat);
      break;
    case FormComponentKind::PictureField: {
      int type = c.FieldType();
      if (type == kFieldTypeDate || type == kFieldTypeDateTime) c.SetPictureMask(kDatePictureMask);
      break;
    }
    case FormComponentKind::ComboBox:
      c.SetDropDownCount(kComboDropDownCount);
      break;
    case FormComponentKind::Notebook:
    case FormComponentKind::PageControl:
    case FormComponentKind::TabControl:
      // With options 1 the control stays on the page it shows; with options 0 it goes to its first
      // page.
      if (!reapply) c.ShowFirstPage();
      break;
    case FormComponentKind::RichEdit:
      c.SetMaxLength(0);
      c.SetPrintPageSize(kPaperSizeA4);
      break;
    case FormComponentKind::Table:
    case FormComponentKind::Other:
      break;
  }
}

}  // namespace

void ApplyFormDefaultsEx(FormComponentOwner& owner, int options, const FormDefaultsCallback& callback) {
  CursorGuard hourglass(crHourGlass);
  const int count = owner.ComponentCount();
  for (int i = 0; i < count; ++i) {
    FormComponent& c = owner.Component(i);
    // A Tag below 0 skips the defaults but not the call-back, so a component with Tag -1 still
    // gets the shared styling.
    if (c.Tag() >= 0) ApplyDefaults(c, options);
    if (callback) callback(c);
  }
}

void ApplyFormDefaults(FormComponentOwner& owner, const FormDefaultsCallback& callback) {
  ApplyFormDefaultsEx(owner, 0, callback);
}

}  // namespace zqt
