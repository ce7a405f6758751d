// Tagging the items of a choice control by their position: every item of a
// combo box or radio group gets its own position as its integer object and
// the first item is chosen. The main window runs it on its choice lists so
// that each list stores and restores the position of its item through the
// value binding, which reads the item objects.
#pragma once

class QWidget;

namespace zqt {

// For a plain combo box (kItemObjectRole data of every item) or a TRadioGroup
// (its item objects). Lookup combos (TDbc1) keep the values their source
// gives, and any other control is left alone.
void TagItemsByIndex(QWidget* control);

}  // namespace zqt
