// Any byte string as a language file: decoded into lines and checked as the program does.

#include "fuzzsupport.h"
#include "lang/langfile.h"

#include <QStringList>

using namespace pavrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = decodeLanguageText(fuzz::input(data, size));
    const int bad = firstBadLanguageLine(lines);
    FUZZ_CHECK(bad >= -1 && bad < lines.size());
    // Lines are split at every break and hold no terminator of the text.
    for (const QString& line : lines)
        FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')) &&
                   !line.contains(QChar(u'\0')));
    // Every line before the first bad one is one a table may hold.
    for (int i = 0; i < (bad < 0 ? lines.size() : bad); ++i)
        FUZZ_CHECK(!lines.at(i).isEmpty() && lines.at(i).size() <= kMaxLanguageLineLength);
    return 0;
}
