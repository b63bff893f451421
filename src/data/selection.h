#pragma once
// The current selections of the catalogue: type, dish, the composition being worked on and its line.

#include "data/dataowner.h"
#include "data/records.h"

namespace pavrel {

// Indices into their lists (-1: none). Operations that remove the referenced item move or clear
// the index.
class Selection : public DataOwner
{
public:
    int curTipIndex() const { return m_curTipIndex; }
    void setCurTipIndex(int index)
    {
        if (m_curTipIndex == index)
            return;
        m_curTipIndex = index;
        touch();
    }

    int curBlIndex() const { return m_curBlIndex; }
    void setCurBlIndex(int index)
    {
        if (m_curBlIndex == index)
            return;
        m_curBlIndex = index;
        touch();
    }

    // The composition being worked on (shared with its dish).
    const SharedKart& curKart() const { return CurKart; }
    void setCurKart(SharedKart kart)
    {
        if (CurKart == kart)
            return;
        CurKart = std::move(kart);
        touch();
    }

    int curKartLineIndex() const { return m_curKartLineIndex; }
    void setCurKartLineIndex(int index)
    {
        if (m_curKartLineIndex == index)
            return;
        m_curKartLineIndex = index;
        touch();
    }

private:
    int m_curTipIndex = -1;
    int m_curBlIndex = -1;
    SharedKart CurKart;
    int m_curKartLineIndex = -1;
};

} // namespace pavrel
