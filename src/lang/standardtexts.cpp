/*
 * Keeps one QTranslator that puts Qt's Russian qtbase catalogue on the running application or
 * takes it off; destruction always takes it off.
 */
#include "lang/standardtexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace pavrel {

StandardTextsTranslator::~StandardTextsTranslator()
{
    apply(StandardTexts::Platform);
}

bool StandardTextsTranslator::apply(StandardTexts which)
{
    if (which == StandardTexts::Platform) {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
        return true;
    }
    if (m_installed)
        return true;
    // The catalogue is read from disk only once, and a later Russian request reuses the loaded
    // translator.
    if (m_translator.isEmpty() &&
        !m_translator.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    m_installed = QCoreApplication::installTranslator(&m_translator);
    return m_installed;
}

} // namespace pavrel
