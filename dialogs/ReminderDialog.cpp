#include "dialogs/ReminderDialog.h"

#include "data/Alerts.h"
#include "data/TodoHandler.h"
#include "data/TodoText.h"
#include "library/core/Clock.h"
#include "library/core/IAlertOutput.h"
#include "library/core/TextHelpers.h"
#include "library/ui/AlertOutput.h"
#include "library/ui/DialogKeys.h"
#include "library/ui/HelpContext.h"
#include "library/ui/SpeechVoice.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr int MinutesPerHour = 60;
constexpr int MinutesPerDay = 24 * MinutesPerHour;

// A number field whose value changes only through its up-down buttons, the
// arrow keys and the wheel; nothing can be typed into it.
class TUpDownEdit : public QSpinBox {
public:
    TUpDownEdit(int maximum, QWidget* parent) : QSpinBox(parent)
    {
        setRange(0, maximum);
        lineEdit()->setReadOnly(true);
    }
};

QLabel* MakeLabel(const QString& text, const QString& name, QWidget* parent, int left, int top)
{
    auto* const label = new QLabel(text, parent);
    label->setObjectName(name);
    label->adjustSize();
    label->move(left, top);
    return label;
}

QSpinBox* MakeUpDownEdit(int maximum, const QString& name, QWidget* parent, int left, int top)
{
    // The edit (30 pixels) and its up-down buttons (15) as one control.
    auto* const edit = new TUpDownEdit(maximum, parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, 45, 21);
    return edit;
}

// A text wider than its label loses its end, never its start, and the whole
// text becomes the label's tooltip.
void ShowElidedAtEnd(QLabel& label, const QString& text)
{
    const int room = label.contentsRect().width() - 2 * std::max(label.margin(), 0);
    const QString shown = label.fontMetrics().elidedText(text, Qt::ElideRight, room);
    label.setText(shown);
    label.setToolTip(shown == text ? QString() : text);
}

QPushButton* MakeButton(const QString& text, const QString& name, QWidget* parent, int left)
{
    auto* const button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(left, 104, 85, 25);
    // No button is the default: one that took the default with the focus would keep it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TReminderDialog::TReminderDialog(TTodoHandler& TodoHandler, TTodo& Todo, std::int32_t DefaultMinutes,
                                 IAlertOutput& AlertOutput, TReminderErrorHandler OnError)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      FTodoHandler(TodoHandler), FTodo(Todo), FDefaultMinutes(DefaultMinutes), FAlertOutput(AlertOutput),
      FOnError(std::move(OnError))
{
    FollowDesktopReturnKey(*this);
    setObjectName(QStringLiteral("ReminderDialog"));
    setWindowModality(Qt::ApplicationModal);
    QFont designFont = font();
    designFont.setPointSize(8);
    setFont(designFont);
    setFixedSize(602, 140);

    pnlHeader = new QLabel(this);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setGeometry(16, 24, 569, 24);
    pnlHeader->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlHeader->setAlignment(Qt::AlignCenter);
    // A title is shown as typed, never as markup.
    pnlHeader->setTextFormat(Qt::PlainText);

    lblNextReminder = MakeLabel(QStringLiteral("Next reminder in:"), QStringLiteral("lblNextReminder"), this, 16, 66);
    // The fields stand where they were designed unless a wider font would
    // run the caption into them; then they all move right together.
    const int x = std::max(0, lblNextReminder->geometry().right() + 6 - 104);
    txtDays = MakeUpDownEdit(1000, QStringLiteral("txtDays"), this, x + 104, 64);
    lblDays = MakeLabel(QStringLiteral("days"), QStringLiteral("lblDays"), this, x + 150, 66);
    txtHours = MakeUpDownEdit(23, QStringLiteral("txtHours"), this, x + 192, 64);
    lblHours = MakeLabel(QStringLiteral("hours"), QStringLiteral("lblHours"), this, x + 239, 66);
    txtMinutes = MakeUpDownEdit(59, QStringLiteral("txtMinutes"), this, x + 288, 64);
    lblMinutes = MakeLabel(QStringLiteral("minutes"), QStringLiteral("lblMinutes"), this, x + 334, 66);

    CmdOK = MakeButton(QStringLiteral("OK, I've got it"), QStringLiteral("CmdOK"), this, 16);
    CmdRemindAgain = MakeButton(QStringLiteral("Snooze"), QStringLiteral("CmdRemindAgain"), this, 108);
    CmdHelp = MakeButton(QStringLiteral("&Help"), QStringLiteral("CmdHelp"), this, 200);

    setTabOrder(txtDays, txtHours);
    setTabOrder(txtHours, txtMinutes);
    setTabOrder(txtMinutes, CmdOK);
    setTabOrder(CmdOK, CmdRemindAgain);
    setTabOrder(CmdRemindAgain, CmdHelp);

    for (QSpinBox* edit : {txtDays, txtHours, txtMinutes})
        connect(edit, &QSpinBox::valueChanged, this, &TReminderDialog::txtDaysChange);
    connect(CmdOK, &QPushButton::clicked, this, &TReminderDialog::CmdOKClick);
    connect(CmdRemindAgain, &QPushButton::clicked, this, &TReminderDialog::CmdRemindAgainClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TReminderDialog::CmdHelpClick);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &TReminderDialog::CmdHelpClick);

    FKeyboardRest = new QTimer(this);
    FKeyboardRest->setSingleShot(true);
    FKeyboardRest->setInterval(KeyboardRestMs);
    connect(FKeyboardRest, &QTimer::timeout, this, [this] { qApp->removeEventFilter(this); });
}

bool TReminderDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut: break;
    default: return false;
    }
    // Keys for this window while the keyboard has not rested since it came
    // up: a blank or a Tab typed for the notes would press its buttons.
    const auto* const widget = qobject_cast<const QWidget*>(watched);
    const auto* const shortcut = qobject_cast<const QShortcut*>(watched);
    const bool mine = (widget && widget->window() == this) || (shortcut && shortcut->parent() == this);
    if (!mine)
        return false;
    if (event->type() == QEvent::KeyPress)
        FKeyboardRest->start();
    return true;
}

void TReminderDialog::showEvent(QShowEvent* event)
{
    if (!FShown) {
        // Keys reach the focused control first; the whole application is watched.
        qApp->installEventFilter(this);
        FKeyboardRest->start();
        FormShow();
    }
    QDialog::showEvent(event);
}

void TReminderDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TReminderDialog::FormShow()
{
    setWindowTitle(QStringLiteral("Reminder from Vantrel"));
    ShowElidedAtEnd(*pnlHeader, ExpandDueDate(FTodo, FTodo.Title));

    // FShown is still clear: filling the fields leaves Snooze enabled.
    const std::int32_t minutes = std::max<std::int32_t>(FDefaultMinutes, 0);
    txtDays->setValue(minutes / MinutesPerDay);
    const std::int32_t rest = minutes % MinutesPerDay;
    txtHours->setValue(rest / MinutesPerHour);
    txtMinutes->setValue(rest % MinutesPerHour);
    FShown = true;

    // Right after the window appears: a sound file plays to its end, and the
    // window should be on the screen while it does.
    QTimer::singleShot(0, this, &TReminderDialog::PlayReminderAlert);
}

void TReminderDialog::PlayReminderAlert()
{
    PlayAlert(FTodo.ReminderType, ExpandDueDate(FTodo, FTodo.Title), FTodo.ReminderSoundPath, FAlertOutput);
}

void TReminderDialog::CmdOKClick()
{
    StoreAnswer([this] {
        FTodo.SetReminderActivated(false);
        FTodo.SetReminderAccepted(true);
        FTodo.Reminder = Clock::Now();
    });
}

void TReminderDialog::CmdRemindAgainClick()
{
    const int minutes = txtDays->value() * MinutesPerDay + txtHours->value() * MinutesPerHour + txtMinutes->value();
    // The flags stay: the reminder stays on and not accepted.
    StoreAnswer([this, minutes] { FTodo.Reminder = Clock::Now() + minutes / TDateTime::MinutesPerDay; });
}

void TReminderDialog::StoreAnswer(const std::function<void()>& change)
{
    const std::int32_t flags = FTodo.Flags;
    const TDateTime reminder = FTodo.Reminder;
    const TDateTime changed = FTodo.Changed;
    try {
        change();
        FTodoHandler.DbUpdate(FTodo);
    } catch (const std::exception& error) {
        // Memory keeps what the table holds, so the next pass reminds again.
        FTodo.Flags = flags;
        FTodo.Reminder = reminder;
        FTodo.Changed = changed;
        if (FOnError)
            FOnError(error);
        return;
    }
    accept();
}

void TReminderDialog::txtDaysChange()
{
    if (FShown)
        UpdateStatus();
}

void TReminderDialog::UpdateStatus()
{
    CmdRemindAgain->setEnabled(txtDays->value() != 0 || txtHours->value() != 0 || txtMinutes->value() != 0);
}

void TReminderDialog::CmdHelpClick()
{
    ShowHelpContext(HelpContext);
}

void ShowReminder(TTodoHandler& TodoHandler, TTodo& Todo, std::int32_t DefaultMinutes,
                  const TReminderErrorHandler& OnError)
{
    TAlertOutput output(
        [](const QString& text) {
            if (TSapiVoice* const voice = SapiVoice())
                voice->Say(text);
        },
        [] { return SapiVoice() != nullptr; });
    TReminderDialog dialog(TodoHandler, Todo, DefaultMinutes, output, OnError);
    dialog.exec();
}
