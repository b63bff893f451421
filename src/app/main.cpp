#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("TAForm1"));
    window.setWindowTitle(QStringLiteral("Pavrel 2.10"));
    window.resize(1000, 740);
    window.show();
    return app.exec();
}
