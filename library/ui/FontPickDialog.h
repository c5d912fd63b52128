#pragma once

#include "library/core/FontSettings.h"

#include <QDialog>
#include <QFontDialog>

class QPushButton;

// A font dialog that also chooses the text colour: Qt's font chooser with a
// colour button beside it (the colour dialog behind the button), and one
// OK/Cancel pair for both.
//
// Child object names, for tests and style sheets: "fontChooser",
// "colorButton", "buttonBox".
class FontPickDialog : public QDialog {
    Q_OBJECT

public:
    FontPickDialog(const TFontSettings& initial, QFontDialog::FontDialogOptions options, QWidget* parent = nullptr);

    // The font and colour as the controls show them now.
    TFontSettings fontSettings() const;

private:
    void pickColor();
    void showColor();

    QFontDialog* m_fontChooser = nullptr;
    QPushButton* m_colorButton = nullptr;
    QString m_storedName;
    QString m_shownFamily;
    std::int32_t m_color = 0;
};
