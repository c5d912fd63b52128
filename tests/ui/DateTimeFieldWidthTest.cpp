/*
 * Tests DateTimeFieldWidth::Fit and Needed, which widen a date or time field so its text shows
 * whole. For several locales and display formats, a field is placed at a width of 40 and fitted.
 * Then each month's 28th, at 10:58 and at 22:58, is shown, and LayoutFaults::MissingTextWidth
 * measures how much text is clipped. A second test checks that a layout squeezing the window still
 * leaves the field at least its needed width.
 */
#include "library/ui/DateTimeFieldWidth.h"

#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

// name labels failures, and time selects a QTimeEdit instead of a QDateEdit with a calendar popup.
struct FieldCase {
    const char* name;
    QLocale locale;
    QString format;
    bool time;
};

std::vector<FieldCase> Cases()
{
    return {
        {"en_US short date", QLocale(QLocale::English, QLocale::UnitedStates), "M/d/yyyy", false},
        {"de_DE month spelt out", QLocale(QLocale::German, QLocale::Germany), "dd. MMMM yyyy", false},
        {"fr_FR weekday and month", QLocale(QLocale::French, QLocale::France), "dddd d MMMM yyyy", false},
        {"en_US time with day half", QLocale(QLocale::English, QLocale::UnitedStates), "h:mm AP", true},
        {"ko_KR time", QLocale(QLocale::Korean, QLocale::SouthKorea), "AP h:mm", true},
    };
}

// The field shows every month's 28th, morning and evening, whole.
int WorstCut(QDateTimeEdit& field)
{
    // worst keeps the largest clipped width over the 24 settings, and 0 means every text fit.
    int worst = 0;
    for (int month = 1; month <= 12; ++month)
        for (const int hour : {10, 22}) {
            field.setDateTime(QDateTime(QDate(2026, month, 28), QTime(hour, 58)));
            worst = std::max(worst, LayoutFaults::MissingTextWidth(field));
        }
    return worst;
}

TEST(DateTimeFieldWidth, AFittedFieldShowsEveryDayOfItsLocaleWhole)
{
    for (const FieldCase& c : Cases()) {
        QWidget window;
        window.resize(600, 100);
        QDateTimeEdit* const field = c.time ? static_cast<QDateTimeEdit*>(new QTimeEdit(&window))
                                            : static_cast<QDateTimeEdit*>(new QDateEdit(&window));
        field->setLocale(c.locale);
        field->setDisplayFormat(c.format);
        field->setCalendarPopup(!c.time);
        field->setGeometry(10, 10, 40, 21); // a designed width far too small
        // Fit returns the pixels it added, so the final width must be 40 plus that growth.
        const int growth = DateTimeFieldWidth::Fit(*field);
        window.show();
        EXPECT_EQ(field->width(), 40 + growth) << c.name;
        EXPECT_EQ(WorstCut(*field), 0) << c.name;
        // A second Fit on a field that already fits adds nothing.
        EXPECT_EQ(DateTimeFieldWidth::Fit(*field), 0) << c.name << ": a fitted field grows no more";
    }
}

TEST(DateTimeFieldWidth, ALayoutCannotSqueezeAFittedField)
{
    QWidget window;
    auto* const row = new QHBoxLayout(&window);
    auto* const field = new QDateEdit(&window);
    field->setLocale(QLocale(QLocale::German, QLocale::Germany));
    field->setDisplayFormat(QStringLiteral("dd. MMMM yyyy"));
    row->addWidget(field);
    DateTimeFieldWidth::Fit(*field);
    // A 20-pixel window is far too narrow for a spelt-out German month, so the layout is pushed to
    // shrink the field.
    window.resize(20, 40);
    window.show();
    EXPECT_GE(field->width(), DateTimeFieldWidth::Needed(*field));
    EXPECT_EQ(WorstCut(*field), 0);
}

} // namespace
