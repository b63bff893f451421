// The catalogue as an XLSX sheet: a title row, number cells for portion and price, and a round
// trip through the file into an empty catalogue that gives the same catalogue.

#include "output/documents/catalogueworkbook.h"
#include "output/sheet/workbook.h"
#include "support/exchangefixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;

// Both tests write with the same RussianTexts, so the titles written match the titles the import
// expects.
class TestCatalogueWorkbook : public QObject
{
    Q_OBJECT

    RussianTexts m_texts;

private slots:
    void sheetLayout()
    {
        AppData d = catalogueData(QStringLiteral("/tmp/no-such-program"));
        Workbook book;
        writeCatalogueWorkbook(book, d, m_texts);
        const Worksheet& sheet = book.activeSheet();
        // One title row and four catalogue rows, the same four that the round trip adds.
        QCOMPARE(sheet.usedRows(), 5);
        QCOMPARE(sheet.usedColumns(), int(ExchangeColumnCount));
        // cell() counts rows and columns from 1, while the Ex column indices start at 0, hence the
        // +1 on each.
        QCOMPARE(sheet.cell(1, 1)->text, QStringLiteral("Тип блюд"));
        QCOMPARE(sheet.cell(1, 8)->text, QStringLiteral("Фото"));
        QVERIFY(sheet.cell(1, 1)->format.bold);
        QVERIFY(sheet.cell(2, ExPortion + 1)->isNumber);
        QVERIFY(sheet.cell(2, ExPrice + 1)->isNumber);
        // The price is a number cell holding the point-decimal text, whatever the locale.
        QCOMPARE(sheet.cell(2, ExPrice + 1)->text, QStringLiteral("420.5"));
        QCOMPARE(sheet.cell(2, ExSection + 1)->text, QStringLiteral("Кухня"));
        // Composition is written as it stands, with quotes and runs of spaces kept.
        QCOMPARE(sheet.cell(2, ExComposition + 1)->text, QStringLiteral("свёкла 80 г; сметана \"20%\";   укроп  "));
        QCOMPARE(sheet.cell(2, ExPhoto + 1)->text, QStringLiteral("45123_B.jpg"));
        QVERIFY(!sheet.cell(4, ExName + 1)->isNumber);
    }

    void roundTrip()
    {
        QTemporaryDir dir;
        const AppData source = catalogueData(dir.path());
        const QString path = QDir(dir.path()).filePath(QStringLiteral("каталог.xlsx"));
        // An empty string means the save succeeded.
        QCOMPARE(saveCatalogueWorkbook(path, source, m_texts), QString());

        const WorkbookReadResult read = readExchangeSheet(path);
        QCOMPARE(read.error, WorkbookError::None);
        QCOMPARE(read.sheet.cell(2, ExPrice + 1).kind, WorkbookCell::Kind::Number);
        AppData target;
        target.setProgramDir(dir.path());
        // The file is imported into an empty catalogue under the comma locale.
        const ExchangePlan plan = planCatalogueImport(target, read.sheet, m_texts, UserLocale::comma());
        QVERIFY(plan.badRows.isEmpty());
        QCOMPARE(plan.added, 4);
        applyCatalogueImport(target, plan);
        QString why;
        QVERIFY2(sameRows(catalogueRows(source), catalogueRows(target), why), qPrintable(why));
        QCOMPARE(target.catalogue.tipList().at(1).Naim_Tip, source.catalogue.tipList().at(1).Naim_Tip);
        // A second plan over the now-imported catalogue with the point locale must find nothing to
        // change, so the number cells read alike under either decimal separator.
        QVERIFY(!planCatalogueImport(target, read.sheet, m_texts, UserLocale::point()).hasChanges());

        // A file that cannot be written is reported and nothing is left behind.
        const QString blocked = QDir(dir.path()).filePath(QStringLiteral("missing/каталог.xlsx"));
        // The parent directory does not exist: an error text comes back and no file appears.
        QVERIFY(!saveCatalogueWorkbook(blocked, source, m_texts).isEmpty());
        QVERIFY(!QFileInfo::exists(blocked));
    }
};

QTEST_MAIN(TestCatalogueWorkbook)
#include "tst_catalogueworkbook.moc"
