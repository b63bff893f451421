/*
 * Turns the selection's indexes into pointers to the selected type, dish and composition line,
 * giving nullptr when any index is out of range or a level above is missing. The mutable forms run
 * the const check first and only then take the catalogue's edit access, so the catalogue is marked
 * changed only when there is something to edit. setProgramDir derives the photo folder from the
 * cleaned program folder.
 */
#include "data/appdata.h"

#include <utility>

namespace pavrel {

const AListTip* AppData::CurTip() const
{
    const int index = selection.curTipIndex();
    const QList<AListTip>& tips = catalogue.tipList();
    return index >= 0 && index < tips.size() ? &tips[index] : nullptr;
}

const QList<AListBl>* AppData::CurBludi() const
{
    const AListTip* tip = CurTip();
    return tip ? &tip->Bludi : nullptr;
}

const AListBl* AppData::CurBl() const
{
    const QList<AListBl>* bludi = CurBludi();
    const int index = selection.curBlIndex();
    return bludi && index >= 0 && index < bludi->size() ? &(*bludi)[index] : nullptr;
}

const AListKart* AppData::CurKartLine() const
{
    const SharedKart& kart = selection.curKart();
    const int index = selection.curKartLineIndex();
    return kart && index >= 0 && index < kart->size() ? &(*kart)[index] : nullptr;
}

AListTip* AppData::CurTip()
{
    // The const check comes first because editTipList() calls touch(); calling it without a valid
    // index would mark the catalogue changed for nothing.
    return std::as_const(*this).CurTip() ? &catalogue.editTipList()[selection.curTipIndex()] : nullptr;
}

QList<AListBl>* AppData::CurBludi()
{
    AListTip* tip = CurTip();
    return tip ? &tip->Bludi : nullptr;
}

AListBl* AppData::CurBl()
{
    QList<AListBl>* bludi = CurBludi();
    return bludi && std::as_const(*this).CurBl() ? &(*bludi)[selection.curBlIndex()] : nullptr;
}

AListKart* AppData::CurKartLine()
{
    // The composition is shared with its dish in the catalogue.
    if (!std::as_const(*this).CurKartLine())
        return nullptr;
    // The result is unused: the call only marks the catalogue changed, since the line returned
    // belongs to a dish reached through the selection rather than through the catalogue's edit
    // access.
    catalogue.editTipList();
    return &(*selection.curKart())[selection.curKartLineIndex()];
}

void AppData::setProgramDir(const QString& dir)
{
    // cleanPath drops a trailing separator, which keeps ProgramDir in the form the header states.
    QString clean = QDir::cleanPath(dir);
    ProgramDir = clean;
    FotoDir = QDir(clean).filePath(QStringLiteral("foto"));
}

} // namespace pavrel
