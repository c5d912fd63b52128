#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;

// The small borderless window that tells what the start-up is doing.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 292;
    static constexpr int ClientHeight = 37;

    TSplashForm();

    QString StatusText() const;

private:
    friend void SetSplashStatus(TSplashForm& Splash, const QString& Text);

    QLabel* lblStatus = nullptr;
    // What the label showed before the last non-empty status was set.
    QString FSavedText;
};

// Creates the splash window, centred on the screen, shows it and paints it at once.
void CreateSplash(std::unique_ptr<TSplashForm>& Splash);

// A non-empty Text keeps the label's text and shows Text; an empty Text
// brings the kept text back. The label is painted at once either way.
void SetSplashStatus(TSplashForm& Splash, const QString& Text);
