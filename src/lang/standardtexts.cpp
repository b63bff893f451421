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
        if (installed_)
            QCoreApplication::removeTranslator(&translator_);
        installed_ = false;
        return true;
    }
    if (installed_)
        return true;
    if (translator_.isEmpty() &&
        !translator_.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed_ = QCoreApplication::installTranslator(&translator_);
    return installed_;
}

} // namespace pavrel
