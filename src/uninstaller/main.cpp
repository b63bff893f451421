// The uninstaller: one question, then the shortcuts, the Start-menu folder and the uninstall entry go.

#include "uninstaller/confirmbox.h"
#include "uninstaller/linuxplatform.h"
#include "uninstaller/uninstall.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class DesktopPlatform final : public uninstaller::LinuxPlatform
{
public:
    bool askYesNo(const QString& caption, const QString& text) override
    {
        return uninstaller::makeConfirmBox(caption, text)->exec() == QMessageBox::Yes;
    }
};

// Without a display Qt would abort; no box means no Yes, so nothing is removed.
bool haveDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[])
{
    if (haveDisplay()) {
        QApplication app(argc, argv);
        DesktopPlatform platform;
        uninstaller::runUninstaller(platform);
    }
    return 0;
}
