#pragma once
// The owner of all program-wide data: the lists, the current requisition, the current
// selections, the settings and the unsaved-changes flag. Created once by the program and
// passed by reference; there are no free globals.

#include "data/records.h"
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

    QList<AListTip> TipList;
    QList<AListEdIzm> EdIzmList;
    QList<AListss> MestoList;
    QList<AListss> PrimList;
    QList<AListMTy> MtyList;       // newest first after loading
    QList<AListMTy> MtyReportList; // copies collected for the history reports
    AListMTy CurMty;               // always present; its Bluda are the current lines
    QList<AListBlz> CurLinesView;  // display rows rebuilt from the lines
    QList<AListProd> ProdList;     // nothing creates products
    QList<ZavedEntry> ZavedList;

    quint8 CurSkidka = 0; // discount percent in use by the builder

    // Current selections, as indices into their lists (-1: none). Operations that remove the
    // referenced item move or clear the index.
    int CurTipIndex = -1;
    int CurBlIndex = -1;
    SharedKart CurKart; // the composition being worked on
    int CurKartLineIndex = -1;

    // Sorting: the last sorted column of the history list and of the dish lists (the catalogue's
    // and the builder's show the same dishes, so they share it), and one direction for all lists.
    int MtySortColumn = -1;
    int DishSortColumn = 0;
    bool SortDescending = false;

    // The history file has been read this run (or there was none). Until then MtyList holds only
    // what was stored since start, and writing it would drop the file's requisitions.
    bool HistoryLoaded = false;

    QString ProgramDir; // without a trailing separator
    QString FotoDir;
    bool IsModified = false;

    // Data files (by name) found damaged, unreadable or of another version at start. The first
    // write over such a file keeps the old one beside it; the names of the copies made wait in
    // KeptDamagedCopies until the save tells the user.
    QStringList DamagedAtStart;
    QStringList KeptDamagedCopies;
    // A stored requisition was deleted since the history file was last written.
    bool HistoryModified = false;

    QList<AListBlz>& CurLines() { return CurMty.Bluda; }
    const QList<AListBlz>& CurLines() const { return CurMty.Bluda; }

    AListTip* CurTip();
    QList<AListBl>* CurBludi();
    AListBl* CurBl();
    AListKart* CurKartLine();

    void SetModified() { IsModified = true; }

    // A file next to the program.
    QString dataPath(const QString& fileName) const { return QDir(ProgramDir).filePath(fileName); }
    // Sets ProgramDir and FotoDir.
    void setProgramDir(const QString& dir);
};

inline const QString kMainDataFile = QStringLiteral("Posl.kdt");
inline const QString kCurrentFile = QStringLiteral("mt.kdt");
inline const QString kHistoryFile = QStringLiteral("mtistr.kdt");

} // namespace pavrel
