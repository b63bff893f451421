#pragma once
// The active language: the text table every other module reads, and its rebuilding.

#include "common/textsource.h"

#include <QString>
#include <QStringList>

namespace pavrel {

class UiPort;
class ControlTextSink;

// Lines from here on are the program's own texts, after the last line the language files of the
// original tables use. A language file that lacks one (or marks it "-", unused) gets it from the
// built-in table of the file's language when its line 0 names a built-in one, else from English.
inline constexpr int kFirstOwnLine = 1300;
inline constexpr int kOwnLineEnd = 1500;

// A counter template ("Блюдо 1 из 5") cut at its first "1" (the position) and first "5" (the count).
struct CounterPieces
{
    QString prefix, middle, suffix;
    bool totalFirst = false; // the "5" stands before the "1"
};
CounterPieces splitCounterTemplate(const QString& text);

// "Ошибка доступа к файлу. Строка N" and its English twin; N is the 1-based line number.
QString languageErrorMessage(int lineNumber);

class Language;

// The program's short help in the language of the own texts, with the page and command names
// ("{{600}}" and the like) taken from the active table.
QString helpHtml(const Language& language);

class Language final : public TextSource
{
public:
    Language(); // empty table, Russian derived texts

    QString UiText(int index) const override;
    const DerivedTexts& derived() const override { return m_texts; }

    // UiText with a length check: a text over `limit` is reported (language error message naming
    // index + 1) and sets LangError to 5; the text is returned all the same.
    QString CheckedText(int index, int limit, UiPort& ui);

    int LangError() const { return m_langError; }
    const QStringList& Memo1() const { return m_memo1; }
    // The built-in language (LangIndex) the program's own lines came from at the last
    // ApplyLanguage: LangIndex itself, the language a file names in its line 0, or English.
    int ownTextsLanguage() const { return m_ownTextsLanguage; }

    // Rebuilds the table from LangFile and LangIndex, fills the derived texts and writes the
    // control texts into `sink`. LangFile is emptied when the file is missing or refused.
    // A bare LangFile name is looked up in ProgramDir.
    // Indexes 7 and 11-15 name no table: only the platform texts are switched (Russian), the
    // table then holds just the file's lines, and neither derived nor control texts change.
    // A language whose table is not part of this build uses the Russian table's lines.
    // With ControlTexts::Later only the table, the derived and the standard texts are set: for
    // messages shown before the window's own texts are written by a second, full call.
    enum class ControlTexts { Write, Later };
    void ApplyLanguage(int LangIndex, QString& LangFile, const QString& ProgramDir, UiPort& ui, ControlTextSink& sink,
                       ControlTexts controls = ControlTexts::Write);

private:
    bool loadLanguageFile(QString& LangFile, const QString& ProgramDir, UiPort& ui);
    bool fillDerivedTexts(UiPort& ui);
    void fillOwnLines(int LangIndex, const QStringList& fileLines);

    QStringList m_memo1;
    DerivedTexts m_texts;
    int m_langError = 0;
    int m_ownTextsLanguage = 0;
};

} // namespace pavrel
