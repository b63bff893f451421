#pragma once
// The texts of the main window's controls: which language line goes where, with its length limit.
// The core addresses controls by name; the window binds each name to the widget whose
// objectName it is.

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace pavrel {

class Language;
class UiPort;

enum class ControlProperty {
    Caption,    // caption, label text, tab or page title
    Hint,       // tool tip of the control
    Item,       // caption of item `index` (menu entry, link bar item, combo box item)
    Column,     // title of list column `index`
    ButtonHint, // tool tip of quick button `index` of a ribbon
};

struct ControlRef
{
    QString control;
    ControlProperty what = ControlProperty::Caption;
    int index = 0; // Item, Column and ButtonHint only

    friend bool operator==(const ControlRef&, const ControlRef&) = default;
};
size_t qHash(const ControlRef& ref, size_t seed = 0) noexcept;

enum class StandardTexts { Platform, Russian };

class ControlTextSink
{
public:
    virtual ~ControlTextSink() = default;
    virtual void setText(const ControlRef& ref, const QString& text) = 0;
    // Texts of the standard dialogs and buttons: the platform's own, or the Russian set.
    virtual void setStandardTexts(StandardTexts which) = 0;
    // Interface language of the report designer, named by its language file ("Russian.frc").
    virtual void setReportDesignerLanguage(const QString& languageFile) = 0;
};

enum class Decoration {
    None,
    Padded,         // " " + text + " "
    LeadingSpace,   // " " + text
    Centred,        // CenterPad(text, width)
    Suffix,         // text + suffix
    VersionCaption, // text + ". " + the caption just given to ButtonLabel_Priv3
};

struct ControlTextRow
{
    int line;
    int limit;
    ControlRef target;
    Decoration decoration = Decoration::None;
    int width = 0;  // Centred
    QString suffix; // Suffix
};

// The assignment table in application order; one row per fetch and target.
const QList<ControlTextRow>& controlTextRows();

// The maker's address shown in the status bar; the real one is supplied with the release.
inline constexpr auto kMakerWebAddress = "www.brisol.example";

// Centres a caption with blanks: n = (width - length) / 2 truncated; n >= 0 puts n + 1 blanks on
// each side, otherwise the text is returned unchanged.
QString CenterPad(const QString& text, int width);

// Writes every row in order; stops at the first text over its limit (the language error has
// then been shown once and the controls not yet reached keep their texts).
void ApplyControlTexts(Language& language, UiPort& ui, ControlTextSink& sink);

// Writes every row from the Russian built-in table, unchecked: the texts the controls have before
// the first language pass and keep in a language without a table.
void writeBuiltInControlTexts(ControlTextSink& sink);

} // namespace pavrel
