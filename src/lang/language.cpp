/*
 * Builds the active text table from a language index and an optional user language file, and
 * derives the month, weekday, section and counter texts from it. ApplyLanguage keeps a fixed
 * order. It loads the file's lines into m_memo1, appends the index's built-in table and overlays
 * the program's own lines. It then fills the derived texts and finally writes the control texts.
 * Length checks go through CheckedText, which sets m_langError; every later step tests that value
 * and stops, so the first over-long line ends the pass after one notice. Also here are the
 * bilingual refusal texts, the counter template splitter and the help page filler.
 */
#include "lang/language.h"

#include "common/messages.h"
#include "lang/controltexts.h"
#include "lang/langfile.h"
#include "lang/languages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace pavrel {

namespace {

const QString kFifteenBlanks(15, QLatin1Char(' '));

// For example, "A" and "B" become "A", a carriage return, fifteen blanks, then "B".
QString bilingual(const QString& russian, const QString& english)
{
    return russian + QLatin1Char('\r') + kFifteenBlanks + english;
}

// Refusals that name no line: fixed texts in both languages, like the language error itself.
QString unreadableFileMessage(LanguageFileContent::Status status, const QString& path)
{
    // Unreadable falls to the default text. Missing never reaches here from loadLanguageFile.
    switch (status) {
    case LanguageFileContent::Status::TooLarge:
        return bilingual(QStringLiteral("Фаил языка слишком большой: ") + path,
                         QStringLiteral("The language file is too large: ") + path);
    case LanguageFileContent::Status::OddSize:
        return bilingual(QStringLiteral("Фаил языка не в кодировке UTF-16: ") + path,
                         QStringLiteral("The language file is not UTF-16 text: ") + path);
    default:
        return bilingual(QStringLiteral("Не могу прочитать фаил языка: ") + path,
                         QStringLiteral("Cannot read the language file: ") + path);
    }
}

bool hasFolderPart(const QString& path)
{
    return path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\'));
}

} // namespace

CounterPieces splitCounterTemplate(const QString& text)
{
    // "Блюдо 1 из 5": the first "1" stands for the position, the first "5" for the count.
    const qsizetype p1 = text.indexOf(QLatin1Char('1'));
    const qsizetype p5 = text.indexOf(QLatin1Char('5'));
    CounterPieces pieces;
    // With no digits, "Стр." gives prefix "Стр. " and middle " / ". Empty or blank text gives an
    // empty prefix.
    if (p1 < 0 || p5 < 0) {
        // Not a counter template: its words, then "position / count".
        const QString words = text.trimmed();
        pieces.prefix = words.isEmpty() ? QString() : words + QLatin1Char(' ');
        pieces.middle = QStringLiteral(" / ");
        return pieces;
    }
    // "5 захиалагчаас 1": the count comes first and the words after the second number stay.
    pieces.totalFirst = p5 < p1;
    const qsizetype first = qMin(p1, p5);
    const qsizetype second = qMax(p1, p5);
    pieces.prefix = text.left(first);
    pieces.middle = text.mid(first + 1, second - first - 1);
    pieces.suffix = text.mid(second + 1);
    // Two numbers side by side ("Nr 15") would read as one.
    if (pieces.middle.isEmpty())
        pieces.middle = QStringLiteral(" / ");
    return pieces;
}

QString languageErrorMessage(int lineNumber)
{
    const QString n = QString::number(lineNumber);
    return bilingual(QStringLiteral("Ошибка доступа к файлу. Строка ") + n,
                     QStringLiteral("The error of the access to file. Line ") + n);
}

QString helpHtml(const Language& language)
{
    const QString html = builtInHelpHtml(language.ownTextsLanguage());
    // Matches one to four digits in double braces. The pattern is static, so it is compiled once.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{(\\d{1,4})\\}\\}"));
    QString out;
    qsizetype at = 0;
    for (auto it = placeholder.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(html).mid(at, m.capturedStart() - at);
        // The number indexes the active table; an index past its end gives an empty text. Each
        // text is trimmed and HTML-escaped before insertion.
        out += language.UiText(m.captured(1).toInt()).trimmed().toHtmlEscaped();
        at = m.capturedEnd();
    }
    out += QStringView(html).mid(at);
    return out;
}

Language::Language() : m_texts(DerivedTexts::russian())
{
}

QString Language::UiText(int index) const
{
    // value() returns an empty string for any index outside the table, so short tables read as
    // blanks.
    return m_memo1.value(index);
}

QString Language::CheckedText(int index, int limit, UiPort& ui)
{
    QString text = UiText(index);
    // The text is returned even when too long. Callers must test LangError to know whether to go
    // on. The message names index + 1 because the message is 1-based.
    if (text.size() > limit) {
        ShowNotice(ui, *this, languageErrorMessage(index + 1), true);
        m_langError = 5;
    }
    return text;
}

bool Language::loadLanguageFile(QString& LangFile, const QString& ProgramDir, UiPort& ui)
{
    QString path = LangFile;
    // Only a non-blank name without a folder part is joined with ProgramDir.
    if (!path.trimmed().isEmpty() && !hasFolderPart(path))
        path = QDir(ProgramDir).filePath(path);
    // An empty name means no file at all: no notice is shown, and m_memo1 is left as it is.
    if (path.isEmpty())
        return false;

    const LanguageFileContent file = readLanguageFile(path);
    using Status = LanguageFileContent::Status;
    switch (file.status) {
    case Status::Ok:
        m_memo1 = file.lines;
        return true;
    case Status::Missing:
        // A missing file is dropped silently: no notice is shown.
        LangFile.clear();
        return false;
    case Status::BadLine:
        // The message's caption comes from the file's own lines, as they stand at this moment.
        m_memo1 = file.lines;
        ShowNotice(ui, *this, languageErrorMessage(file.badLine + 1), true);
        break;
    case Status::Unreadable:
    case Status::TooLarge:
    case Status::OddSize:
        ShowNotice(ui, *this, unreadableFileMessage(file.status, QDir::toNativeSeparators(path)), true);
        break;
    }
    // Every refusal clears both the setting and the table, so nothing of a refused file survives.
    LangFile.clear();
    m_memo1.clear();
    return false;
}

bool Language::fillDerivedTexts(UiPort& ui)
{
    // Each entry is limited to 30 units. On the first error the loop returns before writing that
    // entry. target must already hold count entries, because operator[] does not grow a list.
    const auto fill = [&](QStringList& target, int firstLine, int count) {
        for (int i = 0; i < count; ++i) {
            const QString text = CheckedText(firstLine + i, 30, ui);
            if (m_langError != 0)
                return false;
            target[i] = text;
        }
        return true;
    };
    if (!fill(m_texts.MonthNames, 22, 12) || !fill(m_texts.WeekdayNames, 34, 7) || !fill(m_texts.SectionNames, 41, 3))
        return false;

    const int counterLines[] = {51, 52, 53, 54, 1032};
    for (int k = 0; k < 5; ++k) {
        const int line = counterLines[k];
        const QString text = line == 1032 ? UiText(line) : CheckedText(line, 40, ui);
        if (m_langError != 0)
            return false;
        const CounterPieces pieces = splitCounterTemplate(text);
        m_texts.CountPrefix[k] = pieces.prefix;
        m_texts.CountMiddle[k] = pieces.middle;
        m_texts.CountSuffix[k] = pieces.suffix;
        m_texts.CountTotalFirst[k] = pieces.totalFirst;
    }
    return true;
}

void Language::fillOwnLines(int LangIndex, const QStringList& fileLines)
{
    // The built-in language that backs the own lines: the file's own when its line 0 names one.
    int source = languageInfo(LangIndex) ? LangIndex : 1;
    int named = LangIndex; // the language the texts are in, when known
    if (!fileLines.isEmpty()) {
        source = 1;
        named = -1;
        const QString fileName = fileLines.first().trimmed();
        for (const LanguageInfo& info : builtInLanguages())
            if (fileName.compare(QString::fromUtf16(info.ownName).trimmed(), Qt::CaseInsensitive) == 0)
                source = named = info.index;
    }
    const LanguageInfo* namedInfo = languageInfo(named);
    // An unknown or unnamed language counts as putting the year word after the date.
    m_texts.YearWordAfterDate = !namedInfo || namedInfo->yearWord;
    QStringList table = builtInTable(source);
    if (table.isEmpty())
        table = builtInTable(0);
    const QStringList english = builtInTable(1);
    // A blank line or a lone "-" counts as absent.
    const auto usable = [](const QString& t) { return !t.trimmed().isEmpty() && t != QLatin1String("-"); };

    // Pads the table so that every own-line index up to 1499 can be assigned.
    while (m_memo1.size() < kOwnLineEnd)
        m_memo1.append(QString());
    for (int k = kFirstOwnLine; k < kOwnLineEnd; ++k) {
        if (k < fileLines.size() && usable(fileLines.at(k))) {
            m_memo1[k] = fileLines.at(k);
            continue;
        }
        const QString own = table.value(k);
        // The file's line wins. Otherwise the backing table's line is used, then English, which
        // value() turns into empty past its end.
        m_memo1[k] = usable(own) ? own : english.value(k);
    }
    // helpHtml reads this to choose the help page's language.
    m_ownTextsLanguage = source;
}

void Language::ApplyLanguage(int LangIndex, QString& LangFile, const QString& ProgramDir, UiPort& ui,
                             ControlTextSink& sink, ControlTexts controls)
{
    // Clearing first means a refused or absent file leaves no stale lines. fileLines then holds
    // exactly what the file gave, possibly nothing.
    m_memo1.clear();
    loadLanguageFile(LangFile, ProgramDir, ui);
    const QStringList fileLines = m_memo1;

    // Reset to the platform set first, so a language that does not want the Russian set does not
    // inherit it from the previous pass.
    sink.setStandardTexts(StandardTexts::Platform);
    // Without a table, derived texts, m_langError and control texts stay as they were. The table
    // is just the file's lines plus the own lines.
    if (!languageInfo(LangIndex)) {
        sink.setReportDesignerLanguage(QStringLiteral("Russian.frc"));
        sink.setStandardTexts(StandardTexts::Russian);
        fillOwnLines(LangIndex, fileLines);
        return;
    }
    QStringList table = builtInTable(LangIndex);
    if (table.isEmpty())
        table = builtInTable(0);
    // The built-in table is appended after whatever lines the file supplied.
    m_memo1 += table;
    fillOwnLines(LangIndex, fileLines);
    // Index 10 yields no file, so the designer keeps its previous language.
    if (const auto frc = reportDesignerFile(LangIndex))
        sink.setReportDesignerLanguage(*frc);
    if (wantsRussianStandardTexts(LangIndex))
        sink.setStandardTexts(StandardTexts::Russian);

    // The error is reset only here, just before the checked steps begin.
    m_langError = 0;
    if (!fillDerivedTexts(ui) || controls == ControlTexts::Later)
        return;
    ApplyControlTexts(*this, ui, sink);
}

} // namespace pavrel
