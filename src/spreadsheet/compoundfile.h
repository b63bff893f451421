#pragma once
// The Compound File container of .xls files, and the little-endian fields and the failure of a
// damaged file that it and the BIFF records share. Not part of the module's interface.

#include "spreadsheet/workbookinternal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <vector>

namespace pavrel::workbook {

inline quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

inline quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

inline Failure damaged(const QString& detail)
{
    return fail(WorkbookError::Damaged, detail);
}

class CompoundFile
{
public:
    explicit CompoundFile(const QByteArray& file) : m_file(file) {}

    Failure open();
    // The first of the named streams found among the top-level entries.
    Failure readStream(const QStringList& names, QByteArray& out, bool& found);

private:
    static constexpr quint32 kEndOfChain = 0xFFFFFFFE;
    static constexpr quint32 kNoStream = 0xFFFFFFFF;

    struct DirEntry
    {
        QString name;
        quint8 type = 0; // 1 storage, 2 stream, 5 root
        quint32 left = kNoStream;
        quint32 right = kNoStream;
        quint32 child = kNoStream;
        quint32 start = kEndOfChain;
        qint64 size = 0;
    };

    // A whole sector of the file, or null when it lies outside.
    const char* sector(quint32 number) const;
    // Follows a chain through the table, each sector at most once. A size of -1 reads the
    // chain to its end; otherwise exactly size bytes. `from` is the mini stream for mini
    // sectors, null for the file's own.
    Failure readChain(const std::vector<quint32>& fat, quint32 start, qint64 size, int unit, const QByteArray* from,
                      QByteArray& out) const;
    Failure loadMiniStream();
    // Walks the root's tree of children (each entry at most once) for the first name in order.
    qsizetype findTopLevel(const QStringList& names) const;

    const QByteArray& m_file;
    quint16 m_version = 0;
    int m_sectorSize = 512;
    qint64 m_sectors = 0;
    quint32 m_miniCutoff = 4096;
    quint32 m_miniFatStart = kEndOfChain;
    std::vector<quint32> m_fat;
    QList<DirEntry> m_entries;
    bool m_miniLoaded = false;
    std::vector<quint32> m_miniFat;
    QByteArray m_miniStream;
};

} // namespace pavrel::workbook
