#include "library/ui/FontPickDialog.h"

#include "library/ui/ColorConvert.h"
#include "library/ui/ColorDialog.h"
#include "library/ui/DialogKeys.h"
#include "library/ui/GFont.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSwatchSize = 16;

// Qt's font dialog used as a plain widget. As a dialog it would take Escape
// and Return for itself (closing only itself, or swallowing the key); here
// those keys go on to the surrounding dialog and its OK/Cancel pair.
class EmbeddedFontChooser : public QFontDialog {
public:
    using QFontDialog::QFontDialog;

    // Return in the family or style list accepts Qt's dialog, which would
    // hide the chooser inside the surrounding one: that dialog gets the key
    // instead, as from any of its controls.
    void accept() override
    {
        QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(window(), &returnKey);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

} // namespace

FontPickDialog::FontPickDialog(const TFontSettings& initial, QFontDialog::FontDialogOptions options, QWidget* parent)
    : QDialog(parent), m_storedName(initial.Name), m_color(initial.Color)
{
    FollowDesktopReturnKey(*this);
    setWindowTitle(tr("Font"));

    // The chooser's own buttons give way to the shared pair below.
    m_fontChooser = new EmbeddedFontChooser(this);
    m_fontChooser->setObjectName(QStringLiteral("fontChooser"));
    m_fontChooser->setWindowFlags(Qt::Widget);
    m_fontChooser->setOptions(options | QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fontChooser->setSizeGripEnabled(false);
    m_fontChooser->setCurrentFont(GFont::ToQFont(initial));
    m_shownFamily = m_fontChooser->currentFont().family();

    auto* const colorLabel = new QLabel(tr("Color:"), this);
    m_colorButton = new QPushButton(tr("C&hoose..."), this);
    m_colorButton->setObjectName(QStringLiteral("colorButton"));
    colorLabel->setBuddy(m_colorButton);
    connect(m_colorButton, &QPushButton::clicked, this, &FontPickDialog::pickColor);

    auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    // Named explicitly: the chooser's hidden OK button would otherwise keep the default role.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* const colorRow = new QHBoxLayout;
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(m_colorButton);
    colorRow->addStretch();

    auto* const layout = new QVBoxLayout(this);
    layout->addWidget(m_fontChooser);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);

    showColor();
}

TFontSettings FontPickDialog::fontSettings() const
{
    TFontSettings chosen = GFont::FromQFont(m_fontChooser->currentFont(), m_color);
    // A family that is not installed shows as its stand-in; left as shown,
    // the stored name stays, so the font comes back where it is installed.
    if (chosen.Name == m_shownFamily)
        chosen.Name = m_storedName;
    return chosen;
}

void FontPickDialog::pickColor()
{
    if (GVcl::ExecuteColorDialog(m_color))
        showColor();
}

void FontPickDialog::showColor()
{
    QPixmap swatch(kSwatchSize, kSwatchSize);
    swatch.fill(BgrToQColor(m_color));
    m_colorButton->setIcon(QIcon(swatch));
}
