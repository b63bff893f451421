#include "output/documents/simplemenu.h"

#include "common/format.h"
#include "common/textsource.h"
#include "output/word/wordprimitives.h"

namespace pavrel {

namespace {

const QString kFont = QStringLiteral("Times New Roman");
const QString kLine = QStringLiteral("______________");
constexpr int kMenuDelayMs = 5000;

} // namespace

QString portionText(const AListBl& dish, const UserLocale& locale)
{
    return FloatToLocaleText(dish.Porciy, locale) + QLatin1Char(' ') + dish.Naim_ED;
}

QString menuPriceText(double price, const Settings& cfg, const UserLocale& locale)
{
    return CommaToDot(FormatMoney(price, cfg.RoundMode, locale));
}

int simpleMenuWordCount(const AppData& data)
{
    int count = 0;
    for (const AListTip& tip : data.TipList) {
        if (!tip.Tip_Isp)
            continue;
        ++count;
        for (const AListBl& bl : tip.Bludi)
            count += bl.Blud_Isp ? 1 : 0;
    }
    return count;
}

QString simpleMenuTitle(const TextSource& texts)
{
    return texts.UiText(229);
}

void writeSimpleMenuWord(const SimpleMenuInput& in, WordDocument& doc, DocumentProgress& progress)
{
    const Settings& cfg = in.data.cfg;
    NewRequisitionDocument(doc);
    progress.progressStart(simpleMenuWordCount(in.data) + 2);

    // Company and date, in the word processor's default table look.
    const int head = WordAddTable(doc, 1, 2);
    WordCellWrite(doc, head, 1, 1, 12, WordAlignLeft, true, kFont, cfg.EstCompany);
    WordCellWrite(doc, head, 2, 1, 12, WordAlignRight, true, kFont, FormatLongDate(in.today, in.texts));
    WordMoveToEnd(doc);

    WordWrite(doc, QStringLiteral("\r"), kFont, 10, WordAlignCenter, true, false, true);
    WordMoveToEnd(doc);
    WordWrite(doc, cfg.HeadMenu, kFont, 20, WordAlignCenter, true, false, true);
    WordMoveToEnd(doc);
    WordWrite(doc, QStringLiteral("\r\r"), kFont, 10, WordAlignCenter, true, false, true);
    WordMoveToEnd(doc);

    const int table = WordAddTable(doc, 1, 3);
    doc.setTableBorders(table, true);
    progress.progressStep();
    WordSetColumnWidth(doc, table, 1, 90);
    WordSetColumnWidth(doc, table, 2, 335);
    WordSetColumnWidth(doc, table, 3, 90);
    doc.setRowVerticalAlignment(table, 1, WordCellCenter);
    WordCellWrite(doc, table, 1, 1, 12, WordAlignCenter, true, kFont, cfg.HeadYield);
    WordCellWrite(doc, table, 2, 1, 12, WordAlignCenter, true, kFont, cfg.HeadName);
    WordCellWrite(doc, table, 3, 1, 12, WordAlignCenter, true, kFont, cfg.HeadPrice);
    progress.progressStep();

    int row = 1;
    // Every marked type has its row, also one without marked dishes; the portion only when
    // above 0, the price always.
    for (const AListTip& tip : in.data.TipList) {
        if (!tip.Tip_Isp)
            continue;
        doc.addRowAtSelection();
        ++row;
        WordCellWrite(doc, table, 2, row, 12, WordAlignCenter, true, kFont, tip.Naim_Tip);
        WordCellWrite(doc, table, 3, row, 12, WordAlignCenter, true, kFont, QString());
        progress.progressStep();
        for (const AListBl& bl : tip.Bludi) {
            if (!bl.Blud_Isp)
                continue;
            doc.addRowAtSelection();
            ++row;
            if (bl.Porciy > 0)
                WordCellWrite(doc, table, 1, row, 12, WordAlignCenter, false, kFont, portionText(bl, in.locale));
            WordCellWrite(doc, table, 2, row, 12, WordAlignLeft, false, kFont, bl.Naim_Bl);
            WordCellWrite(doc, table, 3, row, 12, WordAlignCenter, false, kFont,
                          menuPriceText(bl.Cena, cfg, in.locale));
            progress.progressStep();
        }
    }

    WordMoveToEnd(doc);
    const QString* posts[] = {&cfg.SignPost1, &cfg.SignPost2, &cfg.SignPost3};
    const QString* names[] = {&cfg.SignName1, &cfg.SignName2, &cfg.SignName3};
    for (int k = 0; k < 3; ++k) {
        if (!posts[k]->isEmpty())
            WordWrite(doc, QLatin1Char('\r') + *posts[k] + QStringLiteral("  ") + *names[k] + kLine + QLatin1Char('\r'),
                      kFont, 12, WordAlignLeft, false, false, true);
        WordMoveToEnd(doc);
    }
}

DocumentOutcome makeSimpleMenuWord(WordSession& session, const AppData& data, const TextSource& texts,
                                   const UserLocale& locale, const QDate& today)
{
    DocumentOutcome outcome;
    const int count = simpleMenuWordCount(data);
    if (count == 0) {
        outcome.notProduced = NotProduced::NothingMarked;
        return outcome;
    }
    outcome.steps = count + 2;
    outcome.title = simpleMenuTitle(texts);
    outcome.delayMs = kMenuDelayMs;
    if (!session.startWord()) {
        outcome.notProduced = NotProduced::NotStarted;
        return outcome;
    }
    auto doc = std::make_shared<WordDocument>();
    doc->setTextSource(&texts);
    writeSimpleMenuWord(SimpleMenuInput{data, texts, locale, today}, *doc, session);
    session.finishWordDocument(std::move(doc), outcome.delayMs, outcome.title);
    return outcome;
}

} // namespace pavrel
