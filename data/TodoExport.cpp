#include "data/TodoExport.h"

#include "data/AppOptions.h"
#include "data/AuxHandler.h"
#include "data/DatabaseOwnFiles.h"
#include "data/TodoList.h"
#include "data/TodoText.h"
#include "library/core/FileHelpers.h"

#include <QLatin1StringView>

#include <vector>

namespace {

using TFieldText = QString (*)(const TTodo&, const TTodoExportLookups&);

// One column of the export: its header, the option that brings it in
// (none: always present) and the text it takes from a task.
struct TExportColumn {
    const char* Header;
    bool TTdAppOptions::*Switch;
    TFieldText Text;
};

QString FlagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The columns in the order of the file.
const TExportColumn Columns[] = {
    {"ID", nullptr, [](const TTodo& t, const TTodoExportLookups&) { return QString::number(t.ID); }},
    {"Category", &TTdAppOptions::UseCategory,
     [](const TTodo& t, const TTodoExportLookups& l) { return l.Categories.GetNameByID(t.CatID); }},
    {"Resource", &TTdAppOptions::UseResource,
     [](const TTodo& t, const TTodoExportLookups& l) { return l.Resources.GetNameByID(t.ResID); }},
    // The title as stored: a "%DUEDATE%" placeholder stays as it is.
    {"Title", nullptr, [](const TTodo& t, const TTodoExportLookups&) { return t.Title; }},
    {"Notes", &TTdAppOptions::UseNotes, [](const TTodo& t, const TTodoExportLookups&) { return t.Notes.toString(); }},
    {"Priority", &TTdAppOptions::UsePriority,
     [](const TTodo& t, const TTodoExportLookups& l) { return l.Priorities.GetNameByID(t.PriorityID); }},
    {"Status", nullptr,
     [](const TTodo& t, const TTodoExportLookups& l) { return l.Status.GetNameByID(t.StatusID); }},
    {"Type", &TTdAppOptions::UseType,
     [](const TTodo& t, const TTodoExportLookups& l) { return l.Types.GetNameByID(t.TypID); }},
    {"Percent", &TTdAppOptions::UsePercent,
     [](const TTodo& t, const TTodoExportLookups&) { return QString::number(int{t.Percent}) + QLatin1Char('%'); }},
    {"Created", nullptr, [](const TTodo& t, const TTodoExportLookups&) { return DateTimeToText(t.Created); }},
    // Written for every task, also one without a due date.
    {"Due", &TTdAppOptions::UseDTDue, [](const TTodo& t, const TTodoExportLookups&) { return DateTimeToText(t.Due); }},
    {"Completed", nullptr,
     [](const TTodo& t, const TTodoExportLookups&) {
         return t.IsCompleted() ? DateTimeToText(t.Completed) : QString();
     }},
    {"ReminderActivated", &TTdAppOptions::UseDTReminder,
     [](const TTodo& t, const TTodoExportLookups&) { return FlagText(t.GetReminderActivated()); }},
    {"ReminderPath", &TTdAppOptions::UseDTReminder,
     [](const TTodo& t, const TTodoExportLookups&) { return t.ReminderSoundPath; }},
    {"ReminderType", &TTdAppOptions::UseDTReminder,
     [](const TTodo& t, const TTodoExportLookups&) { return t.ReminderTypeText(); }},
    {"ReminderDateTime", &TTdAppOptions::UseDTReminder,
     [](const TTodo& t, const TTodoExportLookups&) { return DateTimeToText(t.Reminder); }},
    {"Red Flag", &TTdAppOptions::UseFlagged,
     [](const TTodo& t, const TTodoExportLookups&) { return FlagText(t.RedFlag); }},
    {"Green Flag", &TTdAppOptions::UseGreenFlag,
     [](const TTodo& t, const TTodoExportLookups&) { return FlagText(t.GreenFlag); }},
    {"Blue Flag", &TTdAppOptions::UseBlueFlag,
     [](const TTodo& t, const TTodoExportLookups&) { return FlagText(t.BlueFlag); }},
    {"Association", &TTdAppOptions::UseAssociation,
     [](const TTodo& t, const TTodoExportLookups&) { return t.Association; }},
};

std::vector<const TExportColumn*> PresentColumns(const TTdAppOptions& options)
{
    std::vector<const TExportColumn*> present;
    for (const TExportColumn& column : Columns) {
        if (!column.Switch || options.*column.Switch)
            present.push_back(&column);
    }
    return present;
}

// A quoted field and its semicolon. Doubling the quotes inside keeps a title
// such as `a";"b` one field instead of shifting every later column.
void AppendField(QString& text, const QString& value)
{
    text += QLatin1Char('"');
    for (const QChar c : value) {
        if (c == QLatin1Char('"'))
            text += QLatin1Char('"');
        text += c;
    }
    text += QLatin1StringView("\";");
}

constexpr QLatin1StringView LineEnd("\r\n");

} // namespace

void ExportToCsv(const QString& fileName, const TTodoList& todos, const TTodoExportLookups& lookups,
                 const TTdAppOptions& options)
{
    if (const QString refusal = DatabaseOwnFileRefusal(fileName, options); !refusal.isEmpty())
        throw EOwnHandledError(refusal);
    const std::vector<const TExportColumn*> columns = PresentColumns(options);

    QString text;
    for (const TExportColumn* column : columns)
        AppendField(text, QLatin1StringView(column->Header));
    text += LineEnd;
    for (const auto& task : todos.Tasks()) {
        for (const TExportColumn* column : columns)
            AppendField(text, column->Text(*task, lookups));
        text += LineEnd;
    }

    // Built in full first, so a failure on the way leaves any old file untouched.
    WriteFileContent(fileName, text.toUtf8());
}
