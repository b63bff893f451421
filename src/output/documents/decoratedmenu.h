#pragma once
// The decorated menus: "Красочное" (colourful: a titled table per dish type, laid out by the
// menu settings and the thirteen document fonts) and "С изображениями" (the same with a
// column of dish photos). Written into a WordDocument through the word primitives; page
// breaks are placed so that a dish type does not straddle two sheets when it fits on one.

#include "common/environment.h"

#include <QDate>
#include <QString>

#include <functional>

namespace pavrel {

class AppData;
class TextSource;
class WordDocument;

enum class DecoratedMenuKind { Colourful, Illustrated };

// Why no document was made.
enum class MenuRefusal {
    None,
    TooFewTypes,    // the illustrated menu needs at least two dish types in the catalogue
    NoMarkedDishes, // no marked dish in a marked type
    TooFewColumns,  // fewer than two columns while warnings are on
    NotStarted,     // the start hook said no (it has told the user why)
};

struct MenuBuildResult
{
    bool produced = false;
    MenuRefusal refusal = MenuRefusal::None;
    // The user's text for the refusal, from the active language. Only TooFewColumns is shown
    // by the window (as a warning notice); the others end the command silently there.
    QString reason;
};

struct MenuEnv
{
    // Catalogue, settings and photo folder. The illustrated menu clears, in memory, the photo
    // name of a dish whose photo file is missing.
    AppData& data;
    const TextSource& texts;
    const UserLocale& locale;
    QDate today;                                            // printed in the approval block
    QString shortDateFormat = QStringLiteral("dd.MM.yyyy"); // the user's short date form
    // Gauge value 0..100: called with 0 at the start and after every dish written.
    std::function<void(int)> progress;
    // Called once the menu is known to be made, before anything is written (the office
    // program's start, the progress gauge); false stops without a document.
    std::function<bool()> start;
};

// Builds the menu into `doc` (started over as a menu document). When the result says no
// document was produced, `doc` is left untouched.
MenuBuildResult buildDecoratedMenu(WordDocument& doc, DecoratedMenuKind kind, const MenuEnv& env);

// Column widths (points) of a colourful block, in the order name, composition, portion,
// price; a disabled column's width is handed over as the menu settings say. `merged`
// drops the composition column into the name cell.
struct MenuColumns
{
    bool name = true, composition = true, portion = true, price = true;
    int widthName = 0, widthComposition = 0, widthPortion = 0, widthPrice = 0;
};
MenuColumns colourfulColumns(const AppData& data, bool merged);
// The illustrated block's text columns (composition never a column of its own) and the
// image size S; the name is at least 20 points wide whatever S takes from it.
MenuColumns illustratedColumns(const AppData& data);

} // namespace pavrel
