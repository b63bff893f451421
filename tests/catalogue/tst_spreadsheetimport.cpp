// Reading workbooks (.xls, .xlsx, .ods) and replacing a type's dishes with a sheet's rows;
// damaged and hostile workbooks are refused without touching the catalogue.

#include "catalogue/spreadsheetimport.h"
#include "spreadsheet/workbookreader.h"
#include "support/fixedtexts.h"
#include "support/scriptedui.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <quazip.h>
#include <quazipfile.h>

#include <sys/stat.h>

#include <functional>

using namespace pavrel;

namespace {

// Resolves a stored sample workbook under the directory given at build time by
// PAVREL_WORKBOOKS_DIR.
QString fixture(const char* name)
{
    return QDir(QStringLiteral(PAVREL_WORKBOOKS_DIR)).filePath(QLatin1String(name));
}

// Remembers what the open dialog was given.
class DialogUi : public ScriptedUi
{
public:
    // The filter and start folder of the last open dialog, kept for the checks in
    // importsEachFormat; the answer itself still comes from ScriptedUi's file queue.
    QString filter;
    QString startDir;
    std::optional<QString> chooseOpenFile(const QString& title, const QString& f, const QString& dir,
                                          const QString& proposed) override
    {
        filter = f;
        startDir = dir;
        return ScriptedUi::chooseOpenFile(title, f, dir, proposed);
    }
};

using Parts = QList<std::pair<QString, QByteArray>>;

// Writes each part as a zip entry in list order and returns false on the first entry that fails to
// open; success also needs QuaZip to report no error after close, when the archive's central
// directory is written.
bool writeZip(const QString& path, const Parts& parts)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto& [name, data] : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            return false;
        file.write(data);
        file.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

// A minimal workbook part naming one sheet, S, through rId1; kWorkbookRels maps rId1 to
// worksheets/sheet1.xml and rId2 to sharedStrings.xml, both relative to xl/.
const QByteArray kWorkbook = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                             "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const QByteArray kWorkbookRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";

// A one-sheet .xlsx with the given sheet data and shared strings.
Parts xlsxParts(const QByteArray& sheetData, const QByteArray& sharedStrings = "<sst/>")
{
    // The part order is relied on: tests patch parts[0] (workbook), parts[1] (relationships) and
    // parts[2] (shared strings), and "sheet part missing" keeps only the first three; the default
    // "<sst/>" is a shared-string part with no strings.
    return {{QStringLiteral("xl/workbook.xml"), kWorkbook},
            {QStringLiteral("xl/_rels/workbook.xml.rels"), kWorkbookRels},
            {QStringLiteral("xl/sharedStrings.xml"), sharedStrings},
            {QStringLiteral("xl/worksheets/sheet1.xml"),
             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + sheetData +
                 "</sheetData></worksheet>"}};
}

// A one-table .ods with the given rows.
Parts odsParts(const QByteArray& rows)
{
    // The rows go inside one table named T, whose closing tag follows them; activeSheet closes T
    // inside its own rows to open a second table.
    return {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
            {QStringLiteral("content.xml"),
             "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
             "<table:table table:name=\"T\">" +
                 rows + "</table:table></office:spreadsheet></office:body></office:document-content>"}};
}

// Each dish gets a new composition list from newKart holding the given lines; a test that wants
// sharing copies the Kart pointer afterwards, as setUpCatalogue does.
AListBl dish(const QString& name, KartList lines = {})
{
    AListBl d;
    d.Naim_Bl = name;
    d.Kart = newKart(std::move(lines));
    return d;
}

AListKart kartLine(const QString& product)
{
    AListKart k;
    k.Prod = product;
    return k;
}

// ---- .xls files written record by record ----

QByteArray le16(quint32 v)
{
    // Writes the low 16 bits of v in little-endian order, the byte order of every integer in the
    // .xls records below.
    QByteArray out(2, '\0');
    qToLittleEndian(quint16(v), out.data());
    return out;
}

QByteArray le32(quint32 v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

// The 8 bytes of v as an IEEE 754 double, little-endian, as number cells store it.
QByteArray leDouble(double v)
{
    QByteArray out(8, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

QByteArray utf16(const QString& text)
{
    // Two bytes per UTF-16 unit with no length or option byte, for the parts of a string that
    // continue in a later record.
    QByteArray out;
    for (const QChar c : text)
        out += le16(c.unicode());
    return out;
}

QByteArray record(quint16 type, const QByteArray& data)
{
    // Frames one record: a 16-bit type, the 16-bit length of the data, then the data.
    return le16(type) + le16(quint32(data.size())) + data;
}

// A BIFF8 string: one byte a character when every character fits, two otherwise.
QByteArray biff8Text(const QString& text)
{
    // The option byte is 1 when any character is above 0xFF; the count is in characters, so "Борщ"
    // gives 2 + 1 + 8 = 11 bytes and "abcd" 2 + 1 + 4 = 7.
    bool wide = false;
    for (const QChar c : text)
        wide = wide || c.unicode() > 0xFF;
    QByteArray out = le16(quint32(text.size())) + char(wide ? 1 : 0);
    for (const QChar c : text)
        out += wide ? le16(c.unicode()) : QByteArray(1, char(c.unicode()));
    return out;
}

QByteArray cellHead(int row, int column, int xf = 0)
{
    // Row, column and format index, each 16 bits and counted from 0, open every cell record; file
    // row 0 is sheet row 1.
    return le16(quint32(row)) + le16(quint32(column)) + le16(quint32(xf));
}

// A FORMULA record's cached result: a number, or a marked kind (0 text, 1 boolean, 2 error, 3 empty).
QByteArray formula(int row, int column, const QByteArray& result)
{
    // A formula cell: the head, the 8-byte cached result, then fixed option, reserved and
    // expression bytes that are the same in every test.
    return record(0x0006, cellHead(row, column) + result + le16(0) + le32(0) + le16(3) + QByteArray("\x1E\x1E\x00", 3));
}

QByteArray markedResult(int kind, int value = 0)
{
    // The 8 result bytes hold the kind in byte 0 and its value in byte 2 and end in 0xFFFF; those
    // two top bytes are what set a marked result apart from a plain number.
    return QByteArray(1, char(kind)) + '\0' + char(value) + QByteArray(3, '\0') + le16(0xFFFF);
}

struct XlsSheet
{
    // Only the types 0 and 2 are used; a book whose every sheet has type 2 has no worksheet to
    // read.
    quint8 type = 0; // 0 worksheet, 2 chart
    QList<QByteArray> records;
};

struct XlsBook
{
    // 0x0600 writes BIFF8 and 0x0500 BIFF5; the version decides the padding after each opening
    // record as well as the string forms sampleBook writes.
    quint16 version = 0x0600;
    QList<QByteArray> globals;
    QList<XlsSheet> sheets;

    // The workbook stream: globals with one BOUNDSHEET per sheet, then each sheet.
    QByteArray stream() const
    {
        // The globals open with the version and then 12 zero bytes for BIFF8 or 4 otherwise; the
        // same padding follows each sheet's own opening record.
        const QByteArray bof = le16(version) + le16(5) + QByteArray(version == 0x0600 ? 12 : 4, '\0');
        QByteArray head = record(0x0809, bof) + globals.join();
        // Sheet offsets must be written before the globals end, so the size is computed up front:
        // the head so far, one 12-byte BOUNDSHEET (4 header and 8 data bytes) per sheet, and the
        // 4-byte empty record closing the globals; each sheet starts at that size plus the bytes
        // of the sheets before it.
        const qsizetype globalsSize = head.size() + sheets.size() * (4 + 8) + 4;
        QByteArray body;
        for (const XlsSheet& sheet : sheets) {
            // Each BOUNDSHEET holds its sheet's 32-bit stream offset and the sheet type in its
            // sixth data byte; no name is written.
            head += record(0x0085,
                           le32(quint32(globalsSize + body.size())) + char(0) + char(sheet.type) + char(0) + char(0));
            // A sheet is its opening record, carrying 0x20 for a chart and 0x10 otherwise, then
            // its records and an empty closing record.
            body += record(0x0809, le16(version) + le16(sheet.type == 2 ? 0x20 : 0x10) +
                                       QByteArray(version == 0x0600 ? 12 : 4, '\0')) +
                    sheet.records.join() + record(0x000A, {});
        }
        // The globals' closing record goes after every BOUNDSHEET, matching the 4 bytes counted in
        // globalsSize.
        head += record(0x000A, {});
        return head + body;
    }
};

// A one-stream compound file (512-byte sectors: the table, the directory, the mini table, data).
// A stream under 4096 bytes lies in the mini stream, as writers store it.
QByteArray compoundFile(const QByteArray& stream, const QString& name = QStringLiteral("Workbook"))
{
    // Layout: a 512-byte header, then sector 0 for the allocation table, sector 1 for the
    // directory, sector 2 for the mini table and data from sector 3; a stream under 4096 bytes is
    // padded to whole 64-byte mini sectors.
    const bool mini = stream.size() < 4096;
    QByteArray data = stream;
    if (mini)
        data.append(QByteArray((64 - data.size() % 64) % 64, '\0'));
    // Rounded up to whole sectors: a 4096-byte stream needs 8, a 100-byte one padded to 128 needs
    // 1.
    const int dataSectors = int((data.size() + 511) / 512);
    // One table sector has 128 entries, so beside the three fixed sectors there is room for at
    // most 125 data sectors.
    Q_ASSERT(3 + dataSectors <= 128);
    QByteArray fat;
    // Sector 0 is marked as a table sector, sector 1's chain ends at once, and sector 2 ends its
    // chain when there is a mini table and is free otherwise.
    fat += le32(0xFFFFFFFD) + le32(0xFFFFFFFE) + le32(mini ? 0xFFFFFFFE : 0xFFFFFFFF);
    // The data sectors form one chain, 3 to 4 to 5 and on, with the last one ending it.
    for (int i = 0; i < dataSectors; ++i)
        fat += le32(i + 1 < dataSectors ? quint32(3 + i + 1) : 0xFFFFFFFE);
    // The rest of the table is filled with 0xFF bytes, marking unused sectors.
    fat.append(QByteArray(512 - fat.size(), '\xFF'));
    QByteArray miniFat;
    // Without a mini stream the loop does not run and the mini table is all free entries; with
    // one, each 64-byte mini sector links to the next.
    for (int i = 0; mini && i < data.size() / 64; ++i)
        miniFat += le32(i + 1 < data.size() / 64 ? quint32(i + 1) : 0xFFFFFFFE);
    miniFat.append(QByteArray(512 - miniFat.size(), '\xFF'));

    // A 128-byte directory entry: the UTF-16 name, its byte length counting a terminator (18 for
    // "Workbook"), the type, no siblings, the child, the starting sector and the size.
    auto entry = [](const QString& entryName, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e(128, '\0');
        for (int i = 0; i < entryName.size(); ++i)
            qToLittleEndian(entryName.at(i).unicode(), e.data() + 2 * qsizetype(i));
        qToLittleEndian(quint16(entryName.size() * 2 + 2), e.data() + 0x40);
        e[0x42] = char(type);
        e[0x43] = 1;
        qToLittleEndian(quint32(0xFFFFFFFF), e.data() + 0x44);
        qToLittleEndian(quint32(0xFFFFFFFF), e.data() + 0x48);
        qToLittleEndian(child, e.data() + 0x4C);
        qToLittleEndian(start, e.data() + 0x74);
        qToLittleEndian(size, e.data() + 0x78);
        return e;
    };
    // The root entry holds the mini stream, so when mini it starts at sector 3 with the padded
    // size; the named stream is the root's only child, starting at mini sector 0 or regular sector
    // 3, with its unpadded size.
    QByteArray directory =
        entry(QStringLiteral("Root Entry"), 5, 1, mini ? 3 : 0xFFFFFFFE, mini ? quint32(data.size()) : 0) +
        entry(name, 2, 0xFFFFFFFF, mini ? 0 : 3, quint32(stream.size()));
    directory.append(QByteArray(512 - directory.size(), '\0'));

    // The header: the signature, sector shifts 9 and 6 for 512-byte sectors and 64-byte mini
    // sectors, one table sector, the directory at sector 1, the 4096-byte mini cutoff, the mini
    // table at sector 2 when used, then the table's own sector 0 listed at offset 0x4C.
    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header += QByteArray(16, '\0') + le16(0x3E) + le16(3) + le16(0xFFFE) + le16(9) + le16(6) + QByteArray(6, '\0');
    header += le32(0) + le32(1) + le32(1) + le32(0) + le32(4096) + le32(mini ? 2 : 0xFFFFFFFE) + le32(mini ? 1 : 0) +
              le32(0xFFFFFFFE) + le32(0) + le32(0);
    header.append(QByteArray(512 - header.size(), '\xFF'));
    // Data is padded to whole sectors so the file ends where the last chain ends.
    data.append(QByteArray(qsizetype(dataSectors) * 512 - data.size(), '\0'));
    return header + fat + directory + miniFat + data;
}

// File offsets in what compoundFile() writes.
constexpr int kFatOffset = 512;
// The directory follows the header and the one table sector, at 1024; the stream's entry is its
// second 128-byte entry.
constexpr int kStreamEntryOffset = 2 * 512 + 128; // the second entry of the directory, sector 1

// Takes the bytes by value and overwrites with.size() bytes at offset, so the file keeps its
// length.
QByteArray patched(QByteArray bytes, qsizetype offset, const QByteArray& with)
{
    bytes.replace(offset, with.size(), with);
    return bytes;
}

// The sample workbook: a sheet "не тот лист" first, then the sheet it opens on, which holds
//   row 1: Борщ | 250,5 | -5 (RK) | 12,34 (RK, hundredths) | лишнее (LABEL)
//   row 2: a string crossing into a CONTINUE record | 1 | 2,5 | 3 (MULRK) | 05.03.2015 (a date)
//   row 3: formulas giving "abcd", 30, True | #DIV/0! (BOOLERR) | an empty text
//   row 4: blank (a number inside an embedded chart's records is not the sheet's)
//   row 5: a rich string whose formatting run is in the next CONTINUE record | "после"
// BIFF5 has no shared strings: its texts are LABELs in code page 1251.
XlsBook sampleBook(bool biff5 = false)
{
    XlsBook book;
    book.version = biff5 ? 0x0500 : 0x0600;
    // Four one-byte characters followed by six that need two bytes, so the string must change
    // width where its record ends.
    const QString crossing = QStringLiteral("abcdЖЖЖЖЖЖ");
    // BIFF8 labels use the BIFF8 string form; BIFF5 labels hold a 16-bit byte count and the text
    // in code page 1251, with no option byte.
    auto label = [&](int row, int column, const QString& text) {
        if (!biff5)
            return record(0x0204, cellHead(row, column) + biff8Text(text));
        QStringEncoder cp1251("windows-1251");
        const QByteArray bytes = cp1251.encode(text);
        return record(0x0204, cellHead(row, column) + le16(quint32(bytes.size())) + bytes);
    };
    // BIFF8 text cells point into the shared strings by index, while BIFF5, which has none, gets
    // an inline label.
    auto text = [&](int row, int column, int index, const QString& value) {
        return biff5 ? label(row, column, value) : record(0x00FD, cellHead(row, column) + le32(quint32(index)));
    };
    book.globals.append(record(0x0042, le16(biff5 ? 1251 : 1200)));
    book.globals.append(record(0x003D, QByteArray(10, '\0') + le16(1) + QByteArray(6, '\0')));
    // A number format numbered 164 with the pattern DD.MM.YYYY; the second format record uses it,
    // and the date cell in row 2 points at that format index 1, so its serial 42068 reads as
    // 05.03.2015.
    const QByteArray dateCode = biff5 ? QByteArray("\x0A") + "DD.MM.YYYY" : biff8Text(QStringLiteral("DD.MM.YYYY"));
    book.globals.append(record(0x041E, le16(164) + dateCode));
    book.globals.append(record(0x00E0, le16(0) + le16(0) + QByteArray(16, '\0')));
    book.globals.append(record(0x00E0, le16(0) + le16(164) + QByteArray(16, '\0')));
    if (!biff5) {
        // "Борщ"; the crossing string: four one-byte characters, then two-byte ones after the
        // CONTINUE's option byte; "второй" with one formatting run, which lies in the next
        // CONTINUE (no option byte there); "после".
        book.globals.append(
            record(0x00FC, le32(4) + le32(4) + biff8Text(QStringLiteral("Борщ")) + le16(10) + char(0) + "abcd"));
        // Six characters with a run count of 1; the run's four bytes come after the characters, so
        // they land at the start of the next record.
        const QByteArray rich = le16(6) + char(0x09) + le16(1) + utf16(QStringLiteral("второй"));
        book.globals.append(record(0x003C, QByteArray(1, '\x01') + utf16(QStringLiteral("ЖЖЖЖЖЖ")) + rich));
        // The first four bytes are that run; "после" follows as a new string with its own length
        // and option byte.
        book.globals.append(record(0x003C, QByteArray("\x01\0\0\0", 4) + biff8Text(QStringLiteral("после"))));
    }
    // The first sheet holds only "не тот лист"; reading it instead of the second would fail every
    // check in row 1.
    XlsSheet other;
    other.records = {label(0, 0, QStringLiteral("не тот лист"))};
    // An RK number below is its value times 4 plus flags: -5 * 4 | 2 is the integer -5, and 1234 *
    // 4 | 3 is 1234 over 100, 12.34; the MULRK gives 2.5 as the top 32 bits of its double, which
    // hold it exactly since the lower half is zero.
    XlsSheet sheet;
    // The dimensions record: in BIFF8 the rows, 0 to 5, are 32-bit and the columns, 0 to 5,
    // 16-bit.
    sheet.records = {record(0x0200, le32(0) + le32(5) + le16(0) + le16(5) + le16(0)),
                     text(0, 0, 0, QStringLiteral("Борщ")),
                     record(0x0203, cellHead(0, 1) + leDouble(250.5)),
                     record(0x027E, cellHead(0, 2) + le32(quint32(-5 * 4) | 2)),
                     record(0x027E, cellHead(0, 3) + le32(1234 * 4 | 3)),
                     label(0, 4, QStringLiteral("лишнее")),
                     text(1, 0, 1, crossing),
                     record(0x00BD, le16(1) + le16(1) + le16(0) + le32(1 * 4 | 2) + le16(0) +
                                        le32(quint32(qFromLittleEndian<quint64>(leDouble(2.5).constData()) >> 32)) +
                                        le16(0) + le32(3 * 4 | 2) + le16(3)),
                     record(0x0203, cellHead(1, 4, 1) + leDouble(42068)),
                     formula(2, 0, markedResult(0)),
                     record(0x0207, biff5 ? le16(4) + "abcd" : biff8Text(QStringLiteral("abcd"))),
                     formula(2, 1, leDouble(30)),
                     formula(2, 2, markedResult(1, 1)),
                     record(0x0205, cellHead(2, 3) + char(0x07) + char(1)),
                     formula(2, 4, markedResult(3)),
                     record(0x0809, le16(book.version) + le16(0x20) + QByteArray(biff5 ? 4 : 12, '\0')),
                     record(0x0203, cellHead(3, 0) + leDouble(99)),
                     record(0x000A, {}),
                     text(4, 0, 2, QStringLiteral("второй")),
                     text(4, 1, 3, QStringLiteral("после"))};
    // BIFF5's dimensions record has 16-bit rows, so the first record is replaced.
    if (biff5)
        sheet.records[0] = record(0x0200, le16(0) + le16(5) + le16(0) + le16(5) + le16(0));
    book.sheets = {other, sheet};
    return book;
}

QByteArray sampleXls(const std::function<void(XlsBook&)>& change = {})
{
    // The optional change edits the book before it is serialised, so a damaged case can alter one
    // record and keep the rest valid.
    XlsBook book = sampleBook();
    if (change)
        change(book);
    QByteArray stream = book.stream();
    // Padding to at least 4096 bytes keeps the stream out of the mini stream, in regular sectors,
    // where the table patches in refused_data apply.
    stream.append(QByteArray(4096 - std::min<qsizetype>(4096, stream.size()), '\0')); // past the mini stream
    return compoundFile(stream);
}

// The first record of the type among `records`, changed at `offset` of its data.
void patchRecord(QList<QByteArray>& records, quint16 type, int offset, const QByteArray& with)
{
    // Matches the first record whose leading 16-bit type equals type; offset counts within the
    // data, so 4 steps over the record's type and length.
    for (QByteArray& r : records) {
        if (qFromLittleEndian<quint16>(r.constData()) == type) {
            r.replace(4 + offset, with.size(), with);
            return;
        }
    }
    Q_ASSERT(false);
}

// One expected dish for importsEachFormat: name, portion, price and section.
struct ExpectedDish
{
    const char* name;
    double portion;
    double price;
    int section;
};

} // namespace

class TestSpreadsheetImport : public QObject
{
    Q_OBJECT

    AppData m_data;
    // m_ui answers dialogs from its queue and records titles, messages and beeps for the checks.
    DialogUi m_ui;
    FixedTexts m_texts;
    std::unique_ptr<QTemporaryDir> m_dir;

    // Bundles references to the members, so each call sees the current catalogue and records into
    // the same m_ui.
    CatalogueEnv env() { return {m_data, m_ui, m_texts}; }
    QString temp(const char* name) const { return QDir(m_dir->path()).filePath(QLatin1String(name)); }

    // The type "Салаты" with two dishes; a requisition line shares the first dish's composition.
    void setUpCatalogue()
    {
        // Супы comes first and Салаты second, so type index 1 is Салаты; the requisition line
        // copies Оливье's Kart pointer, and the modified flag is cleared last so tests can tell
        // whether an import set it.
        AListTip salads;
        salads.Naim_Tip = QStringLiteral("Салаты");
        salads.Bludi = {dish(QStringLiteral("Оливье"),
                             {kartLine(QStringLiteral("картофель")), kartLine(QStringLiteral("горошек"))}),
                        dish(QStringLiteral("Цезарь"))};
        AListTip other;
        other.Naim_Tip = QStringLiteral("Супы");
        other.Bludi = {dish(QStringLiteral("Уха"))};
        m_data.catalogue.editTipList() = {other, salads};
        AListBlz line;
        line.Naim_Bl = QStringLiteral("Оливье");
        line.Kart = m_data.catalogue.editTipList()[1].Bludi[0].Kart;
        m_data.current.editCurMty().Bluda = {line};
        m_data.saveState.setModified(false);
    }

    QStringList dishNames(int type) const
    {
        QStringList out;
        for (const AListBl& d : m_data.catalogue.tipList().at(type).Bludi)
            out.append(d.Naim_Bl);
        return out;
    }

private slots:
    void init()
    {
        // Runs before every test function: a fresh catalogue, an emptied UI queue and record, and
        // a new temporary folder as the program folder, so no file or state carries over between
        // tests.
        m_data = AppData{};
        m_ui.clear();
        m_texts.lines.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        m_data.setProgramDir(m_dir->path());
        m_data.cfg.SoundsOn = true;
        setUpCatalogue();
    }

    // The same table written by hand and by an office suite, in all three kinds of workbook.
    void readsCells_data()
    {
        // Each fixture holds the same five rows, so one set of checks covers every format and
        // writer.
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx by hand") << fixture("dishes.xlsx");
        QTest::newRow("ods by hand") << fixture("dishes.ods");
        QTest::newRow("xls") << fixture("dishes.xls");
        QTest::newRow("xlsx by office") << fixture("dishes-office.xlsx");
        QTest::newRow("ods by office") << fixture("dishes-office.ods");
    }
    void readsCells()
    {
        QFETCH(QString, file);
        // 5 is the number of columns kept; cells are addressed from 1, and workbookCellText
        // formats numbers and dates for the given locale.
        const WorkbookReadResult r = readWorkbookSheet(file, 5);
        QCOMPARE(r.error, WorkbookError::None);
        const UserLocale comma = UserLocale::comma();
        auto text = [&](int row, int column) { return workbookCellText(r.sheet.cell(row, column), comma); };
        QCOMPARE(r.sheet.rowCount(), 5);
        QCOMPARE(text(1, 1), QStringLiteral("Борщ"));
        QCOMPARE(r.sheet.cell(1, 2).kind, WorkbookCell::Kind::Number);
        QCOMPARE(text(1, 2), QStringLiteral("250"));
        QCOMPARE(text(1, 3), QStringLiteral("-5"));
        QCOMPARE(text(1, 5), QStringLiteral("лишнее"));
        // Text cells keep their spaces here; trimming belongs to building a dish, not to reading.
        QCOMPARE(text(2, 1), QStringLiteral("  Плов  "));
        // "12,5" is stored as text, not a number, and reads back as written.
        QCOMPARE(r.sheet.cell(2, 3).kind, WorkbookCell::Kind::Text);
        QCOMPARE(text(2, 3), QStringLiteral("12,5"));
        // 258 reads as the number it is; the low-byte rule for sections applies only when a dish
        // is built.
        QCOMPARE(text(2, 4), QStringLiteral("258"));
        QCOMPARE(r.sheet.cell(2, 5).kind, WorkbookCell::Kind::DateTime);
        QCOMPARE(text(2, 5), QStringLiteral("05.03.2015"));
        QCOMPARE(text(3, 1), QStringLiteral("Чай 'с лимоном'"));
        QCOMPARE(text(3, 2), QStringLiteral("200,5"));
        QCOMPARE(text(3, 3), QStringLiteral("30")); // a formula's result
        QCOMPARE(text(3, 4), QStringLiteral(" 1 "));
        QCOMPARE(r.sheet.cell(4, 1).kind, WorkbookCell::Kind::Empty);
        QCOMPARE(text(4, 2), QStringLiteral("5"));
        QCOMPARE(text(5, 1), QStringLiteral("После пустой"));
        // Row 6 lies past the data and reads as an empty cell, not an error.
        QCOMPARE(r.sheet.cell(6, 1).kind, WorkbookCell::Kind::Empty);

        // Only the columns asked for are kept.
        const WorkbookReadResult four = readWorkbookSheet(file, 4);
        QCOMPARE(four.error, WorkbookError::None);
        QCOMPARE(four.sheet.cell(1, 5).kind, WorkbookCell::Kind::Empty);
        QCOMPARE(workbookCellText(four.sheet.cell(1, 4), comma), QStringLiteral("7"));
    }

    void readsXlsRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("BIFF8") << sampleXls();
        QTest::newRow("BIFF8 in the mini stream") << compoundFile(sampleBook().stream());
        QTest::newRow("BIFF5 in code page 1251") << compoundFile(sampleBook(true).stream(), QStringLiteral("Book"));
    }
    // Every kind of cell record, strings split over CONTINUE records, the sheet the file opens on.
    void readsXlsRecords()
    {
        QFETCH(QByteArray, bytes);
        // The bytes are written as an .xls file; on failure QVERIFY2 prints the reader's detail
        // text.
        const QString path = temp("records.xls");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        const WorkbookReadResult r = readWorkbookSheet(path, 5);
        QVERIFY2(r.error == WorkbookError::None, qPrintable(r.detail));
        const UserLocale comma = UserLocale::comma();
        auto text = [&](int row, int column) { return workbookCellText(r.sheet.cell(row, column), comma); };
        // One row of expected text per sheet row; row 4 stays empty because the 99 inside the
        // embedded chart's records is not a cell of this sheet.
        const QStringList expected[] = {
            {QStringLiteral("Борщ"), QStringLiteral("250,5"), QStringLiteral("-5"), QStringLiteral("12,34"),
             QStringLiteral("лишнее")},
            {QStringLiteral("abcdЖЖЖЖЖЖ"), QStringLiteral("1"), QStringLiteral("2,5"), QStringLiteral("3"),
             QStringLiteral("05.03.2015")},
            {QStringLiteral("abcd"), QStringLiteral("30"), QStringLiteral("True"), QStringLiteral("#DIV/0!"),
             QString()},
            {QString(), QString(), QString(), QString(), QString()},
            {QStringLiteral("второй"), QStringLiteral("после"), QString(), QString(), QString()},
        };
        QCOMPARE(r.sheet.rowCount(), 5);
        for (int row = 1; row <= 5; ++row) {
            for (int column = 1; column <= 5; ++column)
                QCOMPARE(text(row, column), expected[row - 1].at(column - 1));
        }
        QCOMPARE(r.sheet.cell(1, 3).kind, WorkbookCell::Kind::Number);
        QCOMPARE(r.sheet.cell(2, 5).kind, WorkbookCell::Kind::DateTime);
        // A formula whose cached result is empty text still counts as a text cell, unlike a cell
        // with no record.
        QCOMPARE(r.sheet.cell(3, 5).kind, WorkbookCell::Kind::Text); // a formula giving empty text
        QCOMPARE(r.sheet.cell(4, 1).kind, WorkbookCell::Kind::Empty);
    }

    void activeSheet_data()
    {
        QTest::addColumn<bool>("ods");
        QTest::newRow("xlsx") << false;
        QTest::newRow("ods") << true;
    }
    // The sheet the file opens on is read, not simply the first one.
    void activeSheet()
    {
        // Both forms put "первый" in the first sheet and "второй" in a second one, and mark the
        // second as the sheet the file opens on.
        QFETCH(bool, ods);
        const QString path = temp(ods ? "active.ods" : "active.xlsx");
        Parts parts;
        if (ods) {
            // The rows close table T and open a second table named Второй; settings.xml names that
            // table as ActiveTable.
            parts = odsParts("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>первый</text:p>"
                             "</table:table-cell></table:table-row></table:table><table:table table:name=\"Второй\">"
                             "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>второй</text:p>"
                             "</table:table-cell></table:table-row>");
            parts.append({QStringLiteral("settings.xml"),
                          "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                          "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
                          "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item "
                          "config:name=\"ActiveTable\" config:type=\"string\">Второй</config:config-item>"
                          "</config:config-item-set></office:settings></office:document-settings>"});
        } else {
            // activeTab counts from 0, so 1 selects the second sheet, which rId3 maps to
            // xl/second.xml.
            parts = xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>первый</t></is></c></row>");
            parts[0].second =
                QByteArray(kWorkbook)
                    .replace("<sheets>", "<bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>")
                    .replace("</sheets>", "<sheet name=\"Второй\" sheetId=\"2\" r:id=\"rId3\"/></sheets>");
            parts[1].second =
                QByteArray(kWorkbookRels)
                    .replace("</Relationships>", "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/"
                                                 "officeDocument/2006/relationships/worksheet\" Target=\"second.xml\"/>"
                                                 "</Relationships>");
            parts.append({QStringLiteral("xl/second.xml"),
                          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                          "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>второй</t></is></c></row>"
                          "</sheetData></worksheet>"});
        }
        QVERIFY(writeZip(path, parts));
        const WorkbookReadResult r = readWorkbookSheet(path, 4);
        QCOMPARE(r.error, WorkbookError::None);
        QCOMPARE(r.sheet.cell(1, 1).text, QStringLiteral("второй"));
    }

    // The typed cells of an .xlsx: boolean, ISO date, formula text, error; a blank number is no cell.
    void xlsxTypedCells()
    {
        // A boolean 1 must read as "True", an ISO date as a date cell formatted for the locale,
        // formula text and an error value as their text, and a number cell holding only a space as
        // no cell.
        const QString path = QDir(m_dir->path()).filePath(QStringLiteral("typed.xlsx"));
        QVERIFY(writeZip(path, xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c>"
                                         "<c r=\"B1\" t=\"d\"><v>2015-03-05T12:00:00</v></c>"
                                         "<c r=\"C1\" t=\"str\"><v>x y</v></c><c r=\"D1\" t=\"e\"><v>#N/A</v></c>"
                                         "<c r=\"E1\"><v> </v></c></row>")));
        const WorkbookReadResult r = readWorkbookSheet(path, 5);
        QCOMPARE(r.error, WorkbookError::None);
        QCOMPARE(r.sheet.cell(1, 1).text, QStringLiteral("True"));
        QCOMPARE(r.sheet.cell(1, 2).kind, WorkbookCell::Kind::DateTime);
        QCOMPARE(workbookCellText(r.sheet.cell(1, 2), UserLocale::comma()), QStringLiteral("05.03.2015 12:00:00"));
        QCOMPARE(r.sheet.cell(1, 3).text, QStringLiteral("x y"));
        QCOMPARE(r.sheet.cell(1, 4).text, QStringLiteral("#N/A"));
        QCOMPARE(r.sheet.cell(1, 5).kind, WorkbookCell::Kind::Empty);
    }

    // Tabs, line breaks and paragraphs of an .ods cell become its text; a note inside it does not.
    void odsCellTextPieces()
    {
        // A tab and a line break become \t and \n, the two paragraphs join with \n, span text is
        // kept and the annotation's text is left out.
        const QString path = QDir(m_dir->path()).filePath(QStringLiteral("pieces.ods"));
        QVERIFY(writeZip(path, odsParts("<table:table-row><table:table-cell office:value-type=\"string\">"
                                        "<text:p>a<text:tab/>b<text:line-break/>c</text:p>"
                                        "<text:p><text:span>d</text:span><office:annotation><text:p>note</text:p>"
                                        "</office:annotation></text:p></table:table-cell></table:table-row>")));
        const WorkbookReadResult r = readWorkbookSheet(path, 4);
        QCOMPARE(r.error, WorkbookError::None);
        QCOMPARE(r.sheet.cell(1, 1).text, QStringLiteral("a\tb\nc\nd"));
    }

    void importsEachFormat_data() { readsCells_data(); }
    // Three names then a blank one: exactly three dishes, with the column rules applied.
    void importsEachFormat()
    {
        QFETCH(QString, file);
        // The requisition line's composition list, taken before the import replaces the dishes.
        const SharedKart shared = m_data.current.curMty().Bluda.at(0).Kart;
        m_ui.files.enqueue(file);
        // importDishes with type 1 and dish 0 returns 0 once Салаты's dishes are replaced by the
        // sheet's.
        QCOMPARE(importDishes(env(), UserLocale::comma(), 1, 0), 0);

        QCOMPARE(m_ui.fileTitles, QStringList{QStringLiteral("L283")});
        QCOMPARE(m_ui.startDir, m_data.ProgramDir);
        // The filter's second '|'-separated section must list the patterns for .xls, .xlsx and
        // .ods, separated by ';'.
        for (const char* suffix : {"*.xls", "*.xlsx", "*.ods"})
            QVERIFY(
                m_ui.filter.section(QLatin1Char('|'), 1, 1).split(QLatin1Char(';')).contains(QLatin1String(suffix)));
        // A successful import shows no message box.
        QVERIFY(m_ui.boxes.isEmpty());

        // Row 1 gives Борщ, 250 and price -5; row 2 gives "  Плов  " trimmed, portion 1, price
        // "12,5" and 258 as section 2; row 3's price is the formula's 30 and " 1 " gives section
        // 1; row 4's blank name ends the list, so "После пустой" is never read.
        const ExpectedDish expected[] = {{"Борщ", 250, -5, 0}, {"Плов", 1, 12.5, 2}, {"Чай 'с лимоном'", 200.5, 30, 1}};
        const QList<AListBl>& bludi = m_data.catalogue.tipList().at(1).Bludi;
        QCOMPARE(bludi.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const AListBl& d = bludi.at(i);
            QCOMPARE(d.Naim_Bl, QString::fromUtf8(expected[i].name));
            QCOMPARE(d.Porciy, expected[i].portion);
            QCOMPARE(d.Cena, expected[i].price);
            QCOMPARE(int(d.Otvets), expected[i].section);
            QVERIFY(d.Blud_Isp);
            // Fields the sheet does not supply come out cleared: no id, no unit, no photo, zero
            // calories, and an empty composition list of its own.
            QCOMPARE(d.ID, 0);
            QCOMPARE(d.ID_ED, 0);
            QVERIFY(d.Naim_ED.isEmpty() && d.Foto.isEmpty());
            QCOMPARE(d.KALOR, 0.0);
            QVERIFY(d.Kart && d.Kart->isEmpty());
        }
        // The other type is left as it was.
        QCOMPARE(dishNames(0), QStringList{QStringLiteral("Уха")});
        QVERIFY(m_data.saveState.isModified());
        QCOMPARE(m_ui.beeps.size(), 2);
        // The requisition line keeps the composition of the dish that is gone.
        QCOMPARE(m_data.current.curMty().Bluda.at(0).Kart, shared);
        QCOMPARE(shared->size(), 2);
        QCOMPARE(shared->at(1).Prod, QStringLiteral("горошек"));
    }

    void cellRules_data()
    {
        // One cell value fills the portion, price and section columns alike; number is what
        // portion and price must become, section what the section byte must become.
        QTest::addColumn<WorkbookCell>("cell");
        QTest::addColumn<bool>("pointLocale");
        QTest::addColumn<double>("number"); // portion and price
        QTest::addColumn<int>("section");
        auto text = [](const char* t) { return WorkbookCell{WorkbookCell::Kind::Text, QString::fromUtf8(t), 0}; };
        auto number = [](double v) { return WorkbookCell{WorkbookCell::Kind::Number, QString(), v}; };
        QTest::newRow("number") << number(2) << false << 2.0 << 2;
        // -5, 1.5 and 7 all give section 0; only 1 and 2 among these cases give a section of their
        // own.
        QTest::newRow("negative") << number(-5) << false << -5.0 << 0;
        QTest::newRow("fraction") << number(1.5) << false << 1.5 << 0;
        // 258 is 256 + 2 and keeps its low byte, 2; -254 is also 2 modulo 256.
        QTest::newRow("258 keeps its low 8 bits") << number(258) << false << 258.0 << 2;
        QTest::newRow("-254 keeps its low 8 bits") << text("-254") << false << -254.0 << 2;
        QTest::newRow("7 is the kitchen") << text("7") << false << 7.0 << 0;
        QTest::newRow("blanks around") << text("  1 ") << false << 1.0 << 1;
        QTest::newRow("comma in a comma locale") << text("0,25") << false << 0.25 << 0;
        // Under a point locale "0,25" is not a number, so portion and price fall back to 1, as for
        // words or an empty cell.
        QTest::newRow("comma in a point locale") << text("0,25") << true << 1.0 << 0;
        QTest::newRow("point in a point locale") << text("0.25") << true << 0.25 << 0;
        QTest::newRow("text") << text("порция") << false << 1.0 << 0;
        QTest::newRow("empty") << WorkbookCell{} << false << 1.0 << 0;
        // 4294967298 is 2^32 + 2, yet the section comes out 0, not 2.
        QTest::newRow("beyond 32 bits") << text("4294967298") << false << 4294967298.0 << 0;
    }
    void cellRules()
    {
        QFETCH(WorkbookCell, cell);
        QFETCH(bool, pointLocale);
        QFETCH(double, number);
        QFETCH(int, section);
        WorkbookSheet sheet;
        // The name cell has spaces on both sides, which dishFromSheetRow trims.
        sheet.setCell(1, 1, {WorkbookCell::Kind::Text, QStringLiteral(" Компот "), 0});
        for (int column = 2; column <= 4; ++column)
            sheet.setCell(1, column, cell);
        const AListBl d = dishFromSheetRow(sheet, 1, pointLocale ? UserLocale::point() : UserLocale::comma());
        QCOMPARE(d.Naim_Bl, QStringLiteral("Компот"));
        QCOMPARE(d.Porciy, number);
        QCOMPARE(d.Cena, number);
        QCOMPARE(int(d.Otvets), section);
    }

    void refused_data()
    {
        // Each case gives the file name, the zip parts or the raw bytes, and the error both
        // readWorkbookSheet and importDishes must report.
        QTest::addColumn<QString>("file");
        QTest::addColumn<Parts>("parts");      // written as a zip when not empty
        QTest::addColumn<QByteArray>("bytes"); // written as they stand otherwise
        QTest::addColumn<WorkbookError>("error");

        // The stored fixtures are read here to build truncated copies.
        QFile xls(fixture("dishes.xls"));
        QVERIFY(xls.open(QIODevice::ReadOnly));
        const QByteArray xlsBytes = xls.readAll();
        QFile xlsx(fixture("dishes.xlsx"));
        QVERIFY(xlsx.open(QIODevice::ReadOnly));
        const QByteArray xlsxBytes = xlsx.readAll();

        // The content decides, not the extension: plain text named .xlsx is not a workbook at all.
        QTest::newRow("text file") << "notes.xlsx" << Parts{} << QByteArray("name;portion\n")
                                   << WorkbookError::NotAWorkbook;
        QTest::newRow("empty file") << "empty.xls" << Parts{} << QByteArray() << WorkbookError::NotAWorkbook;
        // Half an .xlsx, or the first 3000 bytes of the .xls, is recognised as a workbook but
        // Damaged.
        QTest::newRow("truncated xlsx") << "cut.xlsx" << Parts{} << xlsxBytes.left(xlsxBytes.size() / 2)
                                        << WorkbookError::Damaged;
        QTest::newRow("truncated xls") << "cut.xls" << Parts{} << xlsBytes.left(3000) << WorkbookError::Damaged;
        const QByteArray sample = sampleXls();
        // A stored file from a fuzzing corpus; QVERIFY makes its absence fail the data function.
        const QByteArray finding = [] {
            QFile f(QStringLiteral(PAVREL_FUZZ_CORPUS_DIR "/fuzz_xls/freexl-sst-stack-overread.xls"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!finding.isEmpty());
        auto xlsRow = [](const char* name, const QByteArray& bytes, WorkbookError error) {
            QTest::newRow(name) << "damaged.xls" << Parts{} << bytes << error;
        };
        // 400 bytes end inside the 512-byte header.
        xlsRow("xls: header cut short", sample.left(400), WorkbookError::Damaged);
        // Dropping the last 1024 bytes cuts off part of the stream's data sectors.
        xlsRow("xls: stream cut short", sample.left(sample.size() - 1024), WorkbookError::Damaged);
        // kFatOffset + 4 * n is the table entry of sector n; sector 4 is the second data sector,
        // and 0x00FFFFFF points far past the 128 entries the table has.
        xlsRow("xls: chain leaves the table", patched(sample, kFatOffset + 4 * 4, le32(0x00FFFFFF)),
               WorkbookError::Damaged);
        // Sector 5 is sent back to sector 3, so the stream's chain loops.
        xlsRow("xls: cyclic chain", patched(sample, kFatOffset + 4 * 5, le32(3)), WorkbookError::Damaged);
        // Sector 1, the directory, links to itself.
        xlsRow("xls: cyclic directory chain", patched(sample, kFatOffset + 4 * 1, le32(1)), WorkbookError::Damaged);
        // Offset 0x4C holds the number of the first table sector; 5000 lies past the end of the
        // file.
        xlsRow("xls: table sector outside the file", patched(sample, 0x4C, le32(5000)), WorkbookError::Damaged);
        // Offset 0x2C holds the table sector count, here set to 0xFFFFFFFF.
        xlsRow("xls: more table sectors than the file", patched(sample, 0x2C, le32(0xFFFFFFFF)),
               WorkbookError::Damaged);
        // The stream's size field, at 0x78 of its entry, claims about 2 GiB.
        xlsRow("xls: stream larger than the file", patched(sample, kStreamEntryOffset + 0x78, le32(0x7FFFFFF0)),
               WorkbookError::Damaged);
        // "Workbool" is as long as "Workbook", so only the name changes and no stream named
        // Workbook is found.
        xlsRow("xls: no workbook stream", patched(sample, kStreamEntryOffset, utf16(QStringLiteral("Workbool"))),
               WorkbookError::NotAWorkbook);
        // A record prepended to the globals marks the book encrypted; the error is Encrypted, not
        // Damaged.
        xlsRow("xls: encrypted",
               sampleXls([](XlsBook& b) { b.globals.prepend(record(0x002F, le16(1) + QByteArray(52, '\x5A'))); }),
               WorkbookError::Encrypted);
        // A compound file holding an EncryptedPackage stream is refused as Encrypted though named
        // .xlsx; 5000 bytes put it in regular sectors.
        QTest::newRow("encrypted xlsx") << "locked.xlsx" << Parts{}
                                        << compoundFile(QByteArray(5000, '\x5A'), QStringLiteral("EncryptedPackage"))
                                        << WorkbookError::Encrypted;
        // 0x0400 is neither of the two versions the sample writes.
        xlsRow("xls: unknown version", sampleXls([](XlsBook& b) { b.version = 0x0400; }), WorkbookError::Damaged);
        // With both sheets typed as charts there is no worksheet to read.
        xlsRow("xls: no worksheet", sampleXls([](XlsBook& b) { b.sheets[0].type = b.sheets[1].type = 2; }),
               WorkbookError::Damaged);
        // The unique-string count at offset 4 is set to 1000 while four strings follow; 0xFFFFFFF0
        // goes over the limit and is refused as TooManyCells.
        xlsRow("xls: more shared strings than the data",
               sampleXls([](XlsBook& b) { patchRecord(b.globals, 0x00FC, 4, le32(1000)); }), WorkbookError::Damaged);
        xlsRow("xls: more shared strings than the limit",
               sampleXls([](XlsBook& b) { patchRecord(b.globals, 0x00FC, 4, le32(0xFFFFFFF0)); }),
               WorkbookError::TooManyCells);
        // Dropping the last CONTINUE leaves "второй" without its run and "после" missing.
        xlsRow("xls: string cut short in a CONTINUE", sampleXls([](XlsBook& b) { b.globals.removeLast(); }),
               WorkbookError::Damaged);
        // Offset 6 is past the row, column and format index, so the first shared-string cell now
        // points at index 9 of four.
        xlsRow("xls: shared string index out of range",
               sampleXls([](XlsBook& b) { patchRecord(b.sheets[1].records, 0x00FD, 6, le32(9)); }),
               WorkbookError::Damaged);
        // Offset 4 of the dimensions data is the last row, set to 0xFFFFFFFF.
        xlsRow("xls: huge dimensions",
               sampleXls([](XlsBook& b) { patchRecord(b.sheets[1].records, 0x0200, 4, le32(0xFFFFFFFF)); }),
               WorkbookError::Damaged);
        // The only BOUNDSHEET left points about 2 GiB into a far shorter stream.
        xlsRow("xls: sheet outside the stream", sampleXls([](XlsBook& b) {
                   b.globals.append(record(0x0085, le32(0x7FFFFFF0) + QByteArray(4, '\0')));
                   b.sheets.clear();
               }),
               WorkbookError::Damaged);
        // A record header declares 65535 data bytes and none follow.
        xlsRow("xls: record past the end of the stream",
               sampleXls([](XlsBook& b) { b.sheets[1].records.append(le16(0x0203) + le16(0xFFFF)); }),
               WorkbookError::Damaged);
        // A 40 000-character string, compressed, over five CONTINUE records.
        xlsRow("xls: text longer than a cell holds", sampleXls([](XlsBook& b) {
                   // The last three globals, the shared strings and their two CONTINUEs, are
                   // replaced by one string of 40 000 one-byte characters: 8000 in the
                   // shared-string record and 8000 in each of four CONTINUEs, each opened by
                   // option byte 0.
                   b.globals.erase(b.globals.end() - 3, b.globals.end());
                   b.globals.append(record(0x00FC, le32(1) + le32(1) + le16(40000) + char(0) + QByteArray(8000, 'x')));
                   for (int i = 0; i < 4; ++i)
                       b.globals.append(record(0x003C, char(0) + QByteArray(8000, 'x')));
               }),
               WorkbookError::TextTooLong);
        xlsRow("xls: damaged shared strings found by fuzzing", finding, WorkbookError::Damaged);
        // A zip with none of the workbook parts is not a workbook.
        QTest::newRow("zip of something else")
            << "photos.xlsx" << Parts{{QStringLiteral("a.txt"), "x"}} << QByteArray() << WorkbookError::NotAWorkbook;
        // mid(0, 3) drops the sheet part while the workbook still names it.
        QTest::newRow("sheet part missing")
            << "nosheet.xlsx" << Parts(xlsxParts("").mid(0, 3)) << QByteArray() << WorkbookError::Damaged;
        // The <c> element is never closed.
        QTest::newRow("broken xml") << "broken.xlsx" << xlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")
                                    << QByteArray() << WorkbookError::Damaged;
        // Index 3 into a list of one string.
        QTest::newRow("string index out of range")
            << "index.xlsx"
            << xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>", "<sst><si><t>a</t></si></sst>")
            << QByteArray() << WorkbookError::Damaged;
        // A document type declaring entities is refused as Damaged even though these expand to
        // only 100 characters.
        Parts laughs = xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
        laughs[2].second = "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\">"
                           "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><sst><si><t>&b;</t></si></sst>";
        QTest::newRow("entity declarations") << "laughs.xlsx" << laughs << QByteArray() << WorkbookError::Damaged;
        // A part that unpacks beyond the limit: a few hundred kilobytes packed, far more unpacked.
        QTest::newRow("zip bomb") << "bomb.xlsx"
                                  << xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>" +
                                               QByteArray(65 << 20, ' '))
                                  << QByteArray() << WorkbookError::TooLarge;
        // Row 100001 is over the row limit.
        QTest::newRow("row beyond the limit")
            << "far.xlsx" << xlsxParts("<row r=\"100001\"><c r=\"A100001\"><v>1</v></c></row>") << QByteArray()
            << WorkbookError::TooManyCells;
        QTest::newRow("ten million repeated rows")
            << "rows.ods"
            << odsParts("<table:table-row table:number-rows-repeated=\"10000000\"><table:table-cell "
                        "office:value-type=\"float\" office:value=\"1\"/></table:table-row>")
            << QByteArray() << WorkbookError::TooManyCells;
        // One 40 000-character shared string.
        QTest::newRow("huge shared string") << "long.xlsx"
                                            << xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                                                         "<sst><si><t>" + QByteArray(40000, 'x') + "</t></si></sst>")
                                            << QByteArray() << WorkbookError::TextTooLong;
        // One space element asking for two billion spaces.
        QTest::newRow("huge run of spaces")
            << "spaces.ods"
            << odsParts("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>a<text:s "
                        "text:c=\"2000000000\"/></text:p></table:table-cell></table:table-row>")
            << QByteArray() << WorkbookError::TextTooLong;
    }
    void refused()
    {
        QFETCH(QString, file);
        QFETCH(Parts, parts);
        QFETCH(QByteArray, bytes);
        QFETCH(WorkbookError, error);
        const QString path = QDir(m_dir->path()).filePath(file);
        // Parts are written as a zip; otherwise the bytes are written as they stand.
        if (!parts.isEmpty()) {
            QVERIFY(writeZip(path, parts));
        } else {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        const WorkbookReadResult r = readWorkbookSheet(path, 4);
        QCOMPARE(r.error, error);
        // A refused read carries no rows at all.
        QCOMPARE(r.sheet.rowCount(), 0);

        // The import reports it and the type keeps its dishes.
        m_ui.files.enqueue(path);
        // importDishes returns -1 and shows exactly one box naming the file after "L1470 "; the
        // box ends with 1472, 1473, 1474 or 1476 for the listed errors and 1471 for Damaged and
        // NotAWorkbook alike.
        QCOMPARE(importDishes(env(), UserLocale::comma(), 1, 0), -1);
        QCOMPARE(m_ui.boxes.size(), 1);
        QVERIFY2(m_ui.boxes.at(0).text.contains(QStringLiteral("L1470 ") + file), qPrintable(m_ui.boxes.at(0).text));
        const int reason = error == WorkbookError::TooManyCells  ? 1472
                           : error == WorkbookError::TextTooLong ? 1473
                           : error == WorkbookError::TooLarge    ? 1474
                           : error == WorkbookError::Encrypted   ? 1476
                                                                 : 1471;
        QVERIFY2(m_ui.boxes.at(0).text.trimmed().endsWith(QStringLiteral("L%1").arg(reason)),
                 qPrintable(m_ui.boxes.at(0).text));
        // Салаты keeps both dishes and the data stays unmodified.
        QCOMPARE(dishNames(1), (QStringList{QStringLiteral("Оливье"), QStringLiteral("Цезарь")}));
        QVERIFY(!m_data.saveState.isModified());
    }

    // Random damage to the fixtures' parts (or bytes, for .xls) is read or refused, never a crash.
    void survivesMutations_data() { readsCells_data(); }
    void survivesMutations()
    {
        QFETCH(QString, file);
        // .xls fixtures are damaged as raw bytes, the zipped ones part by part, so the rewritten
        // container stays readable and the damage reaches the XML.
        const bool zipped = !file.endsWith(QLatin1String(".xls"));
        Parts parts;
        QByteArray raw;
        if (zipped) {
            QuaZip zip(file);
            QVERIFY(zip.open(QuaZip::mdUnzip));
            for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
                QuaZipFile entry(&zip);
                QVERIFY(entry.open(QIODevice::ReadOnly));
                parts.append({zip.getCurrentFileName(), entry.readAll()});
            }
        } else {
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            raw = in.readAll();
        }
        // A fixed seed makes the 300 rounds the same on every run.
        QRandomGenerator random(20261214);
        // Zipped cases are written as mutated.zip, so the reader must recognise them from their
        // contents.
        const QString path = temp(zipped ? "mutated.zip" : "mutated.xls");
        int refusedCount = 0;
        for (int round = 0; round < 300; ++round) {
            // Each round starts from the unchanged parts or bytes; only the copy is damaged.
            Parts mutatedParts = parts;
            QByteArray* target = &raw;
            QByteArray copy = raw;
            if (zipped)
                target = &mutatedParts[random.bounded(int(mutatedParts.size()))].second;
            else
                target = &copy;
            // bounded(1, 9) gives 1 to 8 bytes, each set to a random value; an empty part is left
            // as it is.
            for (int n = random.bounded(1, 9); n > 0 && !target->isEmpty(); --n)
                (*target)[random.bounded(int(target->size()))] = char(random.bounded(256));
            if (zipped) {
                QVERIFY(writeZip(path, mutatedParts));
            } else {
                QFile out(path);
                QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                out.write(copy);
            }
            // Either outcome is allowed, but a refusal must come with no rows.
            const WorkbookReadResult r = readWorkbookSheet(path, 4);
            if (r.error != WorkbookError::None) {
                ++refusedCount;
                QCOMPARE(r.sheet.rowCount(), 0);
            }
        }
        // At least one refusal shows the damage reached the reader.
        QVERIFY(refusedCount > 0);
    }

    // Files that cannot be opened, and a sheet without a first name, leave the type as it was.
    void nothingChanges_data()
    {
        // A missing file, a folder and a named pipe show nothing; a sheet whose A1 is blank shows
        // L1475.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("missing file") << "missing.xlsx" << QStringList();
        QTest::newRow("folder") << "folder.xlsx" << QStringList();
        QTest::newRow("fifo") << "fifo.xlsx" << QStringList();
        QTest::newRow("blank A1") << "blank.xlsx" << QStringList{QStringLiteral("L1475")};
    }
    void nothingChanges()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, shown);
        const QString path = QDir(m_dir->path()).filePath(file);
        // A folder with the workbook's name cannot be read as a file.
        if (file == QLatin1String("folder.xlsx"))
            QVERIFY(QDir(m_dir->path()).mkdir(file));
        // A named pipe with no writer; the import must still return -1 and leave the catalogue
        // alone.
        if (file == QLatin1String("fifo.xlsx"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // The only row is row 2, so A1, the first dish name, is blank.
        if (file == QLatin1String("blank.xlsx"))
            QVERIFY(
                writeZip(path, xlsxParts("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Борщ</t></is></c></row>")));
        m_ui.files.enqueue(path);
        // Type 1, Салаты, with dish 1, Цезарь, selected.
        QCOMPARE(importDishes(env(), UserLocale::comma(), 1, 1), -1);
        QCOMPARE(m_ui.shownTexts(), shown);
        QCOMPARE(dishNames(1), (QStringList{QStringLiteral("Оливье"), QStringLiteral("Цезарь")}));
        QVERIFY(!m_data.saveState.isModified());
    }

    void selectionAndMode()
    {
        // Cancelled dialog.
        QCOMPARE(importDishes(env(), UserLocale::comma(), 1, 0), -1);
        // No type selected: the dialog comes first, then nothing happens.
        m_ui.files.enqueue(fixture("dishes.ods"));
        // With no type selected the dialog still opens first and takes the queued file, then
        // nothing is imported.
        QCOMPARE(importDishes(env(), UserLocale::comma(), -1, -1), -1);
        QCOMPARE(dishNames(1).size(), 2);
        // A type without a selected dish (or without dishes) is enough.
        m_data.catalogue.editTipList()[0].Bludi.clear();
        // Супы, now without dishes, takes the import with no dish selected and gets all three.
        m_ui.files.enqueue(fixture("dishes.ods"));
        QCOMPARE(importDishes(env(), UserLocale::comma(), 0, -1), 0);
        QCOMPARE(dishNames(0).size(), 3);
        // In server mode the catalogue is not edited here.
        m_data.cfg.NetworkMode = 2;
        // With NetworkMode 2 the import stops before the dialog, so no title is recorded and
        // Салаты keeps its two dishes.
        m_ui.clear();
        m_ui.files.enqueue(fixture("dishes.ods"));
        QCOMPARE(importDishes(env(), UserLocale::comma(), 1, 0), -1);
        QVERIFY(m_ui.fileTitles.isEmpty());
        QCOMPARE(dishNames(1).size(), 2);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestSpreadsheetImport)
#include "tst_spreadsheetimport.moc"
