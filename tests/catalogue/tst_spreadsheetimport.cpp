// Reading workbooks (.xls, .xlsx, .ods) and replacing a type's dishes with a sheet's rows;
// damaged and hostile workbooks are refused without touching the catalogue.

#include "catalogue/spreadsheetimport.h"
#include "catalogue/workbookreader.h"
#include "support/fixedtexts.h"
#include "support/scriptedui.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <quazip.h>
#include <quazipfile.h>

#include <sys/stat.h>

using namespace pavrel;

namespace {

QString fixture(const char* name)
{
    return QDir(QStringLiteral(PAVREL_WORKBOOKS_DIR)).filePath(QLatin1String(name));
}

// Remembers what the open dialog was given.
class DialogUi : public ScriptedUi
{
public:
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

const QByteArray kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const QByteArray kWorkbookRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";

// A one-sheet .xlsx with the given sheet data and shared strings.
Parts xlsxParts(const QByteArray& sheetData, const QByteArray& sharedStrings = "<sst/>")
{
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
    return {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
            {QStringLiteral("content.xml"),
             "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
             "<table:table table:name=\"T\">" +
                 rows + "</table:table></office:spreadsheet></office:body></office:document-content>"}};
}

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
    DialogUi m_ui;
    FixedTexts m_texts;
    std::unique_ptr<QTemporaryDir> m_dir;

    CatalogueEnv env() { return {m_data, m_ui, m_texts}; }
    QString temp(const char* name) const { return QDir(m_dir->path()).filePath(QLatin1String(name)); }

    // The type "Салаты" with two dishes; a requisition line shares the first dish's composition.
    void setUpCatalogue()
    {
        AListTip salads;
        salads.Naim_Tip = QStringLiteral("Салаты");
        salads.Bludi = {dish(QStringLiteral("Оливье"), {kartLine(QStringLiteral("картофель")),
                                                         kartLine(QStringLiteral("горошек"))}),
                        dish(QStringLiteral("Цезарь"))};
        AListTip other;
        other.Naim_Tip = QStringLiteral("Супы");
        other.Bludi = {dish(QStringLiteral("Уха"))};
        m_data.TipList = {other, salads};
        AListBlz line;
        line.Naim_Bl = QStringLiteral("Оливье");
        line.Kart = m_data.TipList[1].Bludi[0].Kart;
        m_data.CurMty.Bluda = {line};
        m_data.IsModified = false;
    }

    QStringList dishNames(int type) const
    {
        QStringList out;
        for (const AListBl& d : m_data.TipList.at(type).Bludi)
            out.append(d.Naim_Bl);
        return out;
    }

private slots:
    void init()
    {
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
        const WorkbookReadResult r = ReadWorkbookSheet(file, 5);
        QCOMPARE(r.error, WorkbookError::None);
        const UserLocale comma = UserLocale::comma();
        auto text = [&](int row, int column) { return WorkbookCellText(r.sheet.cell(row, column), comma); };
        QCOMPARE(r.sheet.rowCount(), 5);
        QCOMPARE(text(1, 1), QStringLiteral("Борщ"));
        QCOMPARE(r.sheet.cell(1, 2).kind, WorkbookCell::Kind::Number);
        QCOMPARE(text(1, 2), QStringLiteral("250"));
        QCOMPARE(text(1, 3), QStringLiteral("-5"));
        QCOMPARE(text(1, 5), QStringLiteral("лишнее"));
        QCOMPARE(text(2, 1), QStringLiteral("  Плов  "));
        QCOMPARE(r.sheet.cell(2, 3).kind, WorkbookCell::Kind::Text);
        QCOMPARE(text(2, 3), QStringLiteral("12,5"));
        QCOMPARE(text(2, 4), QStringLiteral("258"));
        QCOMPARE(r.sheet.cell(2, 5).kind, WorkbookCell::Kind::DateTime);
        QCOMPARE(text(2, 5), QStringLiteral("05.03.2015"));
        QCOMPARE(text(3, 1), QStringLiteral("Чай 'с лимоном'"));
        QCOMPARE(text(3, 2), QStringLiteral("200,5"));
        // FreeXL does not read the results of formulas.
        QCOMPARE(text(3, 3), file.endsWith(QLatin1String(".xls")) ? QString() : QStringLiteral("30"));
        QCOMPARE(text(3, 4), QStringLiteral(" 1 "));
        QCOMPARE(r.sheet.cell(4, 1).kind, WorkbookCell::Kind::Empty);
        QCOMPARE(text(4, 2), QStringLiteral("5"));
        QCOMPARE(text(5, 1), QStringLiteral("После пустой"));
        QCOMPARE(r.sheet.cell(6, 1).kind, WorkbookCell::Kind::Empty);

        // Only the columns asked for are kept.
        const WorkbookReadResult four = ReadWorkbookSheet(file, 4);
        QCOMPARE(four.error, WorkbookError::None);
        QCOMPARE(four.sheet.cell(1, 5).kind, WorkbookCell::Kind::Empty);
        QCOMPARE(WorkbookCellText(four.sheet.cell(1, 4), comma), QStringLiteral("7"));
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
        QFETCH(bool, ods);
        const QString path = temp(ods ? "active.ods" : "active.xlsx");
        Parts parts;
        if (ods) {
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
            parts = xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>первый</t></is></c></row>");
            parts[0].second = QByteArray(kWorkbook)
                                  .replace("<sheets>", "<bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>")
                                  .replace("</sheets>", "<sheet name=\"Второй\" sheetId=\"2\" r:id=\"rId3\"/></sheets>");
            parts[1].second = QByteArray(kWorkbookRels)
                                  .replace("</Relationships>",
                                           "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/"
                                           "officeDocument/2006/relationships/worksheet\" Target=\"second.xml\"/>"
                                           "</Relationships>");
            parts.append({QStringLiteral("xl/second.xml"),
                          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                          "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>второй</t></is></c></row>"
                          "</sheetData></worksheet>"});
        }
        QVERIFY(writeZip(path, parts));
        const WorkbookReadResult r = ReadWorkbookSheet(path, 4);
        QCOMPARE(r.error, WorkbookError::None);
        QCOMPARE(r.sheet.cell(1, 1).text, QStringLiteral("второй"));
    }

    void importsEachFormat_data()
    {
        readsCells_data();
    }
    // Three names then a blank one: exactly three dishes, with the column rules applied.
    void importsEachFormat()
    {
        QFETCH(QString, file);
        const SharedKart shared = m_data.CurMty.Bluda.at(0).Kart;
        m_ui.files.enqueue(file);
        QCOMPARE(ImportDishes(env(), UserLocale::comma(), 1, 0), 0);

        QCOMPARE(m_ui.fileTitles, QStringList{QStringLiteral("L283")});
        QCOMPARE(m_ui.startDir, m_data.ProgramDir);
        for (const char* suffix : {"*.xls", "*.xlsx", "*.ods"})
            QVERIFY(m_ui.filter.section(QLatin1Char('|'), 1, 1).split(QLatin1Char(';')).contains(QLatin1String(suffix)));
        QVERIFY(m_ui.boxes.isEmpty());

        const bool xls = file.endsWith(QLatin1String(".xls"));
        const ExpectedDish expected[] = {{"Борщ", 250, -5, 0},
                                         {"Плов", 1, 12.5, 2},
                                         {"Чай 'с лимоном'", 200.5, xls ? 1.0 : 30.0, 1}};
        const QList<AListBl>& bludi = m_data.TipList.at(1).Bludi;
        QCOMPARE(bludi.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const AListBl& d = bludi.at(i);
            QCOMPARE(d.Naim_Bl, QString::fromUtf8(expected[i].name));
            QCOMPARE(d.Porciy, expected[i].portion);
            QCOMPARE(d.Cena, expected[i].price);
            QCOMPARE(int(d.Otvets), expected[i].section);
            QVERIFY(d.Blud_Isp);
            QCOMPARE(d.ID, 0);
            QCOMPARE(d.ID_ED, 0);
            QVERIFY(d.Naim_ED.isEmpty() && d.Foto.isEmpty());
            QCOMPARE(d.KALOR, 0.0);
            QVERIFY(d.Kart && d.Kart->isEmpty());
        }
        QCOMPARE(dishNames(0), QStringList{QStringLiteral("Уха")});
        QVERIFY(m_data.IsModified);
        QCOMPARE(m_ui.beeps.size(), 2);
        // The requisition line keeps the composition of the dish that is gone.
        QCOMPARE(m_data.CurMty.Bluda.at(0).Kart, shared);
        QCOMPARE(shared->size(), 2);
        QCOMPARE(shared->at(1).Prod, QStringLiteral("горошек"));
    }

    void cellRules_data()
    {
        QTest::addColumn<WorkbookCell>("cell");
        QTest::addColumn<bool>("pointLocale");
        QTest::addColumn<double>("number"); // portion and price
        QTest::addColumn<int>("section");
        auto text = [](const char* t) { return WorkbookCell{WorkbookCell::Kind::Text, QString::fromUtf8(t), 0}; };
        auto number = [](double v) { return WorkbookCell{WorkbookCell::Kind::Number, QString(), v}; };
        QTest::newRow("number") << number(2) << false << 2.0 << 2;
        QTest::newRow("negative") << number(-5) << false << -5.0 << 0;
        QTest::newRow("fraction") << number(1.5) << false << 1.5 << 0;
        QTest::newRow("258 keeps its low 8 bits") << number(258) << false << 258.0 << 2;
        QTest::newRow("-254 keeps its low 8 bits") << text("-254") << false << -254.0 << 2;
        QTest::newRow("7 is the kitchen") << text("7") << false << 7.0 << 0;
        QTest::newRow("blanks around") << text("  1 ") << false << 1.0 << 1;
        QTest::newRow("comma in a comma locale") << text("0,25") << false << 0.25 << 0;
        QTest::newRow("comma in a point locale") << text("0,25") << true << 1.0 << 0;
        QTest::newRow("point in a point locale") << text("0.25") << true << 0.25 << 0;
        QTest::newRow("text") << text("порция") << false << 1.0 << 0;
        QTest::newRow("empty") << WorkbookCell{} << false << 1.0 << 0;
        QTest::newRow("beyond 32 bits") << text("4294967298") << false << 4294967298.0 << 0;
    }
    void cellRules()
    {
        QFETCH(WorkbookCell, cell);
        QFETCH(bool, pointLocale);
        QFETCH(double, number);
        QFETCH(int, section);
        WorkbookSheet sheet;
        sheet.setCell(1, 1, {WorkbookCell::Kind::Text, QStringLiteral(" Компот "), 0});
        for (int column = 2; column <= 4; ++column)
            sheet.setCell(1, column, cell);
        const AListBl d = DishFromSheetRow(sheet, 1, pointLocale ? UserLocale::point() : UserLocale::comma());
        QCOMPARE(d.Naim_Bl, QStringLiteral("Компот"));
        QCOMPARE(d.Porciy, number);
        QCOMPARE(d.Cena, number);
        QCOMPARE(int(d.Otvets), section);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Parts>("parts"); // written as a zip when not empty
        QTest::addColumn<QByteArray>("bytes"); // written as they stand otherwise
        QTest::addColumn<WorkbookError>("error");

        QFile xls(fixture("dishes.xls"));
        QVERIFY(xls.open(QIODevice::ReadOnly));
        const QByteArray xlsBytes = xls.readAll();
        QFile xlsx(fixture("dishes.xlsx"));
        QVERIFY(xlsx.open(QIODevice::ReadOnly));
        const QByteArray xlsxBytes = xlsx.readAll();

        QTest::newRow("text file") << "notes.xlsx" << Parts{} << QByteArray("name;portion\n") << WorkbookError::NotAWorkbook;
        QTest::newRow("empty file") << "empty.xls" << Parts{} << QByteArray() << WorkbookError::NotAWorkbook;
        QTest::newRow("truncated xlsx") << "cut.xlsx" << Parts{} << xlsxBytes.left(xlsxBytes.size() / 2)
                                        << WorkbookError::Damaged;
        QTest::newRow("truncated xls") << "cut.xls" << Parts{} << xlsBytes.left(3000) << WorkbookError::Damaged;
        QTest::newRow("zip of something else") << "photos.xlsx" << Parts{{QStringLiteral("a.txt"), "x"}} << QByteArray()
                                               << WorkbookError::NotAWorkbook;
        QTest::newRow("sheet part missing")
            << "nosheet.xlsx" << Parts(xlsxParts("").mid(0, 3)) << QByteArray() << WorkbookError::Damaged;
        QTest::newRow("broken xml") << "broken.xlsx" << xlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")
                                    << QByteArray() << WorkbookError::Damaged;
        QTest::newRow("string index out of range")
            << "index.xlsx" << xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>", "<sst><si><t>a</t></si></sst>")
            << QByteArray() << WorkbookError::Damaged;
        Parts laughs = xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
        laughs[2].second = "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\">"
                           "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><sst><si><t>&b;</t></si></sst>";
        QTest::newRow("entity declarations") << "laughs.xlsx" << laughs << QByteArray() << WorkbookError::Damaged;
        // A part that unpacks beyond the limit: a few hundred kilobytes packed, far more unpacked.
        QTest::newRow("zip bomb")
            << "bomb.xlsx"
            << xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>" +
                         QByteArray(65 << 20, ' '))
            << QByteArray() << WorkbookError::TooLarge;
        QTest::newRow("row beyond the limit")
            << "far.xlsx" << xlsxParts("<row r=\"100001\"><c r=\"A100001\"><v>1</v></c></row>") << QByteArray()
            << WorkbookError::TooManyCells;
        QTest::newRow("ten million repeated rows")
            << "rows.ods"
            << odsParts("<table:table-row table:number-rows-repeated=\"10000000\"><table:table-cell "
                        "office:value-type=\"float\" office:value=\"1\"/></table:table-row>")
            << QByteArray() << WorkbookError::TooManyCells;
        QTest::newRow("huge shared string")
            << "long.xlsx"
            << xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                         "<sst><si><t>" + QByteArray(40000, 'x') + "</t></si></sst>")
            << QByteArray() << WorkbookError::TextTooLong;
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
        if (!parts.isEmpty()) {
            QVERIFY(writeZip(path, parts));
        } else {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        const WorkbookReadResult r = ReadWorkbookSheet(path, 4);
        QCOMPARE(r.error, error);
        QCOMPARE(r.sheet.rowCount(), 0);

        // The import reports it and the type keeps its dishes.
        m_ui.files.enqueue(path);
        QCOMPARE(ImportDishes(env(), UserLocale::comma(), 1, 0), -1);
        QCOMPARE(m_ui.boxes.size(), 1);
        QVERIFY2(m_ui.boxes.at(0).text.contains(QStringLiteral("L1470 ") + file), qPrintable(m_ui.boxes.at(0).text));
        QCOMPARE(dishNames(1), (QStringList{QStringLiteral("Оливье"), QStringLiteral("Цезарь")}));
        QVERIFY(!m_data.IsModified);
    }

    // Random damage to the fixtures' parts (or bytes, for .xls) is read or refused, never a crash.
    void survivesMutations_data()
    {
        readsCells_data();
    }
    void survivesMutations()
    {
        QFETCH(QString, file);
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
        QRandomGenerator random(20261214);
        const QString path = temp(zipped ? "mutated.zip" : "mutated.xls");
        int refusedCount = 0;
        for (int round = 0; round < 300; ++round) {
            Parts mutatedParts = parts;
            QByteArray* target = &raw;
            QByteArray copy = raw;
            if (zipped)
                target = &mutatedParts[random.bounded(int(mutatedParts.size()))].second;
            else
                target = &copy;
            for (int n = random.bounded(1, 9); n > 0 && !target->isEmpty(); --n)
                (*target)[random.bounded(int(target->size()))] = char(random.bounded(256));
            if (zipped) {
                QVERIFY(writeZip(path, mutatedParts));
            } else {
                QFile out(path);
                QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                out.write(copy);
            }
            const WorkbookReadResult r = ReadWorkbookSheet(path, 4);
            if (r.error != WorkbookError::None) {
                ++refusedCount;
                QCOMPARE(r.sheet.rowCount(), 0);
            }
        }
        QVERIFY(refusedCount > 0);
    }

    // Files that cannot be opened, and a sheet without a first name, leave the type as it was.
    void nothingChanges_data()
    {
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
        if (file == QLatin1String("folder.xlsx"))
            QVERIFY(QDir(m_dir->path()).mkdir(file));
        if (file == QLatin1String("fifo.xlsx"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (file == QLatin1String("blank.xlsx"))
            QVERIFY(writeZip(path, xlsxParts("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Борщ</t></is></c></row>")));
        m_ui.files.enqueue(path);
        QCOMPARE(ImportDishes(env(), UserLocale::comma(), 1, 1), -1);
        QCOMPARE(m_ui.shownTexts(), shown);
        QCOMPARE(dishNames(1), (QStringList{QStringLiteral("Оливье"), QStringLiteral("Цезарь")}));
        QVERIFY(!m_data.IsModified);
    }

    void selectionAndMode()
    {
        // Cancelled dialog.
        QCOMPARE(ImportDishes(env(), UserLocale::comma(), 1, 0), -1);
        // No type selected: the dialog comes first, then nothing happens.
        m_ui.files.enqueue(fixture("dishes.ods"));
        QCOMPARE(ImportDishes(env(), UserLocale::comma(), -1, -1), -1);
        QCOMPARE(dishNames(1).size(), 2);
        // A type without a selected dish (or without dishes) is enough.
        m_data.TipList[0].Bludi.clear();
        m_ui.files.enqueue(fixture("dishes.ods"));
        QCOMPARE(ImportDishes(env(), UserLocale::comma(), 0, -1), 0);
        QCOMPARE(dishNames(0).size(), 3);
        // In server mode the catalogue is not edited here.
        m_data.cfg.NetworkMode = 2;
        m_ui.clear();
        m_ui.files.enqueue(fixture("dishes.ods"));
        QCOMPARE(ImportDishes(env(), UserLocale::comma(), 1, 0), -1);
        QVERIFY(m_ui.fileTitles.isEmpty());
        QCOMPARE(dishNames(1).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheetImport)
#include "tst_spreadsheetimport.moc"
