#include "library/ui/FontPickDialog.h"

#include "library/ui/ColorConvert.h"
#include "library/ui/ColorDialog.h"
#include "library/ui/GFont.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSwatchSize = 16;

} // namespace

FontPickDialog::FontPickDialog(const TFontSpec& initial, QFontDialog::FontDialogOptions options, QWidget* parent)
    : QDialog(parent), m_color(initial.Color)
{
    setWindowTitle(tr("Font"));

    // Qt's chooser lives inside this dialog as a plain widget; its own buttons
    // are replaced by the shared pair below.
    m_fontChooser = new QFontDialog(this);
    m_fontChooser->setObjectName(QStringLiteral("fontChooser"));
    m_fontChooser->setWindowFlags(Qt::Widget);
    m_fontChooser->setOptions(options | QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fontChooser->setCurrentFont(GFont::ToQFont(initial));
    // Escape inside the chooser closes the chooser only; close the whole dialog instead.
    connect(m_fontChooser, &QDialog::rejected, this, &QDialog::reject);
    connect(m_fontChooser, &QDialog::accepted, this, &QDialog::accept);

    auto* const colorLabel = new QLabel(tr("Color:"), this);
    m_colorButton = new QPushButton(tr("C&hoose..."), this);
    m_colorButton->setObjectName(QStringLiteral("colorButton"));
    m_colorButton->setAutoDefault(false);
    colorLabel->setBuddy(m_colorButton);
    connect(m_colorButton, &QPushButton::clicked, this, &FontPickDialog::pickColor);

    auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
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

TFontSpec FontPickDialog::fontSpec() const
{
    return GFont::FromQFont(m_fontChooser->currentFont(), m_color);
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
