#pragma once
// The ten built-in languages: what each LangIndex selects.

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace pavrel {

struct LanguageInfo
{
    int index;                 // the LangIndex value
    const char* table;         // table name, e.g. "Memo_rus"
    const char* resource;      // base name of the table file among the resources
    int lines;                 // lines the table holds
    const char16_t* ownName;   // line 0 of the table
    const char16_t* comboText; // entry in the language combo box (two leading spaces)
    int comboPosition;         // 1-based position in that combo box
    bool yearWord = true;      // a long date ends in the table's word for "year"
};

// The locale whose rules sort and compare texts in a language (Russian for the indexes without a
// table).
QLocale languageLocale(int langIndex);

// Rows in LangIndex order; index 7 is not a language.
const QList<LanguageInfo>& builtInLanguages();
// The row of a LangIndex, nullptr when the index names no table (7, 11-15, anything else).
const LanguageInfo* languageInfo(int langIndex);
// The combo box entries ordered by their position.
QList<const LanguageInfo*> comboLanguages();

// Report designer language file of a LangIndex; nullopt: the designer keeps its language.
std::optional<QString> reportDesignerFile(int langIndex);
// Whether the standard dialog and button texts are the Russian set for this LangIndex
// (otherwise the platform's own texts stay).
bool wantsRussianStandardTexts(int langIndex);

// Lines of a built-in table, empty when its data is not part of this build.
QStringList builtInTable(int langIndex);

// The program's own short help as HTML, in the language of a LangIndex: its own text when there is
// one, else Russian for the languages written in Cyrillic and English for the others.
// "{{N}}" in the text stands for language line N (a page or command name), filled in by the caller.
QString builtInHelpHtml(int langIndex);

// Splits text into lines: CR LF, lone CR and lone LF end a line; a line end at the very end adds no line.
QStringList splitLines(const QString& text);

} // namespace pavrel
