// The band report engine: template files, variables and datasets, and the layout of pages.

#include "output/report/report.h"
#include "output/report/templatefile.h"

#include "lang/languages.h"
#include "support/fixedtexts.h"
#include "support/reportbands.h"
#include "support/testlines.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include <sys/stat.h>

using namespace pavrel;
using namespace pavrel::report;

namespace {

// Exercises the band report engine through QtTest, end to end. Templates are built in code by
// helpers such as listTemplate, or read from XML text and files. They are written and read back
// through writeTemplateData/readTemplateData, then handed to a Report together with UserDataSet
// objects whose callbacks serve field values and record counts. Report::prepare lays out pages,
// and the tests check the resulting items by text or name (find, texts, itemsNamed) for position,
// font and order, or paint them and save a PDF. Damaged, oversized or foreign input must end in a
// TemplateError with a message built from FixedTexts or a language table. Each test keeps its
// NameList alive until its last prepare call, because the Report holds a pointer to that
// NameList's dataset.
ReportObject text(const QString& name, const QString& content, QRectF rect, int frame = 0)
{
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.text = content;
    o.rect = rect;
    o.frameSides = frame;
    o.font.name = QStringLiteral("Liberation Sans");
    // 11.25 pt is 15 px at 96 dpi (11.25 × 96 / 72); reportFontAppliesToEveryText relies on this
    // when it expects pixel size 15.
    o.font.sizePt = 11.25;
    return o;
}

// A list report: title, column header repeated on each page, lines of dataset "DS", a footer,
// page footer with the page number, summary.
ReportTemplate listTemplate()
{
    ReportTemplate t;
    t.name = QStringLiteral("List");
    // The name "DS" must match both the NameList dataset's name and the "DS." prefix in the data
    // band's text, or the band finds no records.
    t.dataSets = {QStringLiteral("DS")};
    ReportPage p;
    p.name = QStringLiteral("Page1");
    p.topMarginMm = p.bottomMarginMm = 5;
    p.bands.push_back(band(BandKind::ReportTitle, QStringLiteral("Title"), 0, 30,
                           {text(QStringLiteral("TitleText"), QStringLiteral("[Title]"), {0, 0, 700, 25})}));
    ReportBand header = band(BandKind::Header, QStringLiteral("Header1"), 40, 20,
                             {text(QStringLiteral("HNo"), QStringLiteral("No"), {0, 0, 40, 20}, FrameAll),
                              text(QStringLiteral("HName"), QStringLiteral("Name"), {40, 0, 300, 20}, FrameAll)});
    // This flag is what makes the column header print again above the lines on each following
    // page, and also on the page a carried last line moves to.
    header.reprintOnNewPage = true;
    p.bands.push_back(header);
    ReportBand data = band(BandKind::MasterData, QStringLiteral("Data1"), 70, 20,
                           {text(QStringLiteral("No"), QStringLiteral("[Line#]"), {0, 0, 40, 20}, FrameAll),
                            text(QStringLiteral("Name"), QStringLiteral("[DS.\"Name\"]"), {40, 0, 300, 20}, FrameAll)});
    data.dataSet = QStringLiteral("DS");
    // Both the band and its two cells stretch, so a name that wraps makes the whole row taller and
    // the number cell takes the same height.
    data.stretched = true;
    data.objects[0].stretch = StretchMode::MaxHeight;
    data.objects[1].stretch = StretchMode::MaxHeight;
    p.bands.push_back(data);
    p.bands.push_back(band(BandKind::Footer, QStringLiteral("Footer1"), 100, 20,
                           {text(QStringLiteral("Total"), QStringLiteral("Total: [Count]"), {0, 0, 300, 20})}));
    p.bands.push_back(
        band(BandKind::PageFooter, QStringLiteral("PageFooter1"), 200, 20,
             {text(QStringLiteral("PageNo"), QStringLiteral("Page [Page#] of [TotalPages#]"), {0, 0, 300, 20})}));
    p.bands.push_back(band(BandKind::ReportSummary, QStringLiteral("Summary1"), 150, 25,
                           {text(QStringLiteral("End"), QStringLiteral("[Thanks]"), {0, 0, 300, 20})}));
    t.pages.push_back(p);
    return t;
}

// A dataset over a list of names, as the program serves its lists.
struct NameList
{
    QStringList names;
    // Its name must be "DS" so that the band dataSet and the "[DS.\"Name\"]" placeholders in
    // listTemplate find it.
    UserDataSet ds{QStringLiteral("DS")};

    explicit NameList(QStringList list) : names(std::move(list))
    {
        // The record count is fixed at construction; a test that changes the names afterwards has
        // to call setRecordCount itself.
        ds.setRecordCount(int(names.size()));
        // The callback captures this, so a copy or move of a NameList would still read the
        // original object's names. Other fields and records past the end yield an empty string.
        ds.onGetValue = [this](int rec, const QString& field) {
            return field == QLatin1String("Name") && rec < names.size() ? names[rec] : QString();
        };
    }
};

// Builds "Dish 1" through "Dish n"; for n of zero or less the list is empty.
QStringList numbered(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list << QStringLiteral("Dish %1").arg(i);
    return list;
}

} // namespace

// Each private slot is one test. QtTest first runs a slot's _data companion to build rows, then
// runs the slot once per row, with QFETCH reading that row's columns.
class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    void templateSurvivesWriteAndRead();
    void foreignTemplateLoadsAndNamesWhatIsNotSupported();
    // The paired slots below are row tables: their columns feed the slot of the same name without
    // the _data suffix.
    void oddTemplatesWriteBackAsRead_data();
    void oddTemplatesWriteBackAsRead();
    void hostileTemplateIsRefused_data();
    void hostileTemplateIsRefused();
    void onlyPlainFilesAreRead();
    void damagedTemplatesNeverCrash();
    void messagesAreInEveryLanguage();
    void placeholdersAreResolved();
    void quotedVariablesPrintAsTyped_data();
    void quotedVariablesPrintAsTyped();
    void hiddenBandsDoNotPrint();
    void headerRepeatsOnEveryPage();
    void rowsStretchWithTheirText();
    void masterStartsANewPagePerRecord();
    void footersOnEmptyBandsPrintOnceAfterTheLines();
    void reportFontAppliesToEveryText();
    void pictureIsFilledPerRecord();
    void pagesPaintAndWritePdf();
    void designViewShowsTheTemplateAsWritten();
    void windowsFacesPrintWithMetricTwins_data();
    void windowsFacesPrintWithMetricTwins();
    void textThatDoesNotFitShrinks_data();
    void textThatDoesNotFitShrinks();
    void footerAndSummaryNeverStandAlone();
};

// A template that sets nearly every field to a non-default value must come back equal after an
// in-memory round trip and after a round trip through a file.
void TestReportEngine::templateSurvivesWriteAndRead()
{
    ReportTemplate t = listTemplate();
    // Variable values are expressions: 'Menu' is a quoted string and 3 a number; they are stored
    // as typed, quotes included.
    t.variables = {{QStringLiteral("Title"), QStringLiteral("'Menu'")}, {QStringLiteral("Count"), QStringLiteral("3")}};
    ReportPage& p = t.pages[0];
    p.landscape = true;
    p.paperWidthMm = 297;
    p.paperHeightMm = 210;
    p.leftMarginMm = 12.5;
    ReportObject& title = p.bands[0].objects[0];
    // XML special characters, a CR LF pair and a tab have to be escaped on writing and restored
    // exactly on reading.
    title.text = QStringLiteral("Line one & <two>\r\n\"three\" 'four'\tfive");
    title.font =
        ReportFont{QStringLiteral("Liberation Serif"), 14.25, StyleBold | StyleItalic, QColor(0x12, 0x34, 0x56)};
    title.hAlign = HAlign::Center;
    title.vAlign = VAlign::Bottom;
    title.wordWrap = false;
    title.fill = QColor(Qt::yellow);
    title.frameColor = QColor(Qt::red);
    title.frameWidth = 0.5;
    title.gapX = 3;
    // A hidden object still has to keep all its other settings through the round trip.
    title.visible = false;
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("Picture1");
    // Fractional coordinates check that doubles are written with enough digits for QCOMPARE to
    // find exact equality after reading.
    picture.rect = QRectF(1.5, 2.25, 170.0787, 128.50394);
    picture.center = true;
    picture.keepAspectRatio = false;
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.name = QStringLiteral("Line1");
    line.rect = QRectF(0, 19, 700, 0);
    line.frameWidth = 2;
    p.bands[2].objects.push_back(picture);
    p.bands[2].objects.push_back(line);
    p.bands[2].startNewPage = true;
    p.bands[3].visible = false;
    p.bands[4].printOnFirstPage = false;
    ReportPage second;
    second.name = QStringLiteral("Cover");
    // A detail band of height zero with a fixed row count, together with bands on a second page,
    // covers band kinds and fields that listTemplate leaves at their defaults.
    ReportBand detail = band(BandKind::DetailData, QStringLiteral("Detail"), 10, 0);
    detail.rowCount = 4;
    detail.objects.push_back(ReportObject{}); // every default as a new object has it
    second.bands.push_back(band(BandKind::MasterData, QStringLiteral("M"), 5, 10));
    second.bands.push_back(detail);
    second.bands.push_back(band(BandKind::ColumnHeader, QStringLiteral("CH"), 1, 10));
    t.pages.push_back(second);

    // Anything the engine writes it must also read without listing unsupported items, so this list
    // has to be empty.
    const TemplateReadResult first = readTemplateData(writeTemplateData(t));
    QVERIFY(first.ok());
    QVERIFY2(first.unsupported.isEmpty(), qPrintable(first.unsupported.join(u'\n')));
    QCOMPARE(first.report, t);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.fr3"));
    QString error;
    // The file path goes through writeTemplateFile/readTemplateFile as well, so file handling adds
    // nothing and loses nothing.
    QVERIFY(writeTemplateFile(path, first.report, &error));
    const TemplateReadResult again = readTemplateFile(path);
    QVERIFY(again.ok());
    QCOMPARE(again.report, first.report);

    // A model that differs in one value must not compare equal: the comparison is real.
    ReportTemplate changed = t;
    // Index 1 of band 2 is the "Name" cell, since the picture and the line were appended after the
    // two text cells.
    changed.pages[0].bands[2].objects[1].font.style = StyleUnderline;
    QVERIFY(!(readTemplateData(writeTemplateData(changed)).report == t));
}

// A file from another designer must load, map what the model has, and name each element or
// attribute it cannot honour.
void TestReportEngine::foreignTemplateLoadsAndNamesWhatIsNotSupported()
{
    // As another band report designer writes its files: Memo.UTF8 with encoded line breaks,
    // Delphi colour names, flag sets, designer-only attributes, a script and a bar code.
    const QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="4.9.72" DotMatrixReport="False" IniFile="\Software\Fast Reports" PreviewOptions.Buttons="4095" ReportOptions.Name="Menu" ScriptLanguage="PascalScript" ScriptText.Text="procedure Memo1OnBeforePrint(Sender: TfrxComponent);&#13;&#10;begin&#13;&#10;  Memo1.Font.Name := &#60;srrrr&#62;;&#13;&#10;end;&#13;&#10;&#13;&#10;begin&#13;&#10;&#13;&#10;end.">
  <Datasets>
    <item DataSet="frxUserDataSet_MT" DataSetName="frxUserDataSet_MT"/>
  </Datasets>
  <Variables>
    <item Name=" Menu"/>
    <item Name="MenTrDat" Value="''"/>
  </Variables>
  <TfrxDataPage Name="Data" Height="1000" Left="0" Top="0" Width="1000"/>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9" LeftMargin="10" RightMargin="10" TopMargin="5" BottomMargin="5" ColumnWidth="0" ColumnPositions.Text="" HGuides.Text="" VGuides.Text="" Font.Name="Arial">
    <TfrxReportTitle Name="ReportTitle1" Height="22.67718" Left="0" Top="18.89765" Width="718.1107">
      <TfrxMemoView Name="Memo1" Left="0" Top="0" Width="718.1107" Height="18.89765" ShowHint="False" Font.Charset="1" Font.Color="clNavy" Font.Height="-16" Font.Name="MS Sans Serif" Font.Style="1" Frame.Typ="[ftLeft,ftBottom]" HAlign="haCenter" Memo.UTF8="[MenTrDat]&#13;&#10;second" ParentFont="False" Color="clNone" Rotation="90"/>
      <TfrxBarCodeView Name="BarCode1" Left="0" Top="0" Width="79" Height="50"/>
    </TfrxReportTitle>
    <TfrxMasterData Name="MasterData1" Height="18.89765" Left="0" Top="102.04731" Width="718.1107" ColumnWidth="0" ColumnGap="0" DataSet="frxUserDataSet_MT" DataSetName="frxUserDataSet_MT" RowCount="0" Stretched="True" KeepTogether="True" Filter="" PrintIfDetailEmpty="False">
      <TfrxMemoView Name="Memo2" Left="30.23624" Top="0" Width="385.51206" Height="18.89765" DataField="NaimEd" DataSet="frxUserDataSet_MT" DataSetName="frxUserDataSet_MT" Font.Height="-15" StretchMode="smMaxHeight" Frame.Typ="15" Color="16777215" Highlight.Font.Charset="1" Highlight.Condition="" DisplayFormat.DecimalSeparator="," ShiftMode="smWhenOverlapped" SuppressRepeated="False"/>
    </TfrxMasterData>
    <TfrxGroupHeader Name="GroupHeader1" Height="20" Top="60"><TfrxMemoView Name="Memo9"/></TfrxGroupHeader>
  </TfrxReportPage>
</TfrxReport>)";
    const TemplateReadResult r = readTemplateData(xml);
    QVERIFY(r.ok());
    QCOMPARE(r.report.name, QStringLiteral("Menu"));
    QCOMPARE(r.report.dataSets, std::vector<QString>{QStringLiteral("frxUserDataSet_MT")});
    // Only the item that carries a Value becomes a variable; the " Menu" item without one is not
    // kept.
    QCOMPARE(r.report.variables.size(), std::size_t(1));
    QCOMPARE(r.report.variables[0].second, QStringLiteral("''"));
    const ReportPage& p = r.report.pages.at(0);
    QCOMPARE(p.topMarginMm, 5.0);
    QCOMPARE(p.bands.size(), std::size_t(2));
    const ReportObject& memo1 = p.bands[0].objects.at(0);
    // Memo.UTF8 is read with its encoded CR LF restored as real line breaks.
    QCOMPARE(memo1.text, QStringLiteral("[MenTrDat]\r\nsecond"));
    // Font.Height is negative pixels: 16 px × 72 / 96 = 12 pt.
    QCOMPARE(memo1.font.sizePt, 12.0);
    QCOMPARE(memo1.font.style, int(StyleBold));
    // The named colour clNavy maps to RGB (0, 0, 0x80).
    QCOMPARE(memo1.font.color, QColor(0, 0, 0x80));
    // The bracketed flag set [ftLeft,ftBottom] maps to FrameLeft | FrameBottom; Memo2 below uses
    // the numeric form "15" instead.
    QCOMPARE(memo1.frameSides, FrameLeft | FrameBottom);
    QCOMPARE(memo1.hAlign, HAlign::Center);
    // "clNone" means no fill, so the colour stays invalid rather than black.
    QVERIFY(!memo1.fill.isValid());
    const ReportBand& data = p.bands[1];
    QCOMPARE(data.dataSet, QStringLiteral("frxUserDataSet_MT"));
    QVERIFY(data.stretched);
    const ReportObject& memo2 = data.objects.at(0);
    // A DataField with its DataSet is turned into an inline placeholder of the form
    // [dataset."field"].
    QCOMPARE(memo2.text, QStringLiteral("[frxUserDataSet_MT.\"NaimEd\"]"));
    // Font.Height -15 gives 15 × 72 / 96 = 11.25 pt.
    QCOMPARE(memo2.font.sizePt, 11.25);
    // The decimal colour 16777215 is 0xFFFFFF, white.
    QCOMPARE(memo2.fill, QColor(Qt::white));
    QCOMPARE(memo2.stretch, StretchMode::MaxHeight);

    // Unsupported attributes are listed as "Owner: Attribute" and unsupported objects or bands as
    // "Class Name", in document order. Designer-only attributes such as ShowHint or ParentFont are
    // dropped without a mention.
    const QStringList expected{QStringLiteral("TfrxReport: ScriptText"), QStringLiteral("Memo1: Rotation"),
                               QStringLiteral("TfrxBarCodeView BarCode1"), QStringLiteral("MasterData1: KeepTogether"),
                               QStringLiteral("TfrxGroupHeader GroupHeader1")};
    QCOMPARE(r.unsupported, expected);

    FixedTexts texts;
    // Only the heading line is given a text; the message puts it first, then the file name, then
    // the list.
    texts.lines[testline::kTemplateUnsupported] = QStringLiteral("Not supported:");
    const QString message = templateReadMessage(r, QStringLiteral("menu.fr3"), texts);
    QVERIFY(message.startsWith(QStringLiteral("Not supported:\nmenu.fr3\n")));
    for (const QString& item : expected)
        QVERIFY(message.contains(item));
    // A template the engine wrote itself has nothing unsupported, so the message is empty and a
    // caller can skip showing it.
    QVERIFY(templateReadMessage(readTemplateData(writeTemplateData(r.report)), QString(), texts).isEmpty());
}

void TestReportEngine::oddTemplatesWriteBackAsRead_data()
{
    // Files that load: saving one again and reading it back must give the same template, and a
    // second save the same bytes.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QSizeF>("paperMm");
    QTest::addColumn<bool>("landscape");

    // Wraps attributes into a minimal report with one page and nothing else.
    const auto page = [](const QByteArray& attributes) {
        return QByteArray("<TfrxReport><TfrxReportPage " + attributes + "/></TfrxReport>");
    };
    QTest::newRow("landscape size, no orientation")
        << page("PaperWidth=\"297\" PaperHeight=\"210\"") << QSizeF(297, 210) << true;
    // PaperHeight 1 is raised to 10 mm while the width keeps its 210 mm default; a page wider than
    // tall is then taken as landscape.
    QTest::newRow("height under the minimum, no orientation") << page("PaperHeight=\"1\"") << QSizeF(210, 10) << true;
    // An explicit orientation wins over the given sizes, which are swapped to match it.
    QTest::newRow("landscape given, portrait size")
        << page("PaperWidth=\"210\" PaperHeight=\"297\" Orientation=\"poLandscape\"") << QSizeF(297, 210) << true;
    QTest::newRow("portrait given, landscape size")
        << page("PaperWidth=\"297\" PaperHeight=\"210\" Orientation=\"poPortrait\"") << QSizeF(210, 297) << false;
}

void TestReportEngine::oddTemplatesWriteBackAsRead()
{
    QFETCH(QByteArray, xml);
    QFETCH(QSizeF, paperMm);
    QFETCH(bool, landscape);

    const TemplateReadResult first = readTemplateData(xml);
    QVERIFY(first.ok());
    const ReportPage& p = first.report.pages.at(0);
    QCOMPARE(QSizeF(p.paperWidthMm, p.paperHeightMm), paperMm);
    QCOMPARE(p.landscape, landscape);

    const QByteArray written = writeTemplateData(first.report);
    const TemplateReadResult second = readTemplateData(written);
    QVERIFY(second.ok());
    QVERIFY2(second.unsupported.isEmpty(), qPrintable(second.unsupported.join(u'\n')));
    QCOMPARE(second.report, first.report);
    // A second write must reproduce the first one byte for byte, so saving an unchanged template
    // leaves the file identical.
    QCOMPARE(writeTemplateData(second.report), written);
}

void TestReportEngine::hostileTemplateIsRefused_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("messageLine");

    // The start of a valid template with an open data band, used to wrap the damaged parts below.
    const QByteArray head = "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMasterData Name=\"D\" Height=\"10\">";
    const QByteArray tail = "</TfrxMasterData></TfrxReportPage></TfrxReport>";

    // Empty input counts as broken XML, not as a template missing its page.
    QTest::newRow("empty") << QByteArray() << int(TemplateError::BadXml) << testline::kTemplateDamaged;
    QTest::newRow("broken XML") << QByteArray(head + "<TfrxMemoView Name=\"M\" Text=\"a></TfrxMasterData>")
                                << int(TemplateError::BadXml) << testline::kTemplateDamaged;
    // Unclosed elements at end of input are reported as broken XML.
    QTest::newRow("unclosed") << head << int(TemplateError::BadXml) << testline::kTemplateDamaged;
    // Eleven raw bytes including NULs; the explicit length keeps QByteArray from stopping at the
    // first NUL.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << int(TemplateError::BadXml)
                            << testline::kTemplateDamaged;
    // Well-formed XML with another root element is NotATemplate, which gets its own message line.
    QTest::newRow("other XML") << QByteArray("<html><body/></html>") << int(TemplateError::NotATemplate)
                               << testline::kNotATemplate;
    QTest::newRow("no page") << QByteArray("<TfrxReport Version=\"4\"/>") << int(TemplateError::NotATemplate)
                             << testline::kNotATemplate;
    // Entities declared in an internal DTD, each nested ten deep into the next, must not make the
    // reader expand them into a report. The root has no page, so the result is NotATemplate.
    QTest::newRow("entities") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
                                            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                            "<TfrxReport ReportOptions.Name=\"&b;\"/>")
                              << int(TemplateError::NotATemplate) << testline::kNotATemplate;

    QByteArray many = head;
    // 10^6 copies of the 15-byte "<TfrxMemoView/>" come to 15 MB, so 16 MB covers them with head
    // and tail and avoids repeated reallocation.
    many.reserve(qsizetype{16} * 1000 * 1000);
    for (int i = 0; i < 1000000; ++i)
        many += "<TfrxMemoView/>";
    many += tail;
    QTest::newRow("10^6 objects") << many << int(TemplateError::TooManyObjects) << testline::kTemplateTooMany;

    // 100000 open data bands: the depth limit has to be reported even though the document is also
    // unclosed.
    QByteArray deep = "<TfrxReport><TfrxReportPage>";
    for (int i = 0; i < 100000; ++i)
        deep += "<TfrxMasterData>";
    QTest::newRow("deep nesting") << deep << int(TemplateError::TooDeep) << testline::kTemplateTooDeep;

    // Bands and objects inside objects inside bands, round and round.
    QByteArray nonsense = "<TfrxReport>";
    // 200 rounds of four elements give 800 levels, again refused as too deep rather than read.
    for (int i = 0; i < 200; ++i)
        nonsense += "<TfrxReportPage><TfrxMasterData><TfrxMemoView><TfrxReport>";
    QTest::newRow("recursive nonsense") << nonsense << int(TemplateError::TooDeep) << testline::kTemplateTooDeep;

    // A single 2 MiB attribute value is refused as too large, while the whole input stays well
    // under the file size limit tested next.
    QTest::newRow("huge value") << QByteArray(head + "<TfrxMemoView Text=\"" +
                                              QByteArray(qsizetype{2} * 1024 * 1024, 'x') + "\"/>" + tail)
                                << int(TemplateError::TooLarge) << testline::kTemplateTooLarge;
    // 17 MiB of spaces: the size alone decides, before any XML is read.
    QTest::newRow("huge file") << QByteArray(qsizetype{17} * 1024 * 1024, ' ') << int(TemplateError::TooLarge)
                               << testline::kTemplateTooLarge;
}

void TestReportEngine::hostileTemplateIsRefused()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, error);
    QFETCH(int, messageLine);

    QElapsedTimer timer;
    timer.start();
    const TemplateReadResult r = readTemplateData(xml);
    // The row's expected TemplateError has to match exactly, and a refused read leaves no pages
    // behind.
    QCOMPARE(int(r.error), error);
    QVERIFY(r.report.pages.empty());

    FixedTexts texts;
    // %1 takes the file name, and %2 in the damaged line takes the column.
    texts.lines[testline::kTemplateNotRead] = QStringLiteral("Template %1 not loaded:");
    texts.lines[testline::kTemplateDamaged] = QStringLiteral("damaged at line %1, column %2");
    const QString message = templateReadMessage(r, QStringLiteral("x.fr3"), texts);
    // Every refusal opens with the "not loaded" heading and the file name filled in.
    QVERIFY(message.startsWith(QStringLiteral("Template x.fr3 not loaded:\n")));
    if (messageLine == testline::kTemplateDamaged)
        QVERIFY2(message.contains(QStringLiteral("damaged at line")), qPrintable(message));
    else
        QVERIFY2(message.endsWith(QStringLiteral("L%1").arg(messageLine)), qPrintable(message));
}

void TestReportEngine::damagedTemplatesNeverCrash()
{
    // Random damage to a good file: every read ends in a template or a refusal, and whatever
    // loads also lays out, however odd its numbers.
    const QByteArray good = writeTemplateData(listTemplate());
    // A fixed seed keeps the 1500 damaged variants the same from run to run with the same C
    // library, so a failure can be repeated.
    std::srand(16);
    for (int round = 0; round < 1500; ++round) {
        QByteArray bad = good;
        // Each round applies one to eight hits: rand() % 8 gives 0 to 7, plus one.
        const int hits = 1 + std::rand() % 8;
        for (int h = 0; h < hits; ++h) {
            const int at = std::rand() % int(bad.size());
            // Three kinds of damage: overwrite one byte, delete up to 39 bytes, or insert a copy
            // of up to 199 bytes taken from elsewhere in the same data.
            switch (std::rand() % 3) {
            case 0:
                bad[at] = char(std::rand() % 256);
                break;
            case 1:
                bad.remove(at, std::rand() % 40);
                break;
            default:
                bad.insert(at, bad.mid(std::rand() % int(bad.size()), std::rand() % 200));
                break;
            }
        }
        const TemplateReadResult r = readTemplateData(bad);
        // A refusal is an accepted outcome; only templates that load are laid out.
        if (!r.ok())
            continue;
        Report report(r.report);
        NameList list(numbered(5));
        report.addDataSet(&list.ds);
        const auto out = report.prepare(50);
        // Whatever numbers the damaged template carries, layout must still produce at least one
        // page.
        QVERIFY(!out->pages.empty());
    }
    // One word far wider than its cell, and a page that cannot hold a single band.
    ReportTemplate t = listTemplate();
    // 20 mm of paper with 5 mm margins is less than the title band needs, so no page can hold a
    // whole band.
    t.pages[0].paperHeightMm = 20;
    Report report(t);
    // A single 200000-character word with no space to break at.
    NameList list({QString(200000, QLatin1Char('W'))});
    report.addDataSet(&list.ds);
    const auto out = report.prepare();
    const PreparedItem* cell = nullptr;
    for (int p = 0; p < int(out->pages.size()) && !cell; ++p)
        if (!out->find(p, list.names[0]).empty())
            cell = out->find(p, list.names[0]).at(0);
    QVERIFY(cell);
    // Joining the pieces gives the word back whole, so nothing was dropped when it was cut.
    QCOMPARE(cell->lines.join(QString()), list.names[0]);
    // The word is cut into more than 1000 pieces rather than being clipped to one line.
    QVERIFY(cell->lines.size() > 1000);
    const QFontMetricsF fm(cell->font);
    // Each piece has to fit the cell's width minus the horizontal gap on both sides.
    QVERIFY(fm.horizontalAdvance(cell->lines.first()) <= cell->rect.width() - 2 * cell->gapX);
}

void TestReportEngine::onlyPlainFilesAreRead()
{
    QTemporaryDir dir;
    FixedTexts texts;
    // A missing file is CannotOpen; a directory is NotAFile.
    QCOMPARE(readTemplateFile(dir.filePath(QStringLiteral("missing.fr3"))).error, TemplateError::CannotOpen);
    QCOMPARE(readTemplateFile(dir.path()).error, TemplateError::NotAFile);
    // Opening a FIFO would wait for a writer for ever.
    const QString fifo = dir.filePath(QStringLiteral("pipe.fr3"));
    // The FIFO is created with owner-only read and write; mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const TemplateReadResult r = readTemplateFile(fifo);
    // A FIFO is refused as NotAFile before any attempt to read from it.
    QCOMPARE(r.error, TemplateError::NotAFile);
    QVERIFY(templateReadMessage(r, fifo, texts).endsWith(QStringLiteral("L1497")));

    // A failed load keeps the report's template.
    Report report(listTemplate());
    // loadFromFile reports the failure and must leave the template set in the constructor
    // untouched.
    QVERIFY(!report.loadFromFile(fifo).ok());
    QCOMPARE(report.reportTemplate(), listTemplate());
}

void TestReportEngine::messagesAreInEveryLanguage()
{
    // A language table as a TextSource: UiText looks indices up in the built-in lines, with an
    // empty string for any index past the end.
    struct Table : TextSource
    {
        QStringList lines;
        DerivedTexts texts = DerivedTexts::russian();
        QString UiText(int index) const override { return lines.value(index); }
        const DerivedTexts& derived() const override { return texts; }
    };
    TemplateReadResult broken = readTemplateData("<TfrxReport>\n<TfrxReportPage>");
    for (const LanguageInfo& info : builtInLanguages()) {
        Table table;
        table.lines = builtInTable(info.index);
        // Every message line from kTemplateUnsupported to kTemplateCannotOpen must have more than
        // one character in every built-in language.
        for (int line = testline::kTemplateUnsupported; line <= testline::kTemplateCannotOpen; ++line)
            QVERIFY2(table.UiText(line).size() > 1,
                     qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(info.resource)).arg(line)));
        const QString message = templateReadMessage(broken, QStringLiteral("menu.fr3"), table);
        QVERIFY2(message.contains(QStringLiteral("menu.fr3")) && message.contains(QLatin1Char('2')) &&
                     !message.contains(QLatin1Char('%')),
                 qPrintable(message));
        // For Russian the full opening is checked, including where the line number is placed.
        if (QLatin1String(info.resource) == QLatin1String("rus"))
            QVERIFY2(message.startsWith(
                         QStringLiteral("Шаблон отчёта menu.fr3 не загружен:\nфайл повреждён (строка 2, позиция ")),
                     qPrintable(message));
    }
}

void TestReportEngine::placeholdersAreResolved()
{
    ReportTemplate t = listTemplate();
    // A detail-free list of three; the footer sums up through a variable; a memo mixes
    // text, a field and a system value.
    t.pages[0].bands[2].objects.push_back(text(
        QStringLiteral("Mixed"), QStringLiteral("#[Line] of [Count]: [DS.\"Name\"]![Unknown]"), {350, 0, 300, 20}));
    Report report(t);
    NameList list({QStringLiteral("Soup"), QStringLiteral("Tea"), QStringLiteral("Pie")});
    report.addDataSet(&list.ds);
    // setTextVariable stores plain text printed as given, while setVariable takes an expression;
    // "3" evaluates to 3.
    report.setTextVariable(QStringLiteral("Title"), QStringLiteral("Order № 7"));
    report.setVariable(QStringLiteral("Count"), QStringLiteral("3"));
    // The expression concatenates three quoted strings and prints as "Thank you".
    report.setVariable(QStringLiteral("Thanks"), QStringLiteral("'Thank' + ' ' + 'you'"));
    const auto out = report.prepare();
    QCOMPARE(out->pages.size(), std::size_t(1));
    const QStringList texts = out->texts(0);
    QCOMPARE(texts.first(), QStringLiteral("Order № 7"));
    // "#1 of 3: Soup!" shows that [Unknown] resolves to an empty string instead of staying in the
    // text, and that literal text around the placeholders is kept.
    for (const char* expected :
         {"1", "Soup", "#1 of 3: Soup!", "3", "Pie", "#3 of 3: Pie!", "Total: 3", "Thank you", "Page 1 of 1"})
        QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
    // The unresolved name is reported in the prepared output's warnings.
    QVERIFY(out->warnings.contains(QStringLiteral("unknown variable Unknown")));
    // A dataset the template names but the program does not supply: warned, band left out.
    Report bare(listTemplate());
    const auto none = bare.prepare();
    QVERIFY(none->warnings.contains(QStringLiteral("dataset DS not supplied")));
    // The header's "No" is missing too, so a header is left out along with the data band it
    // belongs to.
    QVERIFY(!none->texts(0).contains(QStringLiteral("No")));
}

void TestReportEngine::quotedVariablesPrintAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien's party");
    QTest::newRow("only quotes") << QStringLiteral("''");
    QTest::newRow("brackets") << QStringLiteral("[Line#] and [Title]");
    QTest::newRow("plus and digits") << QStringLiteral("1 + 2");
    QTest::newRow("empty") << QString();
    QTest::newRow("line break") << QStringLiteral("first\r\nsecond");
}

void TestReportEngine::quotedVariablesPrintAsTyped()
{
    QFETCH(QString, typed);
    Report report(listTemplate());
    // Report::quoted turns any text into an expression that evaluates back to that text.
    report.setVariable(QStringLiteral("Title"), Report::quoted(typed));
    // variableValue returns the evaluated value, which is the typed text without the quoting.
    QCOMPARE(report.variableValue(QStringLiteral("Title")), typed);
    const auto out = report.prepare();
    // Text that comes from a variable is not resolved again: "[Line#] and [Title]" prints
    // literally.
    QCOMPARE(out->texts(0).first(), typed);

    bool ok = true;
    // A string that is never closed makes evaluate set ok to false.
    report.evaluate(QStringLiteral("'unclosed"), &ok);
    QVERIFY(!ok);
}

void TestReportEngine::hiddenBandsDoNotPrint()
{
    Report report(listTemplate());
    NameList list(numbered(2));
    report.addDataSet(&list.ds);
    report.setVariable(QStringLiteral("Count"), QStringLiteral("2"));
    QVERIFY(report.prepare()->texts(0).contains(QStringLiteral("Total: 2")));

    // setBandVisible returns true for a band that exists and false for a name it cannot find.
    QVERIFY(report.setBandVisible(QStringLiteral("Footer1"), false));
    QVERIFY(report.setBandVisible(QStringLiteral("Header1"), false));
    QVERIFY(!report.setBandVisible(QStringLiteral("NoSuchBand"), false));
    QVERIFY(!report.bandVisible(QStringLiteral("Footer1")));
    // The template keeps its own flag: a designer opened now saves what the user drew.
    QVERIFY(report.reportTemplate().findBand(QStringLiteral("Footer1"))->visible);
    const auto out = report.prepare();
    QVERIFY(!out->texts(0).contains(QStringLiteral("Total: 2")));
    // With Header1 hidden, its "Name" caption is gone while the data still prints.
    QVERIFY(!out->texts(0).contains(QStringLiteral("Name")));
    QVERIFY(out->texts(0).contains(QStringLiteral("Dish 2")));
    // The summary now follows the last line directly.
    const PreparedItem* last = out->find(0, QStringLiteral("Dish 2")).at(0);
    // Title and Thanks are unset here, so their texts resolve empty, and the last empty-text item
    // on the page is the summary's. Its top must equal the bottom of the last line, since the
    // hidden footer takes no room.
    QCOMPARE(out->find(0, QString()).back()->rect.top(), last->rect.bottom());

    QVERIFY(report.setBandVisible(QStringLiteral("Footer1"), true));
    QVERIFY(report.prepare()->texts(0).contains(QStringLiteral("Total: 2")));
}

void TestReportEngine::headerRepeatsOnEveryPage()
{
    Report report(listTemplate());
    // 100 lines of at least 20 units each cannot fit on one A4 page, so there are at least three
    // pages.
    NameList list(numbered(100));
    report.addDataSet(&list.ds);
    report.setTextVariable(QStringLiteral("Title"), QStringLiteral("Dishes"));
    report.setVariable(QStringLiteral("Count"), QStringLiteral("100"));
    report.setTextVariable(QStringLiteral("Thanks"), QStringLiteral("Bye"));
    const auto out = report.prepare();
    const int pages = int(out->pages.size());
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

    // next is the number of the next expected line and carries over from page to page, so a line
    // that is skipped or doubled breaks the sequence.
    int next = 1;
    for (int p = 0; p < pages; ++p) {
        // Every page with lines carries the header once, above them; a page that only holds
        // what follows the lines has none.
        const auto headers = out->find(p, QStringLiteral("Name"));
        // A page has lines if it holds the next expected one; the last page may carry only footer
        // and summary.
        const bool hasLines = next <= 100 && !out->find(p, QStringLiteral("Dish %1").arg(next)).empty();
        QCOMPARE(headers.size(), std::size_t(hasLines ? 1 : 0));
        const double headerBottom = hasLines ? headers[0]->rect.bottom() : 0;
        // The page's lines follow each other under the header, in order, inside the margins.
        double y = headerBottom;
        for (const PreparedItem& item : out->pages[p].items) {
            if (item.name != QLatin1String("Name"))
                continue;
            QCOMPARE(item.text, QStringLiteral("Dish %1").arg(next));
            QCOMPARE(out->find(p, QString::number(next)).size(), std::size_t(1));
            // Each row starts exactly where the previous one ends, the first one directly under
            // the header.
            QCOMPARE(item.rect.top(), y);
            y = item.rect.bottom();
            ++next;
        }
        const auto footer = out->find(p, QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        QCOMPARE(footer.size(), std::size_t(1));
        QVERIFY(y <= footer[0]->rect.top() + 0.01);
        // The page footer ends flush with the bottom margin: 297 mm paper less the 5 mm margin.
        QCOMPARE(footer[0]->rect.bottom(), mmToPx(297 - 5));
        // The report title prints only on the first page and the summary only on the last.
        QCOMPARE(out->find(p, QStringLiteral("Dishes")).size(), std::size_t(p == 0 ? 1 : 0));
        QCOMPARE(out->find(p, QStringLiteral("Bye")).size(), std::size_t(p == pages - 1 ? 1 : 0));
    }
    // After the loop next is 101, so all 100 lines appeared, each exactly once.
    QCOMPARE(next, 101);
    // Footer once, after the lines; summary after the footer.
    QStringList all;
    for (int p = 0; p < pages; ++p)
        all += out->texts(p);
    // The footer appears once across all pages, after Dish 100 and before the summary.
    QCOMPARE(all.count(QStringLiteral("Total: 100")), 1);
    QVERIFY(all.indexOf(QStringLiteral("Dish 100")) < all.indexOf(QStringLiteral("Total: 100")));
    QVERIFY(all.indexOf(QStringLiteral("Total: 100")) < all.indexOf(QStringLiteral("Bye")));
}

void TestReportEngine::rowsStretchWithTheirText()
{
    Report report(listTemplate());
    const QString longName = QStringLiteral("A very long dish name that cannot fit into one line of the "
                                            "narrow name column and has to wrap over several lines");
    NameList list({QStringLiteral("Short"), longName, QStringLiteral("After")});
    report.addDataSet(&list.ds);
    const auto out = report.prepare();
    const PreparedItem* shortRow = out->find(0, QStringLiteral("Short")).at(0);
    const PreparedItem* longRow = out->find(0, longName).at(0);
    const PreparedItem* after = out->find(0, QStringLiteral("After")).at(0);
    // A name that fits keeps the designed height of 20.
    QCOMPARE(shortRow->rect.height(), 20.0);
    QVERIFY(longRow->lines.size() >= 3);
    // The stretched height holds every wrapped line at the item's line height; 0.01 allows for
    // rounding.
    QVERIFY(longRow->rect.height() >= longRow->lines.size() * longRow->lineHeight - 0.01);
    // Joining the lines with spaces gives the name back, so wrapping breaks at spaces and drops
    // only them.
    QCOMPARE(longRow->lines.join(u' '), longName);
    // The number cell of the row grows with it, and the next row starts below.
    const PreparedItem* number = out->find(0, QStringLiteral("2")).at(0);
    // The number cell, also MaxHeight, takes the height of the tallest cell in its row.
    QCOMPARE(number->rect.height(), longRow->rect.height());
    QCOMPARE(after->rect.top(), longRow->rect.bottom());

    // An object under a growing one moves down with it.
    ReportBand* data = report.reportTemplate().findBand(QStringLiteral("Data1"));
    // The band is now 30 high: the name cell covers 0 to 20 and grows with its text
    // (ActualHeight), and "Under" sits at 20 with height 10 below it.
    data->height = 30;
    data->objects[1].stretch = StretchMode::ActualHeight;
    data->objects.push_back(text(QStringLiteral("Under"), QStringLiteral("under [Line#]"), {40, 20, 300, 10}));
    const auto moved = report.prepare();
    const PreparedItem* grown = moved->find(0, longName).at(0);
    // Row 2's "Under" moves down to the grown name's bottom, while row 1, whose name did not grow,
    // keeps it at its designed offset of 20.
    QCOMPARE(moved->find(0, QStringLiteral("under 2")).at(0)->rect.top(), grown->rect.bottom());
    QCOMPARE(moved->find(0, QStringLiteral("under 1")).at(0)->rect.top(),
             moved->find(0, QStringLiteral("Short")).at(0)->rect.top() + 20);
    // The number cell fills to the band's bottom, which is the grown name plus the 10 of "Under";
    // the next row starts there too.
    QCOMPARE(moved->find(0, QStringLiteral("2")).at(0)->rect.bottom(), grown->rect.bottom() + 10);
    QCOMPARE(moved->find(0, QStringLiteral("After")).at(0)->rect.top(), grown->rect.bottom() + 10);

    // Without stretching the row keeps its height.
    data->stretched = false;
    // With the band not stretched, the cell keeps its designed 20 even though its text needs more.
    QCOMPARE(report.prepare()->find(0, longName).at(0)->rect.height(), 20.0);
}

void TestReportEngine::masterStartsANewPagePerRecord()
{
    ReportTemplate t;
    ReportPage p;
    p.bands.push_back(band(BandKind::PageHeader, QStringLiteral("PH"), 0, 30,
                           {text(QStringLiteral("Menu"), QStringLiteral("M E N U"), {0, 0, 300, 25})}));
    ReportBand master = band(BandKind::MasterData, QStringLiteral("Types"), 40, 30,
                             {text(QStringLiteral("Type"), QStringLiteral("[Tip.\"Tip_Bl\"]"), {0, 0, 300, 25})});
    master.dataSet = QStringLiteral("Tip");
    // Each master record starts on a new page; the page header repeats there.
    master.startNewPage = true;
    ReportBand detail =
        band(BandKind::DetailData, QStringLiteral("Dishes"), 80, 20,
             {text(QStringLiteral("Dish"), QStringLiteral("[Line]/[Line#] [Bl.\"Naim_Bl\"]"), {0, 0, 300, 20})});
    detail.dataSet = QStringLiteral("Bl");
    p.bands.push_back(master);
    p.bands.push_back(band(BandKind::Footer, QStringLiteral("DishFooter"), 110, 20,
                           {text(QStringLiteral("F"), QStringLiteral("--"), {0, 0, 300, 20})}));
    p.bands.push_back(band(BandKind::Footer, QStringLiteral("TypeFooter"), 140, 20,
                           {text(QStringLiteral("TF"), QStringLiteral("end of menu"), {0, 0, 300, 20})}));
    // The detail band is placed between master and footers; the order of the band list decides
    // which footer closes which data band.
    p.bands.insert(p.bands.begin() + 2, detail);
    t.pages.push_back(p);

    // Types and their dishes; the type dataset re-points the dish dataset, as the menu does.
    const QList<QPair<QString, QStringList>> menu{
        {QStringLiteral("Soups"), {QStringLiteral("Borscht"), QStringLiteral("Shchi")}},
        {QStringLiteral("Empty"), {}},
        {QStringLiteral("Drinks"), {QStringLiteral("Tea"), QStringLiteral("Kvass"), QStringLiteral("Mors")}}};
    // type is shared by all four callbacks: the type dataset moves it, and both datasets read
    // their values through it.
    int type = 0;
    UserDataSet types(QStringLiteral("Tip"));
    UserDataSet dishes(QStringLiteral("Bl"));
    types.setRecordCount(int(menu.size()));
    // Moving to the first type, or to the next one, resets the dish dataset's record count to that
    // type's dishes, so the detail band iterates over the right list.
    types.onFirst = [&] {
        type = 0;
        dishes.setRecordCount(int(menu[0].second.size()));
    };
    types.onNext = [&] {
        // The bound check keeps the final onNext, past the last type, from indexing beyond the
        // menu.
        if (++type < menu.size())
            dishes.setRecordCount(int(menu[type].second.size()));
    };
    // The type value ignores the record index and the field name and uses the shared counter
    // instead.
    types.onGetValue = [&](int, const QString&) { return menu[type].first; };
    // QStringList::value returns an empty string for an index out of range.
    dishes.onGetValue = [&](int rec, const QString&) { return menu[type].second.value(rec); };

    Report report(t);
    report.addDataSet(&types);
    report.addDataSet(&dishes);
    const auto out = report.prepare();
    // One page per type, "Empty" included.
    QCOMPARE(out->pages.size(), std::size_t(3));
    for (int page = 0; page < 3; ++page) {
        QCOMPARE(out->texts(page).first(), QStringLiteral("M E N U"));
        QCOMPARE(out->texts(page).at(1), menu[page].first);
    }
    // [Line] restarts for each master record while [Line#] keeps counting over the report: Tea is
    // "1/3", the third dish printed overall.
    QCOMPARE(out->texts(0).mid(2),
             (QStringList{QStringLiteral("1/1 Borscht"), QStringLiteral("2/2 Shchi"), QStringLiteral("--")}));
    QCOMPARE(out->texts(1).size(), 2); // no dishes: no footer either
    // The master's footer once, after the last type.
    QCOMPARE(out->texts(2).mid(2),
             (QStringList{QStringLiteral("1/3 Tea"), QStringLiteral("2/4 Kvass"), QStringLiteral("3/5 Mors"),
                          QStringLiteral("--"), QStringLiteral("end of menu")}));

    // Without startNewPage all three types fit on a single page.
    report.reportTemplate().findBand(QStringLiteral("Types"))->startNewPage = false;
    QCOMPARE(report.prepare()->pages.size(), std::size_t(1));
}

void TestReportEngine::footersOnEmptyBandsPrintOnceAfterTheLines()
{
    // The order layout: details in a header over a zero-height band, the lines, then each
    // footer on its own zero-height band over the same dataset.
    ReportTemplate t;
    ReportPage p;
    // Every data band here runs over the same dataset "DS"; zero-height ones hold no objects and
    // only give the footers a data band to follow.
    auto dataBand = [](const QString& name, double top, double height) {
        ReportBand b = band(BandKind::MasterData, name, top, height);
        b.dataSet = QStringLiteral("DS");
        return b;
    };
    p.bands.push_back(band(BandKind::Header, QStringLiteral("Header2"), 0, 20,
                           {text(QStringLiteral("Client"), QStringLiteral("[Client]"), {0, 0, 300, 20})}));
    p.bands.push_back(dataBand(QStringLiteral("Empty0"), 25, 0));
    p.bands.push_back(dataBand(QStringLiteral("Lines"), 60, 20));
    p.bands.back().objects.push_back(text(QStringLiteral("Name"), QStringLiteral("[DS.\"Name\"]"), {0, 0, 300, 20}));
    p.bands.push_back(dataBand(QStringLiteral("Empty1"), 90, 0));
    p.bands.push_back(band(BandKind::Footer, QStringLiteral("Footer1"), 95, 20,
                           {text(QStringLiteral("Discount"), QStringLiteral("Discount [<Skidk>]%"), {0, 0, 300, 20})}));
    p.bands.push_back(dataBand(QStringLiteral("Empty2"), 120, 0));
    p.bands.push_back(band(BandKind::Footer, QStringLiteral("Footer2"), 125, 20,
                           {text(QStringLiteral("Total"), QStringLiteral("Total"), {0, 0, 300, 20})}));
    t.pages.push_back(p);

    Report report(t);
    NameList list(numbered(3));
    report.addDataSet(&list.ds);
    report.setTextVariable(QStringLiteral("Client"), QStringLiteral("Ivanov"));
    report.setVariable(QStringLiteral("Skidk"), QStringLiteral("5"));
    const auto out = report.prepare();
    // The header prints once before the lines, and each footer once after them, not once per
    // zero-height band or per record.
    QCOMPARE(out->texts(0),
             (QStringList{QStringLiteral("Ivanov"), QStringLiteral("Dish 1"), QStringLiteral("Dish 2"),
                          QStringLiteral("Dish 3"), QStringLiteral("Discount 5%"), QStringLiteral("Total")}));
    // Zero-height bands take no room.
    QCOMPARE(out->find(0, QStringLiteral("Dish 1")).at(0)->rect.top(),
             out->find(0, QStringLiteral("Ivanov")).at(0)->rect.bottom());
    // The footer bands follow each other directly as well; the zero-height band between them adds
    // nothing.
    QCOMPARE(out->find(0, QStringLiteral("Total")).at(0)->rect.top(),
             out->find(0, QStringLiteral("Discount 5%")).at(0)->rect.bottom());

    // With Header2 and Footer1 hidden, only the lines and the last footer remain.
    report.setBandVisible(QStringLiteral("Header2"), false);
    report.setBandVisible(QStringLiteral("Footer1"), false);
    QCOMPARE(report.prepare()->texts(0), (QStringList{QStringLiteral("Dish 1"), QStringLiteral("Dish 2"),
                                                      QStringLiteral("Dish 3"), QStringLiteral("Total")}));
    // No lines, no header and no footers.
    list.ds.setRecordCount(0);
    // With no records, even the header and footers over that dataset are left out and the page
    // holds no text.
    QVERIFY(report.prepare()->texts(0).isEmpty());
}

void TestReportEngine::reportFontAppliesToEveryText()
{
    Report report(listTemplate());
    NameList list(numbered(3));
    report.addDataSet(&list.ds);
    // The report font variable overrides the face of every text object while each object keeps its
    // own size.
    report.setTextVariable(QString::fromUtf16(ReportFontVariable), QStringLiteral("DejaVu Serif"));
    const auto out = report.prepare();
    int texts = 0;
    for (const PreparedItem& item : out->pages[0].items) {
        if (item.kind != ObjectKind::Text)
            continue;
        ++texts;
        QCOMPARE(item.font.family(), QStringLiteral("DejaVu Serif"));
        // The objects' 11.25 pt is 15 px at 96 dpi.
        QCOMPARE(item.font.pixelSize(), 15);
    }
    QVERIFY(texts > 8);
    report.setTextVariable(QString::fromUtf16(ReportFontVariable), QString());
    // An empty value removes the override, and the title falls back to its own Liberation Sans.
    QCOMPARE(report.prepare()->pages[0].items[0].font.family(), QStringLiteral("Liberation Sans"));
}

void TestReportEngine::pictureIsFilledPerRecord()
{
    ReportTemplate t = listTemplate();
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("Picture1");
    picture.rect = QRectF(400, 0, 40, 20);
    // The picture comes before the text that asks for the photo; the photo still belongs to
    // the same record.
    t.pages[0].bands[2].objects.insert(t.pages[0].bands[2].objects.begin(), picture);
    t.pages[0].bands[2].objects.push_back(
        text(QStringLiteral("Foto"), QStringLiteral("[DS.\"Foto\"]"), {450, 0, 10, 20}));
    Report report(t);
    NameList list({QStringLiteral("Red"), QStringLiteral("None"), QStringLiteral("Blue")});
    // This callback replaces the one NameList set, answering Name from the list and producing the
    // photo as a side effect.
    list.ds.onGetValue = [&](int rec, const QString& field) {
        if (field == QLatin1String("Foto")) {
            QImage image;
            // Record 1 gets a null image, which must give an empty picture rather than the
            // previous record's.
            if (rec != 1) {
                image = QImage(4, 2, QImage::Format_RGB32);
                image.fill(rec == 0 ? Qt::red : Qt::blue);
            }
            // Asking for Foto sets the picture on the Report and returns empty text, so the Foto
            // cell prints nothing.
            report.setPicture(QStringLiteral("Picture1"), image);
            return QString();
        }
        return list.names.value(rec);
    };
    report.addDataSet(&list.ds);
    const auto out = report.prepare();
    std::vector<QImage> pictures;
    for (const PreparedItem* item : out->itemsNamed(0, QStringLiteral("Picture1")))
        pictures.push_back(item->picture);
    // One picture item per record, each holding its own record's image.
    QCOMPARE(pictures.size(), std::size_t(3));
    QCOMPARE(pictures[0].pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(pictures[1].isNull());
    QCOMPARE(pictures[2].pixelColor(0, 0), QColor(Qt::blue));
}

void TestReportEngine::pagesPaintAndWritePdf()
{
    Report report(listTemplate());
    report.setName(QStringLiteral("Dishes"));
    NameList list(numbered(60));
    report.addDataSet(&list.ds);
    report.setTextVariable(QStringLiteral("Title"), QStringLiteral("Dishes"));
    const auto out = report.prepare();
    // 60 lines need a second page, so pageCount and the PDF page count below cover more than one
    // page.
    QVERIFY(out->pageCount() >= 2);
    // 210 × 297 mm at 72 / 25.4 points per mm is about 595.3 × 841.9 points.
    QCOMPARE(out->pageSizePoints(0), QSizeF(210, 297) * (72.0 / 25.4));

    // One page on screen at 2 pixels per point: the title's frame-free text leaves ink near
    // the top, the framed cells leave their lines.
    QImage image((out->pageSizePoints(0) * 2).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        out->paintPage(painter, 0);
    }
    const PreparedItem* cell = out->find(0, QStringLiteral("Dish 1")).at(0);
    // Item coordinates are pixels; PointsPerPixel turns them into points and × 2 into image
    // pixels, giving the left frame line halfway down the cell.
    const QPoint frameLeft = (QPointF(cell->rect.left(), cell->rect.center().y()) * PointsPerPixel * 2).toPoint();
    // A dark pixel there shows the cell's frame was painted.
    QVERIFY(qGray(image.pixel(frameLeft)) < 128);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    QString error;
    QVERIFY2(out->saveNative(pdf, &error), qPrintable(error));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Each PDF page object carries "/Type /Page" followed by a newline, return or space; requiring
    // the following character keeps "/Type /Pages" out of the count.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
             qsizetype(out->pageCount()));

    // Each page on its own paper: a landscape template page gives a landscape sheet.
    ReportTemplate two = listTemplate();
    ReportPage wide = two.pages[0];
    wide.landscape = true;
    // Swapping the sizes makes the second page 297 × 210 mm.
    std::swap(wide.paperWidthMm, wide.paperHeightMm);
    two.pages.push_back(wide);
    Report both(two);
    both.addDataSet(&list.ds);
    const auto mixed = both.prepare();
    QVERIFY(mixed->saveNative(pdf, &error));
    QFile again(pdf);
    QVERIFY(again.open(QIODevice::ReadOnly));
    const QByteArray sheets = again.readAll();
    // 595 is the width of the portrait page and 841 or 842 that of the landscape one, depending on
    // how 841.9 is rounded.
    QVERIFY(sheets.contains("/MediaBox [0 0 595"));
    QVERIFY(sheets.contains("/MediaBox [0 0 841") || sheets.contains("/MediaBox [0 0 842"));

    // A folder that is not there: an error, nothing written.
    QVERIFY(!out->saveNative(dir.filePath(QStringLiteral("no/such/r.pdf")), &error));
    QVERIFY(!error.isEmpty());
}

void TestReportEngine::designViewShowsTheTemplateAsWritten()
{
    Report report(listTemplate());
    // The design view ignores visibility set on the Report: Footer1's "Total: [Count]" is still
    // listed.
    report.setBandVisible(QStringLiteral("Footer1"), false);
    const auto view = report.designView();
    QCOMPARE(view->pages.size(), std::size_t(1));
    // Band after band in designed order, from the top margin, texts unresolved.
    QCOMPARE(view->texts(0),
             (QStringList{QStringLiteral("[Title]"), QStringLiteral("No"), QStringLiteral("Name"),
                          QStringLiteral("[Line#]"), QStringLiteral("[DS.\"Name\"]"), QStringLiteral("Total: [Count]"),
                          QStringLiteral("[Thanks]"), QStringLiteral("Page [Page#] of [TotalPages#]")}));
    const PreparedItem* name = view->find(0, QStringLiteral("[DS.\"Name\"]")).at(0);
    QCOMPARE(name->band, QStringLiteral("Data1"));
    // Data1 starts under the title (30) and the header (20) from the 5 mm top margin, and the
    // object's x of 40 adds to the 10 mm left margin.
    QCOMPARE(name->rect, QRectF(mmToPx(10) + 40, mmToPx(5) + 30 + 20, 300, 20));
}

void TestReportEngine::windowsFacesPrintWithMetricTwins_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QByteArray>("embedded"); // the font file's name in the PDF
    QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << QStringLiteral("Liberation Sans")
                                   << QByteArray("LiberationSans");
    QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("Liberation Sans")
                           << QByteArray("LiberationSans");
    QTest::newRow("Times New Roman") << QStringLiteral("Times New Roman") << QStringLiteral("Liberation Serif")
                                     << QByteArray("LiberationSerif");
    // Lowercase input still maps, so face names are matched without regard to case.
    QTest::newRow("Courier New") << QStringLiteral("courier new") << QStringLiteral("Liberation Mono")
                                 << QByteArray("LiberationMono");
    QTest::newRow("installed face stays")
        << QStringLiteral("DejaVu Serif") << QStringLiteral("DejaVu Serif") << QByteArray("DejaVuSerif");
}

// The report font and the objects' own fonts print with the installed twin of a Windows face;
// the template keeps the face it names.
void TestReportEngine::windowsFacesPrintWithMetricTwins()
{
    QFETCH(QString, face);
    QFETCH(QString, printed);
    QFETCH(QByteArray, embedded);
    // printedFontFamily gives the face used for printing; a face that is already installed maps to
    // itself.
    QCOMPARE(printedFontFamily(face), printed);
    ReportTemplate t = listTemplate();
    for (ReportBand& b : t.pages[0].bands)
        for (ReportObject& o : b.objects)
            o.font.name = face;
    // The substitution must hold both for the objects' own fonts and for the report font variable.
    for (const bool asReportFont : {false, true}) {
        Report report(t);
        NameList list(numbered(3));
        report.addDataSet(&list.ds);
        if (asReportFont)
            report.setTextVariable(QString::fromUtf16(ReportFontVariable), face);
        const auto out = report.prepare();
        for (const PreparedItem& item : out->pages[0].items)
            if (item.kind == ObjectKind::Text)
                QCOMPARE(item.font.family(), printed);
        // The template keeps the Windows face name, and writing it out still gives Font.Name with
        // that face.
        QCOMPARE(report.reportTemplate().pages[0].bands[0].objects[0].font.name, face);
        QVERIFY(
            writeTemplateData(report.reportTemplate()).contains(QStringLiteral("Font.Name=\"%1\"").arg(face).toUtf8()));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("f.pdf"));
        QVERIFY(out->saveNative(pdf, nullptr));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The PDF embeds the substitute's font file, named without spaces.
        QVERIFY(file.readAll().contains(embedded));
    }
}

void TestReportEngine::textThatDoesNotFitShrinks_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("grows"); // a stretching text in a stretched band
    QTest::addColumn<bool>("shrinks");
    QTest::addColumn<bool>("fits"); // whole at the size it ends with
    const QString longText = QStringLiteral("A dish name of many short words that wraps over lines");
    // All rows use 12 pt bold; "shrinks" means the final pixel size is under the 16 px that 12 pt
    // gives.
    QTest::newRow("fits as drawn") << QStringLiteral("Qty") << 80.0 << 22.0 << true << false << false << true;
    QTest::newRow("word wider than the box")
        << QStringLiteral("Наименование") << 100.0 << 42.0 << true << false << true << true;
    QTest::newRow("second line below the box") << QStringLiteral("Тапсырыс беруші: __________________________________")
                                               << 415.0 << 22.0 << true << false << true << true;
    QTest::newRow("line wider than the box, no wrapping")
        << QStringLiteral("Итого к оплате") << 90.0 << 22.0 << false << false << true << true;
    QTest::newRow("growing text grows instead") << longText << 100.0 << 20.0 << true << true << false << true;
    QTest::newRow("growing text with a word wider than the box")
        << QStringLiteral("1000") << 30.0 << 20.0 << true << true << true << true;
    // Even at the smallest allowed size the word is wider than 40, so it shrinks to the floor and
    // still does not fit.
    QTest::newRow("too long even at the smallest size")
        << QStringLiteral("Supercalifragilistic") << 40.0 << 20.0 << true << false << true << false;
}

void TestReportEngine::textThatDoesNotFitShrinks()
{
    QFETCH(QString, content);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, wrap);
    QFETCH(bool, grows);
    QFETCH(bool, shrinks);
    QFETCH(bool, fits);
    ReportObject o = text(QStringLiteral("T"), content, {0, 0, width, height}, FrameAll);
    // 12 pt is 16 px at 96 dpi, the size compared against below.
    o.font.sizePt = 12;
    o.font.style = StyleBold;
    o.wordWrap = wrap;
    o.stretch = grows ? StretchMode::ActualHeight : StretchMode::DontStretch;
    // The band is as high as the box, and rowCount 1 prints it once with no dataset.
    ReportBand b = band(BandKind::MasterData, QStringLiteral("Data"), 0, height, {o});
    b.rowCount = 1;
    b.stretched = grows;
    ReportTemplate t;
    t.pages.push_back(ReportPage{});
    t.pages[0].bands.push_back(b);
    Report report(t);
    const auto out = report.prepare();
    const PreparedItem& item = out->pages[0].items.at(0);
    QCOMPARE(item.font.pixelSize() < 16, shrinks);
    if (shrinks && !fits)
        QCOMPARE(item.font.pixelSize(), int(std::ceil(16 * MinShrink)));
    QCOMPARE(item.font.family(), QStringLiteral("Liberation Sans"));
    // Whole: no word broken, every line inside the width, every line inside the height.
    const QFontMetricsF fm(item.font);
    // Whole means the lines join back to the content, each line fits the width minus both gaps,
    // and the block fits the height.
    bool whole = item.lines.join(u' ') == content;
    for (const QString& line : item.lines)
        whole = whole && fm.horizontalAdvance(line) <= width - 2 * item.gapX + 0.01;
    // The block is every line at line height minus the leading after the last line: 3 lines at 18
    // with a font height of 15 give 54 − 3 = 51.
    const double block = item.lines.size() * item.lineHeight - (item.lineHeight - item.fontHeight);
    whole = whole && block <= item.rect.height() - 2 * item.gapY + 0.5;
    QCOMPARE(whole, fits);
    // A growing text that did not need to shrink must have made its box taller than designed.
    if (grows && !shrinks)
        QVERIFY(item.rect.height() > height);
}

// Wherever the lines end, the footer and the summary share their page with the last line: a
// footer that no longer fits takes that line along, under the repeated column header.
void TestReportEngine::footerAndSummaryNeverStandAlone()
{
    ReportTemplate t = listTemplate();
    int carried = 0;
    // Sweeping 40 to 56 lines moves the end of the list across the page break, so some counts
    // leave the footer with too little room and force a carried line.
    for (int n = 40; n <= 56; ++n) {
        Report report(t);
        NameList list(numbered(n));
        report.addDataSet(&list.ds);
        report.setVariable(QStringLiteral("Count"), QString::number(n));
        report.setTextVariable(QStringLiteral("Thanks"), QStringLiteral("Bye"));
        const auto out = report.prepare();
        QStringList all;
        for (int p = 0; p < int(out->pages.size()); ++p)
            all += out->texts(p);
        for (int i = 1; i <= n; ++i)
            QCOMPARE(all.count(QStringLiteral("Dish %1").arg(i)), 1);
        const int last = int(out->pages.size()) - 1;
        const QStringList page = out->texts(last);
        QVERIFY2(page.contains(QStringLiteral("Dish %1").arg(n)), qPrintable(QString::number(n)));
        QVERIFY(page.contains(QStringLiteral("Total: %1").arg(n)));
        QVERIFY(page.contains(QStringLiteral("Bye")));
        // If the page before the last holds line n − 1, the last line was carried over to stay
        // with the footer.
        if (last > 0 && !page.contains(QStringLiteral("Dish %1").arg(n - 1))) {
            ++carried;
            // The carried line stands under the header, the footer under the line.
            QCOMPARE(page.mid(0, 3), (QStringList{QStringLiteral("No"), QStringLiteral("Name"), QString::number(n)}));
            const PreparedItem* row = out->find(last, QStringLiteral("Dish %1").arg(n)).at(0);
            // The footer starts exactly at the carried row's bottom.
            QCOMPARE(out->find(last, QStringLiteral("Total: %1").arg(n)).at(0)->rect.top(), row->rect.bottom());
        }
    }
    // At least one count in the sweep has to exercise the carrying, or the checks above prove
    // nothing.
    QVERIFY(carried > 0);
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
