#pragma once

#include <QDialog>

#include <cstdint>
#include <exception>
#include <functional>

class IAlertOutput;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TTodo;
class TTodoHandler;

// Hands an error that ended a button's action to the application's error
// handler; the window stays open for another answer.
using TReminderErrorHandler = std::function<void(const std::exception&)>;

// The small topmost window that tells the user a task's reminder has come.
// It plays the task's alert when it opens and stores the task at once on
// either answer: "OK, I've got it" switches the reminder off for good,
// "Snooze" moves it forward by the days, hours and minutes chosen.
class TReminderDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 22;

    TReminderDialog(TTodoHandler& TodoHandler, TTodo& Todo, std::int32_t DefaultMinutes, IAlertOutput& AlertOutput,
                    TReminderErrorHandler OnError);

    // How long the keyboard must rest, once the window is up, before the
    // window takes keys: what the user was typing elsewhere when it came up
    // is no answer to it.
    static constexpr int KeyboardRestMs = 1000;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // No button is the cancel button, so Escape does not close the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void PlayReminderAlert();
    void CmdOKClick();
    void CmdRemindAgainClick();
    void txtDaysChange();
    void UpdateStatus();
    void CmdHelpClick();
    // Applies an answer to the task and stores it; a failed write puts the
    // task back as it was and keeps the window open.
    void StoreAnswer(const std::function<void()>& change);

    TTodoHandler& FTodoHandler;
    TTodo& FTodo;
    const std::int32_t FDefaultMinutes;
    bool FShown = false;
    // Restarted by every key until the keyboard has rested; keys wait for it.
    QTimer* FKeyboardRest = nullptr;
    IAlertOutput& FAlertOutput;
    TReminderErrorHandler FOnError;

    QLabel* pnlHeader = nullptr;
    QLabel* lblNextReminder = nullptr;
    QSpinBox* txtDays = nullptr;
    QLabel* lblDays = nullptr;
    QSpinBox* txtHours = nullptr;
    QLabel* lblHours = nullptr;
    QSpinBox* txtMinutes = nullptr;
    QLabel* lblMinutes = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdRemindAgain = nullptr;
    QPushButton* CmdHelp = nullptr;
};

// Shows the reminder window for a due task, modal and on top of every other
// window, and returns when it has closed. The alert plays on the desktop's
// devices with the program's speech voice.
void ShowReminder(TTodoHandler& TodoHandler, TTodo& Todo, std::int32_t DefaultMinutes,
                  const TReminderErrorHandler& OnError);
