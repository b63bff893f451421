#pragma once
// The update file is Windows-1251 text.

#include <QByteArrayView>
#include <QString>

namespace pavrel {

// Every byte gives one character; nothing is rejected.
QString decodeWindows1251(QByteArrayView bytes);
// The built-in table used when Qt offers no codec for it.
QString decodeWindows1251Table(QByteArrayView bytes);

} // namespace pavrel
