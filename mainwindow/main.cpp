#include <QApplication>
#include <QIcon>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setOrganizationName(QStringLiteral("Dunmoor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vantrel.svg")));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vantrel"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
