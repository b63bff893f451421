/*
 * Tests the language layer: the built-in translation tables, the reading of UTF-16 language files,
 * the pushing of texts to controls, and derived texts such as month names and counters. Most tests
 * call Language::ApplyLanguage with a ScriptedUi, which records message boxes and beeps, and a
 * RecordingSink, which records every control text, standard-text catalogue and designer language
 * handed to the interface. The assertions then compare the sink or the Language accessors with
 * expected texts. Language files are written as UTF-16LE bytes into temporary folders, so the
 * reader sees them as it would on disk. A Language keeps its state between ApplyLanguage calls,
 * and several tests apply one language after another to check what is replaced and what is reset.
 */
#include "common/format.h"
#include "lang/controltexts.h"
#include "lang/langfile.h"
#include "lang/language.h"
#include "lang/languages.h"
#include "lang/standardtexts.h"
#include "lang/textlimits.h"
#include "support/scriptedui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace pavrel;

namespace {

// Every line some part of the program reads.
const int kUsedLines[] = {
    0,    10,   11,   12,   13,   14,   15,   16,   17,   18,   20,   22,   23,   24,   25,   26,   27,   28,   29,
    30,   31,   32,   33,   34,   35,   36,   37,   38,   39,   40,   41,   42,   43,   44,   45,   46,   47,   49,
    50,   51,   52,   53,   54,   61,   62,   66,   67,   68,   86,   87,   88,   89,   91,   97,   108,  111,  128,
    138,  139,  141,  142,  143,  145,  146,  147,  148,  149,  150,  151,  155,  156,  157,  158,  159,  160,  161,
    162,  163,  164,  171,  177,  178,  179,  180,  183,  196,  205,  210,  219,  220,  228,  229,  247,  248,  249,
    250,  252,  253,  254,  257,  258,  260,  261,  262,  263,  264,  267,  268,  269,  270,  271,  272,  273,  276,
    277,  278,  280,  283,  289,  290,  297,  308,  317,  318,  319,  320,  321,  322,  332,  349,  356,  357,  399,
    417,  442,  447,  451,  531,  533,  534,  535,  537,  538,  539,  593,  594,  595,  596,  597,  598,  599,  600,
    601,  602,  603,  604,  605,  606,  607,  608,  609,  610,  611,  612,  613,  614,  615,  616,  617,  618,  619,
    620,  621,  622,  623,  624,  625,  626,  627,  628,  629,  630,  631,  632,  633,  634,  635,  636,  637,  638,
    639,  640,  641,  642,  643,  644,  645,  646,  647,  648,  649,  650,  651,  652,  653,  654,  655,  656,  657,
    658,  659,  660,  661,  662,  663,  664,  665,  666,  667,  668,  669,  670,  671,  672,  673,  694,  782,  783,
    846,  865,  883,  888,  889,  1018, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041,
    1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1066, 1070, 1121, 1184, 1438, 1439, 1440, 1441, 1442, 1443,
    1444, 1445, 1446, 1447, 1448, 1449, 1450, 1451, 1452, 1453, 1454, 1380, 1425, 1426, 1427, 1428, 1429, 1430, 1431,
    1432, 1433, 1434, 1435, 1436, 1437};

// Used lines where "-" is a real value: the year word of a long date, which some languages lack.
const int kDashAllowed[] = {276};

// Stands in for the program's interface and records every call ApplyLanguage makes, so a test can
// check which texts reached which control, in what order, and which catalogues and designer files
// were chosen.
class RecordingSink : public ControlTextSink
{
public:
    // The last text given to each control reference. A later setText for the same reference
    // overwrites the earlier one, so after two runs it shows the final state of every control.
    QHash<ControlRef, QString> texts;
    // Every setText call in sequence, repeats included. This is what lets controlTexts compare the
    // calls one for one with controlTextRows.
    QList<ControlRef> order;
    QList<StandardTexts> standard;
    QStringList designer;

    // Records into both members: the hash answers "what does this control show now", the list
    // answers "in which order did the texts arrive".
    void setText(const ControlRef& ref, const QString& text) override
    {
        texts.insert(ref, text);
        order.append(ref);
    }
    void setStandardTexts(StandardTexts which) override { standard.append(which); }
    void setReportDesignerLanguage(const QString& file) override { designer.append(file); }

    // Looks up the Caption property at item index 0. QHash::value returns an empty string for a
    // control that never got a caption, so a missing caption shows up as a mismatch rather than a
    // crash.
    QString caption(const char* control) const
    {
        return texts.value({QLatin1String(control), ControlProperty::Caption, 0});
    }
};

// Writes each UTF-16 code unit low byte first, as a little-endian language file stores it. For
// example 'A' (0x0041) becomes the bytes 41 00. A character outside the basic plane is already two
// code units in QString, so it comes out as a surrogate pair.
QByteArray utf16le(const QString& text, bool bom)
{
    QByteArray out;
    // The bytes FF FE form the little-endian byte order mark. Leaving them out checks that the
    // reader accepts a file without one.
    if (bom)
        out.append("\xFF\xFE", 2);
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// A complete file: the English table with chosen lines replaced.
QStringList englishWith(const QHash<int, QString>& changes = {})
{
    // Starts from the built-in English table, so the result has exactly the length and layout of a
    // real file. Each key must be a valid index of that table.
    QStringList lines = builtInTable(1);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        lines[it.key()] = it.value();
    return lines;
}

// Joins the lines with eol and then appends tail, so the defaults put CR LF after every line,
// including the last, and a BOM in front. Passing an empty tail gives a file with no final line
// end.
QByteArray lngBytes(const QStringList& lines, const QString& eol = QStringLiteral("\r\n"), bool bom = true,
                    const QString& tail = QStringLiteral("\r\n"))
{
    return utf16le(lines.join(eol) + tail, bom);
}

// Returns true only when the file opened and every byte was written. The callers wrap it in
// QVERIFY, so a short write stops the test before the reader sees a partial file.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Also remembers where the file dialog started.
class FileDialogUi : public ScriptedUi
{
public:
    QStringList startDirs, proposedNames, filters;

    std::optional<QString> chooseOpenFile(const QString& title, const QString& filter, const QString& startDir,
                                          const QString& proposedName) override
    {
        startDirs << startDir;
        proposedNames << proposedName;
        filters << filter;
        return ScriptedUi::chooseOpenFile(title, filter, startDir, proposedName);
    }
};

// Applies a language with no language file and no program folder, then returns the sink. Each call
// uses fresh objects, so the result is the pure built-in texts of that language, with no trace of
// an earlier language.
RecordingSink applied(int langIndex)
{
    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    QString file;
    lang.ApplyLanguage(langIndex, file, QString(), ui, sink);
    return sink;
}

} // namespace

// The slots fall into groups: the built-in tables, language files and their location, derived and
// checked texts, control texts, and the small helpers readYazik and StandardTextsTranslator.
class TestLang : public QObject
{
    Q_OBJECT

private slots:
    void builtInTables_data();
    void builtInTables();
    void indexTable();
    void reviewedWording_data();
    void reviewedWording();
    void oneScriptPerTable_data();
    void oneScriptPerTable();
    void longDate_data();
    void longDate();
    void platformTexts_data();
    void platformTexts();

    void languageFile_data();
    void languageFile();
    void languageFileLocation();
    void decodingRandomBytes();
    void chooseLanguageFile();

    void checkedText();
    void derivedTexts();
    void counterPieces_data();
    void counterPieces();
    void counterOfEveryTable_data();
    void counterOfEveryTable();
    void counterForEveryNumber_data();
    void counterForEveryNumber();
    void ownLinesFallBack_data();
    void ownLinesFallBack();
    void helpText_data();
    void helpText();
    void overLongDerivedTextStops();
    void overLongControlTextStops();

    void centerPad_data();
    void centerPad();
    void controlTexts();
    void switchingLeavesNothingBehind();

    void yazik_data();
    void yazik();
    void russianStandardTexts();
};

// The indices that have a built-in table. Index 7 is absent; indexTable checks that it has no
// LanguageInfo, and platformTexts checks that it falls back.
void TestLang::builtInTables_data()
{
    QTest::addColumn<int>("langIndex");
    QTest::newRow("Russian") << 0;
    QTest::newRow("English") << 1;
    QTest::newRow("Uzbek") << 2;
    QTest::newRow("Belarusian") << 3;
    QTest::newRow("Ukrainian") << 4;
    QTest::newRow("Mongolian") << 5;
    QTest::newRow("Polish") << 6;
    QTest::newRow("Bulgarian") << 8;
    QTest::newRow("Kazakh") << 9;
    QTest::newRow("Azerbaijani") << 10;
}

// Each table is complete, every used line is a real text within every limit that reads it,
// and every unused line holds a dash (so a shifted table shows at once).
void TestLang::builtInTables()
{
    QFETCH(int, langIndex);
    const LanguageInfo* info = languageInfo(langIndex);
    QVERIFY(info);
    const QStringList table = builtInTable(langIndex);
    // A table must have exactly the number of lines its LanguageInfo declares. A table one line
    // short or long would shift every later line lookup.
    QCOMPARE(table.size(), info->lines);
    QCOMPARE(table.at(0), QString::fromUtf16(info->ownName));

    const QSet<int> used(std::begin(kUsedLines), std::end(kUsedLines));
    const QSet<int> dashAllowed(std::begin(kDashAllowed), std::end(kDashAllowed));
    // Every built-in table, loaded once, so each own line can be compared across all languages.
    QList<QStringList> others;
    for (const LanguageInfo& other : builtInLanguages())
        others << builtInTable(other.index);
    QStringList faults;
    // Faults are collected rather than asserted one by one, so a single run lists every bad line
    // of a table.
    for (int line = 0; line < table.size(); ++line) {
        const QString& text = table.at(line);
        // For the program's own lines a dash is allowed only where no table has a text at all, so
        // adding a line to one table forces a translation in all the others.
        if (line >= kFirstOwnLine && line < kOwnLineEnd) {
            // The program's own lines: a text in one table is a text in all of them.
            const bool anyText = std::any_of(others.begin(), others.end(), [line](const QStringList& other) {
                // QStringList::value returns an empty string for an index past the end, and an
                // empty string is not a dash, so a shorter table counts as having a text there.
                return other.value(line) != QLatin1String("-");
            });
            if (anyText && (text.trimmed().isEmpty() || text == QLatin1String("-")))
                faults << QStringLiteral("own line %1 is not translated").arg(line);
        } else if (used.contains(line) &&
                   (text.trimmed().isEmpty() || (text == QLatin1String("-") && !dashAllowed.contains(line))))
            faults << QStringLiteral("line %1 has no text").arg(line);
        // Unused lines outside the own-line range must hold exactly "-". Any other content would
        // mean the table is shifted or holds a stray text.
        if (!used.contains(line) && text != QLatin1String("-") && (line < kFirstOwnLine || line >= kOwnLineEnd))
            faults << QStringLiteral("unused line %1 holds \"%2\"").arg(line).arg(text);
        // Each line must be one a language file could hold: not empty, at most
        // kMaxLanguageLineLength characters, and accepted by firstBadLanguageLine. On a one-line
        // list that function returns -1 when the line is good.
        if (text.isEmpty() || text.size() > kMaxLanguageLineLength || firstBadLanguageLine({text}) >= 0)
            faults << QStringLiteral("line %1 could not be saved as a language file").arg(line);
    }
    // Each TextLimit names a table line, a maximum number of characters and the place that shows
    // it. value() gives an empty string for a line past the end, so such a limit always passes.
    for (const TextLimit& limit : allTextLimits()) {
        if (table.value(limit.line).size() > limit.limit)
            faults << QStringLiteral("line %1 (%2 chars) over %3 of %4")
                          .arg(limit.line)
                          .arg(table.value(limit.line).size())
                          .arg(limit.limit)
                          .arg(limit.place);
    }
    // Every counter template holds both markers once, "1" for the position and "5" for the count.
    for (int line : {51, 52, 53, 54, 1032}) {
        const QString& t = table.at(line);
        // Each counter template must hold exactly one '1' (the position marker) and one '5' (the
        // count marker). Any other '1' or '5' in the words would make the markers ambiguous.
        if (t.count(QLatin1Char('1')) != 1 || t.count(QLatin1Char('5')) != 1)
            faults << QStringLiteral("counter line %1 reads \"%2\"").arg(line).arg(t);
    }
    // Texts the program fills in keep their markers in every language.
    const QStringList russian = builtInTable(0);
    for (int line : {1433, 1434, 1435, 1436, 1437, 1491, 1492}) {
        for (int k = 1; k <= 4; ++k) {
            const QString marker = QLatin1Char('%') + QString::number(k);
            if (table.at(line).count(marker) != russian.at(line).count(marker))
                faults << QStringLiteral("line %1 lacks or repeats %2: \"%3\"").arg(line).arg(marker, table.at(line));
        }
    }
    // Prints all collected faults, one per line, when any were found.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    if (langIndex == 0) {
        // The Russian table must give the same derived texts the program starts with.
        const DerivedTexts defaults = DerivedTexts::russian();
        QCOMPARE(table.mid(22, 12), defaults.MonthNames);
        QCOMPARE(table.mid(34, 7), defaults.WeekdayNames);
        QCOMPARE(table.mid(41, 3), defaults.SectionNames);
        QCOMPARE(table.at(15), QStringLiteral("Внимание"));
        QCOMPARE(table.at(605), QStringLiteral("Вписывать \"МЕНЮ\" на каждом листе"));
        QCOMPARE(table.at(1184), QStringLiteral("Дизайнер самостоятельного меню"));
        // The program asks for its own lines by number: each must still sit where it is asked for.
        const std::pair<int, const char*> ownLines[] = {
            {1300, "Экран"},
            {1304, "Данные заказа"},
            {1311, "Классический"},
            {1334, "Контраст"},
            {1340, "Сохранено"},
            {1341, "Скидка должна быть целым числом от 0 до 100."},
            {1342, "Десятичный разделитель:"},
            {1343, "Цвет шрифта"},
            {1344, "Укажите заведение, предприятие и подписи для документов. Их можно изменить позже в настройках."},
            {1345, "Начать с пустого каталога блюд"},
            {1346, "Загрузить пример каталога блюд"},
            {1347, "Начать работу"},
            {1348, "За выбранный период нет Меню-Требований."},
            {1349, "За выбранный период нет оплаченных Меню-Требований; неоплаченные войдут с «Показать все»."},
            {1350, "Настройка шрифта"},
            {1351, "Удалить изображение"},
            {1360, "Файл данных не удалось прочитать при запуске; прежний файл сохранён рядом под именем"},
            {1381, "Стиль меню"},
            {1382, "Классический банкет"},
            {1383, "Современное кафе"},
            {1384, "Барная карта"},
            {1385, "Детское меню"},
            {1386, "Компактный прейскурант"},
            {1387, "Настройки по умолчанию"},
            {1388, "Сохранить стиль"},
            {1389, "Экспорт стиля"},
            {1390, "Импорт стиля"},
            {1391, "Название стиля"},
            {1392, "Файл не является стилем меню или повреждён. Настройки не изменены."},
            {1393, "Не удалось сохранить стиль меню."},
            {1394, "Стили меню"},
            {1395, "Свои настройки"},
            {1400, "Не удалось записать файл"},
            {1402, "Ячейка таблицы не существует"},
            {1405, "Восстановить из резервной копии"},
            {1406, "Файлы"},
            {1407, "КБ"},
            {1408, "Копия повреждена"},
            {1409, "Восстановить"},
            {1410, "Восстановить данные из этой копии? Текущие файлы будут сохранены в новой копии; несохранённые "
                   "изменения пропадут."},
            {1411, "Данные восстановлены из резервной копии"},
            {1412, "Не удалось восстановить данные; текущие файлы не изменены."},
            {1413, "Сколько резервных копий хранить (0 — не хранить):"},
            {1414, "Не удалось сохранить резервную копию"},
            {1415, "Производственный лист"},
            {1416, "Список закупки"},
            {1417, "Продукты без указанного количества"},
            {1418, "Состав неизвестен: блюда нет в каталоге"},
            {1419, "г"},
            {1420, "кг"},
            {1421, "мл"},
            {1422, "л"},
            {1423, "шт"},
            {1424, "Производственный лист и список закупки"},
            {1425, "Экспортировать каталог в Excel или CSV"},
            {1426, "Импортировать каталог из Excel, OpenDocument или CSV"},
            {1427, "Импорт каталога"},
            {1428, "Изменение"},
            {1429, "Добавится"},
            {1430, "Изменится"},
            {1431, "Без изменений"},
            {1432, "Новые единицы измерения:"},
            {1433, "Строка %1 пропущена: %2"},
            {1434, "%1: нет значения"},
            {1435, "%1: неверное значение «%2»"},
            {1436, "повторяет строку %1"},
            {1437, "Добавится: %1, изменится: %2, без изменений: %3, пропущено строк: %4"},
            {1440, "Предварительный просмотр"},
            {1454, "Документ"},
            {1455, "Загрузка меню-требований..."},
            {1456, "Приветствует вас у себя"},
            {1457, "Мы работаем каждый день с 10:00 до 24:00"},
            {1458, "Приятного аппетита"},
            {1459, "Выход"},
            {1460, "Поиск блюда"},
            {1461, "Поиск по заказчику, месту, примечанию, дате"},
            {1462, "в составе:"},
            {1463, "Ничего не найдено"},
            {1464, "Найдено: %1"},
            {1470, "Не удалось прочитать книгу"},
            {1475, "Ячейка A1 листа пуста: блюда этого типа не изменены."},
            {1476, "Книга защищена паролем."},
        };
        // Pins each own line to its index, because the program asks for these lines by number and
        // an inserted line would move them.
        for (const auto& [line, text] : ownLines)
            QCOMPARE(table.at(line), QString::fromUtf8(text));
    }
}

void TestLang::longDate_data()
{
    QTest::addColumn<int>("langIndex");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Russian") << 0 << QStringLiteral("14 декабря 2026 года");
    QTest::newRow("English has no year word") << 1 << QStringLiteral("14 December 2026");
    QTest::newRow("Kazakh") << 9 << QStringLiteral("14 желтоқсан 2026 ж.");
}

// The long date of the documents and the status line in the language in force.
void TestLang::longDate()
{
    QFETCH(int, langIndex);
    QFETCH(QString, expected);
    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    QString file;
    // The long date is formed from the language in force, so the language is applied before
    // formatting.
    lang.ApplyLanguage(langIndex, file, QString(), ui, sink);
    QCOMPARE(FormatLongDate(QDate(2026, 12, 14), lang), expected);
}

void TestLang::indexTable()
{
    QList<int> positions;
    for (const LanguageInfo* info : comboLanguages()) {
        positions << info->comboPosition;
        // Each combo text starts with two spaces and holds more than those two spaces.
        QVERIFY(QString::fromUtf16(info->comboText).startsWith(QLatin1String("  ")));
        QVERIFY(QString::fromUtf16(info->comboText).size() > 2);
    }
    // The combo positions run from 1 to 10 without gaps, in the order comboLanguages returns them.
    QCOMPARE(positions, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The names the combo shows are the languages' own names, each in one script (line 0, which
    // identifies language files, keeps the old spellings).
    QStringList names;
    for (const LanguageInfo* info : comboLanguages()) {
        const QString name = QString::fromUtf16(info->comboText);
        names << name;
        // Spaces are removed before the script check, so a two-word name such as "Монгол хэл" is
        // checked letter by letter. Every letter must share the script of the first.
        const QString letters = name.trimmed().remove(QLatin1Char(' '));
        QVERIFY2(std::all_of(letters.begin(), letters.end(),
                             [&](QChar c) { return c.script() == letters.front().script(); }),
                 qPrintable(name));
    }
    QCOMPARE(names,
             (QStringList{QStringLiteral("  Русский"), QStringLiteral("  English"), QStringLiteral("  Azərbaycanca"),
                          QStringLiteral("  Беларуская"), QStringLiteral("  Български"), QStringLiteral("  Қазақ"),
                          QStringLiteral("  Монгол хэл"), QStringLiteral("  Polski"), QStringLiteral("  Ўзбекча"),
                          QStringLiteral("  Українська")}));
    // The combo order is not index order: Russian (index 0) comes first, and the third entry is
    // Azerbaijani with index 10.
    QCOMPARE(comboLanguages().first()->index, 0);
    QCOMPARE(comboLanguages().at(2)->index, 10);
    // Indices without a table, including one past the end, 255 and -1, give a null LanguageInfo.
    for (int index : {7, 11, 15, 16, 255, -1})
        QVERIFY(!languageInfo(index));
}

// Wording corrected after a language review; the Russian ones are pinned with the program's own lines.
void TestLang::reviewedWording_data()
{
    QTest::addColumn<int>("langIndex");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");

    // Adds a row only for a language whose resource name matches. A resource name that matches no
    // language adds no row at all.
    const auto add = [](const char* resource, int line, const char* text) {
        for (const LanguageInfo& info : builtInLanguages())
            if (qstrcmp(info.resource, resource) == 0)
                QTest::addRow("%s %d", resource, line) << info.index << line << QString::fromUtf8(text);
    };
    add("eng", 15, "Notice");
    add("eng", 142, "Section");
    add("eng", 276, "-");
    add("eng", 537, "Keep for (days, at most)");
    add("eng", 598, "Menu footer");
    add("eng", 608, "Ingredients");
    add("eng", 615, "Join the ingredients with the dish name");
    add("eng", 618, "Dish ingredients");
    add("eng", 644, "Add ingredient");
    add("eng", 645, "Edit ingredient");
    add("eng", 646, "Delete ingredient");
    add("eng", 657, "Enter the ingredient");
    add("eng", 694, "Total");
    add("eng", 883, "Program version dated");
    add("eng", 888, "Ingredient quantities are given for this many portions");
    add("eng", 1418, "Ingredients unknown: the dish is not in the catalogue");
    add("eng", 1462, "ingredient:");
    add("uzb", 356, "Санадан");
    add("uzb", 357, "Санагача");
    add("uzb", 1380, "Ҳисобот шаблонлари");
    add("uzb", 1402, "Жадвал катаги мавжуд эмас");
    add("uzb", 1492, "файл шикастланган (%1-қатор, %2-позиция)");
    add("bel", 1304, "Даныя заказу");
    add("bel", 1360, "Пры запуску не ўдалося прачытаць файл даных; ранейшы файл захаваны побач пад імем");
    add("bel", 1402, "Вочка табліцы не існуе");
    add("bel", 1413, "Колькасць рэзервовых копій (0 — не захоўваць):");
    add("bel", 1475, "Вочка A1 аркуша пустое: стравы гэтага тыпу не зменены.");
    add("ukr", 1046, "Звіт про заходи");
    add("ukr", 1047, "Звіт про страви");
    add("ukr", 1048, "Звіт про продукти");
    add("ukr", 1360, "Під час запуску не вдалося прочитати файл даних; попередній файл збережено поруч під назвою");
    add("ukr", 1402, "Клітинка таблиці не існує");
    add("ukr", 1413, "Кількість резервних копій (0 — не зберігати):");
    add("mongol", 143, "Өнгө төрх сонгох");
    add("mongol", 145, "Хэрэглэх");
    add("mongol", 261, "Хэрэглэх");
    add("mongol", 694, "Үнийн дүн");
    add("mongol", 1031, "Төлбөр цэс-захиалгын үнийн дүнгээс их байж болохгүй");
    add("mongol", 1490, "Тайлангийн загварт программын дэмждэггүй зүйл байна; тэдгээр хэвлэгдэхгүй:");
    add("pl", 537, "Przechowuj maks. (dni)");
    add("pl", 1418, "Skład nieznany: dania nie ma w katalogu");
    add("pl", 1425, "Eksportuj katalog do Excela lub CSV");
    add("pl", 1426, "Importuj katalog z Excela, OpenDocument lub CSV");
    add("pl", 1475, "Komórka A1 arkusza jest pusta: dania tego rodzaju nie zostały zmienione.");
    add("bg", 537, "Пази най-много (дни)");
    add("bg", 539, "Полуфабрикати");
    add("bg", 615, "Обединявай състава с името на ястието");
    add("bg", 632, "Аванс за меню-заявката");
    add("bg", 669, "Аванс");
    add("bg", 1473, "Има клетка с твърде дълъг текст.");
    add("kz", 1032, "Тапсырыс беруші 1, барлығы 5");
    add("kz", 1492, "файл зақымдалған (%1-жол, %2-позиция)");
    add("az", 143, "Tema seçimi");
    add("az", 596, "Yadda saxla");
}

void TestLang::reviewedWording()
{
    QFETCH(int, langIndex);
    QFETCH(int, line);
    QFETCH(QString, text);
    QCOMPARE(builtInTable(langIndex).value(line), text);
}

void TestLang::oneScriptPerTable_data()
{
    // Runs over the same languages as builtInTables.
    builtInTables_data();
}

// A table is written in the script of its language's name: no word mixes Latin and Cyrillic
// letters, and a word in the other script is one the Russian table has in that line too (Excel,
// PDF...). Line 0 identifies language files and stays as it is.
void TestLang::oneScriptPerTable()
{
    QFETCH(int, langIndex);
    // The script of a table is taken from the first letter of its language's combo name. The check
    // only sets Latin against Cyrillic, whichever of the two is not the table's own.
    const QString name = QString::fromUtf16(languageInfo(langIndex)->comboText).trimmed();
    const QChar::Script own = name.front().script();
    const QChar::Script other = own == QChar::Script_Latin ? QChar::Script_Cyrillic : QChar::Script_Latin;
    const QStringList table = builtInTable(langIndex);
    const QStringList russian = builtInTable(0);
    // A word is a run of letters only, so a matched word holds no regular-expression
    // metacharacters and can be put into the pattern below as it is.
    static const QRegularExpression word(QStringLiteral("\\p{L}+"));
    QStringList faults;
    for (int line = 1; line < table.size(); ++line) {
        for (auto it = word.globalMatch(table.at(line)); it.hasNext();) {
            const QString w = it.next().captured();
            const bool hasOwn = std::any_of(w.begin(), w.end(), [&](QChar c) { return c.script() == own; });
            const bool hasOther = std::any_of(w.begin(), w.end(), [&](QChar c) { return c.script() == other; });
            // A single word holding both scripts is always a fault, whatever the Russian table
            // has.
            if (hasOwn && hasOther)
                faults << QStringLiteral("line %1: mixed letters in \"%2\"").arg(line).arg(w);
            else if (hasOther &&
                     !russian.at(line).contains(QRegularExpression(QStringLiteral("(?<!\\p{L})%1(?!\\p{L})").arg(w))))
                faults << QStringLiteral("line %1: \"%2\" in the other script").arg(line).arg(w);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// For each index: the designer language files expected, whether the Russian catalogue follows the
// platform one, and whether any control text reached the sink.
void TestLang::platformTexts_data()
{
    QTest::addColumn<int>("langIndex");
    QTest::addColumn<QStringList>("designer");
    QTest::addColumn<bool>("russianStandard");
    QTest::addColumn<bool>("textsApplied");

    const QStringList russian{QStringLiteral("Russian.frc")};
    const QStringList english{QStringLiteral("English.frc")};
    QTest::newRow("0 Russian") << 0 << russian << true << true;
    QTest::newRow("1 English") << 1 << english << false << true;
    QTest::newRow("2 Uzbek") << 2 << russian << true << true;
    QTest::newRow("3 Belarusian") << 3 << russian << true << true;
    QTest::newRow("4 Ukrainian") << 4 << QStringList{QStringLiteral("Ukrainian.frc")} << false << true;
    QTest::newRow("5 Mongolian") << 5 << english << false << true;
    // Indices 7, 11 and 15 have no table: no control texts, but the Russian designer and standard
    // texts.
    QTest::newRow("7 no table") << 7 << russian << true << false;
    QTest::newRow("9 Kazakh") << 9 << russian << true << true;
    // Azerbaijani makes no designer call, so the designer keeps whatever language it had.
    QTest::newRow("10 Azerbaijani keeps designer") << 10 << QStringList() << false << true;
    QTest::newRow("11 no table") << 11 << russian << true << false;
    QTest::newRow("15 no table") << 15 << russian << true << false;
}

void TestLang::platformTexts()
{
    QFETCH(int, langIndex);
    QFETCH(QStringList, designer);
    QFETCH(bool, russianStandard);
    QFETCH(bool, textsApplied);

    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    QString file;
    lang.ApplyLanguage(langIndex, file, QString(), ui, sink);

    QCOMPARE(sink.designer, designer);
    // The platform catalogue is always set first. The Russian one is added after it only where the
    // row asks for it.
    QList<StandardTexts> standard{StandardTexts::Platform};
    if (russianStandard)
        standard << StandardTexts::Russian;
    QCOMPARE(sink.standard, standard);
    // No index, including those without a table, shows a message box.
    QVERIFY(ui.boxes.isEmpty());
    QCOMPARE(!sink.texts.isEmpty(), textsApplied);
    if (!textsApplied) {
        // Only the program's own lines are there (in English, the language being unknown).
        QVERIFY(lang.Memo1().mid(0, kFirstOwnLine).join(QString()).isEmpty());
        QCOMPARE(lang.UiText(15), QString());
        QCOMPARE(lang.UiText(1310), QStringLiteral("Close"));
        QCOMPARE(lang.derived().CountPrefix, DerivedTexts::russian().CountPrefix);
    }
}

void TestLang::languageFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fileLines"); // expected lines of an accepted file
    QTest::addColumn<QString>("message");       // expected refusal; empty: accepted

    const QStringList english = englishWith();
    const QString crlf = QStringLiteral("\r\n");
    // 120 characters is the longest line the rows accept; 121 is refused.
    const QString long120(120, QLatin1Char('x'));
    const QString long121(121, QLatin1Char('x'));

    QTest::newRow("bom, CR LF, final line end") << lngBytes(english) << english << QString();
    QTest::newRow("no bom") << lngBytes(english, crlf, false) << english << QString();
    QTest::newRow("LF") << lngBytes(english, QStringLiteral("\n"), true, QStringLiteral("\n")) << english << QString();
    // A lone CR as the line end, with no BOM, is also read as a line break.
    QTest::newRow("lone CR") << lngBytes(english, QStringLiteral("\r"), false, QStringLiteral("\r")) << english
                             << QString();
    QTest::newRow("no final line end") << lngBytes(english, crlf, true, QString()) << english << QString();
    // The first 600 lines are joined with LF, then one CR, then the rest are joined with CR, with
    // no final line end. All three kinds of break must split the same way.
    QTest::newRow("mixed line ends") << utf16le(english.mid(0, 600).join(QLatin1Char('\n')) + QLatin1Char('\r') +
                                                    english.mid(600).join(QLatin1Char('\r')),
                                                true)
                                     << english << QString();
    QTest::newRow("120 characters") << lngBytes(englishWith({{5, long120}})) << englishWith({{5, long120}})
                                    << QString();
    // Everything after U+0000 is ignored, including an empty line and a 121-character line that
    // would otherwise be refused.
    QTest::newRow("U+0000 ends the text")
        << lngBytes(english, crlf, true, QString(QChar(0)) + crlf + crlf + long121) << english << QString();
    QTest::newRow("surrogate pair") << lngBytes(englishWith({{5, QStringLiteral("a\U0001F600b")}}))
                                    << englishWith({{5, QStringLiteral("a\U0001F600b")}}) << QString();

    // Two line ends at the end leave an empty line after the last table line. The message names
    // the line after the table's last, counting from 1.
    QTest::newRow("trailing empty line") << lngBytes(english, crlf, true, crlf + crlf) << QStringList()
                                         << languageErrorMessage(int(english.size()) + 1);
    QTest::newRow("121 characters") << lngBytes(englishWith({{5, long121}})) << QStringList()
                                    << languageErrorMessage(6);
    QTest::newRow("empty line inside") << lngBytes(englishWith({{3, QString()}})) << QStringList()
                                       << languageErrorMessage(4);
    QTest::newRow("lone surrogate") << lngBytes(englishWith({{7, QStringLiteral("a") + QChar(0xD800)}}))
                                    << QStringList() << languageErrorMessage(8);
    // One extra byte makes the byte count odd, which cannot be UTF-16. This has its own message,
    // not a line number.
    QTest::newRow("odd byte count") << lngBytes(english) + QByteArray(1, 'x') << QStringList()
                                    << QStringLiteral("The language file is not UTF-16 text");
    // The size is even, so the refusal here comes from the size limit and not from the byte count.
    QTest::newRow("huge") << QByteArray(kMaxLanguageFileBytes + 2, 'a') << QStringList()
                          << QStringLiteral("The language file is too large");
    QTest::newRow("UTF-8 by mistake") << english.join(QLatin1Char('\n')).toUtf8().left(4000) << QStringList()
                                      << languageErrorMessage(1);
}

// A file's lines stand before the built-in table; a refused file leaves the built-in table alone
// and empties LangFile, with one message.
void TestLang::languageFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fileLines);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("my.lng")), bytes));

    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    QString LangFile = QStringLiteral("my.lng");
    // The file is given as a bare name and the temporary folder as the program folder, so the name
    // is looked up there.
    lang.ApplyLanguage(1, LangFile, dir.path(), ui, sink);

    const QStringList english = builtInTable(1);
    if (message.isEmpty()) {
        QVERIFY2(ui.boxes.isEmpty(), qPrintable(ui.shownTexts().join(QLatin1Char('\n'))));
        QCOMPARE(LangFile, QStringLiteral("my.lng"));
        // Accepted file lines come first, and the built-in table of the applied language follows
        // them.
        QCOMPARE(lang.Memo1(), fileLines + english);
    } else {
        // A refused file shows one message box with a warning beep, clears LangFile and leaves
        // only the built-in table. The control texts are still applied from that table.
        QCOMPARE(ui.boxes.size(), 1);
        QVERIFY2(ui.shownTexts().first().contains(message), qPrintable(ui.shownTexts().first()));
        QCOMPARE(ui.beeps, QList<Cue>{Cue::Warning});
        QCOMPARE(LangFile, QString());
        QCOMPARE(lang.Memo1(), english);
        QCOMPARE(sink.caption("StdLabel2"), QStringLiteral("E-mail:")); // texts still applied
    }
}

void TestLang::languageFileLocation()
{
    QTemporaryDir programDir, elsewhere;
    const QByteArray bytes = lngBytes(englishWith({{15, QStringLiteral("From the file")}}));
    QVERIFY(writeFile(programDir.filePath(QStringLiteral("a.lng")), bytes));
    QVERIFY(writeFile(elsewhere.filePath(QStringLiteral("b.lng")), bytes));
    // A folder whose name ends in .lng exists but cannot be read as a file. This is the one case
    // that shows a message box.
    QVERIFY(QDir(programDir.path()).mkdir(QStringLiteral("folder.lng")));

    struct Case
    {
        QString LangFile;
        bool used;
        QString after;
        int boxes;
    };
    const QString full = elsewhere.filePath(QStringLiteral("b.lng"));
    // Each case gives the stored LangFile, whether the file's text is used, what LangFile holds
    // afterwards, and how many boxes appear.
    const Case cases[] = {
        {QStringLiteral("a.lng"), true, QStringLiteral("a.lng"), 0}, // bare name: in ProgramDir
        {full, true, full, 0},                                       // full path used as it is
        {QStringLiteral("b.lng"), false, QString(), 0},              // not in ProgramDir: silently dropped
        {QStringLiteral("   "), false, QString(), 0},                // blank and missing
        {QStringLiteral("folder.lng"), false, QString(), 1},         // exists but is no readable file
        {QString(), false, QString(), 0},
    };
    for (const Case& c : cases) {
        Language lang;
        ScriptedUi ui;
        RecordingSink sink;
        QString LangFile = c.LangFile;
        lang.ApplyLanguage(0, LangFile, programDir.path(), ui, sink);
        QCOMPARE(LangFile, c.after);
        QCOMPARE(lang.UiText(15), c.used ? QStringLiteral("From the file") : QStringLiteral("Внимание"));
        QCOMPARE(ui.boxes.size(), c.boxes);
    }
}

// Random and damaged input never crashes the reader and never yields a line holding a line end or
// U+0000.
void TestLang::decodingRandomBytes()
{
    // A fixed seed makes every run see the same 3000 inputs.
    QRandomGenerator rng(20150929);
    const QByteArray valid = lngBytes(englishWith());
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        // Odd rounds are random bytes (up to 599). Even rounds take a prefix of a valid file,
        // which may be empty or the whole file, with up to eight bytes overwritten.
        if (round % 2) {
            bytes.resize(rng.bounded(600));
            for (char& b : bytes)
                b = char(rng.bounded(256));
        } else {
            bytes = valid.left(rng.bounded(valid.size() + 1));
            for (int k = 0; k < 8 && !bytes.isEmpty(); ++k)
                bytes[rng.bounded(bytes.size())] = char(rng.bounded(256));
        }
        const QStringList lines = decodeLanguageText(bytes);
        for (const QString& line : lines)
            QVERIFY(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')) && !line.contains(QChar(0)));
        const int bad = firstBadLanguageLine(lines);
        // firstBadLanguageLine returns -1 for no bad line, or the index of an existing line.
        QVERIFY(bad >= -1 && bad < lines.size());
    }
}

void TestLang::chooseLanguageFile()
{
    QTemporaryDir programDir, elsewhere;
    const QString inProgram = programDir.filePath(QStringLiteral("a.lng"));
    const QString outside = elsewhere.filePath(QStringLiteral("b.lng"));
    // Each file holds a single byte.
    QVERIFY(writeFile(inProgram, "x"));
    QVERIFY(writeFile(outside, "x"));
    Language lang;
    ScriptedUi quiet;
    RecordingSink sink;
    QString none;
    // Russian is applied first, so the dialog title comes from the Russian table.
    lang.ApplyLanguage(0, none, QString(), quiet, sink);

    FileDialogUi ui;
    // The scripted answers, in order: a cancelled dialog, a file in the program folder, a file
    // elsewhere, and a path to a file that does not exist.
    ui.files << std::nullopt << inProgram << outside << elsewhere.filePath(QStringLiteral("gone.lng"));
    QCOMPARE(pavrel::chooseLanguageFile(ui, lang, QStringLiteral("my.lng"), programDir.path()), std::nullopt);
    // A chosen file inside the program folder is returned as a bare name; a file elsewhere is
    // returned as its full path.
    QCOMPARE(pavrel::chooseLanguageFile(ui, lang, outside, programDir.path()), QStringLiteral("a.lng"));
    QCOMPARE(pavrel::chooseLanguageFile(ui, lang, QString(), programDir.path()), outside);
    // A chosen path to a missing file gives no result, the same as a cancel.
    QCOMPARE(pavrel::chooseLanguageFile(ui, lang, QString(), programDir.path()), std::nullopt);

    QCOMPARE(ui.fileTitles.first(), QStringLiteral("Открыть фаил языка"));
    QCOMPARE(ui.filters.first(), QStringLiteral("Language|*.lng|All files|*.*"));
    // With a bare name the dialog starts in the program folder. With a full path it starts in that
    // file's folder and proposes the file name alone.
    QCOMPARE(ui.startDirs.mid(0, 2), (QStringList{programDir.path(), elsewhere.path()}));
    QCOMPARE(ui.proposedNames.mid(0, 2), (QStringList{QStringLiteral("my.lng"), QStringLiteral("b.lng")}));
}

void TestLang::checkedText()
{
    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    QString file;
    lang.ApplyLanguage(0, file, QString(), ui, sink);
    QCOMPARE(lang.LangError(), 0);

    // "Блюда" has five characters, so a limit of five passes silently.
    QCOMPARE(lang.CheckedText(600, 5, ui), QStringLiteral("Блюда")); // exactly at the limit
    QVERIFY(ui.boxes.isEmpty());
    // Over the limit, the text is still returned, LangError becomes 5 and one box is shown.
    QCOMPARE(lang.CheckedText(600, 4, ui), QStringLiteral("Блюда")); // reported, used all the same
    QCOMPARE(lang.LangError(), 5);
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes.first().caption, QStringLiteral("Внимание"));
    // The message gives the index plus one (601 for 600), first in Russian and then, after a CR
    // and 15 spaces, in English.
    QCOMPARE(ui.shownTexts().first(), QStringLiteral("Ошибка доступа к файлу. Строка 601\r") +
                                          QString(15, QLatin1Char(' ')) +
                                          QStringLiteral("The error of the access to file. Line 601"));
    // An index past the table gives an empty string and shows no further box.
    QCOMPARE(lang.CheckedText(5000, 1, ui), QString()); // no such line
    QCOMPARE(ui.boxes.size(), 1);
}

void TestLang::derivedTexts()
{
    Language lang;
    const DerivedTexts defaults = DerivedTexts::russian();
    // A Language that has applied nothing already holds the Russian derived texts.
    QCOMPARE(lang.derived().MonthNames, defaults.MonthNames);
    QCOMPARE(lang.derived().CountPrefix, defaults.CountPrefix);
    QCOMPARE(lang.derived().counter(0, 3, 12), QStringLiteral("Блюдо 3 из 12"));

    ScriptedUi ui;
    RecordingSink sink;
    QString file;
    lang.ApplyLanguage(1, file, QString(), ui, sink);
    // A reference to the derived texts held by lang, so the checks after the second ApplyLanguage
    // see the replaced values through the same reference.
    const DerivedTexts& d = lang.derived();
    QCOMPARE(d.MonthNames.first(), QStringLiteral("January"));
    QCOMPARE(d.WeekdayNames.last(), QStringLiteral("Sunday"));
    QCOMPARE(d.SectionNames,
             (QStringList{QStringLiteral("Kitchen"), QStringLiteral("Bartender"), QStringLiteral("Waiter")}));
    QCOMPARE(d.counter(0, 3, 12), QStringLiteral("Dish 3 of 12"));

    lang.ApplyLanguage(0, file, QString(), ui, sink);
    QCOMPARE(d.MonthNames, defaults.MonthNames);
    QCOMPARE(d.counter(0, 3, 12), QStringLiteral("Блюдо 3 из 12"));
    // The counter is built from pieces: CountPrefix for the text before the first number and
    // CountMiddle for the text between the two numbers, one per counter kind.
    QCOMPARE(d.CountPrefix[4], QStringLiteral("Заказчик "));
    QCOMPARE(d.CountMiddle[1], QStringLiteral(" из "));
    QVERIFY(ui.boxes.isEmpty());
}

void TestLang::counterPieces_data()
{
    QTest::addColumn<QString>("line1032");
    QTest::addColumn<QString>("counter"); // position 3 of 12

    QTest::newRow("1 then 5") << QStringLiteral("Заказчик 1 из 5") << QStringLiteral("Заказчик 3 из 12");
    // When the count marker comes first, the count is filled in first.
    QTest::newRow("5 before 1") << QStringLiteral("5-аас 1 дэх захиалагч") << QStringLiteral("12-аас 3 дэх захиалагч");
    QTest::newRow("Mongolian") << QStringLiteral("5 захиалагчаас 1") << QStringLiteral("12 захиалагчаас 3");
    QTest::newRow("words glued to the position")
        << QStringLiteral("5 тапсырыс берушінің 1-і") << QStringLiteral("12 тапсырыс берушінің 3-і");
    QTest::newRow("words after the count")
        << QStringLiteral("Customer 1 of 5 in all") << QStringLiteral("Customer 3 of 12 in all");
    QTest::newRow("starts with 1") << QStringLiteral("1 of 5") << QStringLiteral("3 of 12");
    // Markers with nothing between them keep the text before them, followed by "3 / 12".
    QTest::newRow("adjacent") << QStringLiteral("Nr 15") << QStringLiteral("Nr 3 / 12");
    // A template that lacks one marker or both is kept whole and followed by " 3 / 12".
    QTest::newRow("no digits") << QStringLiteral("Customer") << QStringLiteral("Customer 3 / 12");
    QTest::newRow("only 5") << QStringLiteral("ab5") << QStringLiteral("ab5 3 / 12");
    QTest::newRow("longer than 40, not checked") << QString(60, QLatin1Char('c')) + QStringLiteral(" 1 / 5")
                                                 << QString(60, QLatin1Char('c')) + QStringLiteral(" 3 / 12");
}

void TestLang::counterPieces()
{
    QFETCH(QString, line1032);
    QFETCH(QString, counter);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("c.lng")), lngBytes(englishWith({{1032, line1032}}))));
    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    QString file = QStringLiteral("c.lng");
    lang.ApplyLanguage(1, file, dir.path(), ui, sink);
    // None of these templates, however malformed, shows a message box.
    QVERIFY(ui.boxes.isEmpty());
    QCOMPARE(lang.derived().counter(4, 3, 12), counter);
}

// Every counter line of every table, filled with two numbers, keeps all its words and shows
// both numbers apart, whatever order the language puts them in.
void TestLang::counterOfEveryTable_data()
{
    builtInTables_data();
}

void TestLang::counterOfEveryTable()
{
    QFETCH(int, langIndex);
    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    QString file;
    lang.ApplyLanguage(langIndex, file, QString(), ui, sink);
    const QStringList table = builtInTable(langIndex);
    const int lines[] = {51, 52, 53, 54, 1032};
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    for (int kind = 0; kind < 5; ++kind) {
        const QString& line = table.at(lines[kind]);
        // Filled with its own markers, the counter is the template itself.
        QCOMPARE(lang.derived().counter(kind, 1, 5), line);
        // Position 12 of 3 is included so the fill does not depend on the position being the
        // smaller number.
        for (const auto& [position, count] : {std::pair{1, 2}, std::pair{3, 12}, std::pair{12, 3}}) {
            const QString text = lang.derived().counter(kind, position, count);
            QStringList numbers;
            for (auto it = digits.globalMatch(text); it.hasNext();)
                numbers << it.next().captured();
            // The order of the numbers in the result follows the order of the markers in the
            // template. For example "5-аас 1 ..." gives the count first.
            const bool totalFirst = line.indexOf(QLatin1Char('5')) < line.indexOf(QLatin1Char('1'));
            const QStringList expected = totalFirst ? QStringList{QString::number(count), QString::number(position)}
                                                    : QStringList{QString::number(position), QString::number(count)};
            QVERIFY2(numbers == expected, qPrintable(text));
            // No leading or trailing space and no double space, even where a piece is empty.
            QVERIFY2(text == text.trimmed() && !text.contains(QStringLiteral("  ")), qPrintable(text));
        }
    }
}

// Counters with any numbers read as whole numbers in every language: no case ending or ordinal
// suffix glued to a number, which would be right for some numbers only (Kazakh "2-і" is wrong).
void TestLang::counterForEveryNumber_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("kazakh"); // the customer counter of the Kazakh table

    const auto row = [](int position, int count) {
        QTest::addRow("%d of %d", position, count)
            << position << count << QStringLiteral("Тапсырыс беруші %1, барлығы %2").arg(position).arg(count);
    };
    for (const auto& [position, count] :
         {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 5}, std::pair{5, 11}, std::pair{6, 7}, std::pair{9, 10},
          std::pair{11, 21}, std::pair{21, 40}, std::pair{40, 100}, std::pair{100, 1000}})
        row(position, count);
}

void TestLang::counterForEveryNumber()
{
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(QString, kazakh);
    static const QRegularExpression number(QStringLiteral("\\d+"));
    // True when the character just before or after a number is a letter or a hyphen. An index
    // outside the text counts as not glued.
    const auto glued = [](const QString& text, qsizetype at) {
        return at >= 0 && at < text.size() && (text.at(at).isLetter() || text.at(at) == QLatin1Char('-'));
    };
    for (const LanguageInfo& info : builtInLanguages()) {
        Language lang;
        ScriptedUi ui;
        RecordingSink sink;
        QString file;
        lang.ApplyLanguage(info.index, file, QString(), ui, sink);
        for (int kind = 0; kind < 5; ++kind) {
            const QString text = lang.derived().counter(kind, position, count);
            QStringList numbers;
            for (auto it = number.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                numbers << m.captured();
                QVERIFY2(!glued(text, m.capturedStart() - 1) && !glued(text, m.capturedEnd()),
                         qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(info.resource), text)));
            }
            // Both lists are sorted because languages put the numbers in different orders; only
            // the set of numbers is compared.
            numbers.sort();
            QStringList expected{QString::number(position), QString::number(count)};
            expected.sort();
            QCOMPARE(numbers, expected);
        }
        // The Kazakh customer counter (kind 4) is also compared word for word.
        if (info.index == 9)
            QCOMPARE(lang.derived().counter(4, position, count), kazakh);
    }
}

// The program's own lines (from 1300 on) that a language file lacks or marks "-" come from the
// built-in table of the file's language (named by its line 0), else from English; never empty or "-".
void TestLang::ownLinesFallBack_data()
{
    QTest::addColumn<QStringList>("fileLines"); // empty: no file
    QTest::addColumn<int>("langIndex");
    QTest::addColumn<QString>("screen");    // line 1300
    QTest::addColumn<QString>("firstSkin"); // line 1311
    QTest::addColumn<int>("ownLanguage");

    const QStringList russian = builtInTable(0);
    const QStringList ukrainian = builtInTable(4);
    // Every own line of the Ukrainian table is marked "-", so each must be filled from elsewhere.
    QStringList dashed = ukrainian;
    for (int k = kFirstOwnLine; k < kOwnLineEnd; ++k)
        dashed[k] = QStringLiteral("-");
    QStringList german = englishWith().mid(0, 1193);
    german[0] = QStringLiteral("Deutsch ( German )");
    QStringList ownScreen = englishWith().mid(0, 1301);
    ownScreen[0] = QStringLiteral("Deutsch ( German )");
    ownScreen[1300] = QStringLiteral("Bildschirm");

    QTest::newRow("no file, Russian") << QStringList() << 0 << QStringLiteral("Экран") << QStringLiteral("Классический")
                                      << 0;
    QTest::newRow("no file, Mongolian") << QStringList() << 5 << QStringLiteral("Дэлгэц") << QStringLiteral("Сонгодог")
                                        << 5;
    QTest::newRow("no file, index without a table")
        << QStringList() << 7 << QStringLiteral("Screen") << QStringLiteral("Classic") << 1;
    QTest::newRow("Russian file of the old length")
        << russian.mid(0, 1193) << 1 << QStringLiteral("Экран") << QStringLiteral("Классический") << 0;
    QTest::newRow("Ukrainian file with dashes")
        << dashed << 0 << QStringLiteral("Екран") << QStringLiteral("Класичний") << 4;
    QTest::newRow("unknown language") << german << 0 << QStringLiteral("Screen") << QStringLiteral("Classic") << 1;
    QTest::newRow("file's own text kept")
        << ownScreen << 8 << QStringLiteral("Bildschirm") << QStringLiteral("Classic") << 1;
    QTest::newRow("file with index without a table")
        << russian.mid(0, 1193) << 7 << QStringLiteral("Экран") << QStringLiteral("Классический") << 0;
}

void TestLang::ownLinesFallBack()
{
    QFETCH(QStringList, fileLines);
    QFETCH(int, langIndex);
    QFETCH(QString, screen);
    QFETCH(QString, firstSkin);
    QFETCH(int, ownLanguage);

    QTemporaryDir dir;
    QString file;
    if (!fileLines.isEmpty()) {
        file = QStringLiteral("own.lng");
        QVERIFY(writeFile(dir.filePath(file), lngBytes(fileLines)));
    }
    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    lang.ApplyLanguage(langIndex, file, dir.path(), ui, sink);
    QVERIFY2(ui.boxes.isEmpty(), qPrintable(ui.shownTexts().join(QLatin1Char('\n'))));
    // A given file is kept in file; with no file, file stays empty.
    QCOMPARE(file.isEmpty(), fileLines.isEmpty()); // the file was taken
    QCOMPARE(lang.UiText(1300), screen);
    QCOMPARE(lang.UiText(1311), firstSkin);
    // ownTextsLanguage is the index of the table the own lines came from, which can differ from
    // the applied index.
    QCOMPARE(lang.ownTextsLanguage(), ownLanguage);
    // Every own line some table fills is a real text here too.
    const QStringList english = builtInTable(1);
    // Only lines English fills are checked, because a line that is a dash in every table is not
    // used.
    for (int k = kFirstOwnLine; k < kOwnLineEnd; ++k) {
        if (english.at(k) == QLatin1String("-"))
            continue;
        const QString text = lang.UiText(k);
        QVERIFY2(!text.trimmed().isEmpty() && text != QLatin1String("-"), qPrintable(QString::number(k)));
    }
    // Lines before the own ones keep the file-then-table layout.
    if (!fileLines.isEmpty())
        QCOMPARE(lang.UiText(15), fileLines.at(15));
}

// The short help: Russian and English texts of their own, the other languages fall back by
// script, and the page names are the active table's.
void TestLang::helpText_data()
{
    QTest::addColumn<int>("langIndex");
    QTest::addColumn<QString>("marker"); // a phrase of the help text shown

    QTest::newRow("Russian") << 0 << QStringLiteral("краткая справка");
    QTest::newRow("English") << 1 << QStringLiteral("quick help");
    QTest::newRow("Uzbek") << 2 << QStringLiteral("қисқача маълумотнома");
    QTest::newRow("Belarusian") << 3 << QStringLiteral("кароткая даведка");
    QTest::newRow("Ukrainian") << 4 << QStringLiteral("коротка довідка");
    QTest::newRow("Mongolian") << 5 << QStringLiteral("товч тусламж");
    QTest::newRow("Polish") << 6 << QStringLiteral("krótka pomoc");
    QTest::newRow("Bulgarian") << 8 << QStringLiteral("кратка помощ");
    QTest::newRow("Kazakh") << 9 << QStringLiteral("қысқаша анықтама");
    QTest::newRow("Azerbaijani") << 10 << QStringLiteral("qısa arayış");
}

// Every language has a help text of its own, built like the Russian one (the same sections and
// the same page and command names filled in), with the names of the active table.
void TestLang::helpText()
{
    QFETCH(int, langIndex);
    QFETCH(QString, marker);
    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    QString file;
    lang.ApplyLanguage(langIndex, file, QString(), ui, sink);
    const QString html = helpHtml(lang);
    // The heading of the page holds the program name and version followed by the marker phrase in
    // the applied language.
    QVERIFY2(html.contains(QStringLiteral("<h2>Pavrel 2.10 — ") + marker + QStringLiteral("</h2>")),
             qPrintable(html.left(200)));
    // No placeholder in {{ }} is left unfilled.
    QVERIFY(!html.contains(QStringLiteral("{{")));
    // These table lines become section headings, trimmed and HTML-escaped, so the headings follow
    // the active table.
    for (int line : {600, 597, 1038, 641})
        QVERIFY2(html.contains(QStringLiteral("<h3>") + lang.UiText(line).trimmed().toHtmlEscaped() +
                               QStringLiteral("</h3>")),
                 qPrintable(lang.UiText(line)));

    // Reduces a page to its sequence of tags and {{n}} placeholders, so pages in different
    // languages can be compared by structure alone.
    const auto shape = [](const QString& page) {
        static const QRegularExpression tag(QStringLiteral("<(/?\\w+)>|\\{\\{\\d+\\}\\}"));
        QStringList out;
        for (auto it = tag.globalMatch(page); it.hasNext();)
            out << it.next().captured();
        return out;
    };
    // Compares the unfilled templates: each language must have the same sections and placeholders,
    // in the same order, as the Russian one.
    QCOMPARE(shape(builtInHelpHtml(langIndex)), shape(builtInHelpHtml(0)));
}

// A derived text over its limit ends the run there: earlier elements are new, later ones old,
// and no control text is written.
void TestLang::overLongDerivedTextStops()
{
    QTemporaryDir dir;
    QVERIFY(
        writeFile(dir.filePath(QStringLiteral("w.lng")), lngBytes(englishWith({{35, QString(31, QLatin1Char('w'))}}))));
    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    QString file = QStringLiteral("w.lng");
    lang.ApplyLanguage(1, file, dir.path(), ui, sink);

    QCOMPARE(lang.LangError(), 5);
    QCOMPARE(ui.shownTexts(), QStringList{languageErrorMessage(36)});
    // The months and the first weekday come before the stop and are English. The second weekday
    // and the sections keep the Russian defaults of a new Language.
    QCOMPARE(lang.derived().MonthNames.first(), QStringLiteral("January"));
    QCOMPARE(lang.derived().WeekdayNames.first(), QStringLiteral("Monday"));
    QCOMPARE(lang.derived().WeekdayNames.at(1), QStringLiteral("вторник"));
    QCOMPARE(lang.derived().SectionNames.first(), QStringLiteral("Кухня"));
    // The run stops before any control text, so the sink gets none.
    QVERIFY(sink.texts.isEmpty());

    file.clear();
    // Applying again with no file sets LangError back to 0.
    lang.ApplyLanguage(1, file, QString(), ui, sink); // the next run resets the error
    QCOMPARE(lang.LangError(), 0);
}

// Line 1184 over 40 characters: everything before Button_Disin_MenuF is in the new language,
// it and every later control keep the previous language.
void TestLang::overLongControlTextStops()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("d.lng")),
                      lngBytes(englishWith({{1184, QString(41, QLatin1Char('d'))}}))));
    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    QString file;
    // Russian is applied first, so controls the stopped run does not reach still hold Russian
    // texts.
    lang.ApplyLanguage(0, file, QString(), ui, sink);
    const QHash<ControlRef, QString> russian = sink.texts;
    // The English texts come from a separate fresh Language and sink, as reference.
    const QHash<ControlRef, QString> english = applied(1).texts;

    file = QStringLiteral("d.lng");
    // Only the order is cleared; the texts stay, so untouched controls keep their Russian entries.
    sink.order.clear();
    lang.ApplyLanguage(1, file, dir.path(), ui, sink);
    QCOMPARE(ui.shownTexts(), QStringList{languageErrorMessage(1185)});
    QCOMPARE(lang.LangError(), 5);

    bool reached = false;
    for (const ControlTextRow& row : controlTextRows()) {
        if (row.line == 1184)
            reached = true;
        const QString expected = reached ? russian.value(row.target) : english.value(row.target);
        QVERIFY2(sink.texts.value(row.target) == expected, qPrintable(row.target.control));
    }
    QVERIFY(reached);
    // Label7 comes after the stop and stays Russian; Label5 comes before it and is English.
    QCOMPARE(sink.caption("Label7"), QStringLiteral("Количество отступов снизу"));
    QCOMPARE(sink.caption("Label5"), QStringLiteral("Picture size"));
}

void TestLang::centerPad_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    // Each row matches this rule: each side gets (width minus length) divided by two, rounded
    // toward zero, plus one spaces, and none when that is below one. Here 15 − 8 = 7, 7 / 2 = 3,
    // plus one gives four spaces.
    QTest::newRow("tab caption") << QStringLiteral("Основные") << 15 << QStringLiteral("    Основные    ");
    QTest::newRow("ribbon page") << QStringLiteral("Блюда") << 25
                                 << QString(11, QLatin1Char(' ')) + QStringLiteral("Блюда") +
                                        QString(11, QLatin1Char(' '));
    QTest::newRow("one shorter, odd gap") << QStringLiteral("123456789") << 10 << QStringLiteral(" 123456789 ");
    // Equal length still gets one space on each side: (3 − 3) / 2 + 1 = 1.
    QTest::newRow("equal") << QStringLiteral("abc") << 3 << QStringLiteral(" abc ");
    // One character too long still gets one space on each side: (15 − 16) / 2 rounds to 0, plus
    // one.
    QTest::newRow("one longer") << QString(16, QLatin1Char('a')) << 15
                                << QLatin1Char(' ') + QString(16, QLatin1Char('a')) + QLatin1Char(' ');
    // Two or more characters too long get no padding at all.
    QTest::newRow("two longer") << QString(17, QLatin1Char('a')) << 15 << QString(17, QLatin1Char('a'));
    QTest::newRow("12 in 10") << QStringLiteral("123456789012") << 10 << QStringLiteral("123456789012");
    QTest::newRow("20 in 15") << QString(20, QLatin1Char('a')) << 15 << QString(20, QLatin1Char('a'));
    // An empty text at width 4 gets 4 / 2 + 1 = 3 spaces on each side.
    QTest::newRow("empty") << QString() << 4 << QString(3, QLatin1Char(' ')) + QString(3, QLatin1Char(' '));
}

void TestLang::centerPad()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(CenterPad(text, width), expected);
}

void TestLang::controlTexts()
{
    const RecordingSink ru = applied(0);
    // Every row reaches the sink, in table order.
    QCOMPARE(ru.order.size(), controlTextRows().size());
    for (qsizetype i = 0; i < ru.order.size(); ++i)
        QCOMPARE(ru.order.at(i), controlTextRows().at(i).target);

    const QString menTr = QStringLiteral("Меню-Требование");
    for (const char* item : {"MT_excel", "MT_word", "MT_FastReport"})
        QCOMPARE(ru.caption(item), menTr);
    // The first four items of LinkBar_MT share one text; item 4 has its own.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(ru.texts.value({QStringLiteral("LinkBar_MT"), ControlProperty::Item, i}), menTr);
    QCOMPARE(ru.texts.value({QStringLiteral("LinkBar_MT"), ControlProperty::Item, 4}),
             QStringLiteral("Продукты для Меню-Требования"));

    // Tab and ribbon captions arrive already centred with CenterPad, as in the centerPad rows.
    QCOMPARE(ru.caption("TabSheetOsn"), QStringLiteral("    Основные    "));
    QCOMPARE(ru.caption("RibbonPage_Bl"),
             QString(11, QLatin1Char(' ')) + QStringLiteral("Блюда") + QString(11, QLatin1Char(' ')));
    // The web address comes from the constant kMakerWebAddress, not from the table.
    QCOMPARE(ru.caption("StatusPanel3"), QStringLiteral("Адрес для справок: ") + QLatin1String(kMakerWebAddress));
    QCOMPARE(ru.caption("ButtonLabel_Priv1"), QStringLiteral("Добро пожаловать в программу Pavrel 2.10"));
    QCOMPARE(ru.caption("ButtonLabel_Priv3"), QStringLiteral("Версия программы от 29.09.2015"));
    QCOMPARE(ru.caption("CheckRadio_DatPoslProfIsp"),
             QStringLiteral("Проверять обновление программы. Версия программы от 29.09.2015"));
    // Hints carry a space on each side of the text.
    QCOMPARE(ru.texts.value({QStringLiteral("ButtonLabel_Priv2"), ControlProperty::Hint, 0}),
             QStringLiteral(" Нажмите здесь для начало работы "));
    QCOMPARE(ru.texts.value({QStringLiteral("Ribbon1"), ControlProperty::ButtonHint, 0}),
             QStringLiteral(" Сохранить "));
    QCOMPARE(ru.caption("ColorButton_K"), QStringLiteral(" Кухня"));
    QCOMPARE(ru.caption("StdLabel1"), QStringLiteral("Домашняя страница:"));
    QCOMPARE(ru.texts.value({QStringLiteral("ComboBox31"), ControlProperty::Item, 2}), QStringLiteral("Справа"));
    QCOMPARE(ru.texts.value({QStringLiteral("ListView_MT3"), ControlProperty::Column, 9}),
             QStringLiteral("Примечание"));
}

void TestLang::switchingLeavesNothingBehind()
{
    const QHash<ControlRef, QString> russian = applied(0).texts;
    const QHash<ControlRef, QString> english = applied(1).texts;
    // The two languages must differ, or the switching checks below would pass trivially.
    QVERIFY(russian != english);

    Language lang;
    ScriptedUi ui;
    RecordingSink sink;
    QString file;
    lang.ApplyLanguage(0, file, QString(), ui, sink);
    lang.ApplyLanguage(1, file, QString(), ui, sink);
    // The English run writes every control the Russian run wrote, so nothing Russian is left
    // behind. The Cyrillic scan below checks this a second way.
    QCOMPARE(sink.texts, english);
    for (auto it = sink.texts.begin(); it != sink.texts.end(); ++it)
        QVERIFY2(!it.value().contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]"))), qPrintable(it.value()));
    lang.ApplyLanguage(0, file, QString(), ui, sink);
    // Switching back gives exactly the texts of a fresh Russian run.
    QCOMPARE(sink.texts, russian);
    QVERIFY(ui.boxes.isEmpty());
}

void TestLang::yazik_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The value readYazik should return; -1 stands for no value.
    QTest::addColumn<int>("expected"); // -1: no change

    // The file is read as a little-endian integer. The rows accept 0 to 15 and refuse 16, negative
    // values and any set high byte.
    QTest::newRow("1") << QByteArray("\x01\x00\x00\x00", 4) << 1;
    QTest::newRow("15") << QByteArray("\x0F\x00\x00\x00", 4) << 15;
    QTest::newRow("16") << QByteArray("\x10\x00\x00\x00", 4) << -1;
    QTest::newRow("negative") << QByteArray("\xFF\xFF\xFF\xFF", 4) << -1;
    QTest::newRow("high byte") << QByteArray("\x01\x00\x00\x01", 4) << -1;
    // Shorter files are read as far as they go: one byte gives 7, and two bytes 00 01 give 256,
    // which is refused.
    QTest::newRow("one byte") << QByteArray("\x07", 1) << 7;
    QTest::newRow("two bytes, 256") << QByteArray("\x00\x01", 2) << -1;
    // An empty file reads as 0.
    QTest::newRow("empty file") << QByteArray() << 0;
    // Only the first four bytes count; the rest is ignored.
    QTest::newRow("longer file") << QByteArray("\x02\x00\x00\x00\x09\x09", 6) << 2;
}

void TestLang::yazik()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yazik.txt"));
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(readYazik(path).value_or(-1), expected);
    // A missing file gives no value.
    QVERIFY(!readYazik(dir.filePath(QStringLiteral("none.txt"))));
}

void TestLang::russianStandardTexts()
{
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    // Before any translator is installed, Qt gives its English text.
    QCOMPARE(cancel(), QStringLiteral("Cancel"));
    {
        StandardTextsTranslator tr;
        // The test is skipped where the system lacks Qt's Russian catalogue, because apply fails
        // without it.
        if (!tr.apply(StandardTexts::Russian))
            QSKIP("Qt's Russian catalogue is not installed (qt6-translations-l10n)");
        QCOMPARE(cancel(), QStringLiteral("Отмена"));
        // Applying the platform catalogue removes the Russian one again.
        QVERIFY(tr.apply(StandardTexts::Platform));
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        QVERIFY(tr.apply(StandardTexts::Russian));
    }
    // When the translator goes out of scope, its catalogue is removed with it, although the last
    // one applied was Russian.
    QCOMPARE(cancel(), QStringLiteral("Cancel")); // removed with its owner
}

// Runs the tests with a QCoreApplication, as no widgets are needed.
QTEST_GUILESS_MAIN(TestLang)
#include "tst_lang.moc"
