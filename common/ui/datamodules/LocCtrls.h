// The skins module: made once at start-up and kept until the program ends.
// A skin is a Qt style sheet applied to the whole application, so every form,
// dialog and message box made from then on is skinned by it. The module keeps
// the skin stored inside the program (used until the main window loads the
// one the user chose), loads skin files from the skins folder, turns the '@'
// of a hint into a line break, and carries the two help actions.
//
// A skin file is UTF-8 text: a style sheet whose first line is the comment
// "/* zqt-skin ... */" that marks it as ours. A compressed skin holds the same
// text packed (raw deflate behind the 8-byte mark "ZQTSKNZ1"). Files are told
// apart by content, not by their extension: the skin dialog offers "*.skn"
// (usually compressed) and "*.ini" (uncompressed) and both load either form.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "common/ui/datamodules/ImageList.h"

class QAction;
class QMenu;

namespace zqt {

inline constexpr const char* kSkinTextMark = "/* zqt-skin";
inline constexpr const char* kSkinPackedMark = "ZQTSKNZ1";
// The largest skin file read, and the largest style sheet unpacked from one.
inline constexpr std::size_t kMaxSkinFileBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxSkinSheetBytes = std::size_t{4} << 20;
inline constexpr const char* kDefaultSkinName = "ZopalLite_V4.skn";

// Reads a skin file into its style sheet. False, with the reason in `error`
// when given, for a file that is missing, unreadable, too large, not UTF-8,
// not marked as a skin of ours, damaged when packed, or whose braces do not
// balance.
bool ReadSkinFile(const std::string& path, QString& sheet, std::string* error = nullptr);
// Checks a style sheet's text as ReadSkinFile does; empty when it is a skin.
std::string CheckSkinText(const QString& sheet);
// Writes a skin file, packed or as text; an error text, empty when all is well.
std::string WriteSkinFile(const std::string& path, const QString& sheet, bool packed);

// The kinds of control a skin must style ("button", "stdlabel", "panel",
// "vscrollbar", "hscrollbar", "resizebutton", "resizetoolpanel") that the
// sheet gives no rule for.
std::vector<std::string> MissingSkinParts(const QString& sheet);

// The warning when a skin the user chose could not be loaded: why (the file
// when no reason is known), and that the current skin stays.
std::string SkinNotLoadedText(const std::string& file, const std::string& why);

// The hint text shown for a control's hint: '@' separates lines.
QString HintLines(const QString& hint);

// The skins folder: rsc/skins under the program's folder.
std::string SkinsFolder(const std::string& exeFolder);
// ... under the folder of the running program.
std::string SkinsFolder();

class Tloctrls : public QObject {
  Q_OBJECT

 public:
  // Makes the stored skin the skin of the whole application (until the module
  // goes, when the application's earlier style sheet returns). Skin names are
  // looked for in `skinsFolder` (empty: the skins folder of the running program).
  explicit Tloctrls(QObject* parent = nullptr, std::string skinsFolder = {});
  ~Tloctrls() override;
  Tloctrls(const Tloctrls&) = delete;
  Tloctrls& operator=(const Tloctrls&) = delete;

  // The skin stored inside the program.
  static QString StoredSkin();

  // Loads a skin file and makes it the skin of the whole application. A file
  // that is missing, unknown or unreadable leaves the current skin and gives
  // false.
  bool LoadSkin(const std::string& path);
  // Loads the skin of a stored skin name: the name is reduced to its file
  // name and looked for in the skins folder. False, leaving the current skin,
  // when it is not there or does not load.
  bool LoadNamedSkin(const std::string& storedName);
  // Back to the stored skin.
  void UseStoredSkin();
  // The style sheet in force and the file it came from (empty for the stored skin).
  const QString& SkinSheet() const { return sheet_; }
  const std::string& SkinFile() const { return skinFile_; }
  // Why the last LoadSkin failed; empty after a success.
  const std::string& LastError() const { return lastError_; }

  std::string SkinsFolder() const;

  const TImageList& Im16() const { return im16_; }
  const TImageList& Im24() const { return im24_; }
  const TImageList& Im32() const { return im32_; }
  // The two help actions, both "&Help"; their handlers are the forms'.
  QAction* acK7HelpContextFromTAction() const { return helpContext_; }
  QAction* acShowK7HelpMenu() const { return showHelpMenu_; }
  QMenu* PumHelp() const { return pumHelp_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(const QString& sheet, const std::string& file);

  std::string skinsFolder_;
  QString previousSheet_;  // given back when the module goes
  QString sheet_;
  std::string skinFile_;
  std::string lastError_;
  TImageList im16_{16};
  TImageList im24_{24};
  TImageList im32_{32};
  QAction* helpContext_ = nullptr;
  QAction* showHelpMenu_ = nullptr;
  QMenu* pumHelp_ = nullptr;
};

// The skins module; null before it is made and after it is gone.
Tloctrls* LocCtrls();

}  // namespace zqt
