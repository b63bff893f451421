#pragma once
// Template files: XML in the common subset of the FastReport ".fr3" layout (TfrxReport,
// TfrxReportPage, the band elements and TfrxMemoView / TfrxPictureView / TfrxLineView).
// Reading never throws and never trusts the file: size, nesting, object count and value length
// are capped before anything is allocated for them.

#include "output/report/reporttemplate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pavrel {
class TextSource;
}

namespace pavrel::report {

enum class TemplateError {
    None,
    CannotOpen,   // missing or unreadable
    NotAFile,     // a folder, a FIFO, a device
    TooLarge,     // the file, or one value in it, is over the limit
    BadXml,       // not well-formed; line and column say where
    NotATemplate, // well-formed, but no TfrxReport with a page
    TooManyObjects,
    TooDeep,
};

struct TemplateLimits
{
    qint64 maxFileBytes = qint64{16} * 1024 * 1024;
    int maxDepth = 24;
    int maxPages = 100;
    int maxBands = 2000;
    int maxObjects = 20000;
    int maxValueChars = 256 * 1024;
};

struct TemplateReadResult
{
    ReportTemplate report; // empty unless ok()
    TemplateError error = TemplateError::None;
    qint64 line = 0; // BadXml: where the reader stopped
    qint64 column = 0;
    QString detail; // BadXml: the XML reader's own words
    // What the file holds and the engine does not carry out, one entry per element or attribute,
    // e.g. "TfrxBarCodeView BarCode1" or "Memo1: Rotation". The template still loads.
    QStringList unsupported;

    bool ok() const { return error == TemplateError::None; }
};

TemplateReadResult readTemplateFile(const QString& path, const TemplateLimits& limits = {});
TemplateReadResult readTemplateData(const QByteArray& xml, const TemplateLimits& limits = {});

// Everything the model holds, in the same layout; read back it gives an equal model.
QByteArray writeTemplateData(const ReportTemplate& report);
// Through a temporary file and a rename: on failure the target is untouched and error says why.
bool writeTemplateFile(const QString& path, const ReportTemplate& report, QString* error);

// The one message for the user about a read: the failure, or the list of what is not supported;
// empty when the file loaded whole. `fileName` is shown as given.
QString templateReadMessage(const TemplateReadResult& result, const QString& fileName, const TextSource& texts);

} // namespace pavrel::report
