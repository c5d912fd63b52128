/*
 * Builds a fixed-size frameless splash window with one centred bold label, places it in the middle
 * of the primary screen's free area, and lets the start-up swap the label's text and restore it
 * one step back.
 */
#include "mainwindow/SplashForm.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(ClientWidth, ClientHeight);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(8, 10, 276, 16);
    lblStatus->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Times New Roman"));
    // Liberation Serif has the same metrics where Times New Roman is missing.
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                      QStringLiteral("DejaVu Serif")});
    font.setPixelSize(15);
    font.setBold(true);
    lblStatus->setFont(font);
}

QString TSplashForm::StatusText() const
{
    return lblStatus->text();
}

void CreateSplash(std::unique_ptr<TSplashForm>& Splash)
{
    Splash = std::make_unique<TSplashForm>();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Subtracting half the fixed size puts the window's centre on the area's centre; with no
        // primary screen the window keeps its default place.
        Splash->move(area.center() - QPoint(TSplashForm::ClientWidth / 2, TSplashForm::ClientHeight / 2));
    }
    Splash->show();
    // repaint paints at once instead of queuing an update, as the label's repaint below does.
    Splash->repaint();
    // Lets the window system map the window before the start-up keeps the thread busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SetSplashStatus(TSplashForm& Splash, const QString& Text)
{
    if (Text.isEmpty()) {
        Splash.lblStatus->setText(Splash.FSavedText);
    } else {
        // Only one text is kept: from "A", setting "B", then "C", then empty shows "B", not "A".
        Splash.FSavedText = Splash.lblStatus->text();
        Splash.lblStatus->setText(Text);
    }
    Splash.lblStatus->repaint();
}
