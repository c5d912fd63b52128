#pragma once

#include <QDialog>
#include <QIcon>
#include <QMessageBox>
#include <QString>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TAuxHandler;

// A picture of the shared tree images; a null icon before the image module
// exists or for an index it does not have.
QIcon LookupTreeImage(int imageIndex);

// The small modal dialog in which the user names one lookup item and picks
// its picture, for a new item or an existing one. It writes nothing: it only
// refuses a name that another item of the table already has (ignoring case)
// and hands the name and the image index back.
class TAddAuxDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 7;
    // How many pictures the dialog offers, each under its entry number.
    static constexpr int GlyphCount = 51;

    // ItemID is the edited item's identifier, -1 when adding.
    TAddAuxDialog(const TAuxHandler& AuxHandler, bool IsNew, std::int32_t ItemID, const QString& Name,
                  int ImageIndex, QWidget* parent = nullptr);

    // After OK: the name as typed and the chosen picture's tree image index
    // (the item's former one when no offered picture was chosen).
    QString Name() const { return FName; }
    int ImageIndex() const { return FImageIndex; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void CmdOKClick();
    void CmdHelpClick();

    const TAuxHandler& FAuxHandler;
    const bool FIsNew;
    const std::int32_t FItemID;
    QString FName;
    int FImageIndex;
    bool FShown = false;

    QLabel* lblImage = nullptr;
    QLabel* lblText = nullptr;
    QComboBox* cmbGlyphs = nullptr;
    QLineEdit* txtCategory = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* CmdHelp = nullptr;
};

// Runs the dialog modally. On OK, Name and ImageIndex take the results and
// the result is true; otherwise both are left as they were.
bool ExecuteAddAuxDialog(const TAuxHandler& AuxHandler, bool IsNew, std::int32_t ItemID, QString& Name,
                         int& ImageIndex, QWidget* parent = nullptr);
