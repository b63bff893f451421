// The baseline of the start-up benchmark: the smallest Qt Widgets program showing a window of
// the program's default size with a line of text (so that it, too, loads its fonts).

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Pavrel 2.10"));
    window.resize(1000, 740);
    window.show();
    return app.exec();
}
