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
    int curTipIndex() const { return CurTipIndex; }
    void setCurTipIndex(int index)
    {
        if (CurTipIndex == index)
            return;
        CurTipIndex = index;
        touch();
    }

    int curBlIndex() const { return CurBlIndex; }
    void setCurBlIndex(int index)
    {
        if (CurBlIndex == index)
            return;
        CurBlIndex = index;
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

    int curKartLineIndex() const { return CurKartLineIndex; }
    void setCurKartLineIndex(int index)
    {
        if (CurKartLineIndex == index)
            return;
        CurKartLineIndex = index;
        touch();
    }

private:
    int CurTipIndex = -1;
    int CurBlIndex = -1;
    SharedKart CurKart;
    int CurKartLineIndex = -1;
};

} // namespace pavrel
