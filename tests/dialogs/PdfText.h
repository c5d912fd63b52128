/*
 * Runs pdftotext with -bbox on a PDF file and parses its XHTML output into page sizes and
 * positioned words, so tests can check what actually reached the paper. ReadPdfText fills one
 * TPdfText. Pages are listed in the order the tool reports them, and each word is tagged with the
 * index of the page element that came before it. When the tool cannot run or fails, only Error is
 * set.
 */
#pragma once

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

// The words of a PDF file as pdftotext (poppler-utils, installed by
// tools/install-deps.sh) reads them, with their boxes in points and the
// sizes of the pages they are on: what a reader of the file gets.
struct TPdfWord {
    // Zero-based index into TPdfText::Pages of the page element this word followed.
    int Page = 0;
    // Top-left corner at xMin, yMin and bottom-right at xMax, yMax, as pdftotext reports them, so
    // Box.bottom() is yMax.
    QRectF Box;
    QString Text;
};

struct TPdfText {
    // Empty on success; otherwise it says why pdftotext gave nothing, and Pages and Words stay
    // empty.
    QString Error;
    std::vector<QSizeF> Pages;
    std::vector<TPdfWord> Words;

    // The word texts in reading order, without boxes or pages, for contains() and count() checks.
    QStringList Texts() const
    {
        QStringList texts;
        for (const TPdfWord& word : Words)
            texts << word.Text;
        return texts;
    }
};

inline TPdfText ReadPdfText(const QString& fileName)
{
    TPdfText result;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    // Fails when the tool cannot start, runs past 60000 ms, crashes or exits with a non-zero code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.Error = QStringLiteral("pdftotext could not read %1 (%2); tools/install-deps.sh installs poppler-utils")
                           .arg(fileName, process.errorString());
        return result;
    }
    const QString xhtml = QString::fromUtf8(process.readAllStandardOutput());
    // One pattern serves both elements. A page match fills captures 1 and 2 and leaves 3 to 7
    // empty; a word match is the reverse, and the check on capture 1 below tells them apart. Only
    // numbers made of digits and dots match.
    static const QRegularExpression element(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                       "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto match = element.globalMatch(xhtml); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (!found.captured(1).isEmpty()) {
            result.Pages.emplace_back(found.captured(1).toDouble(), found.captured(2).toDouble());
            continue;
        }
        QString text = found.captured(7);
        // &amp; is replaced last, so an escaped entity such as &amp;lt; becomes the literal text
        // &lt; rather than <.
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QPointF topLeft(found.captured(3).toDouble(), found.captured(4).toDouble());
        const QPointF bottomRight(found.captured(5).toDouble(), found.captured(6).toDouble());
        // The word goes to the most recent page element; a word before any page element would get
        // -1.
        result.Words.push_back({static_cast<int>(result.Pages.size()) - 1, QRectF(topLeft, bottomRight), text});
    }
    return result;
}
