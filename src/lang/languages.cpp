/*
 * Describes the built-in languages and maps a language index to its table, help page, locale,
 * report designer file and standard-text choice. Tables and help pages are UTF-8 Qt resources in a
 * static library, so each reader calls initLangResources before opening one. An index missing from
 * builtInLanguages, such as 7, makes languageInfo return null. For such an index the table reader
 * gives an empty list, while the locale, designer and help lookups fall back to their Russian
 * choices. splitLines is the line splitter shared by these resources and by user language files.
 */
#include "lang/languages.h"

#include <QFile>

#include <algorithm>

// Resources of a static library must be registered by name before use.
static void initLangResources()
{
    Q_INIT_RESOURCE(lang);
}

namespace pavrel {

// Built once on first use. languageInfo and comboLanguages hand out pointers into this list, which
// stay valid because it is never modified.
const QList<LanguageInfo>& builtInLanguages()
{
    // The own names keep the spelling of the tables' line 0, by which language files are recognised;
    // the combo shows the names as the languages write them.
    static const QList<LanguageInfo> rows = {
        {0, "Memo_rus", "rus", 1500, u"Russian ( Русский )", u"  Русский", 1},
        {1, "Memo_eng", "eng", 1500, u"English ( Английский )", u"  English", 2, false},
        {2, "Memo_uzb", "uzb", 1500, u"Uzbek ( Ўзбекча )", u"  Ўзбекча", 9},
        {3, "Memo_bel", "bel", 1500, u"Belarussian ( Беларускi )", u"  Беларуская", 4},
        {4, "Memo_ukr", "ukr", 1500, u"Ukraine ( Український )", u"  Українська", 10},
        {5, "Memo_mongol", "mongol", 1500, u"Mongolian ( Монгол хэл )", u"  Монгол хэл", 7},
        {6, "Memo_pl", "pl", 1500, u"Polska ( Polski )", u"  Polski", 8},
        {8, "Memo_bg", "bg", 1500, u"Български ( Bulgarian )", u"  Български", 5},
        {9, "Memo_kz", "kz", 1500, u"Kazakh ( Қазақ )", u"  Қазақ", 6},
        {10, "Memo_az", "az", 1500, u"Azerbaijani (Azərbaycanca)", u"  Azərbaycanca", 3},
    };
    return rows;
}

const LanguageInfo* languageInfo(int langIndex)
{
    // A linear search; null for any index not in the list, negatives included.
    for (const LanguageInfo& row : builtInLanguages())
        if (row.index == langIndex)
            return &row;
    return nullptr;
}

QList<const LanguageInfo*> comboLanguages()
{
    QList<const LanguageInfo*> out;
    for (const LanguageInfo& row : builtInLanguages())
        out.append(&row);
    // The combo order comes from comboPosition, not from the language index.
    std::sort(out.begin(), out.end(),
              [](const LanguageInfo* a, const LanguageInfo* b) { return a->comboPosition < b->comboPosition; });
    return out;
}

QLocale languageLocale(int langIndex)
{
    switch (langIndex) {
    case 1:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case 2:
        // Uzbek uses the Cyrillic script and Azerbaijani the Latin one; any index without its own
        // case gets Russian.
        return QLocale(QLocale::Uzbek, QLocale::CyrillicScript, QLocale::Uzbekistan);
    case 3:
        return QLocale(QLocale::Belarusian, QLocale::Belarus);
    case 4:
        return QLocale(QLocale::Ukrainian, QLocale::Ukraine);
    case 5:
        return QLocale(QLocale::Mongolian, QLocale::Mongolia);
    case 6:
        return QLocale(QLocale::Polish, QLocale::Poland);
    case 8:
        return QLocale(QLocale::Bulgarian, QLocale::Bulgaria);
    case 9:
        return QLocale(QLocale::Kazakh, QLocale::Kazakhstan);
    case 10:
        return QLocale(QLocale::Azerbaijani, QLocale::LatinScript, QLocale::Azerbaijan);
    default:
        return QLocale(QLocale::Russian, QLocale::Russia);
    }
}

std::optional<QString> reportDesignerFile(int langIndex)
{
    switch (langIndex) {
    case 1:
    case 5:
        return QStringLiteral("English.frc");
    case 4:
        return QStringLiteral("Ukrainian.frc");
    case 6:
        return QStringLiteral("Polish.frc");
    case 8:
        return QStringLiteral("Bulgarian.frc");
    case 10:
        // ApplyLanguage skips setReportDesignerLanguage on nullopt, so index 10 keeps the
        // designer's current language.
        return std::nullopt;
    default: // 0, 2, 3, 9 and the indexes without a table
        return QStringLiteral("Russian.frc");
    }
}

bool wantsRussianStandardTexts(int langIndex)
{
    switch (langIndex) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 8:
    case 10:
        return false;
    default:
        // Indexes not listed, including those without a table, ask for the Russian standard texts.
        return true;
    }
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // CR and LF each end a line, and CR LF counts as one break: "a\r\nb\n\nc" gives "a", "b",
        // "" and "c".
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A final line terminator adds no empty last line: "a\n" gives just "a". Empty text gives an
    // empty list.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString builtInHelpHtml(int langIndex)
{
    initLangResources();
    const LanguageInfo* info = languageInfo(langIndex);
    QStringList candidates;
    // The language's own page is tried first, then the script fallback, then English. Empty text
    // means none of them could be opened.
    if (info)
        candidates << QLatin1String(info->resource);
    // Latin script: English; Cyrillic script (and the indexes without a table): Russian.
    const bool latin = langIndex == 1 || langIndex == 6 || langIndex == 10;
    candidates << (latin ? QStringLiteral("eng") : QStringLiteral("rus")) << QStringLiteral("eng");
    for (const QString& name : candidates) {
        QFile f(QStringLiteral(":/pavrel/help/%1.html").arg(name));
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll());
    }
    return QString();
}

QStringList builtInTable(int langIndex)
{
    const LanguageInfo* info = languageInfo(langIndex);
    if (!info)
        return {};
    initLangResources();
    QFile f(QStringLiteral(":/pavrel/lang/%1.txt").arg(QLatin1String(info->resource)));
    // An unopenable resource gives an empty list, which ApplyLanguage and fillOwnLines replace
    // with the Russian table.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return splitLines(QString::fromUtf8(f.readAll()));
}

} // namespace pavrel
