// The Compound File container of Office 97-2003 files: the allocation tables, the directory and
// the streams, each sector chain checked against the bytes there are.

#include "spreadsheet/compoundfile.h"

#include <QtEndian>

#include <algorithm>

namespace pavrel::workbook {

namespace {

constexpr int kHeaderSize = 512;
constexpr int kDirEntrySize = 128;
constexpr int kMiniSectorSize = 64;

} // namespace

Failure CompoundFile::open()
{
    // Every header field read below lies in the first 512 bytes, so a shorter file is refused
    // before any of them is read.
    if (m_file.size() < kHeaderSize)
        return damaged(QStringLiteral("compound file header cut short"));
    const char* h = m_file.constData();
    if (u16(h + 0x1C) != 0xFFFE)
        return damaged(QStringLiteral("bad byte order mark"));
    m_version = u16(h + 0x1A);
    const quint16 sectorShift = u16(h + 0x1E);
    // A sector shift of 9 gives 512-byte sectors and 12 gives 4096-byte sectors; any other shift,
    // or a value at 0x20 other than 6, is refused.
    if ((sectorShift != 9 && sectorShift != 12) || u16(h + 0x20) != 6)
        return damaged(QStringLiteral("bad sector size"));
    m_sectorSize = 1 << sectorShift;
    // Counts the sectors after the header sector and rounds a partial last sector up. With
    // 512-byte sectors a 1600-byte file gives (1600 - 512 + 511) / 512 = 3. sector() still refuses
    // that partial one, but readChain takes it when the bytes it wants fit.
    m_sectors = m_file.size() > m_sectorSize ? (m_file.size() - m_sectorSize + m_sectorSize - 1) / m_sectorSize : 0;
    m_miniCutoff = u32(h + 0x38);
    m_miniFatStart = u32(h + 0x3C);

    // The sectors of the allocation table: 109 in the header, the rest in a chain of DIFAT sectors.
    const quint32 fatSectors = u32(h + 0x2C);
    // The table needs at least one sector and cannot use more sectors than the file has, which
    // also bounds the reservations below.
    if (fatSectors == 0 || fatSectors > m_sectors)
        return damaged(QStringLiteral("bad allocation table size"));
    std::vector<quint32> fatList;
    fatList.reserve(fatSectors);
    for (qsizetype i = 0; i < 109 && fatList.size() < fatSectors; ++i)
        fatList.push_back(u32(h + 0x4C + 4 * i));
    quint32 difat = u32(h + 0x44);
    // The last four bytes of each DIFAT sector link to the next one, so a 512-byte sector holds
    // 127 entries.
    const qsizetype perDifat = m_sectorSize / 4 - 1;
    // Each DIFAT sector adds perDifat entries, so the loop ends once the list is full.
    while (fatList.size() < fatSectors) {
        const char* s = sector(difat);
        if (!s)
            return damaged(QStringLiteral("bad DIFAT chain"));
        for (qsizetype i = 0; i < perDifat && fatList.size() < fatSectors; ++i)
            fatList.push_back(u32(s + 4 * i));
        difat = u32(s + 4 * perDifat);
    }
    // Each table sector holds sectorSize / 4 entries, 128 for 512-byte sectors. m_fat is their
    // concatenation, indexed by sector number.
    m_fat.reserve(size_t(fatSectors) * size_t(m_sectorSize / 4));
    for (const quint32 number : fatList) {
        const char* s = sector(number);
        if (!s)
            return damaged(QStringLiteral("allocation table sector outside the file"));
        for (qsizetype i = 0; i < m_sectorSize / 4; ++i)
            m_fat.push_back(u32(s + 4 * i));
    }

    // The directory has no recorded size: its chain ends where the table says.
    QByteArray directory;
    // Size -1 reads until the end-of-chain mark; readChain's seen list stops a chain that loops.
    if (Failure f = readChain(m_fat, u32(h + 0x30), -1, m_sectorSize, nullptr, directory))
        return f;
    const qsizetype count = directory.size() / kDirEntrySize;
    if (count < 1)
        return damaged(QStringLiteral("empty directory"));
    m_entries.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const char* e = directory.constData() + i * kDirEntrySize;
        DirEntry entry;
        const quint16 nameBytes = u16(e + 0x40);
        // The name length counts bytes, including a two-byte terminator, so 12 gives 5 characters.
        // A length that is odd, below 2 or above 64 leaves the name empty.
        if (nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0) {
            for (qsizetype k = 0; k < nameBytes / 2 - 1; ++k)
                entry.name.append(QChar(u16(e + 2 * k)));
        }
        entry.type = quint8(e[0x42]);
        entry.left = u32(e + 0x44);
        entry.right = u32(e + 0x48);
        entry.child = u32(e + 0x4C);
        entry.start = u32(e + 0x74);
        // Version 3 files may leave garbage in the high half of the size.
        entry.size =
            m_version == 3 ? qint64(u32(e + 0x78)) : qint64(qFromLittleEndian<quint64>(e + 0x78) & 0x7FFFFFFFFFFFFFFF);
        m_entries.append(entry);
    }
    // Entry 0 must be the root: findTopLevel starts from its child, and loadMiniStream reads the
    // mini stream from its chain.
    if (m_entries.at(0).type != 5)
        return damaged(QStringLiteral("no root entry"));
    return {};
}

Failure CompoundFile::readStream(const QStringList& names, QByteArray& out, bool& found)
{
    const qsizetype index = findTopLevel(names);
    found = index >= 0;
    if (!found)
        return {};
    const DirEntry& entry = m_entries.at(index);
    // Streams below the cutoff live in 64-byte units inside the mini stream. That stream is loaded
    // on the first such read and chained through the mini table.
    if (entry.size < m_miniCutoff) {
        if (Failure f = loadMiniStream())
            return f;
        return readChain(m_miniFat, entry.start, entry.size, kMiniSectorSize, &m_miniStream, out);
    }
    return readChain(m_fat, entry.start, entry.size, m_sectorSize, nullptr, out);
}

const char* CompoundFile::sector(quint32 number) const
{
    if (number >= m_sectors)
        return nullptr;
    // Sector n starts after the header sector: with 512-byte sectors, sector 0 is at 512 and
    // sector 2 at 1536.
    const qint64 offset = (qint64(number) + 1) * m_sectorSize;
    if (offset + m_sectorSize > m_file.size())
        return nullptr;
    return m_file.constData() + offset;
}

Failure CompoundFile::readChain(const std::vector<quint32>& fat, quint32 start, qint64 size, int unit,
                                const QByteArray* from, QByteArray& out) const
{
    out.clear();
    const qint64 available = from ? from->size() : m_sectors * m_sectorSize;
    if (size > available)
        return damaged(QStringLiteral("stream larger than its container"));
    if (size == 0)
        return {};
    // One flag per table index, so a chain that revisits a sector fails instead of looping.
    std::vector<bool> seen(fat.size());
    if (size > 0)
        out.reserve(size);
    quint32 next = start;
    // With size -1 the chain ends at the end-of-chain mark. Otherwise it ends once size bytes are
    // in, whatever the table says next.
    while (size < 0 ? next != kEndOfChain : out.size() < size) {
        if (next >= fat.size() || seen[next])
            return damaged(next < fat.size() ? QStringLiteral("cyclic sector chain")
                                             : QStringLiteral("sector chain leaves the table"));
        seen[next] = true;
        // The last unit is cut to what is left: size 1000 in 512-byte sectors takes 512 bytes,
        // then 488.
        const qint64 want = size < 0 ? unit : std::min<qint64>(unit, size - out.size());
        if (from) {
            const qint64 offset = qint64(next) * unit;
            if (offset + want > from->size())
                return damaged(QStringLiteral("mini sector outside the mini stream"));
            out.append(from->constData() + offset, want);
        } else {
            const qint64 offset = (qint64(next) + 1) * unit;
            if (next >= m_sectors || offset + want > m_file.size())
                return damaged(QStringLiteral("sector outside the file"));
            out.append(m_file.constData() + offset, want);
        }
        next = fat[next];
    }
    return {};
}

Failure CompoundFile::loadMiniStream()
{
    if (m_miniLoaded)
        return {};
    m_miniLoaded = true;
    QByteArray table;
    // Without a mini table, m_miniFat stays empty, and any mini chain then fails as leaving the
    // table.
    if (m_miniFatStart != kEndOfChain && m_miniFatStart != kNoStream) {
        if (Failure f = readChain(m_fat, m_miniFatStart, -1, m_sectorSize, nullptr, table))
            return f;
    }
    m_miniFat.resize(size_t(table.size() / 4));
    for (size_t i = 0; i < m_miniFat.size(); ++i)
        m_miniFat[i] = u32(table.constData() + 4 * i);
    const DirEntry& root = m_entries.at(0);
    // The mini stream is the root entry's data, read from ordinary sectors.
    return readChain(m_fat, root.start, root.size, m_sectorSize, nullptr, m_miniStream);
}

qsizetype CompoundFile::findTopLevel(const QStringList& names) const
{
    std::vector<bool> seen(size_t(m_entries.size()));
    // Only left and right siblings are queued, never child, so only the root's direct children are
    // searched.
    QList<quint32> pending{m_entries.at(0).child};
    qsizetype best = -1;
    // bestRank limits the names still worth checking. With names {"Workbook", "Book"}, a Book
    // found first (rank 1) is replaced by a later Workbook (rank 0), and after that nothing can
    // replace it.
    qsizetype bestRank = names.size();
    while (!pending.isEmpty()) {
        const quint32 i = pending.takeLast();
        if (i >= quint32(m_entries.size()) || seen[i])
            continue;
        seen[i] = true;
        const DirEntry& e = m_entries.at(i);
        pending.append(e.left);
        pending.append(e.right);
        if (e.type != 2)
            continue;
        for (qsizetype rank = 0; rank < bestRank; ++rank) {
            if (e.name.compare(names.at(rank), Qt::CaseInsensitive) == 0) {
                best = i;
                bestRank = rank;
                break;
            }
        }
    }
    return best;
}

} // namespace pavrel::workbook
