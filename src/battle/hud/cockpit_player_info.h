// The player-information lines of one side of the cockpit near the top
// centre: the mode's label and count on the first line, the score, a clear
// time, a second count or a number on the second, in the debug font. Words
// come from the system word table through the cockpit services.
#pragma once
#include <cstdint>
#include <string>

#include "battle/hud/cockpit.h"

class CBCockpit_PlayerInfo final : public IBCockpit_Interface {
public:
    static constexpr size_t kRecordBytes = 48;
    static constexpr int32_t kNumberLast = 0x7FFFFFFF;

    using IBCockpit_Interface::IBCockpit_Interface;
    void Draw() override;
    void VisitState(SnapWriter& ar) const override;
    void VisitState(SnapReader& ar) override;
    // The record's fields, listed once for both directions.
    template <class Ar, class Self>
    static void VisitFields(Ar& ar, Self& self);
    // Every value to none (-1), as the feed does before it fills what the
    // mode shows.
    void SetNone();

    // The first line's count text ("" when nothing shows).
    std::string CountText() const;
    // The second line's text and whether it is right-aligned on side 1.
    std::string SecondLineText(bool* alignRight) const;

    int64_t score = 0;
    int32_t time = 0;
    int32_t count = 0;
    int32_t progress = 0;
    int32_t progressTotal = 0;
    int32_t secondCount = 0;
    int32_t number = 0;  // not in the snapshot
    int32_t hidden = 0;
    int32_t labelOff = 0;
    int32_t labelKind = -1;
    int32_t playKind = 0;

private:
    void DrawText(int32_t x, int32_t y, const std::string& text, bool rightAligned) const;
    void DrawScore(int32_t x, int32_t y) const;
};
