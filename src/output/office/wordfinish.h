#pragma once
// Finished documents kept in the documents folder beside the data files and handed to the
// desktop's handler for their type.

#include "output/officedocument.h"

#include <QDateTime>
#include <QString>

namespace pavrel {

class UiPort;

inline const QString kDocumentsFolderName = QStringLiteral("Документы");

QString documentsFolderOf(const QString& programDir);
// True when the folder exists or could be made and a file can be written into it.
bool documentsFolderWritable(const QString& programDir);
// "<title> <yyyy-MM-dd HH-mm>.<suffix>" in the folder; " (2)", " (3)" ... when that name is
// taken, so an older document is never overwritten. Characters a file name cannot hold
// become "_".
QString freeDocumentPath(const QString& folder, const QString& title, const QDateTime& when, const QString& suffix);

struct KeptDocument
{
    bool saved = false;
    QString path;
    QString error;
};

// Saves the document in its own format into the documents folder and opens it with the
// desktop's handler.
KeptDocument keepAndOpenDocument(const OfficeDocument& document, const QString& programDir, const QString& title,
                                 const QDateTime& when, UiPort& ui);

} // namespace pavrel
