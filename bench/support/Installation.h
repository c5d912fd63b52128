#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

struct TTdAppOptions;

// A Vantrel installation on generated data, for benchmarks of the whole
// program: a database folder and a settings file as a converted
// installation past its first start leaves them.
namespace Installation {

// Writes "Vantrel.db" into databaseFolder (created when missing): a copy of
// the generated database of taskCount tasks (see TaskDatabaseGenerator),
// or one without tasks for 0, with named categories and resources for the
// identifiers the generated tasks use, so grouping by them fills pages.
void WriteDatabase(int taskCount, const QString& databaseFolder);

// Writes the settings file (its folder created when missing) of an
// installation whose database lies in documentsFolder (ending in "/"): first
// start done, old data converted, no automatic backup and no reminders, so a
// start goes straight to the tree; change adjusts the record before it is written.
void WriteSettings(const QString& settingsFile, const QString& documentsFolder,
                   const std::function<void(TTdAppOptions&)>& change = {});

// The per-user folders pointed into a temporary folder that holds an
// installation of taskCount generated tasks (change adjusts its settings),
// until the object goes. Only one exists at a time: the folders are process-wide.
class TTemporaryInstallation {
public:
    explicit TTemporaryInstallation(int taskCount, const std::function<void(TTdAppOptions&)>& change = {});
    ~TTemporaryInstallation();
    TTemporaryInstallation(const TTemporaryInstallation&) = delete;
    TTemporaryInstallation& operator=(const TTemporaryInstallation&) = delete;

private:
    QTemporaryDir m_root;
};

} // namespace Installation
