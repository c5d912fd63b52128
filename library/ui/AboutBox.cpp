#include "library/ui/AboutBox.h"

#include "library/core/AppVersion.h"
#include "library/ui/ShellOpen.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The first family the machine has, so the layout does not depend on how
// the font system stands in for a missing one.
QString InstalledFamily(const QStringList& families)
{
    for (const QString& family : families)
        if (QFontDatabase::hasFamily(family))
            return family;
    // When no family is installed, the last one is returned anyway, so the list must hold at least
    // one name.
    return families.last();
}

// Families in order of preference; the last is the fallback.
const QStringList DialogFamilies = {u"MS Sans Serif"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s};

// A label that shows an address and opens its target when clicked.
class TLinkLabel : public QLabel {
public:
    // The caption shown and the target opened may differ, as they do for the mail link.
    TLinkLabel(const QString& caption, QString target, QWidget* parent)
        : QLabel(caption, parent), m_target(std::move(target))
    {
        setCursor(Qt::PointingHandCursor);
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, colours.color(QPalette::Highlight));
        setPalette(colours);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Opens only on a left-button release inside the label, so pressing and then dragging off
        // the label cancels; the base class still gets the event.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            ShellOpen(m_target);
        QLabel::mouseReleaseEvent(event);
    }

private:
    QString m_target;
};

// adjustSize runs after any font change made before the call, so the label's size fits its text in
// that font; returning the label allows creating and placing it in one expression.
QLabel* PlacedLabel(QLabel* label, const char* name, QPoint at)
{
    label->setObjectName(QLatin1String(name));
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* owner, const QString& AppTitle, const QString& AppName, const QIcon& Icon)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    Q_UNUSED(AppName);
    setObjectName(u"AboutBox"_s);
    QFont dialogFont(InstalledFamily(DialogFamilies));
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    // The dialog cannot be resized; every child is placed in pixels inside this size.
    setFixedSize(ClientSize);

    icoProgram = new QLabel(this);
    icoProgram->setObjectName(u"icoProgram"_s);
    icoProgram->setGeometry(20, 21, 48, 48);
    icoProgram->setAlignment(Qt::AlignCenter);
    icoProgram->setScaledContents(true);
    icoProgram->setAttribute(Qt::WA_TranslucentBackground);
    // A 48 x 48 pixmap fills the 48 x 48 label; scaled contents stretch a smaller one the icon
    // gives.
    icoProgram->setPixmap(Icon.pixmap(48, 48));

    lblAppName = new QLabel(AppTitle, this);
    QFont titleFont(InstalledFamily(DialogFamilies));
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    lblAppName->setFont(titleFont);
    QPalette navy = lblAppName->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblAppName->setPalette(navy);
    // The title font is set before placing, so adjustSize measures the bold 19-pixel text.
    PlacedLabel(lblAppName, "lblAppName", {80, 16});

    const QString maker = QLatin1String(Maker::Name);
    const QString web = QLatin1String(Maker::WebAddress);
    const QString mail = QLatin1String(Maker::MailAddress);
    lblVer = PlacedLabel(new QLabel(u"Version "_s + GetAppVersion(), this), "lblVer", {80, 48});
    lblCopyright = PlacedLabel(new QLabel(GetAppCopyright(), this), "lblCopyright", {80, 68});
    lblWebURL = PlacedLabel(new QLabel(u"Visit "_s + maker + u" on the Internet:"_s, this), "lblWebURL", {80, 92});
    lblTheURLWeb = PlacedLabel(new TLinkLabel(web, web, this), "lblTheURLWeb", {80, 108});
    lblMail = PlacedLabel(new QLabel(u"Send a mail to "_s + maker + u":"_s, this), "lblMail", {80, 132});
    // The address is shown as it is but opened with the mailto: prefix, so the desktop chooses the
    // mail program.
    lblTheMail = PlacedLabel(new TLinkLabel(mail, u"mailto:"_s + mail, this), "lblTheMail", {80, 148});

    OKButton = new QPushButton(u"Close"_s, this);
    OKButton->setObjectName(u"OKButton"_s);
    OKButton->setGeometry(80, 188, 75, 25);
    // Enter and Escape both press it; it closes the box as a cancel would.
    OKButton->setDefault(true);
    OKButton->setFocus();
    // Rejecting closes the box with no result to report.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::reject);

    // The title is read back from the label, so it matches what the box shows.
    setWindowTitle(u"About "_s + lblAppName->text());
    // Centred on the primary screen's free area using the fixed size: for 362 x 232 the corner
    // sits 181 and 116 pixels up and left of the centre. Without a primary screen the window
    // system places it.
    if (const QScreen* const screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void ShowAboutBox(const QString& AppTitle, const QString& AppName, const QIcon& Icon, bool StayOnTop)
{
    // No parent owns the box; the unique pointer destroys it when the function returns.
    const auto box = std::make_unique<TAboutBox>(nullptr, AppTitle, AppName, Icon);
    // The flag is set before exec shows the window.
    if (StayOnTop)
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box->exec();
}
