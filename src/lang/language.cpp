#include "lang/language.h"

#include "common/messages.h"
#include "lang/controltexts.h"
#include "lang/langfile.h"
#include "lang/languages.h"

#include <QDir>
#include <QFileInfo>

namespace pavrel {

namespace {

const QString kFifteenBlanks(15, QLatin1Char(' '));

QString bilingual(const QString& russian, const QString& english)
{
    return russian + QLatin1Char('\r') + kFifteenBlanks + english;
}

// Refusals that name no line: fixed texts in both languages, like the language error itself.
QString unreadableFileMessage(LanguageFileContent::Status status, const QString& path)
{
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

QString languageErrorMessage(int lineNumber)
{
    const QString n = QString::number(lineNumber);
    return bilingual(QStringLiteral("Ошибка доступа к файлу. Строка ") + n,
                     QStringLiteral("The error of the access to file. Line ") + n);
}

Language::Language() : texts_(DerivedTexts::russian()) {}

QString Language::UiText(int index) const
{
    return memo1_.value(index);
}

QString Language::CheckedText(int index, int limit, UiPort& ui)
{
    const QString text = UiText(index);
    if (text.size() > limit) {
        ShowNotice(ui, *this, languageErrorMessage(index + 1), true);
        langError_ = 5;
    }
    return text;
}

bool Language::loadLanguageFile(QString& LangFile, const QString& ProgramDir, UiPort& ui)
{
    QString path = LangFile;
    if (!path.trimmed().isEmpty() && !hasFolderPart(path)) path = QDir(ProgramDir).filePath(path);
    if (path.isEmpty()) return false;

    const LanguageFileContent file = readLanguageFile(path);
    using Status = LanguageFileContent::Status;
    switch (file.status) {
    case Status::Ok:
        memo1_ = file.lines;
        return true;
    case Status::Missing:
        LangFile.clear();
        return false;
    case Status::BadLine:
        // The message's caption comes from the file's own lines, as they stand at this moment.
        memo1_ = file.lines;
        ShowNotice(ui, *this, languageErrorMessage(file.badLine + 1), true);
        break;
    case Status::Unreadable:
    case Status::TooLarge:
    case Status::OddSize:
        ShowNotice(ui, *this, unreadableFileMessage(file.status, QDir::toNativeSeparators(path)), true);
        break;
    }
    LangFile.clear();
    memo1_.clear();
    return false;
}

bool Language::fillDerivedTexts(UiPort& ui)
{
    const auto fill = [&](QStringList& target, int firstLine, int count) {
        for (int i = 0; i < count; ++i) {
            const QString text = CheckedText(firstLine + i, 30, ui);
            if (langError_ != 0) return false;
            target[i] = text;
        }
        return true;
    };
    if (!fill(texts_.MonthNames, 22, 12) || !fill(texts_.WeekdayNames, 34, 7) ||
        !fill(texts_.SectionNames, 41, 3))
        return false;

    // "Блюдо 1 из 5": the prefix is what precedes the first "1", the middle what lies between
    // it and the first "5"; a piece of negative or zero length is empty.
    const int counterLines[] = {51, 52, 53, 54, 1032};
    for (int k = 0; k < 5; ++k) {
        const int line = counterLines[k];
        const QString text = line == 1032 ? UiText(line) : CheckedText(line, 40, ui);
        if (langError_ != 0) return false;
        const qsizetype p1 = text.indexOf(QLatin1Char('1')) + 1;
        const qsizetype p5 = text.indexOf(QLatin1Char('5')) + 1;
        const qsizetype prefixLength = p1 - 1;
        const qsizetype middleLength = p5 - p1 - 1;
        texts_.CountPrefix[k] = prefixLength >= 1 ? text.left(prefixLength) : QString();
        texts_.CountMiddle[k] = middleLength >= 1 ? text.mid(p1, middleLength) : QString();
    }
    return true;
}

void Language::ApplyLanguage(int LangIndex, QString& LangFile, const QString& ProgramDir, UiPort& ui,
                             ControlTextSink& sink)
{
    memo1_.clear();
    loadLanguageFile(LangFile, ProgramDir, ui);

    sink.setStandardTexts(StandardTexts::Platform);
    if (!languageInfo(LangIndex)) {
        sink.setReportDesignerLanguage(QStringLiteral("Russian.frc"));
        sink.setStandardTexts(StandardTexts::Russian);
        return;
    }
    QStringList table = builtInTable(LangIndex);
    if (table.isEmpty()) table = builtInTable(0);
    memo1_ += table;
    if (const auto frc = reportDesignerFile(LangIndex)) sink.setReportDesignerLanguage(*frc);
    if (wantsRussianStandardTexts(LangIndex)) sink.setStandardTexts(StandardTexts::Russian);

    langError_ = 0;
    if (!fillDerivedTexts(ui)) return;
    ApplyControlTexts(*this, ui, sink);
}

} // namespace pavrel
