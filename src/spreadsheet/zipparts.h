#pragma once
// The parts of a zipped workbook (.xlsx, .ods), unpacked within the limits, and the XML reader
// both formats parse them with. Not part of the module's interface.

#include "spreadsheet/workbookinternal.h"

#include <QBuffer>
#include <QHash>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace pavrel::workbook {

class ZipParts
{
public:
    // The archive is read from memory: unzipping seeks back and forth, and through a file
    // every seek drops the read buffer.
    ZipParts(const QByteArray& bytes, const WorkbookLimits& limits) : m_zip(&m_buffer), m_limits(limits)
    {
        m_buffer.setData(bytes);
    }

    Failure open()
    {
        if (!m_zip.open(QuaZip::mdUnzip))
            return fail(WorkbookError::Damaged, QStringLiteral("not a readable zip archive"));
        if (m_zip.getEntriesCount() > m_limits.maxZipEntries)
            return fail(WorkbookError::TooLarge, QStringLiteral("too many zip entries"));
        for (const QString& name : m_zip.getFileNameList())
            m_names.insert(name.toLower(), name);
        return {};
    }

    bool has(const QString& name) const { return m_names.contains(name.toLower()); }

    // The unpacked part; never more than the part limit, and the CRC is checked.
    Failure read(const QString& name, QByteArray& out)
    {
        out.clear();
        const auto found = m_names.constFind(name.toLower());
        if (found == m_names.constEnd() || !m_zip.setCurrentFile(found.value()))
            return fail(WorkbookError::Damaged, QStringLiteral("missing part ") + name);
        QuaZipFileInfo64 info;
        if (m_zip.getCurrentFileInfo(&info) && (qint64(info.uncompressedSize) > m_limits.maxPartBytes ||
                                                m_unpacked + qint64(info.uncompressedSize) > m_limits.maxUnpackedBytes))
            return fail(WorkbookError::TooLarge, QStringLiteral("part too large ") + name);
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly))
            return fail(WorkbookError::Damaged, QStringLiteral("cannot unpack ") + name);
        // The sizes in the archive may lie: count what really comes out.
        char buffer[65536];
        for (;;) {
            const qint64 n = file.read(buffer, sizeof buffer);
            if (n < 0) {
                file.close();
                return fail(WorkbookError::Damaged, QStringLiteral("cannot unpack ") + name);
            }
            if (n == 0)
                break;
            if (out.size() + n > m_limits.maxPartBytes || m_unpacked + out.size() + n > m_limits.maxUnpackedBytes) {
                file.close();
                out.clear();
                return fail(WorkbookError::TooLarge, QStringLiteral("part too large ") + name);
            }
            out.append(buffer, n);
        }
        file.close();
        if (file.getZipError() != UNZ_OK)
            return fail(WorkbookError::Damaged, QStringLiteral("bad checksum in ") + name);
        m_unpacked += out.size();
        return {};
    }

private:
    QBuffer m_buffer;
    QuaZip m_zip;
    const WorkbookLimits& m_limits;
    QHash<QString, QString> m_names; // lower-case name -> stored name
    qint64 m_unpacked = 0;
};

// A stream reader that refuses document type declarations (no entity tricks).
class Xml : public QXmlStreamReader
{
public:
    explicit Xml(const QByteArray& data) : QXmlStreamReader(data) {}

    // The next start element inside the current one; false at its end or on an error.
    bool nextChild()
    {
        while (!atEnd()) {
            const TokenType t = readNext();
            if (t == DTD) {
                raiseError(QStringLiteral("document type declaration"));
                return false;
            }
            if (t == StartElement)
                return true;
            if (t == EndElement)
                return false;
        }
        return false;
    }

    bool isElement(QLatin1StringView local) const { return name() == local; }

    Failure failure(const QString& part) const
    {
        if (!hasError())
            return {};
        return fail(WorkbookError::Damaged, part + QStringLiteral(": ") + errorString());
    }

    // Reads the whole document for one element at any depth; calls f with the reader on it.
    template <class F>
    void forEachElement(F&& f)
    {
        while (!atEnd()) {
            const TokenType t = readNext();
            if (t == DTD) {
                raiseError(QStringLiteral("document type declaration"));
                return;
            }
            if (t == StartElement && !f())
                return;
        }
    }
};

inline QString attribute(const QXmlStreamAttributes& attributes, QLatin1StringView local)
{
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == local)
            return a.value().toString();
    }
    return QString();
}

// The r:id attribute whatever the relationships namespace (transitional or strict).
inline QString relationshipId(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == QLatin1StringView("id") && !a.namespaceUri().isEmpty())
            return a.value().toString();
    }
    return QString();
}

// Reads the first visible worksheet of an .xlsx workbook, and the active table of an .ods one.
Failure readXlsx(ZipParts& zip, SheetBuilder& builder);
Failure readOds(ZipParts& zip, SheetBuilder& builder);

} // namespace pavrel::workbook
