#include "app/mainwindow.h"
#include "app/qtuiport.h"
#include "app/singleinstance.h"
#include "data/localfilestore.h"
#include "data/maindata.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace pavrel;

namespace {

// Next to the program when that folder can be written (portable use); otherwise the user's
// application data folder.
QString chooseProgramDir()
{
    QString exeDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeDir).isWritable())
        return exeDir;
    QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataDir);
    return dataDir;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pavrel210"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pavrel 2.10"));

    QtUiPort ui;
    const std::unique_ptr<QLockFile> instance = acquireSingleInstance(ui);
    if (!instance)
        return 0;

    SystemClock clock;
    const QString programDir = chooseProgramDir();
    LocalFileStore store(programDir);
    // The catalogue is read while the window is built.
    MainDataPreload preload(store);
    TAForm1 window(AppEnv{ui, clock, UserLocale::fromSystem(), programDir, QDir::currentPath(), &preload, &store});
    ui.setParentWidget(&window);
    window.FormCreate();
    window.show();
    window.afterCreate();
    return app.exec();
}
