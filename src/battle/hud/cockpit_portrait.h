// The portrait of one side of the cockpit: the character's picture under the
// life bar and its name plate, shaken for a few frames when the character is
// hit. The portrait texture also holds the small icon the meter frame shows.
#pragma once
#include <cstdint>

#include "battle/hud/cockpit.h"

class CBCockpit_CharaGrp final : public IBCockpit_Interface {
public:
    static constexpr size_t kRecordBytes = 32;

    using IBCockpit_Interface::IBCockpit_Interface;
    ~CBCockpit_CharaGrp() override;
    void Update() override;
    void Draw() override;
    void VisitState(SnapWriter& ar) const override;
    void VisitState(SnapReader& ar) override;
    // The record's fields, listed once for both directions.
    template <class Ar, class Self>
    static void VisitFields(Ar& ar, Self& self);

    // Takes the portrait picture (the old texture goes); no picture leaves
    // no character (-1).
    void SetPicture(int32_t characterNumber, const ImagePixels* picture);
    void Clear();
    // Adds the shake displacement: outward by up to 10 px on a 4-frame beat,
    // up and down by up to 2 px on a 3-frame beat.
    void ShakeOffset(int32_t& x, int32_t& y) const;

    int32_t character = -1;
    int32_t colour = 0;
    DxTexHandle texture = nullptr;
    int32_t customPlate = 0;
    int32_t remote = 0;
    int32_t plateKind = 0;
    int32_t shake = 0;
    int32_t frame = 0;

private:
    BtlDrawStateBuffer drawState_;
};
