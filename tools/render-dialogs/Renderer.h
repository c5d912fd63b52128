#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTextStream>
#include <QWidget>

// Writes the pictures into one folder and names each file it wrote on the
// standard output; remembers whether any could not be written.
class Renderer {
public:
    explicit Renderer(QDir folder) : m_folder(std::move(folder)) {}

    void Save(QWidget& window, const QString& name)
    {
        window.show();
        QCoreApplication::processEvents();
        const QString file = m_folder.filePath(name + QStringLiteral(".png"));
        if (window.grab().save(file))
            QTextStream(stdout) << file << '\n';
        else
            m_failed = true;
    }

    // Each page that is shown, one picture apiece.
    void SavePages(QWidget& window, QTabWidget& pages, const QString& name)
    {
        window.show();
        for (int page = 0; page < pages.count(); ++page) {
            if (!pages.isTabVisible(page))
                continue;
            pages.setCurrentIndex(page);
            Save(window, name + QLatin1Char('-') + pages.tabText(page).remove(QLatin1Char(' ')));
        }
    }

    void SaveImage(const QImage& image, const QString& name)
    {
        const QString file = m_folder.filePath(name + QStringLiteral(".png"));
        if (image.save(file))
            QTextStream(stdout) << file << '\n';
        else
            m_failed = true;
    }

    bool Failed() const { return m_failed; }

private:
    QDir m_folder;
    bool m_failed = false;
};
