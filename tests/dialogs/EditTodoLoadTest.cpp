/*
 * Checks that the task editor dialog loads a stored task into its controls. Each test fills a
 * TTodo, sets application options through the fixture, opens the dialog and reads back texts,
 * selections, visibility, enabled states and positions by object name. The EditTodoLoad fixture
 * adds a task with every General page field set and a helper for a control's position inside its
 * parent. Cases cover captions by mode, the information texts, the proposed due moment, the
 * recurrence rule, a template's reminder days, how switched-off fields close their gaps and hide,
 * and the read-only view.
 */
#include "dialogs/EditTodoDialog.h"

#include "tests/dialogs/EditTodoTestSupport.h"
#include "tests/support/QStringPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>

#include <functional>

namespace {

class EditTodoLoad : public EditTodoFixture {
protected:
    // A stored task with a value in every field the General page shows.
    void FillTask(TTodo& task)
    {
        task.ID = 42;
        task.Title = QStringLiteral("Pay the rent");
        task.Notes = QStringLiteral("Standing order failed");
        // The category is added to the application's list first, so that its returned ID resolves
        // to the name Home in the combo box.
        task.CatID = App->Categories->Add(QStringLiteral("Home"), 8).ID;
        // The test expects the resource combo to show a placeholder for this ID rather than an
        // empty choice.
        task.ResID = 99; // an item that was deleted
        task.TypID = 9;  // "Buy"
        task.PriorityID = 4;
        task.StatusID = TodoStatus::Open;
        task.Percent = 25;
        task.GreenFlag = true;
        task.Created = At(2026, 3, 1, 8, 5);
        task.Changed = At(2026, 3, 2, 17, 30);
        task.Due = At(2026, 3, 20, 12, 15);
    }

    // pos() is relative to the control's parent, not the dialog, so the expected points are in
    // page or panel coordinates.
    static QPoint Pos(const QWidget& dialog, const char* name) { return Find<QWidget>(dialog, name).pos(); }
};

TEST_F(EditTodoLoad, ShowsTheTaskInItsControls)
{
    TTodo task;
    FillTask(task);
    auto dialog = Open(task);

    // A stored task shows its ID in the information panel title, padded with one space on each
    // side.
    EXPECT_EQ(Find<QGroupBox>(*dialog, "pnlInfo").title(), QStringLiteral(" Information #42 "));
    // Dates appear as month/day/year with a 12-hour clock, and an unset completion shows a dash.
    EXPECT_EQ(Find<QLabel>(*dialog, "lblTheCreated").text(), QStringLiteral("3/1/26 8:05 AM"));
    EXPECT_EQ(Find<QLabel>(*dialog, "lblTheChanged").text(), QStringLiteral("3/2/26 5:30 PM"));
    EXPECT_EQ(Find<QLabel>(*dialog, "lblTheCompleted").text(), QStringLiteral("-"));
    EXPECT_EQ(Find<QLineEdit>(*dialog, "txtHeader").text(), task.Title);
    EXPECT_EQ(Find<QLineEdit>(*dialog, "txtHeader").maxLength(), 250);
    EXPECT_EQ(Find<QPlainTextEdit>(*dialog, "meNotes").toPlainText(), task.Notes);
    EXPECT_EQ(Find<QComboBox>(*dialog, "cmbCategory").currentText(), QStringLiteral("Home"));
    EXPECT_EQ(Find<QComboBox>(*dialog, "cmbResource").currentText(), QStringLiteral("-- unknown --"));
    EXPECT_EQ(Find<QComboBox>(*dialog, "cmbType").currentText(), QStringLiteral("Buy"));
    EXPECT_EQ(Find<QComboBox>(*dialog, "cmbPriority").currentText(), QStringLiteral("High"));
    EXPECT_EQ(Find<QComboBox>(*dialog, "cmbStatus").currentText(), QStringLiteral("Open"));
    // The status combo lists every status the application knows, and its first entry carries an
    // icon.
    EXPECT_EQ(Find<QComboBox>(*dialog, "cmbStatus").count(), App->Status->Count());
    EXPECT_FALSE(Find<QComboBox>(*dialog, "cmbStatus").itemIcon(0).isNull()) << "lookup items show their pictures";
    EXPECT_EQ(Find<QComboBox>(*dialog, "cmbPercent").currentText(), QStringLiteral("25"));
    // The percent combo holds 21 fixed entries, and the stored 25 is one of them.
    EXPECT_EQ(Find<QComboBox>(*dialog, "cmbPercent").count(), 21);
    EXPECT_FALSE(Find<QCheckBox>(*dialog, "chkRedFlag").isChecked());
    EXPECT_TRUE(Find<QCheckBox>(*dialog, "chkGreenFlag").isChecked());
    EXPECT_TRUE(Find<QCheckBox>(*dialog, "chkUseDueDate").isChecked());
    EXPECT_EQ(Find<QDateEdit>(*dialog, "txtDueDate").date(), QDate(2026, 3, 20));
    EXPECT_EQ(Find<QTimeEdit>(*dialog, "txtDueTime").time(), QTime(12, 15));

    auto& pages = Find<QTabWidget>(*dialog, "PageControl");
    // The dialog opens on the General page with the title edit focused, at the full size of 609 by
    // 461.
    EXPECT_EQ(pages.currentIndex(), TEditTodoDialog::GeneralPage);
    EXPECT_EQ(dialog->focusWidget(), &Find<QWidget>(*dialog, "txtHeader"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Task"));
    EXPECT_EQ(dialog->size(), QSize(609, 461));
}

TEST_F(EditTodoLoad, CaptionsFollowTheKindOfTaskAndTheMode)
{
    struct Case {
        bool isTemplate, editable, isNew;
        std::int32_t id;
        const char* caption;
        const char* information;
    };
    // Only a new template is called New Template; an existing template still opens as Edit Task. A
    // new task, having ID 0, shows no number in the information title.
    const Case cases[] = {
        {false, true, true, 0, "New Task", " Information "},
        {true, true, true, 0, "New Template", " Information "},
        {false, true, false, 42, "Edit Task", " Information #42 "},
        {true, true, false, 7, "Edit Task", " Information #7 "},
        {false, false, false, 42, "View Task", " Information #42 "},
    };
    for (const Case& c : cases) {
        TTodo task;
        task.SetIsTemplate(c.isTemplate);
        task.ID = c.id;
        task.Title = QStringLiteral("A");
        auto dialog = Open(task, c.editable, c.isNew);
        EXPECT_EQ(dialog->windowTitle(), QLatin1String(c.caption)) << c.caption;
        EXPECT_EQ(Find<QGroupBox>(*dialog, "pnlInfo").title(), QLatin1String(c.information)) << c.caption;
    }
}

TEST_F(EditTodoLoad, InformationTextsDescribeTheTasksHistory)
{
    struct Case {
        const char* name;
        std::function<void(TTodo&)> setUp;
        const char* recurring;
        const char* reminderGiven;
    };
    // recurring is the expected lblTheRecurring text and reminderGiven the expected
    // lblReminderGiven text. An ordinary task shows a dash for recurrence, while a template
    // without instances shows an empty string.
    const Case cases[] = {
        {"ordinary task", [](TTodo&) {}, "-", ""},
        {"template without instances", [](TTodo& t) { t.SetIsTemplate(true); }, "", ""},
        {"template with an instance",
         [](TTodo& t) {
             t.SetIsTemplate(true);
             t.TemplateLastDueDateCreated = At(2026, 3, 5, 9, 0);
         },
         "Last item created for due date 3/5/26", ""},
        {"instance whose due date moved",
         [](TTodo& t) {
             // The label uses TemplateLastDueDateCreated (3/5/26), not the moved Due of 4/1/26.
             t.SetFromTemplate(true);
             t.TemplateLastDueDateCreated = At(2026, 3, 5, 9, 0);
             t.Due = At(2026, 4, 1, 9, 0);
         },
         "Created for due date 3/5/26", ""},
        {"reminder given",
         [](TTodo& t) {
             t.Reminder = At(2026, 3, 8, 14, 0);
             t.SetReminderGiven(true);
         },
         "-", "Reminder has been given at 3/8/26 2:00 PM but has not yet been accepted"},
        {"reminder given and accepted",
         [](TTodo& t) {
             t.Reminder = At(2026, 3, 8, 14, 0);
             t.SetReminderGiven(true);
             // Acceptance changes the wording. The next case shows that acceptance alone, without
             // the given bit, yields no text at all.
             t.SetReminderAccepted(true);
         },
         "-", "Reminder has been given and accepted at 3/8/26 2:00 PM"},
        {"accepted but not given", [](TTodo& t) { t.SetReminderAccepted(true); }, "-", ""},
    };
    for (const Case& c : cases) {
        TTodo task;
        task.Title = QStringLiteral("A");
        c.setUp(task);
        auto dialog = Open(task);
        EXPECT_EQ(Find<QLabel>(*dialog, "lblTheRecurring").text(), QLatin1String(c.recurring)) << c.name;
        EXPECT_EQ(Find<QLabel>(*dialog, "lblReminderGiven").text(), QLatin1String(c.reminderGiven)) << c.name;
    }
}

TEST_F(EditTodoLoad, ATaskWithoutDueDateShowsTheDefaultDueMoment)
{
    // When there is no usable due date, the box stays unticked and the date and time editors
    // propose a moment built from DefaultDueDateDelta and DefaultDueHour, which the cases expect
    // as 3/12/26 at 7:00.
    Options().DefaultDueDateDelta = 3;
    Options().DefaultDueHour = 7;
    struct Case {
        TDateTime due;
        bool checked;
        QDate date;
        QTime time;
    };
    const Case cases[] = {
        {TDateTime(), false, QDate(2026, 3, 12), QTime(7, 0)},
        // A time of day without a day is no due date.
        {TDateTime(0.5), false, QDate(2026, 3, 12), QTime(7, 0)},
        {At(2026, 5, 1), true, QDate(2026, 5, 1), QTime(0, 0)},
    };
    for (const Case& c : cases) {
        TTodo task;
        task.Due = c.due;
        auto dialog = Open(task);
        EXPECT_EQ(Find<QCheckBox>(*dialog, "chkUseDueDate").isChecked(), c.checked) << c.date.toString();
        EXPECT_EQ(Find<QDateEdit>(*dialog, "txtDueDate").date(), c.date);
        // Times are compared as hours and minutes only, so seconds in the proposal cannot fail the
        // check. A real due date without a time shows as 0:00 and ticks the box.
        EXPECT_EQ(Find<QTimeEdit>(*dialog, "txtDueTime").time().toString(QStringLiteral("HH:mm")),
                  c.time.toString(QStringLiteral("HH:mm")));
        EXPECT_EQ(task.Due, c.due) << "showing a proposal changes nothing";
    }
}

TEST_F(EditTodoLoad, APercentageOffTheStepsSelectsNothing)
{
    TTodo task;
    task.Percent = 33;
    auto dialog = Open(task);
    // 33 is not among the combo's entries, so nothing is selected rather than a nearest entry.
    EXPECT_EQ(Find<QComboBox>(*dialog, "cmbPercent").currentIndex(), -1);
}

TEST_F(EditTodoLoad, RecurrencePageShowsTheTemplatesRule)
{
    struct Case {
        std::int32_t mode, factor, flags;
        const char* radio;
        std::vector<const char*> ticked;
        int day, week, month;
    };
    // Each mode ticks only its own radio and, in the deadline group, the boxes for its flags. Week
    // mode with flags 17 expects Monday and Friday, month mode with bits 0 and 30 expects chk1 and
    // chk31, and day mode ticks none even with flags 0x7F. The factor lands in the chosen mode's
    // spin box; the other two show 1.
    const Case cases[] = {
        {0, 4, 0x7F, "rbEveryXDays", {}, 4, 1, 1},
        {1, 2, 17, "rbEveryXWeeks", {"chkMonday", "chkFriday"}, 1, 2, 1},
        {2, 3, 1 | (1 << 30), "rbEveryXMonths", {"chk1", "chk31"}, 1, 1, 3},
    };
    for (const Case& c : cases) {
        TTodo task;
        task.SetIsTemplate(true);
        task.TemplateDueMode = c.mode;
        task.TemplateDueFactor = c.factor;
        task.TemplateDueFlags = c.flags;
        task.TemplateShowFactor = 5;
        task.TemplateFirstDate = At(2026, 3, 2, 9, 0);
        task.TemplateLastDate = At(2026, 12, 31);
        task.SetSingleInstance(false);
        auto dialog = Open(task);
        EXPECT_TRUE(Find<QRadioButton>(*dialog, c.radio).isChecked()) << c.radio;
        QStringList ticked;
        // Boxes are collected in rgDeadline's child order, so the expected names are listed in
        // that same order.
        for (QCheckBox* box : Find<QGroupBox>(*dialog, "rgDeadline").findChildren<QCheckBox*>())
            if (box->isChecked())
                ticked << box->objectName();
        QStringList expected;
        for (const char* name : c.ticked)
            expected << QLatin1String(name);
        EXPECT_EQ(ticked, expected) << c.radio;
        EXPECT_EQ(Find<QSpinBox>(*dialog, "txtDayFreq").value(), c.day);
        EXPECT_EQ(Find<QSpinBox>(*dialog, "txtWeekFreq").value(), c.week);
        EXPECT_EQ(Find<QSpinBox>(*dialog, "txtMonthFreq").value(), c.month);
        EXPECT_EQ(Find<QSpinBox>(*dialog, "txtShowFreq").value(), 5);
        EXPECT_FALSE(Find<QCheckBox>(*dialog, "chkOnlyOne").isChecked());
        EXPECT_EQ(Find<QDateEdit>(*dialog, "txtRecurFirstDate").date(), QDate(2026, 3, 2));
        EXPECT_EQ(Find<QDateEdit>(*dialog, "txtRecurLastDate").date(), QDate(2026, 12, 31));
    }
}

TEST_F(EditTodoLoad, ATemplatesReminderIsOneLineOfDaysLimitedByItsShowDays)
{
    TTodo task;
    task.SetIsTemplate(true);
    task.TemplateShowFactor = 4;
    task.TemplateReminderFactor = 2;
    auto dialog = Open(task);
    // Visibility is read with the reminder page current, since isVisible is false for controls on
    // a tab page that is not shown.
    Find<QTabWidget>(*dialog, "PageControl").setCurrentIndex(TEditTodoDialog::ReminderPage);
    for (const char* hidden : {"lblReminderDate", "txtReminderDate", "lblReminderTime", "txtReminderTime"})
        EXPECT_FALSE(Find<QWidget>(*dialog, hidden).isVisible()) << hidden;
    auto& days = Find<QSpinBox>(*dialog, "txtTemplateReminder");
    EXPECT_TRUE(days.isVisible());
    // The labels at y 208 sit 3 pixels below the spin box at y 205 and flank it on one row.
    EXPECT_EQ(Pos(*dialog, "lblTemplate1"), QPoint(24, 208));
    EXPECT_EQ(days.pos(), QPoint(104, 205));
    EXPECT_EQ(Pos(*dialog, "lblTemplate2"), QPoint(160, 208));
    EXPECT_EQ(days.value(), 2);
    // The reminder days cannot exceed the template's show days, here 4.
    EXPECT_EQ(days.maximum(), 4);

    // An ordinary task gets the reminder date and time editors instead of the days row.
    TTodo ordinary;
    auto other = Open(ordinary);
    Find<QTabWidget>(*other, "PageControl").setCurrentIndex(TEditTodoDialog::ReminderPage);
    EXPECT_FALSE(Find<QWidget>(*other, "txtTemplateReminder").isVisible());
    EXPECT_FALSE(Find<QWidget>(*other, "lblTemplate1").isVisible());
    EXPECT_TRUE(Find<QWidget>(*other, "txtReminderDate").isVisible());
}

// Where the field switches put the rows and columns of the General page.
TEST_F(EditTodoLoad, SwitchedOffFieldsLeaveNoGaps)
{
    struct Case {
        const char* name;
        std::function<void(TTdAppOptions&)> switchOff;
        int height;
        std::vector<std::pair<const char*, QPoint>> positions;
    };
    // height is the expected dialog height and positions the expected parent-relative points; each
    // case lists only the controls it moves. With notes off, the rows below rise by 88 pixels:
    // cmbResource goes from y 240 to 152 and chkUseDueDate from 290 to 202.
    const Case cases[] = {
        {"every field on", [](TTdAppOptions&) {}, 461,
         {{"cmbStatus", {24, 240}}, {"cmbPriority", {136, 240}}, {"cmbType", {248, 240}},
          {"cmbCategory", {363, 240}}, {"cmbResource", {477, 240}}, {"chkUseDueDate", {24, 290}},
          {"txtDueDate", {136, 288}}, {"cmbPercent", {363, 288}}, {"chkRedFlag", {24, 336}},
          {"imgRedFlag", {96, 336}}, {"chkGreenFlag", {136, 336}}, {"imgGreenFlag", {217, 336}},
          {"chkBlueFlag", {248, 336}}, {"imgBlueFlag", {320, 336}}}},
        {"notes off", [](TTdAppOptions& o) { o.UseNotes = false; }, 461,
         {{"lblStatus", {24, 135}}, {"cmbResource", {477, 152}}, {"chkUseDueDate", {24, 202}},
          {"txtDueTime", {248, 200}}, {"cmbPercent", {363, 200}}, {"chkBlueFlag", {248, 248}},
          {"imgGreenFlag", {217, 248}}}},
        {"priority and type off",
         [](TTdAppOptions& o) {
             // With priority and type off, category and resource move left into their columns:
             // cmbCategory from x 363 to 139, cmbResource from 477 to 253.
             o.UsePriority = false;
             o.UseType = false;
         },
         461, {{"lblCategory", {139, 224}}, {"cmbCategory", {139, 240}}, {"cmbResource", {253, 240}}}},
        {"category off", [](TTdAppOptions& o) { o.UseCategory = false; }, 461,
         {{"cmbType", {248, 240}}, {"lblResource", {365, 224}}, {"cmbResource", {365, 240}}}},
        {"red flag off", [](TTdAppOptions& o) { o.UseFlagged = false; }, 461,
         {{"chkGreenFlag", {24, 336}}, {"imgGreenFlag", {105, 336}}, {"chkBlueFlag", {136, 336}},
          {"imgBlueFlag", {208, 336}}}},
        {"green flag off", [](TTdAppOptions& o) { o.UseGreenFlag = false; }, 461,
         {{"chkRedFlag", {24, 336}}, {"chkBlueFlag", {136, 336}}, {"imgBlueFlag", {208, 336}}}},
        {"due date and percent off",
         [](TTdAppOptions& o) {
             // Losing both the due date and percent controls removes a whole row. The height drops
             // from 461 to 401, and the flags rise from y 336 to 272.
             o.UseDTDue = false;
             o.UsePercent = false;
         },
         401, {{"chkRedFlag", {24, 272}}, {"imgRedFlag", {96, 272}}, {"chkBlueFlag", {248, 272}}}},
        {"due date off", [](TTdAppOptions& o) { o.UseDTDue = false; }, 461,
         {{"lblPercent", {24, 272}}, {"cmbPercent", {24, 288}}, {"chkRedFlag", {24, 336}}}},
        // With reminders on, the reminder page keeps some of the height (EditTodoLayoutTest).
        {"due date, percent, notes, flags and reminders off",
         [](TTdAppOptions& o) {
             // With every shrinkable field and reminders off, the dialog is 160 pixels shorter, at
             // 301.
             o.UseDTDue = o.UsePercent = o.UseNotes = false;
             o.UseFlagged = o.UseGreenFlag = o.UseBlueFlag = false;
             o.UseDTReminder = false;
         },
         301, {{"cmbStatus", {24, 152}}}},
    };
    for (const Case& c : cases) {
        // Each case starts from every field on, then clears only its own switches, so earlier
        // cases do not leak into later ones.
        UseAllFields();
        Options().UseNotes = Options().UseDTDue = Options().UsePercent = Options().UsePriority = true;
        Options().UseType = Options().UseCategory = Options().UseFlagged = true;
        c.switchOff(Options());
        TTodo task;
        auto dialog = Open(task);
        EXPECT_EQ(dialog->height(), c.height) << c.name;
        EXPECT_EQ(dialog->width(), 609) << c.name;
        // After the positions, OK's point is checked in dialog coordinates. For height 461 it is
        // (16, 461 - 44 + 6) = (16, 423).
        for (const auto& [control, position] : c.positions)
            EXPECT_EQ(Pos(*dialog, control), position) << c.name << ": " << control;
        // The buttons stay at the bottom of a shrunk window.
        EXPECT_EQ(Find<QWidget>(*dialog, "CmdOK").mapTo(dialog.get(), QPoint()), QPoint(16, c.height - 44 + 6))
            << c.name;
    }
}

TEST_F(EditTodoLoad, SwitchedOffFieldsAndPagesAreHidden)
{
    struct Case {
        const char* name;
        std::function<void(TTdAppOptions&)> switchOff;
        std::vector<const char*> hidden;
    };
    const Case cases[] = {
        {"UseNotes", [](TTdAppOptions& o) { o.UseNotes = false; }, {"lblNotes", "meNotes"}},
        {"UseType", [](TTdAppOptions& o) { o.UseType = false; }, {"lblType", "cmbType"}},
        {"UseCategory", [](TTdAppOptions& o) { o.UseCategory = false; }, {"lblCategory", "cmbCategory"}},
        {"UsePriority", [](TTdAppOptions& o) { o.UsePriority = false; }, {"lblPriority", "cmbPriority"}},
        {"UseResource", [](TTdAppOptions& o) { o.UseResource = false; }, {"lblResource", "cmbResource"}},
        {"UseDTDue", [](TTdAppOptions& o) { o.UseDTDue = false; },
         {"chkUseDueDate", "lblDateDue", "txtDueDate", "lblTimeDue", "txtDueTime"}},
        {"UseDTDueTime", [](TTdAppOptions& o) { o.UseDTDueTime = false; }, {"lblTimeDue", "txtDueTime"}},
        {"UsePercent", [](TTdAppOptions& o) { o.UsePercent = false; }, {"lblPercent", "cmbPercent"}},
        {"UseFlagged", [](TTdAppOptions& o) { o.UseFlagged = false; }, {"chkRedFlag"}},
        {"UseGreenFlag", [](TTdAppOptions& o) { o.UseGreenFlag = false; }, {"chkGreenFlag"}},
        {"UseBlueFlag", [](TTdAppOptions& o) { o.UseBlueFlag = false; }, {"chkBlueFlag"}},
    };
    // Every case checks all these General page controls: each must be visible unless its name is
    // in the case's hidden list.
    const char* const general[] = {"lblNotes",    "meNotes",       "lblType",     "cmbType",      "lblCategory",
                                   "cmbCategory", "lblPriority",   "cmbPriority", "lblResource",  "cmbResource",
                                   "chkUseDueDate", "lblDateDue",  "txtDueDate",  "lblTimeDue",   "txtDueTime",
                                   "lblPercent",  "cmbPercent",    "chkRedFlag",  "chkGreenFlag", "chkBlueFlag"};
    for (const Case& c : cases) {
        UseAllFields();
        Options().UseNotes = Options().UseType = Options().UseCategory = Options().UsePriority = true;
        Options().UseResource = Options().UseDTDue = Options().UseDTDueTime = Options().UsePercent = true;
        Options().UseFlagged = true;
        c.switchOff(Options());
        TTodo task;
        auto dialog = Open(task);
        for (const char* control : general) {
            // Names are compared with qstrcmp because the lists hold separate char pointers, whose
            // addresses need not match.
            const bool hidden = std::find_if(c.hidden.begin(), c.hidden.end(), [&](const char* name) {
                                    return qstrcmp(name, control) == 0;
                                }) != c.hidden.end();
            EXPECT_EQ(Find<QWidget>(*dialog, control).isVisible(), !hidden) << c.name << ": " << control;
        }
    }

    // A hidden flag shows no picture; the pages follow their fields and the kind of task.
    Options().UseGreenFlag = false;
    // After the loop, the options still hold the last case, with the blue flag off. With green
    // flag, association and reminders also off, an ordinary task shows only the General page, and
    // the green flag label has no picture.
    Options().UseAssociation = false;
    Options().UseDTReminder = false;
    TTodo task;
    auto dialog = Open(task);
    EXPECT_TRUE(Find<QLabel>(*dialog, "imgGreenFlag").pixmap().isNull());
    EXPECT_FALSE(Find<QLabel>(*dialog, "imgRedFlag").pixmap().isNull());
    auto& pages = Find<QTabWidget>(*dialog, "PageControl");
    EXPECT_TRUE(pages.isTabVisible(TEditTodoDialog::GeneralPage));
    EXPECT_FALSE(pages.isTabVisible(TEditTodoDialog::RecurringPage));
    EXPECT_FALSE(pages.isTabVisible(TEditTodoDialog::ReminderPage));
    EXPECT_FALSE(pages.isTabVisible(TEditTodoDialog::LinkPage));

    // With association and reminders back on, a template shows all four pages and its recurrence
    // controls take input.
    Options().UseAssociation = true;
    Options().UseDTReminder = true;
    TTodo templ;
    templ.SetIsTemplate(true);
    auto templateDialog = Open(templ);
    auto& templatePages = Find<QTabWidget>(*templateDialog, "PageControl");
    for (int page = 0; page < 4; ++page)
        EXPECT_TRUE(templatePages.isTabVisible(page)) << page;
    EXPECT_TRUE(Find<QWidget>(*templateDialog, "rbEveryXDays").isEnabled());

    // Without due dates the rule is neither shown nor saved, so it takes no edits.
    Options().UseDTDue = false;
    auto withoutDue = Open(templ);
    EXPECT_TRUE(Find<QTabWidget>(*withoutDue, "PageControl").isTabVisible(TEditTodoDialog::RecurringPage));
    for (const char* name : {"rbEveryXDays", "chkMonday", "txtShowFreq", "txtRecurFirstDate"})
        EXPECT_FALSE(Find<QWidget>(*withoutDue, name).isEnabled()) << name;
}

// Opened read-only, the OK button becomes an enabled Close, Cancel is hidden and Help moves to
// (88, 6). Every listed editing control across the pages is disabled.
TEST_F(EditTodoLoad, ReadOnlyViewDisablesEveryEditAndOffersClose)
{
    TTodo task;
    task.SetIsTemplate(true);
    task.Title = QStringLiteral("Archived");
    task.Notes = QStringLiteral("Long notes\nstay scrollable");
    task.Association = QStringLiteral("/tmp/plan.txt");
    auto dialog = Open(task, false);

    auto& close = Find<QPushButton>(*dialog, "CmdOK");
    EXPECT_EQ(close.text(), QStringLiteral("&Close"));
    EXPECT_TRUE(close.isEnabled());
    EXPECT_FALSE(Find<QWidget>(*dialog, "CmdCancel").isVisible());
    EXPECT_EQ(Pos(*dialog, "CmdHelp"), QPoint(88, 6));

    for (const char* name :
         {"txtHeader", "cmbStatus", "cmbPriority", "cmbType", "cmbCategory", "cmbResource", "chkUseDueDate",
          "txtDueDate", "txtDueTime", "cmbPercent", "chkRedFlag", "chkUseReminder", "chkReminderBeep",
          "txtReminderPath", "CmdPlay", "CmdSelReminderPath", "txtTemplateReminder", "CmdTestReminder",
          "txtAssociation", "CmdSelAssociation", "CmdSelectFolder", "CmdRun", "rgDeadline", "rbEveryXDays",
          "txtRecurFirstDate", "txtRecurLastDate", "txtShowFreq", "chkOnlyOne", "txtDayFreq", "chkMonday", "chk31"})
        EXPECT_FALSE(Find<QWidget>(*dialog, name).isEnabled()) << name;
    // Notes are the exception: enabled but read-only, so long text can still be scrolled.
    auto& notes = Find<QPlainTextEdit>(*dialog, "meNotes");
    EXPECT_TRUE(notes.isEnabled());
    EXPECT_TRUE(notes.isReadOnly());
}

} // namespace
