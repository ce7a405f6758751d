// The rate-file editor: a modal guided form in which the user makes or changes
// an interest-rate file (menu name, description, tiers, default rate and the
// calculation style) in four steps, with Back and Next and a page of
// explanation beside each step. What it holds and decides is in
// calc/rateeditor/RateEditor.h; the form shows that state and asks the user.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "calc/rateeditor/RateEditor.h"
#include "calc/rateeditor/RunParams2.h"

class QAction;
class QIdentityProxyModel;
class QMenuBar;
class QPersistentModelIndex;
class QVariant;

namespace Ui {
class FIntRate;
}

namespace zqt {

class MemTableModel;
class TWizCtrl;

// Modes of EditRateFileWizard.
inline constexpr int kRateEditNew = 2;
inline constexpr int kRateEditOpen = 3;
inline constexpr int kRateEditSave = 4;

// The folder of the step pages: by default "rsc/eng/wiz" beside the running
// program; start-up sets the program's wizard folder.
void SetRateEditorPageFolder(const std::string& folder);
std::string RateEditorPageFolder();
// Opens a help topic; "Contents" calls it with the active control's topic (100
// when it has none). Start-up sets it; without it "Contents" does nothing.
void SetRateEditorHelp(std::function<void(int topic)> showTopic);

// The text shown when a typed start day cannot be read.
extern const char kTierDateError[];

class TFIntRate : public QDialog {
  Q_OBJECT

 public:
  // Chooses a file in a file dialog, starting from `proposed`; empty when cancelled.
  using FileChooser = std::function<std::string(const std::string& proposed)>;

  TFIntRate(const TRunParams_2& params, int mode, QWidget* parent = nullptr);
  ~TFIntRate() override;

  Ui::FIntRate& Form() { return *ui_; }
  TRateEditor& Editor() { return editor_; }
  TWizCtrl& Wizard() { return *wizard_; }
  MemTableModel& TierModel() { return *model_; }
  QMenuBar* MenuBar() const { return menuBar_; }

  void SetOpenChooser(FileChooser chooser) { openChooser_ = std::move(chooser); }
  void SetSaveChooser(FileChooser chooser) { saveChooser_ = std::move(chooser); }

  // The mode given at creation; runs once, when the form is first shown (or
  // when called before that).
  void Activate();
  // New, Open and Save as the toolbar and menus run them: New and Open ask
  // first when there is unsaved work.
  void NewFile();
  // 0 opened, -1 dialog cancelled (or the question answered Cancel), -2 the file failed its check.
  int OpenFile(bool withDialog);
  bool SaveFile(bool withDialog);

  // The step shown, 1 to 4, and a move to the next (1) or previous (-1) one.
  int Step() const;
  void GoStep(int direction);

  // The header into the controls, and the controls back into the header.
  void ShowHeader();
  void ControlsToHeader();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;

 private:
  void BuildMenus();
  void ConnectControls();
  int OpenNamed(const std::string& fileName, bool withDialog);
  void StepChanged();
  void StretchComments();
  void SetCaption();
  void SelectLastTier();
  bool CanClose();
  void AddTierRow();
  void DeleteTierRow();
  void MoveTierCursor(int where);
  // The text of a grid editor the grid has closed, into its cell.
  void CommitTierCell(const QPersistentModelIndex& cell, const QVariant& value);
  void TierEditRefused(const QString& message);
  void ShowContents();
  std::string ChooseOpen(const std::string& proposed);
  std::string ChooseSave(const std::string& proposed);

  std::unique_ptr<Ui::FIntRate> ui_;
  TRateEditor editor_;
  std::unique_ptr<MemTableModel> model_;
  std::unique_ptr<QIdentityProxyModel> grid_;  // the model as the grid shows it
  std::unique_ptr<TWizCtrl> wizard_;
  QMenuBar* menuBar_ = nullptr;
  FileChooser openChooser_;
  FileChooser saveChooser_;
  int mode_ = 0;
  bool activated_ = false;
  bool modeRan_ = false;
  bool showing_ = false;     // the header is being put into the controls
  bool stepping_ = false;    // a page change is under way
  bool stretching_ = false;  // the grid's columns are being stretched
  bool closeAgreed_ = false;
  int committedColumn_ = -1;  // the column of the cell being committed; -1: none
};

// Shows the editor modally on a copy of `params` (mode 2 new file, 3 open
// `params.RateFile`, 4 save) and gives the name of the editor's file when it
// closed (empty when it had none). The caller's record is not changed.
std::string EditRateFileWizard(TRunParams_2& params, int mode, QWidget* parent);

}  // namespace zqt
