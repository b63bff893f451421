// pavrel-data render: documents made from the data files of a program folder.

#include "data/lzss.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "output/docxtext.h"
#include "support/files.h"
#include "support/sampledata.h"
#include "testpaths.h"
#include "toolrun.h"
#include "xlsxreadback.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;

namespace {

using pavrel::testsupport::readAll;

using Run = ToolRun;

// Prefixes the render subcommand, so each call here lists only the document kind, the folder, the
// output path and options; the returned run carries the exit code and the captured stdout and
// stderr.
Run render(const QStringList& args)
{
    return runTool(QStringList{QStringLiteral("render")} + args);
}

// Writes the block packed with lzssCompress, the form every data file in these folders takes.
// Being void lets QVERIFY return early from here on a failed open, though the calling test goes
// on.
void writePacked(const QString& file, const QByteArray& block)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(*lzssCompress(block, 4));
}

using sample::line;

} // namespace

// Builds its program folders once in initTestCase under one temporary directory, then runs the
// tool as a separate process against them. Tests either read back the produced file or check that
// a refused run left an older output untouched.
class TestPavrelDataRender : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Only builds an absolute path under the temporary directory; nothing is created.
    QString folder(const QString& name) const { return m_dir.filePath(name); }

    // A program folder: settings and catalogue, and a current requisition with `lines`.
    void makeFolder(const QString& name, const QList<AListBlz>& lines, bool marked)
    {
        // mkpath also succeeds when the folder is already there.
        QVERIFY(QDir().mkpath(folder(name)));
        AppData d;
        // NextMtyId becomes the requisition number in the document titles: 42 is read back as "№
        // 42".
        d.cfg.NextMtyId = 42;
        d.cfg.UseExtraPrintData = true;
        d.cfg.PrepayOn = false;
        d.cfg.RoundMode = 1;
        AListTip tip;
        tip.Naim_Tip = QStringLiteral("Супы");
        // The single type's Tip_Isp follows marked; the "empty" folder is built with false, so the
        // menu kinds find nothing marked to print there.
        tip.Tip_Isp = marked;
        AListBl dish;
        dish.Naim_Bl = QStringLiteral("Борщ");
        dish.Naim_ED = QStringLiteral("г");
        dish.Porciy = 250;
        dish.Cena = 180;
        tip.Bludi = {dish};
        d.catalogue.editTipList() = {tip};
        // The main data file holds settings and catalogue; the current file written below holds
        // just the one requisition.
        writePacked(QDir(folder(name)).filePath(kMainDataFile), buildMainBlock(d));
        AListMTy mty;
        mty.ID = 0;
        // The whole part counts days and the fraction the time of day: .75 of a day is 18 hours,
        // so 18:00. Day 0 of this count is 30.12.1899.
        mty.DAT_MRP = 46376.75; // 20.12.2026 18:00
        mty.KOL = 12;
        mty.MESTO = QStringLiteral("Зал");
        mty.SKIDKA = 10;
        mty.Bluda = lines;
        writePacked(QDir(folder(name)).filePath(kCurrentFile), buildCurrentBlock(mty));
    }

private slots:
    void initTestCase()
    {
        // An invalid temporary directory would leave every path below pointing nowhere.
        QVERIFY(m_dir.isValid());
        makeFolder(QStringLiteral("full"),
                   {line(QStringLiteral("Салат"), 250, 4), line(QStringLiteral("Морс"), 100, 10)}, true);
        // Four folders in all: full (two lines, type marked), empty (no lines, nothing marked),
        // and two whose requisition file is then removed or overwritten.
        makeFolder(QStringLiteral("empty"), {}, false);
        // The catalogue without its requisition file, and with a damaged one.
        makeFolder(QStringLiteral("no-current"), {}, true);
        // Without the current file the catalogue has no requisition; the refusal table expects
        // exit code 66 for this folder.
        QVERIFY(QFile::remove(QDir(folder(QStringLiteral("no-current"))).filePath(kCurrentFile)));
        makeFolder(QStringLiteral("bad-current"), {}, true);
        QFile bad(QDir(folder(QStringLiteral("bad-current"))).filePath(kCurrentFile));
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 300 bytes of one letter replace the packed block, so the file exists but cannot be read;
        // the refusal table expects 2.
        bad.write(QByteArray(300, 'x'));
    }

    // Without a desktop session (cron, ssh) a run prints nothing but its own lines.
    void quietWithoutSession()
    {
        // The binary is started directly rather than through runTool so that its environment can
        // be changed.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing XDG_RUNTIME_DIR mimics a cron or ssh run; any line printed on stderr because of
        // it would break the equality below.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(PAVREL_TOOLS_DIR "/pavrel-data"),
                {QStringLiteral("render"), QStringLiteral("requisition"), folder(QStringLiteral("full")),
                 m_dir.filePath(QStringLiteral("quiet.pdf"))});
        // Waits up to 60 seconds; a run still going after that fails the test.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardError(), QByteArray());
    }

    void requisitionAsDocx()
    {
        const QString out = m_dir.filePath(QStringLiteral("req.docx"));
        // --today takes its date as a separate argument here and as --today=... in languageAndPdf,
        // so both spellings are exercised.
        const Run r = render({QStringLiteral("requisition"), folder(QStringLiteral("full")), out,
                              QStringLiteral("--today"), QStringLiteral("2026-12-14")});
        QCOMPARE(r.code, 0);
        const docx::Body body = docx::read(readAll(out));
        QVERIFY(body.ok);
        // Traced: NextMtyId 42 gives "№ 42" and --today 2026-12-14 gives the date, so the title
        // rests on the settings and the option, not on the clock.
        QCOMPARE(body.paras.first().text(), QStringLiteral("Меню-Требование № 42 - 14 декабря 2026 года"));
        // The order details come from the stored requisition; its discount is applied. The
        // signature lines (on by default) are the third table.
        QCOMPARE(body.tables.size(), 3);
        // DAT_MRP 46376.75 comes out as date and time with two spaces between them; KOL 12 and
        // MESTO follow in the same table.
        QCOMPARE(body.tables.at(0).text(0, 0), QStringLiteral("20.12.2026  18:00"));
        QCOMPARE(body.tables.at(0).text(0, 1), QStringLiteral("Кол. человек: 12"));
        QCOMPARE(body.tables.at(0).text(1, 0), QStringLiteral("Зал"));
        // Table 1 holds the dish lines; rows and columns count from 0, so row 1, column 1 is the
        // first line's name.
        const docx::Table& lines = body.tables.at(1);
        QCOMPARE(lines.text(1, 1), QStringLiteral("Салат"));
        QCOMPARE(lines.text(4, 4), QStringLiteral("200.00"));
        QCOMPARE(lines.text(5, 4), QStringLiteral("1800.00"));
    }

    void languageAndPdf()
    {
        const QString out = m_dir.filePath(QStringLiteral("req-en.docx"));
        QCOMPARE(render({QStringLiteral("requisition"), folder(QStringLiteral("full")), out, QStringLiteral("--lang=1"),
                         QStringLiteral("--today=2026-03-05")})
                     .code,
                 0);
        const docx::Body body = docx::read(readAll(out));
        // --lang=1 switches to English words and an English date form, with no word after the
        // year.
        QCOMPARE(body.paras.first().text(), QStringLiteral("Menu requisition № 42 - 5 March 2026"));

        const QString pdf = m_dir.filePath(QStringLiteral("menu.pdf"));
        // The output format follows the extension: the same menu kind goes to .pdf here and to
        // .xlsx in simpleMenuAsWorkbook.
        const Run r = render({QStringLiteral("menu-simple"), folder(QStringLiteral("full")), pdf});
        QCOMPARE(r.code, 0);
        // Only the PDF signature at the file's start is checked.
        QVERIFY(readAll(pdf).startsWith("%PDF"));
    }

    void simpleMenuAsWorkbook()
    {
        const QString out = m_dir.filePath(QStringLiteral("menu.xlsx"));
        const Run r = render({QStringLiteral("menu-simple"), folder(QStringLiteral("full")), out,
                              QStringLiteral("--today"), QStringLiteral("2026-12-14")});
        QCOMPARE(r.code, 0);
        QString error;
        // readXlsx fills error when the workbook cannot be read, and that message is shown on
        // failure.
        const std::optional<test::XlsxSheet> sheet = test::readXlsx(out, &error);
        QVERIFY2(sheet, qPrintable(error));
        // D1 holds the --today date, C6 the type name and C7 its dish, from the single type in the
        // full folder's catalogue.
        QCOMPARE(sheet->cells.value(QStringLiteral("D1")).text, QStringLiteral("14 декабря 2026 года"));
        QCOMPARE(sheet->cells.value(QStringLiteral("C6")).text, QStringLiteral("Супы"));
        QCOMPARE(sheet->cells.value(QStringLiteral("C7")).text, QStringLiteral("Борщ"));
        // The price is a number a sum counts, showing its two decimals.
        QVERIFY(sheet->cells.value(QStringLiteral("D7")).isNumber);
        // The cell text is the stored value 180 from Cena; the 0.00 format makes it show as
        // 180.00.
        QCOMPARE(sheet->cells.value(QStringLiteral("D7")).text, QStringLiteral("180"));
        QCOMPARE(sheet->cells.value(QStringLiteral("D7")).style.numberFormat, QStringLiteral("0.00"));
        // B5 must carry a hair-style left border.
        QCOMPARE(sheet->cells.value(QStringLiteral("B5")).style.left, QStringLiteral("hair"));
        // The default margin base 56 gives 71 points at top and bottom.
        QCOMPARE(sheet->marginTop, 71.0);
    }

    void colourfulMenu()
    {
        const QString out = m_dir.filePath(QStringLiteral("colourful.docx"));
        const Run r = render({QStringLiteral("menu-colourful"), folder(QStringLiteral("full")), out,
                              QStringLiteral("--today"), QStringLiteral("2026-12-14")});
        QCOMPARE(r.code, 0);
        const docx::Body body = docx::read(readAll(out));
        QVERIFY(body.ok);
        bool found = false;
        // Looks at the first 8 rows and 4 columns of every table; once found is true, the row and
        // column loops stop at their first check.
        for (const docx::Table& t : body.tables)
            for (int row = 0; row < 8 && !found; ++row)
                for (int col = 0; col < 4 && !found; ++col)
                    found = t.text(row, col).startsWith(QStringLiteral("Борщ"));
        QVERIFY(found);
        // The validity dates are not stored: as at the window's start they are off, where the
        // stored switch said on with no date set.
        for (const QString& text : body.paragraphTexts())
            QVERIFY2(!text.contains(QStringLiteral("1899")) && !text.contains(QStringLiteral(" - ")), qPrintable(text));
        // The closing wish must come exactly once.
        QCOMPARE(body.paragraphTexts().filter(QStringLiteral("Приятного аппетита")).size(), 1);
    }

    // --style renders with a menu style in place of the stored look; `styles` names them.
    void menuStyles()
    {
        // The styles list is read in English (--lang 1), one style per line as name, tab, title.
        const Run list = runTool({QStringLiteral("styles"), QStringLiteral("--lang"), QStringLiteral("1")});
        QCOMPARE(list.code, 0);
        const QStringList lines = QString::fromUtf8(list.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 5);
        // bar is the style used below.
        QVERIFY(lines.contains(QStringLiteral("bar\tBar card")));

        const QString out = m_dir.filePath(QStringLiteral("bar.docx"));
        QCOMPARE(render({QStringLiteral("menu-colourful"), folder(QStringLiteral("full")), out,
                         QStringLiteral("--style"), QStringLiteral("bar")})
                     .code,
                 0);
        const docx::Body body = docx::read(readAll(out));
        docx::Run title;
        // Keeps the first run of the last paragraph reading МЕНЮ; if none matches, title stays
        // default-constructed and the font checks fail.
        for (const docx::Paragraph& p : body.paras)
            if (p.text() == QStringLiteral("МЕНЮ"))
                title = p.firstRun();
        // Under bar the title is Verdana, 30 points, bold.
        QCOMPARE(title.font, QStringLiteral("Verdana"));
        QCOMPARE(title.size, 30.0);
        QVERIFY(title.bold);
        const QString simple = m_dir.filePath(QStringLiteral("simple-bar.docx"));
        QCOMPARE(render({QStringLiteral("menu-simple"), folder(QStringLiteral("full")), simple,
                         QStringLiteral("--style=bar")})
                     .code,
                 0);
        // The simple menu takes its own font from the same style: table 1, row 2, cell 1 is Arial.
        QCOMPARE(docx::read(readAll(simple)).tables.at(1).rows.at(2).cells.at(1).paras.at(0).firstRun().font,
                 QStringLiteral("Arial"));

        // An unknown name and a damaged style file write nothing.
        const QString kept = m_dir.filePath(QStringLiteral("kept-style.docx"));
        // An older file at kept shows that a refused run writes nothing.
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("older");
        old.close();
        Run r = render({QStringLiteral("menu-colourful"), folder(QStringLiteral("full")), kept,
                        QStringLiteral("--style"), QStringLiteral("gothic")});
        // An unknown style name is refused with 64, and the error text must contain "banquet".
        QCOMPARE(r.code, 64);
        QVERIFY(r.err.contains("banquet"));
        const QString damaged = m_dir.filePath(QStringLiteral("damaged.pmstyle"));
        QFile bad(damaged);
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A file that names itself a menu style but has an empty settings object counts as
        // damaged: exit code 2.
        bad.write(R"({"pavrelMenuStyle": 1, "name": "x", "settings": {}})");
        bad.close();
        r = render({QStringLiteral("menu-colourful"), folder(QStringLiteral("full")), kept, QStringLiteral("--style"),
                    damaged});
        QCOMPARE(r.code, 2);
        QCOMPARE(readAll(kept), QByteArray("older"));
        // --style is refused for the requisition with 64, even with the known name bar.
        QCOMPARE(render({QStringLiteral("requisition"), folder(QStringLiteral("full")), kept, QStringLiteral("--style"),
                         QStringLiteral("bar")})
                     .code,
                 64);
    }

    void requisitionAsWorkbook()
    {
        const QString out = m_dir.filePath(QStringLiteral("req.xlsx"));
        QCOMPARE(render({QStringLiteral("requisition"), folder(QStringLiteral("full")), out, QStringLiteral("--today"),
                         QStringLiteral("2026-12-14")})
                     .code,
                 0);
        QString error;
        const std::optional<test::XlsxSheet> sheet = test::readXlsx(out, &error);
        QVERIFY2(sheet, qPrintable(error));
        QStringList texts;
        // Cell positions are not pinned here, so every cell text is gathered and searched for the
        // title and both lines.
        for (auto it = sheet->cells.cbegin(); it != sheet->cells.cend(); ++it)
            texts << it.value().text;
        QVERIFY2(texts.contains(QStringLiteral("Меню-Требование № 42 - 14 декабря 2026 года")),
                 qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("Салат")));
        QVERIFY(texts.contains(QStringLiteral("Морс")));
        // The same 71-point top margin as the simple menu sheet.
        QCOMPARE(sheet->marginTop, 71.0);
    }

    // Each row pairs arguments with the exit code: 1 when there is nothing to print, 64 for a bad
    // document kind, format, date or language, 66 for a missing folder or requisition file, 2 for
    // damaged data.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        const QString full = folder(QStringLiteral("full"));
        const QString empty = folder(QStringLiteral("empty"));
        const QString out = m_dir.filePath(QStringLiteral("kept.docx"));
        // The empty folder has no lines and its one type is unmarked, so all three kinds refuse
        // with 1.
        QTest::newRow("empty requisition") << QStringList{QStringLiteral("requisition"), empty, out} << 1;
        QTest::newRow("nothing marked") << QStringList{QStringLiteral("menu-simple"), empty, out} << 1;
        QTest::newRow("colourful, nothing marked") << QStringList{QStringLiteral("menu-colourful"), empty, out} << 1;
        // The full folder's catalogue has a single type, and the illustrated menu refuses it with
        // 1.
        QTest::newRow("pictures, one type") << QStringList{QStringLiteral("menu-illustrated"), full, out} << 1;
        QTest::newRow("unknown document") << QStringList{QStringLiteral("invoice"), full, out} << 64;
        // The .odt extension is refused with 64.
        QTest::newRow("unknown format") << QStringList{QStringLiteral("requisition"), full,
                                                       m_dir.filePath(QStringLiteral("req.odt"))}
                                        << 64;
        // The date must be written year-month-day; 14.12.2026 is refused.
        QTest::newRow("bad date") << QStringList{QStringLiteral("requisition"), full, out, QStringLiteral("--today"),
                                                 QStringLiteral("14.12.2026")}
                                  << 64;
        QTest::newRow("no such language")
            << QStringList{QStringLiteral("requisition"), full, out, QStringLiteral("--lang"), QStringLiteral("7")}
            << 64;
        QTest::newRow("missing folder") << QStringList{QStringLiteral("requisition"),
                                                       m_dir.filePath(QStringLiteral("nowhere")), out}
                                        << 66;
        // Only the path of bad is built here; refusals() writes its damaged main data file before
        // each run.
        QTest::newRow("damaged data") << QStringList{QStringLiteral("requisition"), folder(QStringLiteral("bad")), out}
                                      << 2;
        QTest::newRow("no requisition file")
            << QStringList{QStringLiteral("requisition"), folder(QStringLiteral("no-current")), out} << 66;
        QTest::newRow("damaged requisition file")
            << QStringList{QStringLiteral("requisition"), folder(QStringLiteral("bad-current")), out} << 2;
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        // The bad folder's main data is 300 bytes of one letter, rewritten on every row, so each
        // row finds it whatever an earlier row did.
        QVERIFY(QDir().mkpath(folder(QStringLiteral("bad"))));
        QFile bad(QDir(folder(QStringLiteral("bad"))).filePath(kMainDataFile));
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write(QByteArray(300, 'x'));
        bad.close();
        // An older file at OUT stays as it was.
        const QString out = m_dir.filePath(QStringLiteral("kept.docx"));
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("older");
        old.close();

        const Run r = render(args);
        QCOMPARE(r.code, code);
        // Every refusal must explain itself on stderr.
        QVERIFY(!r.err.isEmpty());
        // Rows that name kept.docx must leave it unchanged; for the .odt row it is untouched
        // anyway.
        QCOMPARE(readAll(out), QByteArray("older"));
    }
};

QTEST_MAIN(TestPavrelDataRender)
#include "tst_pavrel_data_render.moc"
