#pragma once
// A language table for tests: chosen lines, every other line reads "L<index>".

#include "common/textsource.h"

#include <QHash>

namespace pavrel {

class FixedTexts : public TextSource
{
public:
    QHash<int, QString> lines;
    DerivedTexts texts = DerivedTexts::russian();

    QString UiText(int index) const override { return lines.value(index, QStringLiteral("L%1").arg(index)); }
    const DerivedTexts& derived() const override { return texts; }
};

} // namespace pavrel
