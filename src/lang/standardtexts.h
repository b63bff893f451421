#pragma once
// The Russian wording of Qt's standard dialogs and buttons, from Qt's own translation catalogue.

#include "lang/controltexts.h"

#include <QTranslator>

namespace pavrel {

class StandardTextsTranslator
{
public:
    ~StandardTextsTranslator();
    // Installs or removes Qt's Russian catalogue on the running application. Returns false when
    // the catalogue is not installed (the platform texts then stay).
    bool apply(StandardTexts which);
    bool russianActive() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace pavrel
