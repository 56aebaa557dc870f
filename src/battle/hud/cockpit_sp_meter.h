// The SP meter of one side of the cockpit at the bottom of the screen: the
// lit bars of the SP gauge (or the draining liberation), the partial bar,
// the amount as a percentage in the meter's own digits, the separators
// between bars and the flash label when liberation starts.
#pragma once
#include <cstdint>

#include "battle/hud/cockpit.h"

// The meter's digits: large glyphs for the whole percent, small ones for the
// point and the two decimals, all from cockpit texture 0.
class CNumFont_BCReactor {
public:
    CNumFont_BCReactor();
    virtual ~CNumFont_BCReactor() = default;
    // "%03d.%02d" of value / 100 and value % 100: the hundreds drawn only
    // from 10000, the tens only from 1000.
    void Draw(const CBattleCockpit& cockpit, int32_t x, int32_t y, int32_t layer) const;

    DxTexHandle texture = nullptr;
    int32_t largeX[12], largeY[12], smallX[12], smallY[12];
    int32_t largeWidth = 24, largeHeight = 32;
    int32_t smallWidth = 24, smallHeight = 24;
    int32_t value = 0;
};

enum ReactorMode : int32_t {
    kReactorNormal = 0,
    kReactorLiberation = 1,
    kReactorFullLiberation = 2,
    kReactorType2Liberation = 3,
};

class CBCockpit_Reactor final : public IBCockpit_Interface {
public:
    static constexpr int32_t kBarWidth = 296;

    using IBCockpit_Interface::IBCockpit_Interface;
    void Update() override;
    void Draw() override;
    // The meter frames and the two small portrait icons (on the left meter).
    void DrawExtra() override;
    // As the base, on the meter layer.
    void DrawRect(int32_t texture, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                  int32_t layerDelta) const override;
    void VisitState(SnapWriter& ar) const override;
    void VisitState(SnapReader& ar) override;
    // The record's fields, listed once for both directions.
    template <class Ar, class Self>
    static void VisitFields(Ar& ar, Self& self);
    void PlayMantleOff();
    void PlayCharge();
    void Clear();

    int32_t mode = kReactorNormal;
    int32_t previousMode = kReactorNormal;
    int32_t value = 0;
    int32_t maximum = 0;
    float time = 0.0f;
    int32_t flashTimer = 0;
    CNumFont_BCReactor digits;

private:
    void ShowLiberationLoops();
    void DrawBar() const;
    void DrawFlashLabel() const;
};
