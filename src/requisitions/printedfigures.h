#pragma once
// The figures every requisition document prints: its number, the totals and the prepayment.
// One place, so the word-processor, spreadsheet and report documents cannot disagree.

#include "data/appdata.h"

#include <QString>

namespace pavrel {

struct UserLocale;

struct PrintedFigures
{
    int number = 0;              // the stored number, or the one the requisition will get when stored
    qint64 quantity = 0;         // the sum of the line quantities
    double discount = 0;         // rounded; 0 without a discount
    double total = 0;            // the sum of the rounded line amounts less the discount
    bool prepayment = false;     // whether the prepayment and remainder rows print
    QString prepaymentPercent;   // "10 %" for a percent prepayment from the settings, else empty
    double prepaymentAmount = 0; // rounded: the entered payment when there is one, else the settings'
    double remainder = 0;        // the printed total less the printed prepayment
};

// The figures of the current requisition (CurMty with its lines, CurSkidka, the settings).
PrintedFigures printedFigures(const AppData& data, const UserLocale& locale);

} // namespace pavrel
