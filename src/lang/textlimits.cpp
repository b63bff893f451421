/*
 * Gathers every length-limited language line into one flat list. The list holds the per-control
 * rows from controlTextRows, the dialog caption rows kept here as a static table, and fixed line
 * ranges read by derived texts such as month and weekday names. Each entry pairs a line number
 * with its limit and a label naming its reader, so a language table can be checked line by line.
 */
#include "lang/textlimits.h"

namespace pavrel {

namespace {

// Builds a caption row; its index is always 0 because a caption holds a single text.
DialogTextRow caption(const char* form, const char* control, int line, int limit)
{
    return {QLatin1String(form), {QLatin1String(control), ControlProperty::Caption, 0}, line, limit};
}

// Builds a row for one entry of a list control, where index selects which item the line fills.
DialogTextRow item(const char* form, const char* control, int index, int line, int limit)
{
    return {QLatin1String(form), {QLatin1String(control), ControlProperty::Item, index}, line, limit};
}

} // namespace

const QList<DialogTextRow>& dialogTextRows()
{
    // Built on the first call and shared afterwards. The same line can appear under several forms;
    // for example, 262 serves Button_Cansel in all three dialogs.
    static const QList<DialogTextRow> rows = {
        // Dish-type dialog
        caption("TAForm5", "Label10", 263, 35),
        caption("TAForm5", "Label2", 264, 30),
        caption("TAForm5", "Button_OK", 261, 12),
        caption("TAForm5", "Button_Cansel", 262, 12),
        // Dish editor
        caption("TAForm4", "Label10", 260, 40),
        caption("TAForm4", "Label2", 141, 15),
        caption("TAForm4", "Label5", 399, 18),
        caption("TAForm4", "Label3", 46, 15),
        caption("TAForm4", "Label4", 142, 20),
        item("TAForm4", "ComboBox12", 0, 41, 15),
        item("TAForm4", "ComboBox12", 1, 42, 15),
        item("TAForm4", "ComboBox12", 2, 43, 15),
        caption("TAForm4", "Button_Foto", 447, 12),
        caption("TAForm4", "Button_OK", 261, 12),
        caption("TAForm4", "Button_Cansel", 262, 12),
        // Order details
        caption("TAForm9", "Label_ZAKAZCIK", 1033, 20),
        caption("TAForm9", "LabelDT", 653, 20),
        caption("TAForm9", "LabelKG", 654, 20),
        caption("TAForm9", "Label_OPLATA", 1034, 20),
        caption("TAForm9", "Label311", 655, 30),
        caption("TAForm9", "Label312", 297, 30),
        caption("TAForm9", "Button_OK", 145, 12),
        caption("TAForm9", "Button_Cansel", 262, 12),
    };
    return rows;
}

QList<TextLimit> allTextLimits()
{
    QList<TextLimit> out;
    for (const ControlTextRow& row : controlTextRows())
        out.append({row.line, row.limit, row.target.control});
    for (const DialogTextRow& row : dialogTextRows())
        out.append({row.line, row.limit, row.form + QLatin1Char('.') + row.target.control});
    for (int line = 22; line <= 33; ++line)
        out.append({line, 30, QStringLiteral("MonthNames")});
    for (int line = 34; line <= 40; ++line)
        out.append({line, 30, QStringLiteral("WeekdayNames")});
    for (int line = 41; line <= 43; ++line)
        out.append({line, 30, QStringLiteral("SectionNames")});
    for (int line = 51; line <= 54; ++line)
        out.append({line, 40, QStringLiteral("CountPrefix")});
    return out;
}

} // namespace pavrel
