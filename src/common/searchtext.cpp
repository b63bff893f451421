/*
 * Matches text without regard to case or ё. foldChar lowers ASCII letters directly, maps ё and Ё
 * to е, and uses Qt case folding for every other character. Both functions fold through foldChar.
 */
#include "common/searchtext.h"

namespace pavrel {

namespace {

inline char16_t foldChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (c == u'ё' || c == u'Ё')
        return u'е';
    return QChar::toCaseFolded(c);
}

} // namespace

QString searchFold(QStringView text)
{
    QString out = text.trimmed().toString();
    for (QChar& c : out)
        c = QChar(foldChar(c.unicode()));
    return out;
}

bool searchContains(QStringView text, QStringView folded)
{
    const qsizetype n = folded.size();
    if (n == 0)
        return true;
    const char16_t* t = reinterpret_cast<const char16_t*>(text.data());
    const char16_t* f = reinterpret_cast<const char16_t*>(folded.data());
    const char16_t first = f[0];
    // last is negative when text is shorter than folded, so the loop never runs and the result is
    // false. For "Ёжик" and "еж", i = 0 already matches.
    for (qsizetype i = 0, last = text.size() - n; i <= last; ++i) {
        if (foldChar(t[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && foldChar(t[i + k]) == f[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

} // namespace pavrel
