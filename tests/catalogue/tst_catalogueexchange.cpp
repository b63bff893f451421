// The catalogue exchanged with a spreadsheet: CSV written and read as RFC 4180 says, a round trip
// into an empty catalogue, and the plan of an import (added, changed, left alone, bad rows).

#include "catalogue/catalogueexchange.h"
#include "support/exchangefixture.h"
#include "support/scriptedui.h"
#include "support/testlines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <quazip.h>
#include <quazipfile.h>

using namespace pavrel;

namespace {

using Texts = std::initializer_list<std::initializer_list<const char*>>;

// Turns nested C-string lists into rows of QStrings, decoding each field as UTF-8 so the Cyrillic
// literals below come through intact; row and field order stay as written, and an empty inner list
// becomes an empty row.
QList<QStringList> rowsOf(Texts rows)
{
    QList<QStringList> out;
    for (const auto& row : rows) {
        QStringList fields;
        for (const char* field : row)
            fields.append(QString::fromUtf8(field));
        out.append(fields);
    }
    return out;
}

// Builds a sheet the way a file would arrive: the rows are written with csvBytes and read back by
// parseCsv with ExchangeColumnCount columns, so the planning tests see the cells an imported CSV
// gives.
WorkbookSheet sheetOf(Texts rows)
{
    const WorkbookReadResult read = pavrel::parseCsv(csvBytes(rowsOf(rows)), ExchangeColumnCount);
    return read.sheet;
}

} // namespace

// Every test reads titles, column names and messages through m_texts; the expected strings below
// are the Russian forms it produces.
class TestCatalogueExchange : public QObject
{
    Q_OBJECT

    RussianTexts m_texts;

private slots:
    // Runs the round trip twice, once with a decimal comma and once with a decimal point, so both
    // number forms must survive export and import.
    void roundTripThroughCsv_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::newRow("decimal comma") << true;
        QTest::newRow("decimal point") << false;
    }

    // Export, then import into an empty catalogue: the same catalogue, ticked, with its units.
    void roundTripThroughCsv()
    {
        // The file has a Cyrillic name; writeCatalogueCsv reports success by returning an empty
        // string, so any message it returns fails the comparison.
        QFETCH(bool, comma);
        const UserLocale locale = comma ? UserLocale::comma() : UserLocale::point();
        QTemporaryDir dir;
        const AppData source = catalogueData(dir.path());
        const QString path = QDir(dir.path()).filePath(QStringLiteral("каталог.csv"));
        QCOMPARE(writeCatalogueCsv(path, source, m_texts, locale), QString());

        // The target starts with no catalogue and the same program folder as the source;
        // readExchangeSheet must then read the written file back without error.
        AppData target;
        target.setProgramDir(dir.path());
        const WorkbookReadResult read = readExchangeSheet(path);
        QCOMPARE(read.error, WorkbookError::None);
        // Against an empty catalogue nothing can match, so all four dishes count as added, both
        // types are new, and both units, г and мл, appear in newUnits in that order.
        const ExchangePlan plan = planCatalogueImport(target, read.sheet, m_texts, locale);
        QVERIFY(plan.badRows.isEmpty());
        QCOMPARE(plan.added, 4);
        QCOMPARE(plan.types.size(), 2);
        QCOMPARE(plan.newUnits, (QStringList{QStringLiteral("г"), QStringLiteral("мл")}));
        applyCatalogueImport(target, plan);
        QVERIFY(target.saveState.isModified());

        QString why;
        // sameRows compares the row form of both catalogues and, on a mismatch, leaves a
        // description in why for QVERIFY2 to print.
        QVERIFY2(sameRows(catalogueRows(source), catalogueRows(target), why), qPrintable(why));
        QCOMPARE(target.catalogue.tipList().at(1).Naim_Tip, source.catalogue.tipList().at(1).Naim_Tip);
        // 0.1 + 0.2 is 0.30000000000000004 as a double, not 0.3; the exact comparison shows the
        // export writes enough digits for the same double to come back.
        QCOMPARE(target.catalogue.tipList().at(0).Bludi.at(1).Porciy, 0.1 + 0.2);
        // The photo in the photo folder travels by its bare name and means the same file.
        QCOMPARE(target.catalogue.tipList().at(0).Bludi.at(0).Foto, QStringLiteral("45123_B.jpg"));
        // A photo outside the photo folder keeps its full path through the round trip.
        QCOMPARE(target.catalogue.tipList().at(0).Bludi.at(2).Foto, QStringLiteral("/elsewhere/щи.jpg"));
        // Every imported type, dish and composition line must arrive ticked: Tip_Isp, Blud_Isp and
        // V_Menu all set.
        for (const AListTip& tip : target.catalogue.tipList()) {
            QVERIFY(tip.Tip_Isp);
            for (const AListBl& b : tip.Bludi) {
                QVERIFY(b.Blud_Isp);
                for (const AListKart& k : *b.Kart)
                    QVERIFY(k.V_Menu);
            }
        }
        // The unit list must read г, мл and then one entry with an empty name, in that order.
        QStringList units;
        for (const AListEdIzm& u : target.catalogue.edIzmList())
            units << u.Naim_ED;
        QCOMPARE(units, (QStringList{QStringLiteral("г"), QStringLiteral("мл"), QString()}));

        // The same file again changes nothing.
        const ExchangePlan again = planCatalogueImport(target, read.sheet, m_texts, locale);
        // The sheet already applied now matches every dish, so all four count as same, hasChanges
        // is false and no unit is new a second time.
        QCOMPARE(again.same, 4);
        QVERIFY(!again.hasChanges());
        QVERIFY(again.newUnits.isEmpty());
    }

    // Shows the form csvBytes writes: a UTF-8 byte-order mark first, ';' between fields, quotes
    // around a field holding ';', a quote or a line break, inner quotes doubled, plain and empty
    // fields left bare, and CRLF after the record.
    void csvText()
    {
        const QByteArray bytes = csvBytes({{QStringLiteral("a;b"), QStringLiteral("say \"hi\""), QStringLiteral("x\ny"),
                                            QStringLiteral("plain"), QString()}});
        QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF\"a;b\";\"say \"\"hi\"\"\";\"x\ny\";plain;\r\n"));
    }

    void parseCsv_data()
    {
        // Each case gives the raw bytes, the expected WorkbookError as an int, and the expected
        // text of the first three columns of every row; a refused input expects no rows at all.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::addColumn<QList<QStringList>>("rows"); // the first three columns of each row

        const int ok = int(WorkbookError::None);
        // Inside quotes the separator and a CRLF stay in the field, and a doubled quote reads as
        // one quote.
        QTest::newRow("quoted separator, quote, CRLF")
            << QByteArray("\"a;1\";\"he said \"\"no\"\"\";\"two\r\nlines\"\r\nb;c;d\r\n") << ok
            << rowsOf({{"a;1", "he said \"no\"", "two\r\nlines"}, {"b", "c", "d"}});
        // A bare LF also ends a record and a leading byte-order mark is dropped; columns a row
        // lacks read as empty strings, so "q" gives q, "", "".
        QTest::newRow("LF, byte-order mark, empty fields")
            << QByteArray("\xEF\xBB\xBF;x;\nq\n") << ok << rowsOf({{"", "x", ""}, {"q", "", ""}});
        // Here ',' separates the fields, and the quoted field keeps its comma as text.
        QTest::newRow("comma file") << QByteArray("Type,Name,Portion\n\"Soups, hot\",Borscht,350") << ok
                                    << rowsOf({{"Type", "Name", "Portion"}, {"Soups, hot", "Borscht", "350"}});
        // An empty line still counts as a row of empty fields, so later rows keep the numbers they
        // have in the file: "b" is row 3.
        QTest::newRow("blank record keeps row numbers")
            << QByteArray("a\n\nb\n") << ok << rowsOf({{"a", "", ""}, {"", "", ""}, {"b", "", ""}});
        QTest::newRow("Cyrillic") << QByteArray("Супы;Щи\n") << ok << rowsOf({{"Супы", "Щи", ""}});
        // A quote opened but never closed makes the whole file Damaged rather than giving a
        // partial sheet.
        QTest::newRow("quote left open") << QByteArray("a;\"b\nc\n") << int(WorkbookError::Damaged)
                                         << QList<QStringList>();
        QTest::newRow("not UTF-8") << QByteArray("\xD1\xF3\xEF\xFB;x\n") << int(WorkbookError::Damaged)
                                   << QList<QStringList>();
        // These limit cases depend on the small limits set in parseCsv: 40 characters exceed the
        // 30-character field limit, six lines exceed the five-row limit, and 200 bytes exceed the
        // 100-byte file limit.
        QTest::newRow("field too long") << QByteArray(40, 'x') << int(WorkbookError::TextTooLong)
                                        << QList<QStringList>();
        QTest::newRow("too many rows") << QByteArray("a\nb\nc\nd\ne\nf\n") << int(WorkbookError::TooManyCells)
                                       << QList<QStringList>();
        QTest::newRow("too large") << QByteArray(200, ';') << int(WorkbookError::TooLarge) << QList<QStringList>();
    }

    void parseCsv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QFETCH(QList<QStringList>, rows);
        // Tiny limits let a few bytes trip each check; cells are addressed from 1, so row r and
        // column c of the expected list are cell (r + 1, c + 1).
        WorkbookLimits limits;
        limits.maxTextLength = 30;
        limits.maxRows = 5;
        limits.maxFileBytes = 100;
        const WorkbookReadResult read = pavrel::parseCsv(bytes, 3, limits);
        QCOMPARE(int(read.error), error);
        // rowCount must match exactly, so a refused read has to come back with zero rows.
        QCOMPARE(read.sheet.rowCount(), int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 3; ++c)
                QCOMPARE(read.sheet.cell(r + 1, c + 1).text, rows.at(r).at(c));
        }
    }

    void numbers_data()
    {
        // parseExchangeNumber takes ',' or '.' as the decimal separator, spaces or no-break spaces
        // between digit groups, and an exponent; it refuses both separators together, words, two
        // points, empty text, and a value too large for a double such as 1e999.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("comma") << QStringLiteral("420,5") << 420.5 << true;
        QTest::newRow("point") << QStringLiteral("420.5") << 420.5 << true;
        QTest::newRow("groups") << QStringLiteral("1 234 567,89") << 1234567.89 << true;
        QTest::newRow("no-break groups") << QStringLiteral("1\u00A0200") << 1200.0 << true;
        QTest::newRow("exponent") << QStringLiteral("1E-7") << 1e-7 << true;
        QTest::newRow("both separators") << QStringLiteral("1.234,5") << 0.0 << false;
        QTest::newRow("words") << QStringLiteral("сто") << 0.0 << false;
        QTest::newRow("two points") << QStringLiteral("1.2.3") << 0.0 << false;
        QTest::newRow("empty") << QStringLiteral("") << 0.0 << false;
        QTest::newRow("infinity") << QStringLiteral("1e999") << 0.0 << false;
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, valid);
        // Invalid text must give no value at all rather than 0, so has_value is compared first and
        // the value only when it is valid.
        const std::optional<double> parsed = parseExchangeNumber(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, value);
        // The shortest text reads back to the very same value.
        for (double v : {0.1 + 0.2, 1e-7, 1234567.89, 420.5, 100.0, 1e20})
            QCOMPARE(parseExchangeNumber(exchangeNumberText(v, QLatin1Char(','))).value_or(-1), v);
    }

    // An import into a catalogue that has dishes: what is added, changed and left alone, and
    // the rows it skips; applying it deletes nothing.
    void planAndApply()
    {
        // The catalogue: one type, Супы, with Борщ (portion 350 г, price 400, composition свёкла
        // and сметана), Уха and Солянка, and a unit list holding only г.
        AppData d;
        d.catalogue.editTipList() = {fixtureType(
            QStringLiteral("Супы"), {fixtureDish(QStringLiteral("Борщ"), 350, QStringLiteral("г"), 400, 0,
                                                 {QStringLiteral("свёкла"), QStringLiteral("сметана")}),
                                     fixtureDish(QStringLiteral("Уха"), 300, QStringLiteral("г"), 300, 0),
                                     fixtureDish(QStringLiteral("Солянка"), 300, QStringLiteral("г"), 450, 0)})};
        // Unticking the first composition line lets the checks after applying show that a line
        // kept by name keeps its tick.
        d.catalogue.editTipList()[0].Bludi[0].Kart->first().V_Menu = false;
        d.catalogue.editEdIzmList() = {AListEdIzm{0, QStringLiteral("г")}};
        // A requisition line shares the borscht's composition.
        const SharedKart shared = d.catalogue.editTipList()[0].Bludi[0].Kart;

        // Row 1 is the title; row 2 changes Борщ's price and composition; row 3 matches Уха once
        // its spaces are trimmed; row 4 is blank and skipped without a report; row 5 adds Морс;
        // rows 6 to 12 are each refused for the reason listed below.
        const WorkbookSheet sheet = sheetOf({
            {"Тип блюд", "Наименование", "Порция", "Ед. измерения", "Цена", "Ответственный", "Состав", "Фото"},
            {"Супы", "Борщ", "350", "г", "420,5", "Кухня", "свёкла; укроп", ""},
            {"Супы", " Уха ", "300", "г", "300", "0", "", ""},
            {"", "", "", "", "", "", "", ""},
            {"Напитки", "Морс", "0,5", "л", "120", "Bartender", "клюква", "морс.jpg"},
            {"Напитки", "", "1", "", "1", "", "", ""},
            {"", "Чай", "1", "", "1", "", "", ""},
            {"Напитки", "Квас", "много", "л", "1", "", "", ""},
            {"Напитки", "Сок", "1", "л", "-5", "", "", ""},
            {"Напитки", "Кофе", "1", "", "1", "Повар", "", ""},
            {"Напитки", "Морс", "1", "", "1", "", "", ""},
            {"Супы ", "Щи", "", "", "", "", "", ""},
        });
        // Seven bad rows plus one each of added, changed and same: Супы maps to the existing type
        // at index 0, Напитки is a new type with index -1, and л is the only unit the catalogue
        // lacks.
        const ExchangePlan plan = planCatalogueImport(d, sheet, m_texts, UserLocale::comma());
        QCOMPARE(plan.added, 1);
        QCOMPARE(plan.changed, 1);
        QCOMPARE(plan.same, 1);
        QCOMPARE(plan.types.size(), 2);
        QCOMPARE(plan.types.at(0).typeIndex, 0);
        QCOMPARE(plan.types.at(1).typeIndex, -1);
        QCOMPARE(plan.newUnits, QStringList{QStringLiteral("л")});
        // Changes are listed in column order, price before composition; a composition reads as its
        // product names joined by "; ", so the old one is "свёкла; сметана".
        const ExchangeDish& borscht = plan.types.at(0).dishes.at(0);
        QCOMPARE(borscht.kind, ExchangeDish::Changed);
        QCOMPARE(borscht.changes.size(), 2);
        QCOMPARE(borscht.changes.at(0).column, int(ExPrice));
        QCOMPARE(borscht.changes.at(0).before, QStringLiteral("400"));
        QCOMPARE(borscht.changes.at(0).after, QStringLiteral("420,5"));
        QCOMPARE(borscht.changes.at(1).before, QStringLiteral("свёкла; сметана"));

        // Bad rows are numbered as rows of the sheet, title included; row 11 repeats Морс from row
        // 5, so the later duplicate is skipped and the first kept, and "0" passes as a section for
        // Уха while "Повар" does not.
        QStringList bad;
        for (const ExchangeBadRow& row : plan.badRows)
            bad << exchangeBadRowText(row, m_texts);
        QCOMPARE(bad, (QStringList{
                          QStringLiteral("Строка 6 пропущена: Наименование: нет значения"),
                          QStringLiteral("Строка 7 пропущена: Тип блюд: нет значения"),
                          QStringLiteral("Строка 8 пропущена: Порция: неверное значение «много»"),
                          QStringLiteral("Строка 9 пропущена: Цена: неверное значение «-5»"),
                          QStringLiteral("Строка 10 пропущена: Ответственный: неверное значение «Повар»"),
                          QStringLiteral("Строка 11 пропущена: повторяет строку 5"),
                          QStringLiteral("Строка 12 пропущена: Порция: нет значения"),
                      }));
        QCOMPARE(exchangeSummaryText(plan, m_texts),
                 QStringLiteral("Добавится: 1, изменится: 1, без изменений: 1, пропущено строк: 7"));

        // Applying adds and updates but deletes nothing: Солянка, absent from the sheet, stays as
        // the third soup, and Борщ gets price 420.5.
        applyCatalogueImport(d, plan);
        QVERIFY(d.saveState.isModified());
        QCOMPARE(d.catalogue.tipList().size(), 2);
        const QList<AListBl>& soups = d.catalogue.tipList().at(0).Bludi;
        QCOMPARE(soups.size(), 3); // the solyanka, not in the sheet, stays
        QCOMPARE(soups.at(0).Cena, 420.5);
        QCOMPARE(soups.at(2).Naim_Bl, QStringLiteral("Солянка"));
        // The list the requisition line shares now reads the new lines; the kept one keeps its tick.
        QCOMPARE(soups.at(0).Kart, shared);
        QCOMPARE(shared->size(), 2);
        QCOMPARE(shared->at(0).Prod, QStringLiteral("свёкла"));
        QVERIFY(!shared->at(0).V_Menu);
        QVERIFY(shared->at(1).V_Menu);
        // The new type and dish arrive ticked; "Bartender" is read as section 1, "0,5" as 0.5
        // under the comma locale, the photo name is kept as written, and л is appended after г.
        const AListTip& drinks = d.catalogue.tipList().at(1);
        QCOMPARE(drinks.Naim_Tip, QStringLiteral("Напитки"));
        QVERIFY(drinks.Tip_Isp);
        QCOMPARE(drinks.Bludi.size(), 1);
        QCOMPARE(drinks.Bludi.at(0).Otvets, quint8(1)); // "Bartender" from the English table
        QCOMPARE(drinks.Bludi.at(0).Porciy, 0.5);
        QCOMPARE(drinks.Bludi.at(0).Foto, QStringLiteral("морс.jpg"));
        QCOMPARE(d.catalogue.edIzmList().size(), 2);
        QCOMPARE(d.catalogue.edIzmList().at(1).Naim_ED, QStringLiteral("л"));
    }

    // A first row whose portion is a number is a dish, not a title; a plan without changes
    // changes nothing.
    void withoutTitleRow()
    {
        // With no title row the first row counts as a dish because its portion cell holds a
        // number, so the added dish is row 1 of the sheet.
        AppData d;
        const ExchangePlan plan =
            planCatalogueImport(d, sheetOf({{"Супы", "Щи", "300"}}), m_texts, UserLocale::comma());
        QCOMPARE(plan.added, 1);
        QCOMPARE(plan.types.at(0).dishes.at(0).row, 1);

        // A sheet holding just the titles plans nothing, and applying that empty plan neither
        // marks the data modified nor creates a type.
        const ExchangePlan titleOnly =
            planCatalogueImport(d, pavrel::parseCsv(csvBytes({exchangeTitles(m_texts)}), ExchangeColumnCount).sheet,
                                m_texts, UserLocale::comma());
        QVERIFY(!titleOnly.hasChanges());
        applyCatalogueImport(d, titleOnly);
        QVERIFY(!d.saveState.isModified());
        QVERIFY(d.catalogue.tipList().isEmpty());
    }

    // An OpenDocument sheet as an office suite saves it: number cells, a line break as two
    // paragraphs, a row repeated, and a title row in English.
    void odsSheet()
    {
        // The workbook is built by hand as a zip holding a mimetype part and content.xml; its
        // second row carries a repeat count of 2, so it yields two identical rows.
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("catalogue.ods"));
        const QByteArray rows =
            "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Type</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"string\"><text:p>Name</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"string\"><text:p>Portion</text:p></table:table-cell>"
            "</table:table-row>"
            "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell office:value-type=\"string\">"
            "<text:p>Супы</text:p></table:table-cell><table:table-cell office:value-type=\"string\">"
            "<text:p>Уха</text:p><text:p>по-царски</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"float\" office:value=\"0.30000000000000004\"><text:p>0,3</text:p>"
            "</table:table-cell><table:table-cell/><table:table-cell office:value-type=\"float\" "
            "office:value=\"420.5\">"
            "<text:p>420,50</text:p></table:table-cell><table:table-cell office:value-type=\"string\">"
            "<text:p>Waiter</text:p></table:table-cell></table:table-row>";
        QuaZip zip(path);
        QVERIFY(zip.open(QuaZip::mdCreate));
        const QList<std::pair<QString, QByteArray>> parts = {
            {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
            {QStringLiteral("content.xml"),
             "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
             "<table:table table:name=\"T\">" +
                 rows + "</table:table></office:spreadsheet></office:body></office:document-content>"}};
        for (const auto& [name, bytes] : parts) {
            QuaZipFile file(&zip);
            QVERIFY(file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
            file.write(bytes);
            file.close();
        }
        zip.close();

        const WorkbookReadResult read = readExchangeSheet(path);
        QCOMPARE(read.error, WorkbookError::None);
        AppData d;
        const ExchangePlan plan = planCatalogueImport(d, read.sheet, m_texts, UserLocale::comma());
        // The English titles count as a title row, so only one dish is added and its repeat is the
        // one bad row.
        QCOMPARE(plan.added, 1);
        QCOMPARE(plan.badRows.size(), 1);
        QCOMPARE(plan.badRows.at(0).reason, ExchangeBadRow::Repeats);
        // The name's two paragraphs join with '\n'; portion and price come from office:value
        // rather than the displayed "0,3" and "420,50"; the self-closed cell leaves the unit
        // blank; "Waiter" is read as section 2.
        const ExchangeRow& row = plan.types.at(0).dishes.at(0).values;
        QCOMPARE(row.name, QStringLiteral("Уха\nпо-царски"));
        QCOMPARE(row.portion, 0.1 + 0.2);
        QCOMPARE(row.price, 420.5);
        QCOMPARE(row.section, quint8(2));
    }

    // The file dialog, a file that cannot be read, and the database's read-only mode.
    void chooseFile()
    {
        // No file is queued, so the scripted dialog answers with nothing and no plan comes back;
        // the dialog's title is still recorded as the import command's text.
        QTemporaryDir dir;
        AppData d;
        d.setProgramDir(dir.path());
        ScriptedUi ui;
        const CatalogueEnv env{d, ui, m_texts};
        QVERIFY(!chooseCatalogueImport(env, UserLocale::comma()));
        QCOMPARE(ui.fileTitles, QStringList{m_texts.UiText(exchangelines::ImportCommand)});

        // A file with a quote left open cannot be read: no plan, and one message that names the
        // file and then gives the reason text.
        const QString broken = QDir(dir.path()).filePath(QStringLiteral("broken.csv"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a;\"open quote\n");
        file.close();
        ui.files.enqueue(broken);
        QVERIFY(!chooseCatalogueImport(env, UserLocale::comma()));
        QCOMPARE(ui.shownTexts(), QStringList{QStringLiteral("Не удалось прочитать книгу broken.csv. ") +
                                              m_texts.UiText(testline::kNotAWorkbook)});

        // A valid file with the title row and one dish yields a plan that adds that dish.
        QFile good(QDir(dir.path()).filePath(QStringLiteral("good.csv")));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(csvBytes(QList<QStringList>{exchangeTitles(m_texts)} + rowsOf({{"Супы", "Щи", "300"}})));
        good.close();
        ui.files.enqueue(good.fileName());
        const std::optional<ExchangePlan> plan = chooseCatalogueImport(env, UserLocale::comma());
        QVERIFY(plan);
        QCOMPARE(plan->added, 1);

        // With NetworkMode set to 2 the import gives no plan; ui.clear() empties the recorded
        // titles first, so the empty list shows no dialog was opened.
        d.cfg.NetworkMode = 2;
        ui.clear();
        ui.files.enqueue(good.fileName());
        QVERIFY(!chooseCatalogueImport(env, UserLocale::comma()));
        QVERIFY(ui.fileTitles.isEmpty());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestCatalogueExchange)
#include "tst_catalogueexchange.moc"
