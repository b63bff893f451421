#pragma once
// Every place that reads a language line with a length limit, so that a table can be checked
// against all of them at once.

#include "lang/controltexts.h"

#include <QList>
#include <QString>

namespace pavrel {

// Captions the dialogs fetch when they are created, in the order they set them.
struct DialogTextRow
{
    QString form; // "TAForm5", "TAForm4", "TAForm9"
    ControlRef target;
    int line;
    int limit;
};
const QList<DialogTextRow>& dialogTextRows();

struct TextLimit
{
    int line;
    int limit;
    QString place; // for messages: the control or array that reads the line
};

// Control texts, dialog captions and the derived texts (months, weekdays, sections: 30;
// counter templates 51-54: 40).
QList<TextLimit> allTextLimits();

} // namespace pavrel
