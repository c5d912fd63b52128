#pragma once

#include <QString>

#include <functional>

// The program's two per-user folders, each ending in "/" once set and empty
// until InitFolders has run. File names are appended to them directly.
extern const QString& AppDataFolder;
extern const QString& DocumentsFolder;

// Shell folder ids understood by ShellGetFolderPath.
inline constexpr int CSIDL_APPDATA = 26;
inline constexpr int CSIDL_PERSONAL = 5;

// Path := the per-user folder of that id: CSIDL_APPDATA is the generic
// configuration folder, CSIDL_PERSONAL the documents folder. False (and an
// empty Path) for another id or when the location cannot be had.
bool ShellGetFolderPath(int CSIDL, QString& Path);

// Replaces where ShellGetFolderPath gets its answers, so the failure path
// can be tested; an empty source restores the standard locations.
using FolderPathSource = std::function<bool(int CSIDL, QString& Path)>;
void SetFolderPathSource(FolderPathSource source);

// Sets and creates AppDataFolder (configuration folder + Company + "/" +
// Product + "/") and DocumentsFolder (documents folder + Product + "/",
// plus SubFolder + "/" when one is given). Runs once: while either folder
// is set, a call changes nothing. Raises EOwnHandledError when a location
// cannot be had; then neither folder is set.
void InitFolders(const QString& Company, const QString& Product, const QString& SubFolder);

// The folder with one "/" at its end, ready for file names to be appended.
QString FolderWithSeparator(const QString& folder);

// A folder as the user wrote it into the settings, with a leading "~"
// ("~" alone or followed by "/") taken for the home folder, as the shell
// takes it. Any other folder comes back unchanged.
QString ExpandHomeFolder(const QString& folder);

// Clears both folders so InitFolders runs again (for tests).
void ResetFolders();
