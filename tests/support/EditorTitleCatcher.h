#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

// The title shown by the task editor that the gesture opens, which is then
// closed with Cancel; nothing when no editor opened.
inline std::optional<QString> TitleInEditorOpenedBy(const std::function<void()>& gesture)
{
    std::optional<QString> shown;
    QTimer catcher;
    catcher.setInterval(0);
    QObject::connect(&catcher, &QTimer::timeout, [&] {
        auto* const dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto* const title = dialog->findChild<QLineEdit*>(QStringLiteral("txtHeader")))
            shown = title->text();
        dialog->reject();
    });
    catcher.start();
    gesture();
    // A double click is carried out once the view has finished with its release.
    QTest::qWait(50);
    catcher.stop();
    return shown;
}
