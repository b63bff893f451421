#pragma once
// Inside of the band report engine: what layout and painting share.

#include "output/report/report.h"

#include <QFontMetricsF>

#include <unordered_map>

namespace pavrel::report::detail {

// Metrics by font; entries stay where they are, so references to them stay valid.
class Metrics
{
public:
    const QFontMetricsF& of(const QFont& font)
    {
        const QString key = font.key();
        auto it = m_cache.find(key);
        if (it == m_cache.end())
            it = m_cache.emplace(key, QFontMetricsF(font)).first;
        return it->second;
    }

private:
    std::unordered_map<QString, QFontMetricsF> m_cache;
};

// One cache for the whole program.
Metrics& metrics();

// Height of the wrapped lines; the spacing stands between lines, not after the last one.
double textHeight(const PreparedItem& item);

} // namespace pavrel::report::detail
