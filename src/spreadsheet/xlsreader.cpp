// The .xls reader: the Compound File container of Office 97-2003 files and the BIFF8 (or the older
// BIFF5) records of its workbook stream. Every offset, length, count and sector chain is checked
// against the bytes there are and every loop ends with the data, so a damaged or hostile file
// is refused with an error and never read past its end.

#include "spreadsheet/compoundfile.h"
#include "spreadsheet/workbookinternal.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace pavrel::workbook {

namespace {

// ---- BIFF records --------------------------------------------------------------------------------

enum RecordType : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kWindow1 = 0x003D,
    kCodePage = 0x0042,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kDimensions = 0x0200,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

struct Record
{
    quint16 type = 0;
    qsizetype offset = 0; // of the data in the stream
    qsizetype size = 0;
};

// Walks the records from a position; a record reaching past the stream is an error.
class Records
{
public:
    Records(const QByteArray& stream, qsizetype from) : m_stream(stream), m_pos(from) {}

    // False at the end of the stream; `cut` tells whether a record was cut short there.
    bool next(Record& r, bool& cut)
    {
        cut = false;
        if (m_pos + 4 > m_stream.size()) {
            cut = m_pos < m_stream.size() && m_pos >= 0;
            return false;
        }
        const char* p = m_stream.constData() + m_pos;
        r.type = u16(p);
        r.size = u16(p + 2);
        r.offset = m_pos + 4;
        if (r.offset + r.size > m_stream.size()) {
            cut = true;
            return false;
        }
        m_pos = r.offset + r.size;
        return true;
    }

    // The type of the record that follows, 0 at the end.
    quint16 peek() const { return m_pos + 4 <= m_stream.size() ? u16(m_stream.constData() + m_pos) : 0; }

private:
    const QByteArray& m_stream;
    qsizetype m_pos;
};

// A string or table spread over a record and the CONTINUE records after it. Character data that
// crosses into a CONTINUE record restarts there with one byte telling the width of what follows;
// every other field simply carries on.
class Pieces
{
public:
    explicit Pieces(const QByteArray& stream) : m_data(stream.constData()) {}

    void add(const Record& r) { m_pieces.append({r.offset, r.offset + r.size}); }

    bool byte(quint8& v)
    {
        if (!nextByte())
            return false;
        v = quint8(m_data[m_pos++]);
        return true;
    }

    bool u16le(quint16& v)
    {
        quint8 a = 0, b = 0;
        if (!byte(a) || !byte(b))
            return false;
        v = quint16(a | b << 8);
        return true;
    }

    bool u32le(quint32& v)
    {
        quint16 a = 0, b = 0;
        if (!u16le(a) || !u16le(b))
            return false;
        v = quint32(a) | quint32(b) << 16;
        return true;
    }

    bool skip(qint64 n)
    {
        while (n > 0) {
            if (!nextByte())
                return false;
            const qint64 step = std::min<qint64>(n, m_end - m_pos);
            m_pos += step;
            n -= step;
        }
        return true;
    }

    // count characters, one or two bytes each.
    bool chars(int count, bool wide, QString& out)
    {
        out.reserve(count);
        while (count > 0) {
            if (m_pos == m_end) {
                quint8 flags = 0;
                if (!byte(flags))
                    return false;
                wide = flags & 1;
            }
            const qint64 fit = wide ? (m_end - m_pos) / 2 : m_end - m_pos;
            if (fit == 0)
                return false; // half a character before the next record
            const int n = int(std::min<qint64>(count, fit));
            const char* p = m_data + m_pos;
            if (wide) {
                for (qsizetype i = 0; i < n; ++i)
                    out.append(QChar(u16(p + 2 * i)));
            } else {
                out.append(QString::fromLatin1(p, n));
            }
            m_pos += wide ? 2 * n : n;
            count -= n;
        }
        return true;
    }

private:
    // Moves into the next piece when this one is used up; false at the end of the last.
    bool nextByte()
    {
        while (m_pos == m_end) {
            if (m_index + 1 >= m_pieces.size())
                return false;
            ++m_index;
            m_pos = m_pieces.at(m_index).first;
            m_end = m_pieces.at(m_index).second;
        }
        return true;
    }

    const char* m_data;
    QList<std::pair<qsizetype, qsizetype>> m_pieces;
    qsizetype m_index = -1;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
};

// A BIFF8 string: its length (one or two bytes), option flags, run and extension counts, the
// characters, then the runs and the extension, which are skipped.
bool readUnicodeString(Pieces& in, int lengthBytes, QString& out)
{
    quint16 count = 0;
    if (lengthBytes == 1) {
        quint8 c = 0;
        if (!in.byte(c))
            return false;
        count = c;
    } else if (!in.u16le(count)) {
        return false;
    }
    quint8 flags = 0;
    if (!in.byte(flags))
        return false;
    quint16 runs = 0;
    quint32 extension = 0;
    if ((flags & 0x08) && !in.u16le(runs))
        return false;
    if ((flags & 0x04) && !in.u32le(extension))
        return false;
    return in.chars(count, flags & 0x01, out) && in.skip(qint64(runs) * 4) && in.skip(extension);
}

// Eight-bit text of a BIFF5 file, in the code page the file names.
class CodePage
{
public:
    void set(quint16 page)
    {
        QByteArray name;
        if (page >= 1250 && page <= 1258)
            name = "windows-" + QByteArray::number(page);
        else if (page == 874)
            name = "windows-874";
        else if (page == 10000 || page == 32768)
            name = "macintosh";
        else if (page == 32769)
            name = "windows-1252";
        else if (page == 932)
            name = "Shift_JIS";
        else if (page == 936)
            name = "GBK";
        else if (page == 949)
            name = "EUC-KR";
        else if (page == 950)
            name = "Big5";
        else if (page >= 437 && page <= 869)
            name = "IBM" + QByteArray::number(page);
        // Without a converter for the page (a Qt built without ICU), Latin-1 keeps the text readable.
        m_decoder = name.isEmpty() ? QStringDecoder() : QStringDecoder(name.constData());
    }

    QString decode(const char* p, qsizetype n)
    {
        if (!m_decoder.isValid())
            return QString::fromLatin1(p, n);
        m_decoder.resetState(); // each string stands alone
        return m_decoder.decode(QByteArrayView(p, n));
    }

private:
    QStringDecoder m_decoder{"windows-1252"};
};

// A BIFF5 string: its length (one or two bytes), then that many bytes.
bool readByteString(const char*& p, const char* end, int lengthBytes, CodePage& codePage, QString& out)
{
    if (end - p < lengthBytes)
        return false;
    const int count = lengthBytes == 1 ? quint8(*p) : u16(p);
    p += lengthBytes;
    if (end - p < count)
        return false;
    out = codePage.decode(p, count);
    p += count;
    return true;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        return QStringLiteral("#N/A");
    }
}

double rkValue(quint32 rk)
{
    double value = 0.0;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100.0 : value;
}

struct Sheet
{
    quint32 offset = 0;
    quint8 type = 0; // 0 worksheet, 1 macro sheet, 2 chart, 6 module
};

class BiffReader
{
public:
    BiffReader(const QByteArray& stream, SheetBuilder& builder) : m_stream(stream), m_builder(builder) {}

    Failure read()
    {
        if (Failure f = readGlobals())
            return f;
        int chosen =
            m_activeTab >= 0 && m_activeTab < m_sheets.size() && m_sheets.at(m_activeTab).type == 0 ? m_activeTab : -1;
        for (int i = 0; chosen < 0 && i < m_sheets.size(); ++i) {
            if (m_sheets.at(i).type == 0)
                chosen = i;
        }
        if (chosen < 0)
            return damaged(QStringLiteral("no worksheet"));
        return readSheet(m_sheets.at(chosen).offset);
    }

private:
    const char* data(const Record& r) const { return m_stream.constData() + r.offset; }

    // The version and kind of substream a BOF record opens.
    static bool bof(const char* p, qsizetype size, quint16& version, quint16& kind)
    {
        if (size < 4)
            return false;
        version = u16(p);
        kind = u16(p + 2);
        return true;
    }

    Failure readGlobals()
    {
        Records records(m_stream, 0);
        Record r;
        bool cut = false;
        quint16 kind = 0;
        if (!records.next(r, cut) || r.type != kBof || !bof(data(r), r.size, m_version, kind))
            return damaged(QStringLiteral("workbook stream without a BOF record"));
        if (m_version != 0x0600 && m_version != 0x0500)
            return damaged(QStringLiteral("unsupported BIFF version %1").arg(m_version, 4, 16, QLatin1Char('0')));
        if (kind != 0x0005)
            return damaged(QStringLiteral("workbook stream does not start with its globals"));
        const bool biff8 = m_version == 0x0600;
        while (records.next(r, cut)) {
            const char* p = data(r);
            switch (r.type) {
            case kEof:
                return {};
            case kFilePass:
                return fail(WorkbookError::Encrypted, QStringLiteral("encrypted"));
            case kCodePage:
                if (r.size >= 2)
                    m_codePage.set(u16(p));
                break;
            case kDateMode:
                m_date1904 = r.size >= 2 && u16(p) == 1;
                break;
            case kWindow1:
                if (r.size >= 12 && m_activeTab < 0)
                    m_activeTab = u16(p + 10);
                break;
            case kBoundSheet:
                if (r.size < 6)
                    return damaged(QStringLiteral("bad sheet record"));
                m_sheets.append({u32(p), quint8(p[5])});
                break;
            case kXf:
                if (r.size < 4)
                    return damaged(QStringLiteral("bad cell format record"));
                m_xfFormats.append(u16(p + 2));
                break;
            case kFormat:
                if (Failure f = readFormat(r, biff8))
                    return f;
                break;
            case kSst: {
                if (!biff8)
                    break;
                Pieces in(m_stream);
                in.add(r);
                while (records.peek() == kContinue && records.next(r, cut))
                    in.add(r);
                if (Failure f = readSharedStrings(in))
                    return f;
                break;
            }
            default:
                break;
            }
        }
        return damaged(cut ? QStringLiteral("record cut short") : QStringLiteral("workbook globals without an end"));
    }

    // A number format's code under its index.
    Failure readFormat(const Record& r, bool biff8)
    {
        const char* p = data(r);
        if (r.size < 2)
            return damaged(QStringLiteral("bad number format record"));
        QString code;
        if (biff8) {
            Pieces in(m_stream);
            in.add({r.type, r.offset + 2, r.size - 2});
            if (!readUnicodeString(in, 2, code))
                return damaged(QStringLiteral("bad number format record"));
        } else {
            const char* q = p + 2;
            if (!readByteString(q, p + r.size, 1, m_codePage, code))
                return damaged(QStringLiteral("bad number format record"));
        }
        m_formatCodes.insert(u16(p), code);
        return {};
    }

    Failure readSharedStrings(Pieces& in)
    {
        quint32 total = 0;
        quint32 unique = 0;
        if (!in.u32le(total) || !in.u32le(unique))
            return damaged(QStringLiteral("bad shared string table"));
        if (qint64(unique) > m_builder.limits().maxSharedStrings)
            return fail(WorkbookError::TooManyCells, QStringLiteral("too many shared strings"));
        // Each string takes at least three bytes: never reserve more than the data can hold.
        m_strings.reserve(qsizetype(std::min<qint64>(unique, m_stream.size() / 3)));
        for (quint32 i = 0; i < unique; ++i) {
            QString text;
            if (!readUnicodeString(in, 2, text))
                return damaged(QStringLiteral("shared string table cut short at %1 of %2").arg(i).arg(unique));
            m_strings.append(text);
        }
        return {};
    }

    bool isDate(quint16 xf) const
    {
        if (xf >= m_xfFormats.size())
            return false;
        const quint16 format = m_xfFormats.at(xf);
        return isDateFormat(format, m_formatCodes.value(format));
    }

    Failure putNumber(qint64 row, qint64 column, quint16 xf, double value)
    {
        if (!std::isfinite(value))
            return damaged(QStringLiteral("bad number"));
        WorkbookCell cell;
        cell.kind = WorkbookCell::Kind::Number;
        cell.value = value;
        if (isDate(xf)) {
            cell.kind = WorkbookCell::Kind::DateTime;
            if (m_date1904)
                cell.value += kDate1904Offset;
        }
        return m_builder.put(row + 1, column + 1, cell);
    }

    Failure putText(qint64 row, qint64 column, const QString& text)
    {
        WorkbookCell cell;
        cell.kind = WorkbookCell::Kind::Text;
        cell.text = text;
        return m_builder.put(row + 1, column + 1, cell);
    }

    // The text of a LABEL or STRING record's data from p on.
    Failure readText(const Record& r, qsizetype from, QString& out, Records* records)
    {
        if (m_version == 0x0600) {
            Pieces in(m_stream);
            in.add({r.type, r.offset + from, r.size - from});
            bool cut = false;
            Record more;
            while (records && records->peek() == kContinue && records->next(more, cut))
                in.add(more);
            if (!readUnicodeString(in, 2, out))
                return damaged(QStringLiteral("bad text record"));
            return {};
        }
        const char* p = data(r) + from;
        if (!readByteString(p, data(r) + r.size, 2, m_codePage, out))
            return damaged(QStringLiteral("bad text record"));
        return {};
    }

    // The cell whose formula gives text: that text comes in the STRING record after it.
    struct PendingText
    {
        qint32 row = -1;
        quint16 column = 0;
    };

    Failure readSheet(quint32 offset)
    {
        if (offset >= quint32(m_stream.size()))
            return damaged(QStringLiteral("sheet outside the workbook stream"));
        Records records(m_stream, qsizetype(offset));
        Record r;
        bool cut = false;
        quint16 version = 0;
        quint16 kind = 0;
        if (!records.next(r, cut) || r.type != kBof || !bof(data(r), r.size, version, kind))
            return damaged(QStringLiteral("sheet without a BOF record"));
        int depth = 1;
        PendingText pending;
        while (records.next(r, cut)) {
            if (r.type == kBof) {
                ++depth; // a chart or other object of the sheet, with its own records
                continue;
            }
            if (r.type == kEof) {
                if (--depth == 0)
                    return {};
                continue;
            }
            if (depth != 1)
                continue;
            if (Failure f = readSheetRecord(r, records, pending))
                return f;
        }
        return damaged(cut ? QStringLiteral("record cut short") : QStringLiteral("sheet without an end"));
    }

    static bool isCellRecord(quint16 type)
    {
        return type == kFormula || type == kNumber || type == kRk || type == kMulRk || type == kLabelSst ||
               type == kLabel || type == kRString || type == kBoolErr;
    }

    // A record of the sheet itself, not of an object in it.
    Failure readSheetRecord(const Record& r, Records& records, PendingText& pending)
    {
        const char* p = data(r);
        if (r.type == kString) {
            if (pending.row < 0)
                return {};
            QString value;
            if (Failure f = readText(r, 0, value, &records))
                return f;
            if (Failure f = putText(pending.row, pending.column, value))
                return f;
            pending.row = -1;
            return {};
        }
        if (r.type == kDimensions)
            return checkDimensions(p, r.size);
        if (!isCellRecord(r.type))
            return {};
        if (r.size < 6)
            return damaged(QStringLiteral("cell record cut short"));
        pending.row = -1;
        const quint16 row = u16(p);
        const quint16 column = u16(p + 2);
        const quint16 xf = u16(p + 4);
        if (r.type == kMulRk)
            return readMulRk(r, row, column);
        if (!m_builder.keeps(qint64(column) + 1))
            return {};
        return readCell(r, row, column, xf, pending);
    }

    // Column of the first, then format and value six bytes each, then the last column.
    Failure readMulRk(const Record& r, quint16 row, quint16 column)
    {
        const char* p = data(r);
        if (r.size < 12 || (r.size - 6) % 6 != 0)
            return damaged(QStringLiteral("bad MULRK record"));
        const qsizetype count = (r.size - 6) / 6;
        for (qsizetype i = 0; i < count && m_builder.keeps(column + i + 1); ++i) {
            const char* e = p + 4 + 6 * i;
            if (Failure f = putNumber(row, column + i, u16(e), rkValue(u32(e + 2))))
                return f;
        }
        return {};
    }

    // The value of a cell record with one cell.
    Failure readCell(const Record& r, quint16 row, quint16 column, quint16 xf, PendingText& pending)
    {
        const char* p = data(r);
        switch (r.type) {
        case kNumber:
            if (r.size < 14)
                return damaged(QStringLiteral("bad NUMBER record"));
            return putNumber(row, column, xf, qFromLittleEndian<double>(p + 6));
        case kRk:
            if (r.size < 10)
                return damaged(QStringLiteral("bad RK record"));
            return putNumber(row, column, xf, rkValue(u32(p + 6)));
        case kLabelSst: {
            if (r.size < 10)
                return damaged(QStringLiteral("bad LABELSST record"));
            const quint32 index = u32(p + 6);
            if (index >= quint32(m_strings.size()))
                return damaged(QStringLiteral("bad shared string index"));
            return putText(row, column, m_strings.at(index));
        }
        case kLabel:
        case kRString: {
            QString value;
            Failure f = readText(r, 6, value, nullptr);
            if (!f)
                f = putText(row, column, value);
            return f;
        }
        case kBoolErr:
            if (r.size < 8)
                return damaged(QStringLiteral("bad BOOLERR record"));
            return putText(row, column,
                           p[7] ? errorText(quint8(p[6])) : (p[6] ? QStringLiteral("True") : QStringLiteral("False")));
        case kFormula:
            return readFormula(r, row, column, xf, pending);
        default:
            return {};
        }
    }

    // A formula's last value; a text one comes in the STRING record after it.
    Failure readFormula(const Record& r, quint16 row, quint16 column, quint16 xf, PendingText& pending)
    {
        if (r.size < 20)
            return damaged(QStringLiteral("bad FORMULA record"));
        const char* value = data(r) + 6;
        if (u16(value + 6) != 0xFFFF)
            return putNumber(row, column, xf, qFromLittleEndian<double>(value));
        switch (quint8(value[0])) {
        case 0: // text, in the STRING record that follows
            pending.row = row;
            pending.column = column;
            return {};
        case 1:
            return putText(row, column, value[2] ? QStringLiteral("True") : QStringLiteral("False"));
        case 2:
            return putText(row, column, errorText(quint8(value[2])));
        default: // an empty text
            return putText(row, column, QString());
        }
    }

    // The sheet's declared size is not needed to read it, but one beyond any .xls sheet is damage.
    Failure checkDimensions(const char* p, qsizetype size) const
    {
        qint64 lastRow = 0;
        qint64 lastColumn = 0;
        if (m_version == 0x0600 && size >= 12) {
            lastRow = u32(p + 4);
            lastColumn = u16(p + 10);
        } else if (m_version == 0x0500 && size >= 8) {
            lastRow = u16(p + 2);
            lastColumn = u16(p + 6);
        } else {
            return damaged(QStringLiteral("bad DIMENSIONS record"));
        }
        if (lastRow > 65536 || lastColumn > 256)
            return damaged(QStringLiteral("sheet dimensions beyond an .xls sheet"));
        return {};
    }

    const QByteArray& m_stream;
    SheetBuilder& m_builder;
    quint16 m_version = 0;
    CodePage m_codePage;
    bool m_date1904 = false;
    int m_activeTab = -1;
    QList<Sheet> m_sheets;
    QList<quint16> m_xfFormats;
    QHash<quint16, QString> m_formatCodes;
    QList<QString> m_strings;
};

} // namespace

Failure readXls(const QByteArray& file, SheetBuilder& builder)
{
    CompoundFile container(file);
    if (Failure f = container.open())
        return f;
    QByteArray stream;
    bool found = false;
    if (Failure f = container.readStream({QStringLiteral("Workbook"), QStringLiteral("Book")}, stream, found))
        return f;
    if (!found) {
        // An .xlsx protected by a password is a compound file holding the encrypted package.
        QByteArray package;
        if (Failure f = container.readStream({QStringLiteral("EncryptedPackage")}, package, found); !f && found)
            return fail(WorkbookError::Encrypted, QStringLiteral("encrypted package"));
        return fail(WorkbookError::NotAWorkbook, QStringLiteral("no workbook stream"));
    }
    return BiffReader(stream, builder).read();
}

} // namespace pavrel::workbook
