#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

class QLabel;
class QPushButton;

// The maker named by the about box, with the addresses its two links open.
namespace Maker {
inline constexpr char Name[] = "Dunmoor";
inline constexpr char WebAddress[] = "https://www.dunmoor.example/";
inline constexpr char MailAddress[] = "vantrel@dunmoor.example";
} // namespace Maker

// The modal about window: the program's icon, title, version and copyright,
// and links to the maker's web site and mail address, opened with the
// desktop's default programs.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize ClientSize{362, 232};

    // AppName is accepted for the callers' sake and not shown.
    TAboutBox(QWidget* owner, const QString& AppTitle, const QString& AppName, const QIcon& Icon);

private:
    QLabel* icoProgram = nullptr;
    QLabel* lblAppName = nullptr;
    QLabel* lblVer = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblWebURL = nullptr;
    QLabel* lblTheURLWeb = nullptr;
    QLabel* lblMail = nullptr;
    QLabel* lblTheMail = nullptr;
    QPushButton* OKButton = nullptr;
};

// Shows the about box modally, above every other window with StayOnTop.
void ShowAboutBox(const QString& AppTitle, const QString& AppName, const QIcon& Icon, bool StayOnTop);
