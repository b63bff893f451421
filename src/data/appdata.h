#pragma once
// All program-wide data: the settings and the owners of the catalogue, the current requisition,
// the history, the selections, the remembered texts and the save state. Created once by the
// program and passed by reference; there are no free globals.

#include "data/cataloguedata.h"
#include "data/currentrequisition.h"
#include "data/historydata.h"
#include "data/records.h"
#include "data/rememberedtexts.h"
#include "data/savestate.h"
#include "data/selection.h"
#include "settings/settings.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

namespace pavrel {

// How far a selection of the lists names a record (FindCatalogSelection, FindMtSelection).
enum class SelectionFound { Nothing, Type, Dish };

class AppData
{
public:
    Settings cfg;

    // The owners of the state; each announces its changes (DataOwner). Widgets read them through
    // const access and change them through their operations.
    CatalogueData catalogue;
    CurrentRequisition current;
    HistoryData history;
    Selection selection;
    RememberedTexts texts;
    SaveState saveState;

    // One sort direction for all lists (the columns are the catalogue's and the history's).
    bool SortDescending = false;

    QString ProgramDir; // without a trailing separator
    QString FotoDir;

    // The establishments of the database panel; nothing in this program fills the list.
    const QList<ZavedEntry>& zavedList() const { return ZavedList; }
    QList<ZavedEntry>& editZavedList() { return ZavedList; }

    // The selected type, dish and composition line, or nullptr. The non-const forms are the
    // catalogue's edit access.
    const AListTip* CurTip() const;
    const QList<AListBl>* CurBludi() const;
    const AListBl* CurBl() const;
    const AListKart* CurKartLine() const;
    AListTip* CurTip();
    QList<AListBl>* CurBludi();
    AListBl* CurBl();
    AListKart* CurKartLine();

    void SetModified() { saveState.setModified(true); }

    // A file next to the program.
    QString dataPath(const QString& fileName) const { return QDir(ProgramDir).filePath(fileName); }
    // Sets ProgramDir and FotoDir.
    void setProgramDir(const QString& dir);

private:
    QList<ZavedEntry> ZavedList;
};

inline const QString kMainDataFile = QStringLiteral("Posl.kdt");
inline const QString kCurrentFile = QStringLiteral("mt.kdt");
inline const QString kHistoryFile = QStringLiteral("mtistr.kdt");

} // namespace pavrel
