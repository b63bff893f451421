#pragma once
// Menu styles: the look of the decorated menus (the document fonts with their colours and
// alignments, borders, spacing, row heights, column widths and switches, picture size) as the
// values of the stored menu settings. Applying a style changes those settings and nothing else,
// so the main data file keeps its format. Built-in presets are designed here; the user's own
// styles live in a file of their own beside the data files, and a style can be written to and
// read from a file of its own to hand it to another program folder.

#include "settings/settings.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace pavrel {

class TextSource;

inline const QString kMenuStylesFile = QStringLiteral("MenuStyles.json"); // beside Posl.kdt
inline const QString kMenuStyleSuffix = QStringLiteral("pmstyle");        // an exported style

struct MenuStyle
{
    QString id;       // a preset's fixed name for the command line ("banquet"); empty for the user's
    int nameLine = 0; // a preset's language line for its name; 0 for the user's
    QString name;     // the user's name for a saved style
    Settings values;  // only the style's settings (menuStyleSettings) and fonts are read from it

    // The name shown: a preset's from the active language, the user's as typed.
    QString displayName(const TextSource& texts) const;
};

// The names of the stored settings a style holds (besides the document fonts 1-8 and 11-13).
const QList<QLatin1StringView>& menuStyleSettings();

// The designed presets, in the order they are offered.
const QList<MenuStyle>& menuStylePresets();
// A preset by its command-line name; nullptr when there is none.
const MenuStyle* findMenuStylePreset(const QString& id);

// The style part of `cfg`, named `name`.
MenuStyle captureMenuStyle(const Settings& cfg, const QString& name);
// Puts the style's values into `cfg`; every other setting, slots 9 and 10 included, stays.
void applyMenuStyle(const MenuStyle& style, Settings& cfg);
// Whether `cfg` holds exactly the style's values.
bool matchesMenuStyle(const MenuStyle& style, const Settings& cfg);

// One style as a file's bytes (JSON).
QByteArray menuStyleToBytes(const MenuStyle& style);
// A style read back from a file's bytes. A file that is no style, or holds a value of the wrong
// kind or out of its range, gives nullopt and the reason in `error` (English, for logs and the
// command line); nothing is half taken.
std::optional<MenuStyle> menuStyleFromBytes(const QByteArray& bytes, QString* error);

// The user's saved styles in `folder`. A missing file gives none; a damaged one gives none,
// `error` set, and the file is left as it is.
QList<MenuStyle> readSavedMenuStyles(const QString& folder, QString* error);
// Writes the user's styles to `folder` through a temporary file and a rename.
bool writeSavedMenuStyles(const QString& folder, const QList<MenuStyle>& styles, QString* error);
// Adds the style, replacing a saved one of the same name (letter case ignored); refuses, and
// leaves the file as it is, when the file is damaged.
bool saveMenuStyle(const QString& folder, const MenuStyle& style, QString* error);

} // namespace pavrel
