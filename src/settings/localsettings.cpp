/*
 * Reads and writes the backup count in a small INI file in the given folder. Reading starts from
 * the default and takes the stored number only when it is an integer from 0 to kMaxBackupsKept.
 * Writing reports whether QSettings finished without error.
 */
#include "settings/localsettings.h"

#include <QDir>
#include <QSettings>

namespace pavrel {

namespace {

const QString kBackupsKeptKey = QStringLiteral("Backups/Kept");

} // namespace

LocalSettings readLocalSettings(const QString& folder)
{
    LocalSettings out;
    const QSettings ini(QDir(folder).filePath(kLocalSettingsFile), QSettings::IniFormat);
    bool ok = false;
    const int kept = ini.value(kBackupsKeptKey).toInt(&ok);
    // A stored "abc", -1 or 1000 fails this test and leaves the default of 20.
    if (ok && kept >= 0 && kept <= LocalSettings::kMaxBackupsKept)
        out.BackupsKept = kept;
    return out;
}

bool writeLocalSettings(const QString& folder, const LocalSettings& settings)
{
    QSettings ini(QDir(folder).filePath(kLocalSettingsFile), QSettings::IniFormat);
    // QSettings writes through a temporary file and a rename unless told otherwise.
    ini.setAtomicSyncRequired(true);
    ini.setValue(kBackupsKeptKey, settings.BackupsKept);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace pavrel
