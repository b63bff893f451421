/*
 * Keeps finished documents in a folder under the program directory and hands them to the desktop.
 * documentsFolderWritable creates the folder and test-writes into it. freeDocumentPath builds a
 * file name that does not clash with existing files. keepAndOpenDocument uses both helpers in
 * turn, saving in the document's own format and opening the file only after the save succeeds.
 */
#include "output/office/wordfinish.h"

#include "common/uiport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace pavrel {

QString documentsFolderOf(const QString& programDir)
{
    return QDir(programDir).filePath(kDocumentsFolderName);
}

bool documentsFolderWritable(const QString& programDir)
{
    const QString folder = documentsFolderOf(programDir);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return false;
    // The probe is a real file created in the folder; QTemporaryFile removes it again when the
    // probe goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe-XXXXXX")));
    return probe.open();
}

QString freeDocumentPath(const QString& folder, const QString& title, const QDateTime& when, const QString& suffix)
{
    QString name = title.trimmed();
    // Control characters and characters that Windows forbids in file names become "_", so "a/b:c"
    // becomes "a_b_c".
    for (QChar& c : name)
        if (c < QLatin1Char(' ') || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // An empty name, or one starting with a dot, would give a nameless or hidden file, so "_" is
    // put in front.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    name += QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    const QDir dir(folder);
    QString path = dir.filePath(name + QLatin1Char('.') + suffix);
    // Numbering starts at " (2)" and counts up until the name is unused.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).%3").arg(name).arg(n).arg(suffix));
    return path;
}

KeptDocument keepAndOpenDocument(const OfficeDocument& document, const QString& programDir, const QString& title,
                                 const QDateTime& when, UiPort& ui)
{
    KeptDocument kept;
    const QString folder = documentsFolderOf(programDir);
    if (!QDir().mkpath(folder)) {
        // Here the error holds only the folder path that could not be created.
        kept.error = folder;
        return kept;
    }
    kept.path = freeDocumentPath(folder, title, when, document.nativeSuffix());
    kept.saved = document.saveNative(kept.path, &kept.error);
    if (kept.saved)
        ui.openExternal(kept.path);
    return kept;
}

} // namespace pavrel
