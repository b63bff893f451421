/*
 * A Clock whose now() returns a settable time, with a fixed default, for repeatable tests.
 */
#pragma once

#include "common/environment.h"

namespace pavrel {

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime t = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0))) : at(std::move(t)) {}
    QDateTime now() const override { return at; }
    QDateTime at;
};

} // namespace pavrel
