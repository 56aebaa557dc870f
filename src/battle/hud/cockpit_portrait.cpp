/*
 * Draws one side's portrait and name plate out of a single texture and shakes the portrait after a
 * hit. SetPicture and the destructor release that texture; Update counts the shake down and
 * advances the beat; Draw lets ShakeOffset displace the portrait while the plate keeps its place.
 * The texture handle is not part of the snapshot record, so a load leaves the current picture in
 * place.
 */
#include "battle/hud/cockpit_portrait.h"

#include <algorithm>

#include "files/snapshot_archive.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"

CBCockpit_CharaGrp::~CBCockpit_CharaGrp() { DxTex_Release(texture); }

void CBCockpit_CharaGrp::SetPicture(int32_t characterNumber, const ImagePixels* picture) {
    DxTex_Release(texture);
    texture = nullptr;
    // Reset before the new texture is tried, so a null picture and a creation that yields no
    // texture both end with -1 and a null handle.
    character = -1;
    if (picture) texture = DxTex_CreateFromPixels(*picture);
    if (texture) character = characterNumber;
}

void CBCockpit_CharaGrp::Clear() {
    shake = frame = 0;
    drawState_.Clear();
}

void CBCockpit_CharaGrp::Update() {
    if (shake > 0) --shake;
    ++frame;
}

// The two beats together repeat every 12 frames. With shake 20 on side 1, frame 2 adds (10, -2),
// frame 3 adds (5, 2) and frame 4 adds nothing; side 0 gets the same with x negated.
void CBCockpit_CharaGrp::ShakeOffset(int32_t& x, int32_t& y) const {
    if (shake <= 0) return;
    int32_t dx = std::min(shake, 10);
    switch (frame % 4) {
    case 1:
    case 3: dx /= 2; break;
    case 0: dx = 0; break;
    default: break;
    }
    int32_t dy = std::min(shake, 2);
    switch (frame % 3) {
    case 1: dx = dy = 0; break;
    case 2: dy = -dy; break;
    default: break;
    }
    x += side_ == 1 ? dx : -dx;
    y += dy;
}

void CBCockpit_CharaGrp::Draw() {
    if (cockpit_.kind == kCockpitSkillTraining) return;
    DrawCaptured(drawState_, kRecordBytes, [this] {
        const int32_t o = cockpit_.SlideOffset();
        const int32_t layer = cockpit_.baseLayer;
        cockpit_.QueueRect(texture, side_ == 0 ? 144 : 1008, 40 - o, 128, 16, 128 * side_, 224, 128, 16, 0xFFFFFFFFu, 0,
                           layer);
        int32_t x = side_ == 0 ? -8 : 1032, y = -8 - o;
        ShakeOffset(x, y);
        cockpit_.QueueRect(texture, x, y, 256, 112, 0, 112 * side_, 256, 112, 0xFFFFFFFFu, 0, layer);
    });
}

template <class Ar, class Self>
void CBCockpit_CharaGrp::VisitFields(Ar& ar, Self& self) {
    // `remote` stays out: which side is played from the other end differs
    // between the two machines, whose snapshots must hash alike, and the
    // feed sets it again every frame.
    ar.Fields(self.character, self.colour, self.customPlate, self.plateKind, self.shake, self.frame, self.side_);
}

void CBCockpit_CharaGrp::VisitState(SnapWriter& ar) const { VisitFields(ar, *this); }
void CBCockpit_CharaGrp::VisitState(SnapReader& ar) { VisitFields(ar, *this); }
