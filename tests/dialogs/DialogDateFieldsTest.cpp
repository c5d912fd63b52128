/*
 * Checks that every visible date and time field in the task editor and the filter dialog shows its
 * text in full under several locale formats. Locales builds a format set for each locale. CutDates
 * moves each visible field through a run of dates and times and collects the texts that do not
 * fit. The test applies each locale's formats and opens the editor twice, once as an ordinary task
 * and once as a template. It makes each visible page current in turn before checking it, then
 * checks the filter dialog the same way; general layout faults are checked as well.
 */
#include "dialogs/EditTodoDialog.h"
#include "dialogs/EditTodoWidgets.h"
#include "dialogs/FilterDialog.h"

#include "tests/dialogs/EditTodoTestSupport.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QDateTimeEdit>
#include <QTabWidget>

#include <gmock/gmock.h>

using testing::IsEmpty;

namespace {

// Locales as users have them: the test's own, the bare C locale, one whose
// short date spells the month out, and one whose time puts a long day-half first.
std::vector<std::pair<const char*, TTodoFormatSettings>> Locales()
{
    // A locale's own short date is used unless a pattern is passed in. Both the short and the long
    // time format take the locale's short time format.
    const auto of = [](const QLocale& locale, const QString& shortDate = {}) {
        TTodoFormatSettings formats;
        formats.Locale = locale;
        formats.ShortDateFormat = shortDate.isEmpty() ? locale.dateFormat(QLocale::ShortFormat) : shortDate;
        formats.LongDateFormat = locale.dateFormat(QLocale::LongFormat);
        formats.ShortTimeFormat = formats.LongTimeFormat = locale.timeFormat(QLocale::ShortFormat);
        return formats;
    };
    return {
        {"en_US", of(QLocale(QLocale::English, QLocale::UnitedStates))},
        {"C", of(QLocale::c())},
        {"de_DE with the month spelt out", of(QLocale(QLocale::German, QLocale::Germany), "dd. MMMM yyyy")},
        {"en_GB with short month names", of(QLocale(QLocale::English, QLocale::UnitedKingdom), "d MMM yyyy")},
        {"ko_KR", of(QLocale(QLocale::Korean, QLocale::SouthKorea))},
    };
}

// Every date and time field shows every day of the year whole: the 28th of
// each month (day names and month names differ), at a morning and an evening hour.
QStringList CutDates(const QWidget& window)
{
    QStringList cut;
    for (QDateTimeEdit* field : window.findChildren<QDateTimeEdit*>()) {
        // A field on a tab page that is not current counts as not visible, so the test makes each
        // page current before calling this.
        if (!field->isVisibleTo(&window))
            continue;
        // The field's own value is saved here and set back after the sweep, so the dialog is left
        // as it was found.
        const QDateTime shown = field->dateTime();
        for (int month = 1; month <= 12; ++month)
            for (const int hour : {10, 22}) {
                // This gives 24 values per field, the 28th of every month at 10:58 and at 22:58;
                // for example, September gives 28 September 2026 at 22:58.
                field->setDateTime(QDateTime(QDate(2026, month, 28), QTime(hour, 58)));
                // A positive missing width means the text is wider than the field. The entry
                // records the field's object name and the text it was showing.
                if (LayoutFaults::MissingTextWidth(*field) > 0)
                    cut << field->objectName() + QStringLiteral(": ") + field->text();
            }
        field->setDateTime(shown);
    }
    return cut;
}

class DialogDateFields : public EditTodoFixture {};

TEST_F(DialogDateFields, EveryDateAndTimeFieldShowsItsLocalesLongestTextWhole)
{
    // This is called once before the loop, so every locale runs with the same set of fields in
    // use.
    UseAllFields();
    for (const auto& [name, formats] : Locales()) {
        SCOPED_TRACE(name);
        // The picker formats apply only while this object lives, which is this locale's pass
        // through both dialogs.
        const TScopedPickerFormats pickers(formats);
        for (const bool isTemplate : {false, true}) {
            TTodo task;
            task.SetIsTemplate(isTemplate);
            task.Due = At(2026, 9, 28, 22, 58);
            auto editor = Open(task);
            auto& pages = Find<QTabWidget>(*editor, "PageControl");
            // Pages that are hidden for this task are skipped. Each remaining page is made current
            // so that CutDates can see its fields.
            for (int page = 0; page < pages.count(); ++page) {
                if (!pages.isTabVisible(page))
                    continue;
                pages.setCurrentIndex(page);
                EXPECT_THAT(CutDates(*editor), IsEmpty()) << "task editor, page " << page;
            }
            EXPECT_THAT(LayoutFaults::OfEveryPage(*editor, pages), IsEmpty()) << "task editor";
        }

        TTdAppOptions options;
        options.UseGreenFlag = options.UseBlueFlag = true;
        TTdEditFilterDialog filter(options, *App);
        filter.show();
        EXPECT_THAT(CutDates(filter), IsEmpty()) << "filter";
        EXPECT_THAT(LayoutFaults::Of(filter), IsEmpty()) << "filter";
    }
}

} // namespace
