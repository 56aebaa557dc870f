// The cockpit's win marks: under each life bar a plate with one slot per
// round the side needs (up to three), each slot filled with the icon of how
// that round was won. The element draws from its own copy of the win-mark
// record (records/win_marks.h), taken when the record changes, so a new
// mark shows only once the round flow reveals it; revealing plays the
// mark's animation.
//
// Snapshot record: the side word, then the copy in the win-mark record's
// 183-byte layout.
#pragma once
#include <cstdint>

#include "battle/hud/cockpit.h"
#include "battle/records/win_marks.h"

class CBCockpit_WinCount final : public IBCockpit_Interface {
public:
    CBCockpit_WinCount(CBattleCockpit& cockpit, int32_t side);
    void Draw() override;
    void VisitState(SnapWriter& ar) const override;
    void VisitState(SnapReader& ar) override;
    // The record's fields, listed once for both directions.
    template <class Ar, class Self>
    static void VisitFields(Ar& ar, Self& self);

    // Plays the animation of every mark the record revealed since the copy
    // was taken, then takes the copy.
    void PlayNewMarks(const BtlWinMarkRecord& record);
    // Slot j of a side (x, y); false when the side needs more than three
    // rounds, j is above 3 or the side is not 0 or 1.
    bool GetMarkPosition(int32_t side, int32_t j, int32_t& x, int32_t& y) const;

    BtlWinMarkRecord marks;
};

// The loaded cockpit's win count takes the global record's copy; nothing
// without a loaded cockpit.
void BtlWinCount_TakeRecord();
// Every side's marks revealed, then shown.
void BtlWinMark_SyncAndShow(bool animate);
// With a loaded cockpit: the marks revealed since the element's copy
// animated (when asked), the copy taken, and the HUD hidden when asked.
void BtlWinMark_Show(bool animate, bool hide);
