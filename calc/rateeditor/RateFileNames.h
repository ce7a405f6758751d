// The names the rate-file editor proposes and shows: a new file's name made
// from its menu name under the rates folder, the pattern the open dialog starts
// with, the backup kept of a file saved over, and the editor's caption. A menu
// name is typed by the user, so it becomes a file name only through the safe
// join: a name that would lead out of the rates folder gives no proposal.
#pragma once

#include <string>

namespace zqt {

// <rates folder>/<menu name>.ci2, or empty when the menu name is empty, holds a
// separator or is "." or "..", or there is no rates folder.
std::string ProposedRateFileName(const std::string& ratesFolder, const std::string& menuName);

// <rates folder>/*.ci2: where the open dialog starts when there is no file.
std::string ProposedOpenPattern(const std::string& ratesFolder);

// The name an existing file is moved to before it is saved over (".~nt").
std::string EditorBackupName(const std::string& fileName);

// "Interest Rates (" + the file name, its case kept, + ")".
std::string RateEditorCaption(const std::string& fileName);

// The folder of a file name (without its trailing separator); empty for a bare name.
std::string RateFileFolder(const std::string& fileName);

}  // namespace zqt
