// The three requisition documents (word processor, spreadsheet, band report) print the same
// number, total, prepayment and remainder for the same requisition.

#include "common/environment.h"
#include "data/appdata.h"
#include "output/documents/requisitiondoc.h"
#include "output/documents/requisitionxls.h"
#include "output/docxtext.h"
#include "output/reports/reporttemplates.h"
#include "output/reports/requisitionreport.h"
#include "output/sheet/workbook.h"
#include "output/word/worddocument.h"
#include "support/fixedclock.h"
#include "support/fixedtexts.h"
#include "support/sampledata.h"
#include "xlsxreadback.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace pavrel;

namespace {

// A WordSession that reports Word as started and keeps the finished document instead of saving it,
// so word() can read the document's bytes back; the QString argument of finishWordDocument is
// ignored.
class KeepingSession : public WordSession
{
public:
    // Null until finishWordDocument runs; word() dereferences it, so makeRequisitionWord must have
    // finished a document first.
    std::shared_ptr<WordDocument> document;
    bool startWord() override { return true; }
    void finishWordDocument(std::shared_ptr<WordDocument> doc, const QString&) override { document = std::move(doc); }
};

// What one document prints: its number and the amounts of its total, prepayment and remainder
// rows ("" for a row it leaves out).
struct Printed
{
    // Each field holds the printed text as it stands, so the three documents are compared string
    // by string with the expected row.
    QString title, total, prepayment, remainder;
};

// A spreadsheet cell as it shows: numbers with the decimals their format asks for.
QString shown(const test::XlsxCell& c)
{
    // Text cells are returned unchanged. For numbers, the decimals are the characters after the
    // format's point: "0.00" gives 2, so 250.5 shows as "250.50"; "0" gives 0. The point is kept,
    // matching the point locale used here.
    if (!c.isNumber)
        return c.text;
    const qsizetype point = c.style.numberFormat.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(c.style.numberFormat.size() - point - 1);
    return QString::number(c.text.toDouble(), 'f', decimals);
}

} // namespace

// Builds one requisition as Word document, spreadsheet and band report from the same AppData, then
// checks that all three print the same four figures.
class TestRequisitionFigures : public QObject
{
    Q_OBJECT

    AppData m_data;
    FixedTexts m_texts;
    FixedClock m_clock;
    // The point locale makes all three documents print amounts like "90182.10", which is the form
    // the expected strings use.
    UserLocale m_locale = UserLocale::point();
    // Created once for the test object and shared by every data row; it serves as the program
    // directory and holds the saved spreadsheet.
    QTemporaryDir m_dir;

    // Reads the title as the first paragraph's text before " - ", then scans the lines table for
    // the three labels in column 2 and takes each amount from column 4 of the same row.
    Printed word()
    {
        KeepingSession session;
        makeRequisitionWord(session, m_data, orderDetailsOf(m_data.current.curMty(), m_clock.now().date()), m_texts,
                            m_locale, m_clock.now().date());
        QString error;
        const docx::Body body = docx::read(session.document->docxBytes(&error));
        Printed p;
        p.title = body.paragraphTexts().value(0).section(QStringLiteral(" - "), 0, 0);
        // The loop keeps the last five-column table it finds; with none, t has no rows and all
        // three amounts stay empty.
        docx::Table t; // the lines table, the one of five columns
        for (const docx::Table& table : body.tables)
            if (!table.rows.isEmpty() && table.rows.first().cells.size() == 5)
                t = table;
        for (int r = 0; r < t.rows.size(); ++r) {
            const QString label = t.text(r, 2);
            QString* into = label == QStringLiteral("Итого")        ? &p.total
                            : label == QStringLiteral("Предоплата") ? &p.prepayment
                            : label == QStringLiteral("Остаток")    ? &p.remainder
                                                                    : nullptr;
            if (into)
                *into = t.text(r, 4);
        }
        return p;
    }

    // Saves the workbook, reads it back and pairs each label found in column D with the amount in
    // column F of the same row. A failed build or save returns an empty Printed, so the comparison
    // fails with empty strings.
    Printed sheet()
    {
        OrderDetails order;
        const std::shared_ptr<Workbook> book =
            requisitionWorkbook(RequisitionSheetInput{m_data, m_texts, m_locale, m_clock, order});
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("mt.xlsx"));
        // Removing the file first keeps a failed save from reading back the previous data row's
        // workbook.
        QFile::remove(path);
        if (!book || !book->saveNative(path, nullptr))
            return {};
        const test::XlsxSheet s = test::readXlsx(path).value_or(test::XlsxSheet{});
        Printed p;
        p.title = s.cells.value(QStringLiteral("B1")).text.section(QStringLiteral(" - "), 0, 0);
        for (auto it = s.cells.cbegin(); it != s.cells.cend(); ++it) {
            if (!it.key().startsWith(QLatin1Char('D')))
                continue;
            // The amount's reference is the label's with D swapped for F: "D8" gives "F8".
            const QString f = QLatin1Char('F') + it.key().mid(1);
            QString* into = it->text == QStringLiteral("Итого")        ? &p.total
                            : it->text == QStringLiteral("Предоплата") ? &p.prepayment
                            : it->text == QStringLiteral("Остаток")    ? &p.remainder
                                                                       : nullptr;
            if (into) {
                const test::XlsxCell amount = s.cells.value(f);
                // An amount a sum over the column counts.
                if (!amount.isNumber)
                    qWarning("%s is text: %s", qPrintable(f), qPrintable(amount.text));
                *into = amount.isNumber ? shown(amount) : QString();
            }
        }
        return p;
    }

    // Joins the texts of every page into one list in page order and reads each amount at a fixed
    // distance after its label; indexOf takes the first occurrence of a label.
    Printed report()
    {
        const ReportOutcome out = makeRequisitionReport(
            {m_data, orderDetailsOf(m_data.current.curMty(), m_clock.now().date()), builtinTemplate(BuiltinReport::MT),
             m_texts, m_locale, QStringLiteral("Liberation Sans")});
        if (!out.produced())
            return {};
        QStringList t;
        for (int page = 0; page < int(out.report->pages.size()); ++page)
            t += out.report->texts(page);
        Printed p;
        p.title = out.title;
        // Empty when the label is missing; QStringList::value also gives empty when i + skip runs
        // past the list.
        const auto after = [&](const QString& label, int skip) {
            const qsizetype i = t.indexOf(label);
            return i < 0 ? QString() : t.value(i + skip);
        };
        p.total = after(QStringLiteral("Итого"), 2);
        // Between the prepayment label and its amount stands the percent, empty without one.
        const qsizetype i = t.indexOf(QStringLiteral("Предоплата"));
        if (i >= 0)
            p.prepayment = t.value(i + 2);
        p.remainder = after(QStringLiteral("Остаток"), 1);
        return p;
    }

private slots:
    // Runs before every data row, so figures set by one row never carry into the next. The
    // numbered text lines are the labels and title the documents look up.
    void init()
    {
        m_data = AppData();
        m_data.setProgramDir(m_dir.path());
        m_data.cfg.ReportFontName = QStringLiteral("Liberation Sans");
        m_data.cfg.UseExtraPrintData = false;
        m_data.current.setCurSkidka(0);
        m_texts.lines = {{62, QStringLiteral("Итого")},
                         {597, QStringLiteral("Меню-Требование")},
                         {669, QStringLiteral("Предоплата")},
                         {670, QStringLiteral("Остаток")}};
    }

    // Total 3006.07 x 30 = 90182.10. A payment entered replaces the percent: 30000 paid leaves
    // 60182.10. Without one, 10 % gives 9018.21 and leaves 81163.89.
    void sameFiguresInEveryDocument_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("paid");
        QTest::addColumn<int>("roundMode");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<int>("prepay");
        QTest::addColumn<QStringList>("expected"); // title, total, prepayment, remainder

        // 90182.10 in all; 13 stored, 14 the next number.
        QTest::newRow("stored, with a payment entered")
            << 13 << 30000.0 << 1 << true << 10
            << QStringList{QStringLiteral("Меню-Требование № 13"), QStringLiteral("90182.10"),
                           QStringLiteral("30000.00"), QStringLiteral("60182.10")};
        QTest::newRow("stored, the settings' percent")
            << 13 << 0.0 << 1 << true << 10
            << QStringList{QStringLiteral("Меню-Требование № 13"), QStringLiteral("90182.10"),
                           QStringLiteral("9018.21"), QStringLiteral("81163.89")};
        QTest::newRow("not stored yet: the number it will get")
            << 0 << 0.0 << 1 << true << 10
            << QStringList{QStringLiteral("Меню-Требование № 14"), QStringLiteral("90182.10"),
                           QStringLiteral("9018.21"), QStringLiteral("81163.89")};
        // To ten: 505 prints as 510, so 1000 leaves 490.
        QTest::newRow("fixed prepayment rounded to ten")
            << 0 << 0.0 << 4 << false << 505
            << QStringList{QStringLiteral("Меню-Требование № 14"), QStringLiteral("1000"), QStringLiteral("510"),
                           QStringLiteral("490")};
    }
    // Sets the figures the row asks for, then builds all three documents and checks each against
    // the same expected list.
    void sameFiguresInEveryDocument()
    {
        QFETCH(int, id);
        QFETCH(double, paid);
        QFETCH(int, roundMode);
        QFETCH(bool, percent);
        QFETCH(int, prepay);
        QFETCH(QStringList, expected);
        m_data.cfg.NextMtyId = 14;
        m_data.cfg.RoundMode = roundMode;
        m_data.cfg.PrepayOn = true;
        m_data.cfg.PrepayPercent = percent;
        m_data.cfg.PrepayValue = prepay;
        // An ID of 0 means not stored, so the title takes NextMtyId (14) instead.
        m_data.current.editCurMty().ID = id;
        m_data.current.editCurMty().OPLATA = paid;
        // Rounding to ten uses one line of 1000, so the total has no cents and only the prepayment
        // is rounded.
        if (roundMode == 4)
            m_data.current.editCurLines() = {sample::line(QStringLiteral("Банкет"), 1000, 1)};
        else
            m_data.current.editCurLines() = {sample::line(QStringLiteral("Банкет"), 3006.07, 30)};
        // The elements of a braced list are evaluated left to right, so the documents are built in
        // the order word, sheet, report.
        for (const auto& [name, printed] :
             {std::pair{"word", word()}, std::pair{"sheet", sheet()}, std::pair{"report", report()}}) {
            const QStringList got{printed.title, printed.total, printed.prepayment, printed.remainder};
            // On failure the message names the document and what it printed, joined with " / ".
            QVERIFY2(got == expected,
                     qPrintable(QLatin1String(name) + QStringLiteral(": ") + got.join(QStringLiteral(" / "))));
        }
    }
};

QTEST_MAIN(TestRequisitionFigures)
#include "tst_requisitionfigures.moc"
