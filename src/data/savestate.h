#pragma once
// What the next save has to know: unsaved changes, the data files found damaged, the copies kept.

#include "data/dataowner.h"

#include <QStringList>

namespace pavrel {

class SaveState : public DataOwner
{
public:
    bool isModified() const { return IsModified; }
    void setModified(bool modified)
    {
        if (IsModified == modified)
            return;
        IsModified = modified;
        touch();
    }

    // Data files (by name) found damaged, unreadable or of another version at start. The first
    // write over such a file keeps the old one beside it; the names of the copies made wait in
    // KeptDamagedCopies until the save tells the user.
    const QStringList& damagedAtStart() const { return m_damagedAtStart; }
    QStringList& editDamagedAtStart()
    {
        touch();
        return m_damagedAtStart;
    }
    const QStringList& keptDamagedCopies() const { return m_keptDamagedCopies; }
    QStringList& editKeptDamagedCopies()
    {
        touch();
        return m_keptDamagedCopies;
    }

private:
    bool IsModified = false;
    QStringList m_damagedAtStart;
    QStringList m_keptDamagedCopies;
};

} // namespace pavrel
