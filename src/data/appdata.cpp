#include "data/appdata.h"

namespace pavrel {

AListTip* AppData::CurTip()
{
    return CurTipIndex >= 0 && CurTipIndex < TipList.size() ? &TipList[CurTipIndex] : nullptr;
}

QList<AListBl>* AppData::CurBludi()
{
    AListTip* tip = CurTip();
    return tip ? &tip->Bludi : nullptr;
}

AListBl* AppData::CurBl()
{
    QList<AListBl>* bludi = CurBludi();
    return bludi && CurBlIndex >= 0 && CurBlIndex < bludi->size() ? &(*bludi)[CurBlIndex] : nullptr;
}

AListKart* AppData::CurKartLine()
{
    return CurKart && CurKartLineIndex >= 0 && CurKartLineIndex < CurKart->size() ? &(*CurKart)[CurKartLineIndex]
                                                                                  : nullptr;
}

void AppData::setProgramDir(const QString& dir)
{
    QString clean = QDir::cleanPath(dir);
    ProgramDir = clean;
    FotoDir = QDir(clean).filePath(QStringLiteral("foto"));
}

} // namespace pavrel
