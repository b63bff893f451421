// The decorated menus built from small catalogues and read back from the DOCX and the page
// queries of the layout.

#include "data/appdata.h"
#include "output/documents/decoratedmenu.h"
#include "output/documents/simplemenu.h"
#include "output/docxtext.h"
#include "output/word/worddocument.h"
#include "output/word/wordprimitives.h"
#include "support/fixedtexts.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace pavrel;

namespace {

// --- what the DOCX says ---

using docx::Body;
using docx::Paragraph;
using docx::Run;

// On a save failure the error is printed and docx::read gets empty bytes, so the returned Body has
// ok false and no content.
Body readDocx(const WordDocument& doc)
{
    QString error;
    const QByteArray bytes = doc.docxBytes(&error);
    if (bytes.isEmpty())
        qWarning() << error;
    return docx::read(bytes);
}

// Keeps only non-empty paragraphs outside tables, so spacer returns do not disturb the order
// checks.
QStringList bodyTexts(const Body& b)
{
    QStringList t;
    for (const Paragraph& p : b.paras)
        if (!p.text().isEmpty())
            t << p.text();
    return t;
}

// --- the catalogue ---

AListBl dish(const QString& name, double price, const QStringList& composition = {}, const QString& foto = {})
{
    // Each dish has a 150 г portion; each composition line becomes a marked Kart entry.
    AListBl bl;
    bl.Naim_Bl = name;
    bl.Cena = price;
    bl.Porciy = 150;
    bl.Naim_ED = QStringLiteral("г");
    bl.Foto = foto;
    KartList lines;
    for (const QString& p : composition)
        lines << AListKart{0, p, true, false};
    bl.Kart = newKart(lines);
    return bl;
}

// Dish names read "<type> блюдо <n>" from 1, with prices 100, 101 and so on, so tests can find any
// dish by name.
AListTip type(const QString& name, int dishes, bool marked = true)
{
    AListTip tip;
    tip.Naim_Tip = name;
    tip.Tip_Isp = marked;
    for (int i = 0; i < dishes; ++i)
        tip.Bludi << dish(QStringLiteral("%1 блюдо %2").arg(name).arg(i + 1), 100 + i);
    return tip;
}

// Every header and footer piece gets a distinctive value so tests can locate it on the sheets;
// gauge keeps each progress value one build reports.
class MenuFixture
{
public:
    AppData data;
    FixedTexts texts;
    UserLocale locale = UserLocale::comma();
    QList<int> gauge;

    MenuFixture()
    {
        Settings& c = data.cfg;
        c.EstName = QStringLiteral("Бар Небо");
        c.HeadMenu = QStringLiteral("МЕНЮ");
        c.MenuEndText = QStringLiteral("Приятного аппетита");
        c.SignPost1 = QStringLiteral("Директор");
        c.SignName1 = QStringLiteral("Иванов И.И.");
        c.MenuDateFrom = toDateTimeReal(QDateTime(QDate(2026, 12, 14), QTime()));
        c.MenuDateTo = toDateTimeReal(QDateTime(QDate(2026, 12, 21), QTime()));
        texts.lines.insert(664, QStringLiteral("УТВЕРЖДАЮ"));
        texts.lines.insert(665, QStringLiteral("Количество колонок в меню меньше двух"));
        texts.lines.insert(1438, QStringLiteral("В меню нет отмеченных блюд"));
    }

    MenuBuildResult build(WordDocument& doc, DecoratedMenuKind kind = DecoratedMenuKind::Colourful)
    {
        // Cleared per build, so the progress checks see only the last build.
        gauge.clear();
        MenuEnv env{
            data, texts, locale, QDate(2026, 12, 14), QStringLiteral("dd.MM.yyyy"), [this](int v) { gauge << v; }};
        return buildDecoratedMenu(doc, kind, env);
    }
};

// Page of the first occurrence of a text, 0 when it is not in the document.
int pageOf(WordDocument& doc, const QString& text)
{
    // The selection is moved to the start so find searches the whole document and always returns
    // the first occurrence.
    doc.setSelection(0, 0);
    return doc.find(text) ? doc.pageOfPosition(doc.selectionStart()) : 0;
}

int pageOfCell(const WordDocument& doc, int table, int column, int row)
{
    int start = 0, end = 0;
    // Table, column and row are passed straight to cellRange; in the calls below they count from
    // 1, with row 1 the titles.
    return doc.cellRange(table, column, row, &start, &end) ? doc.pageOfPosition(start) : 0;
}

int occurrences(const WordDocument& doc, const QString& text)
{
    // Paragraphs end in '\r' in this text, so a search such as "Супы\r" matches only a paragraph
    // that ends with that word.
    return int(doc.text().count(text));
}

} // namespace

class TestDecoratedMenu : public QObject
{
    Q_OBJECT

private slots:
    void twoColumnsWithoutTitles();
    void columnWidths_data();
    void columnWidths();
    void unmarkedDishesAddNothing();
    void blockMovesWholeToNextSheet();
    void blockLongerThanSheetWrittenAfterOneRetry();
    void sheetModeEachTypeOnItsSheet();
    void fillerGivesUpOnNearlyEmptySheet_data();
    void fillerGivesUpOnNearlyEmptySheet();
    void styleByteFifteen();
    void compositionJoined_data();
    void compositionJoined();
    void approvalBlock();
    void refusals();
    void illustratedPhotos();
    void illustratedTypeWithoutPhotos();
    void officeSuiteKeepsTypesOnTheirSheets();
    void longFirstBlockKeepsItsSheet_data();
    void longFirstBlockKeepsItsSheet();
    void rowWithoutPhotoAsTallAsText();
    void everyMenuPricesAlike_data();
    void everyMenuPricesAlike();
};

void TestDecoratedMenu::twoColumnsWithoutTitles()
{
    MenuFixture f;
    Settings& c = f.data.cfg;
    c.MenuShowComposition = false;
    c.MenuShowPortion = false;
    c.MenuColumnTitlesOn = false;
    c.MenuColWidthPortion = 71; // half of it truncated
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 3);
    WordDocument doc;
    const MenuBuildResult r = f.build(doc);
    QVERIFY(r.produced);
    QVERIFY(doc.error().isEmpty());
    const Body b = readDocx(doc);
    QCOMPARE(b.tables.size(), 1);
    const docx::Table& t = b.tables[0];
    QCOMPARE(t.grid.size(), 2);
    QCOMPARE(t.rows.size(), 3);
    QCOMPARE(t.rows[0].cells[0].text(), QStringLiteral("Салаты блюдо 1"));
    // Prices show two decimals: 100 gives "100.00".
    QCOMPARE(t.rows[0].cells[1].text(), QStringLiteral("100.00"));
    QCOMPARE(t.rows[2].cells[1].text(), QStringLiteral("102.00"));
    QCOMPARE(t.rows[0].height, 40.0); // fixed dish row height
    // The name column takes the switched-off composition's 250 plus 35, the truncated half of the
    // portion's 71, while the price column stays at 70.
    QCOMPARE(t.grid[0], 180.0 + 250 + 35);
    QCOMPARE(t.grid[1], 70.0);
    QVERIFY(!t.borders);
    // Header and footer once, in order.
    QCOMPARE(bodyTexts(b),
             QStringList({QStringLiteral("Бар Небо"), QStringLiteral("МЕНЮ"), QStringLiteral("Салаты"),
                          QStringLiteral("Приятного аппетита"), QStringLiteral("Директор______________Иванов И.И."),
                          QStringLiteral("14.12.2026 - 21.12.2026")}));
    // Four reports: the opening 0 and one for each of the three dishes, with the last at 99 or
    // more.
    QVERIFY(f.gauge.size() == 4 && f.gauge.first() == 0 && f.gauge.last() >= 99);
}

void TestDecoratedMenu::columnWidths_data()
{
    QTest::addColumn<bool>("illustrated");
    QTest::addColumn<QString>("off"); // switched-off columns: n name, c composition, p portion, r price
    QTest::addColumn<bool>("imagesLeft");
    QTest::addColumn<bool>("join");
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<QStringList>("titles");
    // N 180, C 250, P 71, Pr 91, S 100.
    const QStringList all{QStringLiteral("НАИМЕНОВАНИЕ"), QStringLiteral("СОСТАВ"), QStringLiteral("ВЫХОД"),
                          QStringLiteral("ЦЕНА")};
    QTest::newRow("all on") << false << "" << true << false << QList<double>{180, 250, 71, 91} << all;
    // The composition's 250 goes to the name: 180 + 250 = 430.
    QTest::newRow("composition off") << false << "c" << true << false << QList<double>{430, 71, 91}
                                     << QStringList{QStringLiteral("НАИМЕНОВАНИЕ"), QStringLiteral("ВЫХОД"),
                                                    QStringLiteral("ЦЕНА")};
    // With the name off, the composition takes the name's 180 instead: 430.
    QTest::newRow("name off") << false << "n" << true << false << QList<double>{430, 71, 91}
                              << QStringList{QStringLiteral("СОСТАВ"), QStringLiteral("ВЫХОД"), QStringLiteral("ЦЕНА")};
    QTest::newRow("portion and price off")
        << false << "pr" << true << false << QList<double>{180 + 35 + 45, 250 + 35 + 45}
        << QStringList{QStringLiteral("НАИМЕНОВАНИЕ"), QStringLiteral("СОСТАВ")};
    // Joining puts the composition inside the name column: same 430 as switching it off, but one
    // title.
    QTest::newRow("merged") << false << "" << true << true << QList<double>{430, 71, 91}
                            << QStringList{QStringLiteral("НАИМЕНОВАНИЕ"), QStringLiteral("ВЫХОД"),
                                           QStringLiteral("ЦЕНА")};
    // Illustrated: a 100-wide image column and a name column of 180 + 250 - 100 = 330, since the
    // composition is never a column there.
    QTest::newRow("images left") << true << "" << true << false << QList<double>{100, 330, 71, 91}
                                 << QStringList{QStringLiteral("ИЗОБРАЖЕНИЕ"), QStringLiteral("НАИМЕНОВАНИЕ"),
                                                QStringLiteral("ВЫХОД"), QStringLiteral("ЦЕНА")};
    QTest::newRow("images right") << true << "" << false << false << QList<double>{330, 71, 91, 100}
                                  << QStringList{QStringLiteral("НАИМЕНОВАНИЕ"), QStringLiteral("ВЫХОД"),
                                                 QStringLiteral("ЦЕНА"), QStringLiteral("ИЗОБРАЖЕНИЕ")};
    // The portion's 71 splits 35 and 35 between its neighbours: the name gets 365 and the price
    // 126.
    QTest::newRow("images, portion off") << true << "p" << true << false << QList<double>{100, 365, 126}
                                         << QStringList{QStringLiteral("ИЗОБРАЖЕНИЕ"), QStringLiteral("НАИМЕНОВАНИЕ"),
                                                        QStringLiteral("ЦЕНА")};
    // With the name off, its 330 splits 165 and 165 between portion and price.
    QTest::newRow("images, name off") << true << "n" << false << false << QList<double>{71 + 165, 91 + 165, 100}
                                      << QStringList{QStringLiteral("ВЫХОД"), QStringLiteral("ЦЕНА"),
                                                     QStringLiteral("ИЗОБРАЖЕНИЕ")};
    // The price's 91 splits 45 to the name (375) and 45 to the portion (116).
    QTest::newRow("images, price off") << true << "r" << true << false << QList<double>{100, 375, 116}
                                       << QStringList{QStringLiteral("ИЗОБРАЖЕНИЕ"), QStringLiteral("НАИМЕНОВАНИЕ"),
                                                      QStringLiteral("ВЫХОД")};
}

void TestDecoratedMenu::columnWidths()
{
    QFETCH(bool, illustrated);
    QFETCH(QString, off);
    QFETCH(bool, imagesLeft);
    QFETCH(bool, join);
    QFETCH(QList<double>, widths);
    QFETCH(QStringList, titles);
    MenuFixture f;
    Settings& c = f.data.cfg;
    c.MenuColWidthPortion = 71;
    c.MenuColWidthPrice = 91;
    c.MenuShowName = !off.contains(QLatin1Char('n'));
    c.MenuShowComposition = !off.contains(QLatin1Char('c'));
    c.MenuShowPortion = !off.contains(QLatin1Char('p'));
    c.MenuShowPrice = !off.contains(QLatin1Char('r'));
    c.MenuImagesLeft = imagesLeft;
    c.MenuJoinComposition = join;
    QTemporaryDir photos;
    // A real image file, so the illustrated rows carry a photo and reach their 100-point height.
    f.data.FotoDir = photos.path();
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(photos.filePath(QStringLiteral("a.png"))));
    // Two composition lines for one dish: d < c.
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 0) << type(QStringLiteral("Супы"), 0, false);
    // One marked type with one dish; the unmarked Супы adds no block, so exactly one table is
    // built.
    f.data.catalogue.editTipList()[0].Bludi
        << dish(QStringLiteral("Оливье"), 10, {QStringLiteral("картофель"), QStringLiteral("горошек")},
                QStringLiteral("a.png"));
    WordDocument doc;
    QVERIFY(f.build(doc, illustrated ? DecoratedMenuKind::Illustrated : DecoratedMenuKind::Colourful).produced);
    const Body b = readDocx(doc);
    QCOMPARE(b.tables.size(), 1);
    QCOMPARE(b.tables[0].grid, widths);
    // The title row plus one dish row.
    QCOMPARE(b.tables[0].rows.size(), 2);
    QStringList heads;
    for (const docx::Cell& cell : b.tables[0].rows[0].cells)
        heads << cell.text();
    QCOMPARE(heads, titles);
    // Title rows are 20 points; dish rows 100 with photos and 40 without.
    QCOMPARE(b.tables[0].rows[0].height, 20.0);
    QCOMPARE(b.tables[0].rows[1].height, illustrated ? 100.0 : 40.0);
}

void TestDecoratedMenu::unmarkedDishesAddNothing()
{
    MenuFixture f;
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 2) << type(QStringLiteral("Супы"), 2)
                                   << type(QStringLiteral("Десерты"), 2);
    // Every dish of the middle type is unmarked but the type itself stays marked.
    for (AListBl& bl : f.data.catalogue.editTipList()[1].Bludi)
        bl.Blud_Isp = false;
    WordDocument withType;
    QVERIFY(f.build(withType).produced);
    f.data.catalogue.editTipList()[1].Tip_Isp = false;
    WordDocument withoutType;
    QVERIFY(f.build(withoutType).produced);
    // A marked type whose dishes are all unmarked must give the same text as an unmarked type: no
    // heading, no table.
    QCOMPARE(withType.text(), withoutType.text());
    QCOMPARE(withType.tableCount(), 2);
    QCOMPARE(occurrences(withType, QStringLiteral("Супы")), 0);
}

void TestDecoratedMenu::blockMovesWholeToNextSheet()
{
    MenuFixture f;
    // 10 rows of 40 points each: one type fits a sheet, two do not.
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 10) << type(QStringLiteral("Супы"), 10);
    WordDocument doc;
    QVERIFY(f.build(doc).produced);
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.tableCount(), 2);
    // The second type's heading is written once; no copy stays behind on sheet 1.
    QCOMPARE(occurrences(doc, QStringLiteral("Супы\r")), 1);
    // Sheet 1: header, the first type, the footer that closed it.
    QCOMPARE(pageOf(doc, QStringLiteral("Салаты блюдо 10")), 1);
    QCOMPARE(pageOf(doc, QStringLiteral("Приятного аппетита")), 1);
    QCOMPARE(pageOf(doc, QStringLiteral("Директор____")), 1);
    // Sheet 2: the header again and the whole second type.
    doc.setSelection(0, 0);
    QVERIFY(doc.find(QStringLiteral("Приятного аппетита")));
    doc.collapse(0);
    // The asserted page is 2, so this find must land on the repeated header, not the one at the
    // top of sheet 1.
    QVERIFY(doc.find(QStringLiteral("Бар Небо")));
    QCOMPARE(doc.pageOfPosition(doc.selectionStart()), 2);
    QCOMPARE(pageOf(doc, QStringLiteral("Супы\r")), 2);
    // First and tenth rows of the second dish table are both on sheet 2: the block moved whole.
    QCOMPARE(pageOfCell(doc, 2, 1, 1), 2);
    QCOMPARE(pageOfCell(doc, 2, 1, 10), 2);
    // The header title appears twice because the header is written again for the new sheet.
    QCOMPARE(occurrences(doc, QStringLiteral("МЕНЮ")), 2);
    // The approval block is not repeated; the DOCX starts the second sheet itself.
    const Body b = readDocx(doc);
    QCOMPARE(b.pageBreaks(), 1);
    int breakAt = -1;
    for (int i = 0; i < b.paras.size(); ++i)
        if (b.paras[i].pageBreak)
            breakAt = i;
    QVERIFY(breakAt > 0);
    // The page break sits on the repeated header's first paragraph, not on an empty one before it.
    QCOMPARE(b.paras[breakAt].text(), QStringLiteral("Бар Небо"));
    // The progress taken back for the retried block is made again.
    QCOMPARE(f.gauge.size(), 1 + 20 + 1 + 10);
    QVERIFY(f.gauge.last() >= 99);
    // Index 21 is the value taken back after the 20 first-pass reports, so it must be lower than
    // index 20.
    QVERIFY(f.gauge[21] < f.gauge[20]);
}

void TestDecoratedMenu::blockLongerThanSheetWrittenAfterOneRetry()
{
    MenuFixture f;
    // 25 dishes at 40 points each make a block longer than a sheet, so moving it to a fresh sheet
    // cannot make it fit.
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 3) << type(QStringLiteral("Горячее"), 25);
    WordDocument doc;
    QVERIFY(f.build(doc).produced);
    QCOMPARE(doc.tableCount(), 2);
    QCOMPARE(occurrences(doc, QStringLiteral("Горячее\r")), 1);
    QCOMPARE(pageOf(doc, QStringLiteral("Салаты блюдо 3")), 1);
    // The long block still moves once to sheet 2 and then runs on into sheet 3.
    QCOMPARE(pageOf(doc, QStringLiteral("Горячее\r")), 2);
    QCOMPARE(pageOfCell(doc, 2, 1, 1), 2);
    QCOMPARE(pageOfCell(doc, 2, 1, 25), 3);
    QCOMPARE(doc.rowCount(2), 26); // titles and 25 dishes
    // Three sheets: the short first type, then the long block over two.
    QCOMPARE(doc.pageCount(), 3);
    // Retried once, not again.
    QCOMPARE(occurrences(doc, QStringLiteral("МЕНЮ")), 2);
}

void TestDecoratedMenu::sheetModeEachTypeOnItsSheet()
{
    MenuFixture f;
    // One type per sheet, with the approval block on each.
    f.data.cfg.MenuTypePerPage = true;
    f.data.cfg.MenuApprovalOn = true;
    // An unmarked type at the end of the list: no sheet is started after the last marked one.
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 8) << type(QStringLiteral("Супы"), 4)
                                   << type(QStringLiteral("Десерты"), 8) << type(QStringLiteral("Напитки"), 8, false);
    WordDocument doc;
    QVERIFY(f.build(doc).produced);
    // Three sheets for three marked types; the unmarked Напитки adds none.
    QCOMPARE(doc.pageCount(), 3);
    QCOMPARE(pageOf(doc, QStringLiteral("Салаты\r")), 1);
    QCOMPARE(pageOf(doc, QStringLiteral("Супы\r")), 2);
    QCOMPARE(pageOf(doc, QStringLiteral("Десерты\r")), 3);
    // Each sheet opens with the establishment name followed by its spacer return.
    QCOMPARE(occurrences(doc, QStringLiteral("Бар Небо\r\r")), 3);
    QCOMPARE(occurrences(doc, QStringLiteral("Приятного аппетита")), 3);
    // Unlike the plain flow, the approval block repeats on every sheet here.
    QCOMPARE(occurrences(doc, QStringLiteral("УТВЕРЖДАЮ")), 3);
    QCOMPARE(occurrences(doc, QStringLiteral("14.12.2026 - 21.12.2026")), 3);
    // No returns after the last footer beyond its spacer.
    QVERIFY(doc.text().endsWith(QStringLiteral("21.12.2026\r\r\r")));
    const Body b = readDocx(doc);
    // Two breaks separate three sheets.
    QCOMPARE(b.pageBreaks(), 2);
    QCOMPARE(b.tables.size(), 6); // an approval block and a dish table per sheet
}

void TestDecoratedMenu::fillerGivesUpOnNearlyEmptySheet_data()
{
    QTest::addColumn<int>("dishes");
    QTest::addColumn<int>("pages");
    // One dish leaves so much room that filling the sheet is abandoned and Супы follows on sheet
    // 1.
    QTest::newRow("a short block leaves too much room") << 1 << 1;
    // Eight fixed-height rows fill enough that the next type starts a second sheet.
    QTest::newRow("a long block is followed by a new sheet") << 8 << 2;
}

void TestDecoratedMenu::fillerGivesUpOnNearlyEmptySheet()
{
    QFETCH(int, dishes);
    QFETCH(int, pages);
    MenuFixture f;
    Settings& c = f.data.cfg;
    c.MenuTypePerPage = true;
    // Every header and footer piece is off, so each sheet holds only dish blocks.
    c.MenuEndTextOn = c.MenuHeadSignOn = c.MenuDatesOn = c.MenuEstNameOn = c.MenuTitleOn = false;
    c.MenuColumnTitlesOn = false;
    c.MenuTopIndent = 0;
    c.MenuFixedRowHeight = dishes > 1;
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), dishes) << type(QStringLiteral("Супы"), dishes);
    WordDocument doc;
    QVERIFY(f.build(doc).produced);
    QCOMPARE(doc.pageCount(), pages);
    QCOMPARE(pageOf(doc, QStringLiteral("Супы\r")), pages);
    // The returns the filler typed are gone again when it gave up (65 would have been needed).
    if (pages == 1)
        QVERIFY(!doc.text().contains(QString(20, QLatin1Char('\r'))));
}

void TestDecoratedMenu::styleByteFifteen()
{
    MenuFixture f;
    // Slot 2 is the font of the dish name cells, as the run checks below show.
    FontSlot& name = f.data.cfg.FontSlots[2];
    name.Name = QStringLiteral("Arial");
    name.Size = 14;
    name.Color = 0x0000FF; // red as 0x00BBGGRR
    // 15 turns on bold, italic, underline and strike together; the type font's 2 gives italic
    // alone, as checked at the end.
    name.StyleBits = 15;
    name.SlotAlign = 1;
    FontSlot& typeFont = f.data.cfg.FontSlots[1];
    typeFont.Size = 18;
    typeFont.StyleBits = 2;
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 1);
    WordDocument doc;
    QVERIFY(f.build(doc).produced);
    const Body b = readDocx(doc);
    // Row 0 holds the column titles, so row 1 is the first dish and cell 0 its name.
    const Run& run = b.tables[0].rows[1].cells[0].paras[0].runs[0];
    QCOMPARE(run.text, QStringLiteral("Салаты блюдо 1"));
    QCOMPARE(run.font, QStringLiteral("Arial"));
    QCOMPARE(run.size, 14.0);
    QVERIFY(run.bold && run.italic && run.underline && run.strike);
    // 0x0000FF in the BBGGRR order is written as RRGGBB "FF0000"; case is ignored.
    QCOMPARE(run.colour.toUpper(), QStringLiteral("FF0000"));
    const Run& price = b.tables[0].rows[1].cells[3].paras[0].runs[0];
    // The price cell uses its own slot and is untouched by slot 2's style.
    QVERIFY(!price.bold && !price.italic && !price.underline && !price.strike);
    for (const Paragraph& p : b.paras)
        if (p.text() == QStringLiteral("Салаты"))
            QVERIFY(p.runs[0].italic && !p.runs[0].bold && p.runs[0].size == 18.0);
}

void TestDecoratedMenu::compositionJoined_data()
{
    QTest::addColumn<bool>("brackets");
    QTest::addColumn<bool>("newLine");
    QTest::addColumn<QStringList>("lines");
    // Brackets also capitalise the composition's first word; without them it stays lower case.
    QTest::newRow("brackets and new line")
        << true << true << QStringList{QStringLiteral("Оливье"), QStringLiteral("(Картофель, горошек)")};
    QTest::newRow("brackets") << true << false << QStringList{QStringLiteral("Оливье (Картофель, горошек)")};
    // The new line alone puts the composition in a second paragraph, without brackets or capital.
    QTest::newRow("new line") << false << true
                              << QStringList{QStringLiteral("Оливье"), QStringLiteral("картофель, горошек")};
    // Without either the blank still keeps the words apart.
    QTest::newRow("neither") << false << false << QStringList{QStringLiteral("Оливье картофель, горошек")};
}

void TestDecoratedMenu::compositionJoined()
{
    QFETCH(bool, brackets);
    QFETCH(bool, newLine);
    QFETCH(QStringList, lines);
    MenuFixture f;
    Settings& c = f.data.cfg;
    c.MenuJoinComposition = true;
    c.MenuCompositionBrackets = brackets;
    c.MenuCompositionNewLine = newLine;
    // Slot 3 is the composition's font: 8-point italic, checked on the cell's last run.
    c.FontSlots[3].Size = 8;
    c.FontSlots[3].StyleBits = 2;
    c.FontSlots[2].SlotAlign = 2;
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 0);
    f.data.catalogue.editTipList()[0].Bludi
        << dish(QStringLiteral("Оливье"), 10, {QStringLiteral("картофель"), QStringLiteral("горошек")});
    WordDocument doc;
    QVERIFY(f.build(doc).produced);
    const Body b = readDocx(doc);
    QCOMPARE(b.tables[0].grid.size(), 3); // composition merged into the name
    const docx::Cell& cell = b.tables[0].rows[1].cells[0];
    QCOMPARE(cell.lines(), lines);
    const Run& name = cell.paras[0].runs[0];
    // The name run keeps 10 points and no italic, unlike the composition run.
    QCOMPARE(name.size, 10.0);
    QVERIFY(!name.italic);
    const Run& comp = cell.paras.last().runs.last();
    QCOMPARE(comp.size, 8.0);
    QVERIFY(comp.italic);
    int start = 0, end = 0;
    // Table 1, column 1, row 2 is the joined name cell of the first dish.
    QVERIFY(doc.cellRange(1, 1, 2, &start, &end));
    QCOMPARE(doc.alignmentAt(end - 1), 2); // the name column's alignment
}

void TestDecoratedMenu::approvalBlock()
{
    MenuFixture f;
    Settings& c = f.data.cfg;
    c.MenuApprovalOn = true;
    c.FontSlots[12].SlotAlign = 2;
    c.FontSlots[12].Size = 11;
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 1);
    WordDocument doc;
    QVERIFY(f.build(doc).produced);
    const Body b = readDocx(doc);
    // The approval block and the dish table.
    QCOMPARE(b.tables.size(), 2);
    const docx::Table& a = b.tables[0];
    QCOMPARE(a.grid.size(), 2);
    // A 300-wide first column stays empty (four empty texts below) and pushes the approval text to
    // the right.
    QCOMPARE(a.grid[0], 300.0);
    QVERIFY(a.borders);
    QStringList col1, col2;
    QList<double> heights;
    for (const docx::Row& r : a.rows) {
        col1 << r.cells[0].text();
        col2 << r.cells[1].text();
        heights << r.height;
    }
    QCOMPARE(col1, QStringList(4));
    // The post and the establishment name share a line; the last row signs with today's date in
    // dd.MM.yyyy.
    QCOMPARE(col2, QStringList({QStringLiteral("УТВЕРЖДАЮ"), QStringLiteral("Директор Бар Небо"),
                                QStringLiteral("Иванов И.И."), QStringLiteral("______________ 14.12.2026")}));
    // The signature row is 30 points, the others 20.
    QCOMPARE(heights, QList<double>({20, 20, 20, 30}));
    // The heading run is 13 points while the other rows use slot 12's 11.
    QCOMPARE(a.rows[0].cells[1].paras[0].runs[0].size, 13.0);
    QCOMPARE(a.rows[1].cells[1].paras[0].runs[0].size, 11.0);
    // Table 1, column 2, row 4: the signature cell is centred vertically.
    QCOMPARE(doc.cellVerticalAlignment(1, 2, 4), int(WordCellCenter));
    // The document's first position stays left-aligned although slot 12 is set to 2.
    QCOMPARE(doc.alignmentAt(0), int(WordAlignLeft));
}

void TestDecoratedMenu::refusals()
{
    MenuFixture f;
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 2);
    for (AListBl& bl : f.data.catalogue.editTipList()[0].Bludi)
        bl.Blud_Isp = false;
    WordDocument doc;
    // Text written first proves that a refused build leaves the document as it was.
    WordWrite(doc, QStringLiteral("untouched"),
              {.face = QStringLiteral("Arial"), .size = 10, .italic = false, .alignment = 0});
    MenuBuildResult r = f.build(doc);
    QVERIFY(!r.produced);
    QCOMPARE(r.refusal, MenuRefusal::NoMarkedDishes);
    QCOMPARE(r.reason, QStringLiteral("В меню нет отмеченных блюд"));
    QCOMPARE(doc.text(), QStringLiteral("untouched\r"));

    f.data.catalogue.editTipList()[0].Bludi[0].Blud_Isp = true;
    Settings& c = f.data.cfg;
    // Only the name column remains, fewer than two.
    c.MenuShowComposition = c.MenuShowPortion = c.MenuShowPrice = false;
    r = f.build(doc);
    QCOMPARE(r.refusal, MenuRefusal::TooFewColumns);
    QCOMPARE(r.reason, QStringLiteral("Количество колонок в меню меньше двух"));
    QCOMPARE(doc.text(), QStringLiteral("untouched\r"));
    // With warnings off the one-column menu is built anyway, as one column in table 1.
    c.ShowWarnings = false;
    QVERIFY(f.build(doc).produced);
    QCOMPARE(doc.columnCount(1), 1);

    // The illustrated menu wants two types; its composition never counts as a column.
    c.ShowWarnings = true;
    c.MenuShowComposition = true;
    // A single type is refused for the illustrated menu before its columns are counted.
    r = f.build(doc, DecoratedMenuKind::Illustrated);
    QCOMPARE(r.refusal, MenuRefusal::TooFewTypes);
    f.data.catalogue.editTipList() << type(QStringLiteral("Супы"), 1);
    r = f.build(doc, DecoratedMenuKind::Illustrated);
    // With a second type the column count is reached, and the name alone is still too few.
    QCOMPARE(r.refusal, MenuRefusal::TooFewColumns);
}

void TestDecoratedMenu::illustratedPhotos()
{
    MenuFixture f;
    QTemporaryDir photos;
    f.data.FotoDir = photos.path();
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QVERIFY(image.save(photos.filePath(QStringLiteral("olivier.jpg"))));
    // Images on the right at 80 points.
    f.data.cfg.MenuImagesLeft = false;
    f.data.cfg.MenuImageSize = 80;
    // A second, unmarked type keeps the build clear of the TooFewTypes refusal seen in refusals.
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 0) << type(QStringLiteral("Супы"), 1, false);
    f.data.catalogue.editTipList()[0].Bludi << dish(QStringLiteral("Оливье"), 10, {}, QStringLiteral("olivier.jpg"))
                                            << dish(QStringLiteral("Цезарь"), 12, {}, QStringLiteral("lost.jpg"))
                                            << dish(QStringLiteral("Винегрет"), 8);
    WordDocument doc;
    QVERIFY(f.build(doc, DecoratedMenuKind::Illustrated).produced);
    QVERIFY(doc.error().isEmpty());
    const Body b = readDocx(doc);
    // Only olivier.jpg is embedded: lost.jpg has no file and Винегрет has no photo.
    QCOMPARE(b.media.size(), 1);
    const docx::Table& t = b.tables[0];
    QCOMPARE(t.grid.size(), 4);
    // The image column is as wide as MenuImageSize, and the photo row is as tall.
    QCOMPARE(t.grid.last(), 80.0);
    QCOMPARE(t.rows.size(), 4);
    QVERIFY(t.rows[1].cells[3].picture());
    QVERIFY(!t.rows[2].cells[3].picture());
    QCOMPARE(t.rows[1].height, 80.0);
    QCOMPARE(t.rows[3].height, 0.0); // no photo: as tall as its text
    // The lost photo is forgotten in memory; the others keep theirs.
    QCOMPARE(f.data.catalogue.editTipList()[0].Bludi[0].Foto, QStringLiteral("olivier.jpg"));
    QVERIFY(f.data.catalogue.editTipList()[0].Bludi[1].Foto.isEmpty());
    // The photo is painted from the file's bytes, inside its column (right of the text columns).
    QCOMPARE(doc.pageCount(), 1);
    // A white page image, 595 by 842 pixels, to paint sheet 0 onto.
    QImage page(595, 842, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        doc.paintPage(painter, 0);
    }
    int red = 0, leftmost = page.width();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) == QColor(Qt::darkRed)) {
                ++red;
                leftmost = std::min(leftmost, x);
            }
    // More than 2400 dark red pixels, at least a 60 by 40 area of the photo.
    QVERIFY(red > 60 * 40);
    // No red pixel lies left of 487, that is 18 plus the three text columns 330, 70 and 70, less
    // one.
    QVERIFY(leftmost > 18 + 330 + 70 + 70 - 1);
}

void TestDecoratedMenu::illustratedTypeWithoutPhotos()
{
    MenuFixture f;
    QTemporaryDir photos;
    f.data.FotoDir = photos.path();
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(photos.filePath(QStringLiteral("soup.png"))));
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 2) << type(QStringLiteral("Супы"), 0);
    // The composition is written as "огурцы" and appears capitalised in its cell.
    f.data.catalogue.editTipList()[0].Bludi[0].Kart = newKart({AListKart{0, QStringLiteral("огурцы"), true, false}});
    f.data.catalogue.editTipList()[1].Bludi << dish(QStringLiteral("Борщ"), 10, {}, QStringLiteral("soup.png"));
    WordDocument doc;
    QVERIFY(f.build(doc, DecoratedMenuKind::Illustrated).produced);
    const Body b = readDocx(doc);
    QCOMPARE(b.tables.size(), 2);
    // Without photos: the colourful block, with its own composition column.
    QCOMPARE(b.tables[0].grid, QList<double>({180, 250, 70, 70}));
    QCOMPARE(b.tables[0].rows[1].cells[1].text(), QStringLiteral("Огурцы"));
    QCOMPARE(b.tables[0].rows[1].height, 40.0);
    // The block with a photo gets the image column and the 330-wide name.
    QCOMPARE(b.tables[1].grid, QList<double>({100, 330, 70, 70}));
    QVERIFY(b.tables[1].rows[1].cells[0].picture());
}

// LibreOffice lays the DOCX out on the same sheets as our layout: every type block that fits a
// sheet stays whole on the sheet where ours put it.
void TestDecoratedMenu::officeSuiteKeepsTypesOnTheirSheets()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without both tools the comparison cannot run and the test is skipped.
    if (soffice.isEmpty() || pdftotext.isEmpty())
        QSKIP("LibreOffice or pdftotext is not installed");
    QTemporaryDir dir;
    MenuFixture colourful;
    // Borders on, so the colourful case also exercises a bordered table.
    colourful.data.cfg.MenuBorders = true;
    colourful.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), 10) << type(QStringLiteral("Супы"), 10)
                                           << type(QStringLiteral("Десерты"), 6) << type(QStringLiteral("Напитки"), 12);
    MenuFixture illustrated;
    illustrated.data.FotoDir = dir.path();
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(dir.filePath(QStringLiteral("p.jpg"))));
    illustrated.data.catalogue.editTipList()
        << type(QStringLiteral("Салаты"), 5) << type(QStringLiteral("Супы"), 4) << type(QStringLiteral("Десерты"), 6);
    for (AListTip& tip : illustrated.data.catalogue.editTipList())
        for (AListBl& bl : tip.Bludi)
            bl.Foto = QStringLiteral("p.jpg");

    struct Case
    {
        QString name;
        MenuFixture* fixture;
        DecoratedMenuKind kind;
        std::unique_ptr<WordDocument> doc;
    };
    std::vector<Case> cases;
    cases.push_back({QStringLiteral("colourful"), &colourful, DecoratedMenuKind::Colourful, nullptr});
    cases.push_back({QStringLiteral("illustrated"), &illustrated, DecoratedMenuKind::Illustrated, nullptr});
    // A user profile inside the temporary directory keeps the headless LibreOffice run apart from
    // any profile already in use.
    QStringList args{QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                     QStringLiteral("--headless"),
                     QStringLiteral("--convert-to"),
                     QStringLiteral("pdf"),
                     QStringLiteral("--outdir"),
                     dir.path()};
    for (Case& c : cases) {
        c.doc = std::make_unique<WordDocument>();
        QVERIFY(c.fixture->build(*c.doc, c.kind).produced);
        QString error;
        QVERIFY2(c.doc->saveNative(dir.filePath(c.name + QStringLiteral(".docx")), &error), qPrintable(error));
        args << dir.filePath(c.name + QStringLiteral(".docx"));
    }
    QProcess office;
    // One soffice run converts both documents into PDFs beside them in the temporary directory.
    office.start(soffice, args);
    QVERIFY(office.waitForFinished(300000));

    for (Case& c : cases) {
        QProcess text;
        text.start(pdftotext, {dir.filePath(c.name + QStringLiteral(".pdf")), QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        // pdftotext ends each page with a form feed, so the split leaves an empty chunk after the
        // last page, dropped next.
        QStringList sheets = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!sheets.isEmpty() && sheets.last().trimmed().isEmpty())
            sheets.removeLast();
        // The PDF must have exactly as many sheets as the layout counted.
        QCOMPARE(sheets.size(), c.doc->pageCount());
        for (const AListTip& tip : c.fixture->data.catalogue.tipList()) {
            // Only each type's first and last dish are checked: if both match the layout, the
            // block was not split differently.
            for (int n : {1, int(tip.Bludi.size())}) {
                const QString name = QStringLiteral("%1 блюдо %2").arg(tip.Naim_Tip).arg(n);
                // The lookahead stops "блюдо 1" from also matching "блюдо 10".
                const QRegularExpression whole(QRegularExpression::escape(name) + QStringLiteral("(?!\\d)"));
                int sheet = 0;
                for (int i = 0; i < sheets.size() && !sheet; ++i)
                    sheet = sheets[i].contains(whole) ? i + 1 : 0;
                // The trailing '\r' makes pageOf match the whole name paragraph in the layout's
                // text.
                QCOMPARE(sheet, pageOf(*c.doc, name + QStringLiteral("\r")));
            }
        }
    }
}

// A type too long for the room under the header stays under it: moving it would leave the first
// sheet with nothing but the header and the footer.
void TestDecoratedMenu::longFirstBlockKeepsItsSheet_data()
{
    QTest::addColumn<bool>("illustrated");
    QTest::newRow("colourful") << false;
    QTest::newRow("illustrated") << true;
}

void TestDecoratedMenu::longFirstBlockKeepsItsSheet()
{
    QFETCH(bool, illustrated);
    MenuFixture f;
    f.data.cfg.MenuApprovalOn = true;
    QTemporaryDir photos;
    f.data.FotoDir = photos.path();
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(photos.filePath(QStringLiteral("p.png"))));
    // 40-point rows (100 with photos): the first type does not fit under the header.
    f.data.catalogue.editTipList() << type(QStringLiteral("Салаты"), illustrated ? 8 : 19)
                                   << type(QStringLiteral("Супы"), 3);
    if (illustrated)
        for (AListBl& bl : f.data.catalogue.editTipList()[0].Bludi)
            bl.Foto = QStringLiteral("p.png");
    WordDocument doc;
    QVERIFY(f.build(doc, illustrated ? DecoratedMenuKind::Illustrated : DecoratedMenuKind::Colourful).produced);
    QCOMPARE(occurrences(doc, QStringLiteral("Салаты\r")), 1);
    QCOMPARE(pageOf(doc, QStringLiteral("Салаты\r")), 1);
    // Table 1 is the approval block, so table 2 is the dish table; row 2 is its first dish.
    QCOMPARE(pageOfCell(doc, 2, 2, 2), 1); // the first dish under its title
    QCOMPARE(pageOf(doc, QStringLiteral("МЕНЮ")), 1);
    // Every sheet holds dishes; the header is written once, the footer closes the menu.
    QCOMPARE(occurrences(doc, QStringLiteral("МЕНЮ")), 1);
    QCOMPARE(occurrences(doc, QStringLiteral("Приятного аппетита")), 1);
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(pageOf(doc, QStringLiteral("Супы\r")), 2);
}

void TestDecoratedMenu::rowWithoutPhotoAsTallAsText()
{
    MenuFixture f;
    QTemporaryDir photos;
    f.data.FotoDir = photos.path();
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(photos.filePath(QStringLiteral("soup.png"))));
    f.data.catalogue.editTipList() << type(QStringLiteral("Супы"), 0) << type(QStringLiteral("Салаты"), 1);
    f.data.catalogue.editTipList()[0].Bludi << dish(QStringLiteral("Борщ"), 10, {}, QStringLiteral("soup.png"))
                                            << dish(QStringLiteral("Уха"), 9, {}, QStringLiteral("gone.png"));
    // Twenty more dishes without photos, each a single line of text.
    for (int i = 0; i < 20; ++i)
        f.data.catalogue.editTipList()[0].Bludi << dish(QStringLiteral("Суп %1").arg(i + 1), 12);
    WordDocument doc;
    QVERIFY(f.build(doc, DecoratedMenuKind::Illustrated).produced);
    const Body b = readDocx(doc);
    const docx::Table& t = b.tables[0];
    // The title row and 22 dishes.
    QCOMPARE(t.rows.size(), 23);
    QCOMPARE(t.rows[1].height, 100.0);
    QCOMPARE(t.rows[2].height, 0.0); // its photo file is gone
    // A dish with no photo set is as tall as its text, too.
    QCOMPARE(t.rows[3].height, 0.0);
    // 21 rows of one line each fit the first sheet with the photo's row.
    QCOMPARE(doc.pageCount(), 1);
}

void TestDecoratedMenu::everyMenuPricesAlike_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("price");
    // 1450.5 rounded per mode: kopeck modes keep 1450.50, roubles 1451, tens 1450, hundreds 1500,
    // thousands 1000.
    QTest::newRow("kopecks") << 1 << "1450.50";
    QTest::newRow("tens of kopecks") << 2 << "1450.50";
    QTest::newRow("roubles") << 3 << "1451";
    QTest::newRow("tens") << 4 << "1450";
    QTest::newRow("hundreds") << 5 << "1500";
    QTest::newRow("thousands") << 6 << "1000";
}

void TestDecoratedMenu::everyMenuPricesAlike()
{
    QFETCH(int, mode);
    QFETCH(QString, price);
    MenuFixture f;
    f.data.cfg.RoundMode = quint8(mode);
    f.data.cfg.MenuShowComposition = false;
    f.data.cfg.MenuCurrencyOn = true;
    // Горячее holds the priced dish; Супы is there so the illustrated menu has two types.
    f.data.catalogue.editTipList() << type(QStringLiteral("Горячее"), 0) << type(QStringLiteral("Супы"), 1);
    f.data.catalogue.editTipList()[0].Bludi << dish(QStringLiteral("Плов"), 1450.5);
    const QString withCurrency = price + QStringLiteral(" руб.");
    for (DecoratedMenuKind kind : {DecoratedMenuKind::Colourful, DecoratedMenuKind::Illustrated}) {
        WordDocument doc;
        QVERIFY(f.build(doc, kind).produced);
        // Row 1 is the first dish; with composition off, column 2 is the price, followed by the
        // currency.
        QCOMPARE(readDocx(doc).tables[0].text(1, 2), withCurrency);
    }
    WordDocument simple;
    DocumentProgress progress;
    writeSimpleMenuWord(SimpleMenuInput{f.data, f.texts, f.locale, QDate(2026, 12, 14)}, simple, progress);
    // The simple menu's price sits in its second table at row 2, column 2, and shows no currency.
    QCOMPARE(readDocx(simple).tables[1].text(2, 2), price);
}

QTEST_MAIN(TestDecoratedMenu)
#include "tst_decoratedmenu.moc"
