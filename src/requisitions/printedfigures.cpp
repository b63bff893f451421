/*
 * Works out the printed figures of the current requisition. Line amounts are rounded before
 * summing, the percent discount comes off that sum, and the prepayment is the entered payment,
 * else the one in the settings.
 */
#include "requisitions/printedfigures.h"

#include "common/format.h"

namespace pavrel {

PrintedFigures printedFigures(const AppData& data, const UserLocale& locale)
{
    const Settings& cfg = data.cfg;
    const auto rounded = [&](double x) { return RoundMoney(x, cfg.RoundMode, locale); };
    PrintedFigures f;
    f.number = data.current.curMty().ID >= 1 ? data.current.curMty().ID : int(cfg.NextMtyId);
    double total = 0;
    for (const AListBlz& line : data.current.curLines()) {
        total += rounded(double(line.Kol) * line.Cena);
        f.quantity += line.Kol;
    }
    if (data.current.curSkidka() != 0) {
        f.discount = rounded(total / 100.0 * data.current.curSkidka());
        total -= f.discount;
    }
    f.total = rounded(total);

    const double paid = data.current.curMty().OPLATA;
    // An entered payment brings the rows even with prepayment off, and a fixed prepayment brings
    // them only below the total. A 10 % prepayment of 2000 prints 200 with a remainder of 1800.
    f.prepayment = (cfg.PrepayOn && (cfg.PrepayPercent || double(cfg.PrepayValue) < f.total)) || paid > 0;
    if (!f.prepayment)
        return f;
    if (paid > 0) {
        f.prepaymentAmount = rounded(paid);
    } else if (cfg.PrepayPercent) {
        f.prepaymentAmount = rounded(double(cfg.PrepayValue) * f.total / 100.0);
        f.prepaymentPercent = QString::number(cfg.PrepayValue) + QStringLiteral(" %");
    } else {
        f.prepaymentAmount = rounded(double(cfg.PrepayValue));
    }
    f.remainder = f.total - f.prepaymentAmount;
    return f;
}

} // namespace pavrel
