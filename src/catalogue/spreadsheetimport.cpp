#include "catalogue/spreadsheetimport.h"

#include "catalogue/cataloguetexts.h"
#include "common/format.h"
#include "common/messages.h"
#include "common/textsource.h"
#include "common/uiport.h"

#include <QFileInfo>

namespace pavrel {

namespace {

// Language lines of the import's notices.
constexpr int kTextCannotRead = 1470; // "Не удалось прочитать книгу"
constexpr int kTextDamaged = 1471; // "Файл повреждён или не является книгой Excel или OpenDocument."
constexpr int kTextTooManyRows = 1472; // "В листе слишком много строк или ячеек."
constexpr int kTextTooLong = 1473;     // "В ячейке слишком длинный текст."
constexpr int kTextTooLarge = 1474;    // "Книга слишком велика."
constexpr int kTextBlankFirstName = 1475; // "Ячейка A1 листа пуста: блюда типа не изменены."
constexpr int kTextEncrypted = 1476; // "Книга защищена паролем."

double numberOr1(const QString& text, const UserLocale& locale)
{
    return tryParseLocaleFloat(text.trimmed(), locale).value_or(1.0);
}

quint8 sectionOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return 0;
    const quint8 low = quint8(value & 0xFF);
    return low > 2 ? 0 : low;
}

QString failureText(const TextSource& texts, WorkbookError error)
{
    switch (error) {
    case WorkbookError::TooManyCells:
        return texts.UiText(kTextTooManyRows);
    case WorkbookError::TextTooLong:
        return texts.UiText(kTextTooLong);
    case WorkbookError::TooLarge:
        return texts.UiText(kTextTooLarge);
    case WorkbookError::Encrypted:
        return texts.UiText(kTextEncrypted);
    default:
        return texts.UiText(kTextDamaged);
    }
}

} // namespace

QString importDialogFilter()
{
    return QStringLiteral("Excel, OpenDocument|*.xls;*.xlsx;*.ods|Excel 97-2003|*.xls|Excel|*.xlsx|"
                          "OpenDocument|*.ods");
}

AListBl dishFromSheetRow(const WorkbookSheet& sheet, int row, const UserLocale& locale)
{
    AListBl dish;
    dish.ID = 0;
    dish.Blud_Isp = true;
    dish.Naim_Bl = workbookCellText(sheet.cell(row, 1), locale).trimmed();
    dish.Porciy = numberOr1(workbookCellText(sheet.cell(row, 2), locale), locale);
    dish.Cena = numberOr1(workbookCellText(sheet.cell(row, 3), locale), locale);
    dish.Otvets = sectionOf(workbookCellText(sheet.cell(row, 4), locale));
    dish.Izm = true;
    return dish;
}

int importDishes(CatalogueEnv env, const UserLocale& locale, int typeRow, int dishRow, const WorkbookLimits& limits)
{
    if (env.data.cfg.isServerMode())
        return -1;
    const std::optional<QString> chosen = env.ui.chooseOpenFile(env.texts.UiText(cataloguetext::OpenWorkbook),
                                                                importDialogFilter(), env.data.ProgramDir, QString());
    if (!chosen || chosen->isEmpty())
        return -1;
    // An empty type is the usual target of an import: a type is enough, a dish need not be selected.
    if (FindCatalogSelection(env.data, typeRow, dishRow) == SelectionFound::Nothing)
        return -1;

    const WorkbookReadResult read = readWorkbookSheet(*chosen, kImportColumns, limits);
    if (read.error == WorkbookError::CannotOpen)
        return -1;
    if (read.error != WorkbookError::None) {
        ShowNotice(env.ui, env.texts,
                   env.texts.UiText(kTextCannotRead) + QStringLiteral(" ") + QFileInfo(*chosen).fileName() +
                       QStringLiteral(". ") + failureText(env.texts, read.error),
                   true);
        return -1;
    }
    // A sheet without a first name would only empty the type: keep its dishes.
    if (workbookCellText(read.sheet.cell(1, 1), locale).trimmed().isEmpty()) {
        ShowNotice(env.ui, env.texts, env.texts.UiText(kTextBlankFirstName), true);
        return -1;
    }

    QList<AListBl> dishes;
    PlayBeep(env.ui, env.data.cfg.SoundsOn);
    for (int row = 1; row <= read.sheet.rowCount(); ++row) {
        AListBl dish = dishFromSheetRow(read.sheet, row, locale);
        if (dish.Naim_Bl.isEmpty())
            break;
        dishes.append(std::move(dish));
    }
    // The old dishes go with their compositions; a requisition line sharing one keeps it.
    env.data.catalogue.editTipList()[typeRow].Bludi = std::move(dishes);
    env.data.selection.setCurKart(nullptr);
    env.data.selection.setCurBlIndex(-1);
    env.data.selection.setCurKartLineIndex(-1);
    env.data.SetModified();
    PlayBeep(env.ui, env.data.cfg.SoundsOn);
    return 0;
}

} // namespace pavrel
