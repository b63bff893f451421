// The import's workbook readers. They read files (QuaZip opens them itself), so each input
// becomes a file in a private temporary folder (memory-backed where the system has one) that is
// read as the import reads it, with the import's limits made small enough for a fuzzing run.
//
// fuzz_xls:  the input is the whole file.
// fuzz_xlsx: the input is up to six XML parts separated by kSeparator, in the order of
//            kXlsxParts; parts not given take the plain ones below, an empty part is left out.
//            The target zips them.
// fuzz_ods:  the same with content.xml and settings.xml.

#include "common/environment.h"
#include "fuzzsupport.h"
#include "spreadsheet/workbookreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#if defined(PAVREL_FUZZ_WORKBOOK_XLSX) || defined(PAVREL_FUZZ_WORKBOOK_ODS)
#include <zlib.h>
#endif

#include <memory>
#include <utility>
#include <vector>

using namespace pavrel;

namespace {

const QString& folder()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return std::make_unique<QTemporaryDir>(base + QStringLiteral("/pavrel-fuzz-XXXXXX"));
    }();
    static const QString path = dir->path();
    return path;
}

WorkbookLimits limits()
{
    WorkbookLimits l;
    l.maxFileBytes = 4 << 20;
    l.maxPartBytes = 4 << 20;
    l.maxUnpackedBytes = 8 << 20;
    l.maxRows = 10000;
    l.maxCells = 40000;
    return l;
}

void read(const QString& path)
{
    const WorkbookReadResult r = readWorkbookSheet(path, 5, limits());
    if (r.error != WorkbookError::None) {
        FUZZ_CHECK(r.sheet.rowCount() == 0);
        return;
    }
    const UserLocale locale = UserLocale::comma();
    FUZZ_CHECK(r.sheet.rowCount() <= limits().maxRows);
    for (int row = 1; row <= r.sheet.rowCount() + 1; ++row)
        for (int column = 1; column <= 6; ++column) {
            const WorkbookCell& cell = r.sheet.cell(row, column);
            FUZZ_CHECK(column <= 5 || cell.kind == WorkbookCell::Kind::Empty);
            FUZZ_CHECK(cell.text.size() <= limits().maxTextLength);
            (void)workbookCellText(cell, locale);
        }
}

#if defined(PAVREL_FUZZ_WORKBOOK_XLSX) || defined(PAVREL_FUZZ_WORKBOOK_ODS)
const QByteArray kSeparator("\n--part--\n");

std::vector<QByteArray> split(const QByteArray& in, size_t parts)
{
    std::vector<QByteArray> out;
    qsizetype from = 0;
    while (out.size() + 1 < parts) {
        const qsizetype at = in.indexOf(kSeparator, from);
        if (at < 0)
            break;
        out.push_back(in.mid(from, at - from));
        from = at + kSeparator.size();
    }
    out.push_back(in.mid(from));
    return out;
}

void put16(QByteArray& out, uint32_t v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A zip of stored entries, built in memory and written in one go: the readers' work is what is
// measured, not the zip library's writing (which seeks back to patch every entry's header).
bool writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& parts)
{
    QByteArray zip, directory;
    for (const auto& part : parts) {
        const QByteArray& bytes = part.second;
        const QByteArray stored = part.first.toUtf8();
        const auto crc = uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
        const auto offset = uint32_t(zip.size());
        const auto common = [&](QByteArray& out) {
            put16(out, 20);   // version needed
            put16(out, 0);    // flags
            put16(out, 0);    // stored
            put16(out, 0);    // time
            put16(out, 0x21); // date: 1 January 1980
            put32(out, crc);
            put32(out, uint32_t(bytes.size()));
            put32(out, uint32_t(bytes.size()));
            put16(out, uint32_t(stored.size()));
            put16(out, 0); // extra field
        };
        put32(zip, 0x04034b50);
        common(zip);
        zip += stored;
        zip += bytes;
        put32(directory, 0x02014b50);
        put16(directory, 20); // made by
        common(directory);
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += stored;
    }
    const auto directoryAt = uint32_t(zip.size());
    zip += directory;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, uint32_t(parts.size()));
    put16(zip, uint32_t(parts.size()));
    put32(zip, uint32_t(directory.size()));
    put32(zip, directoryAt);
    put16(zip, 0);

    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(zip) == zip.size();
}
#endif

#ifdef PAVREL_FUZZ_WORKBOOK_XLSX
const char* const kXlsxParts[][2] = {
    {"xl/worksheets/sheet1.xml",
     R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
     R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2.5</v></c></row></sheetData></worksheet>)"},
    {"xl/sharedStrings.xml",
     R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>A</t></si></sst>)"},
    {"xl/styles.xml", R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)"},
    {"xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                        R"(<sheets><sheet name="latinText" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
    {"xl/_rels/workbook.xml.rels",
     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
     R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
     R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
     R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
     R"(</Relationships>)"},
    {"_rels/.rels",
     R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
     R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
     R"(</Relationships>)"},
};
#endif

#ifdef PAVREL_FUZZ_WORKBOOK_ODS
const char* const kOdsParts[][2] = {
    {"content.xml",
     R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
     R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
     R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>)"
     R"(<table:table table:name="latinText"><table:table-row><table:table-cell office:value-type="string">)"
     R"(<text:p>A</text:p></table:table-cell></table:table-row></table:table>)"
     R"(</office:spreadsheet></office:body></office:document-content>)"},
    {"settings.xml", ""},
};
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray in = fuzz::input(data, size);
#if defined(PAVREL_FUZZ_WORKBOOK_RAW)
    const QString path = folder() + QStringLiteral("/input.xls");
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(in) == in.size());
    file.close();
    read(path);
#else
#if defined(PAVREL_FUZZ_WORKBOOK_XLSX)
    const auto& defaults = kXlsxParts;
    const QString path = folder() + QStringLiteral("/input.xlsx");
#else
    const auto& defaults = kOdsParts;
    const QString path = folder() + QStringLiteral("/input.ods");
#endif
    const size_t count = std::size(defaults);
    const std::vector<QByteArray> given = split(in, count);
    std::vector<std::pair<QString, QByteArray>> parts;
    for (size_t i = 0; i < count; ++i) {
        const QByteArray bytes = i < given.size() ? given[i] : QByteArray(defaults[i][1]);
        // An empty part stands for a missing one (the sheet or content.xml itself always is there).
        if (!bytes.isEmpty() || i == 0)
            parts.emplace_back(QString::fromLatin1(defaults[i][0]), bytes);
    }
    FUZZ_CHECK(writeZip(path, parts));
    read(path);
#endif
    return 0;
}
