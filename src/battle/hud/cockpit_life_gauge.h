// The life bar of one side of the cockpit: a textured bar that scrolls
// slowly, a red damage trail that follows the life down with an easing, and
// the bar's frame. The left bar also draws the frame along the top of the
// screen for both sides. The HUD step writes the life as fractions each
// frame; the bar eases, scrolls and draws them.
#pragma once
#include <cstdint>

#include "battle/hud/cockpit.h"
#include "scene/sys_window_sheets.h"

class CBCockpit_HP final : public IBCockpit_Interface {
public:
    static constexpr size_t kRecordBytes = 36;
    static constexpr int32_t kBarWidth = 440;

    using IBCockpit_Interface::IBCockpit_Interface;
    // Shown life follows life; the trail eases; time runs.
    void Update() override;
    void Draw() override;
    // The bar's scrolling sheen, drawn additively over the bar. The cockpit
    // queues both sides' sheens before its elements, so that they are drawn
    // together after both bars (the sides do not overlap) in one draw.
    void DrawSheen();
    // The frame along the top of the screen (called on the left bar).
    void DrawFrame();
    // Where the bar's gauge frame, around the bar, lies on the screen.
    SysSheetRect GaugeRect() const;
    void VisitState(SnapWriter& ar) const override;
    void VisitState(SnapReader& ar) override;
    // The record's fields, listed once for both directions.
    template <class Ar, class Self>
    static void VisitFields(Ar& ar, Self& self);

    // The trail jumps up to a higher target at once and falls towards a
    // lower one by 15 % of the gap per update, at least 0.001.
    void EaseTrail();

    int32_t colourFlag = 0;  // the alternate overlay row while not full
    float life = 0.0f;
    float shownLife = 0.0f;
    float recoverable = 0.0f;
    float trailTarget = 0.0f;
    float trail = 0.0f;
    float time = 0.0f;
    uint8_t flags[4] = {};  // 0: marked; 3: written from the active fighter

private:
    // Where the bar lies and how much of it is filled.
    struct BarPlace {
        int32_t x0, y, w;
    };
    BarPlace Place() const;
    void QueueSheen() const;
    void DrawBar() const;
    BtlDrawStateBuffer drawState_;
};
