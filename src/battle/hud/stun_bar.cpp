#include "battle/hud/stun_bar.h"

#include <algorithm>

#include "chara/objects/object_pools.h"
#include "gfx/draw_list.h"

namespace {

constexpr int32_t kFractionFull = 10000;
// 45 frames fill the whole 290 pixels.
constexpr int32_t kBarFullFrames = 45;
constexpr int32_t kBarFullWidth = 290;
constexpr int32_t kStunBarY = 234;
constexpr int32_t kStunBarH = 2;
constexpr int32_t kStunLeftEnd = 290;
constexpr int32_t kStunRightStart = 990;

struct StunColours {
    uint32_t remaining, total;
};

StunColours ColoursOf(int32_t colourKind) {
    switch (colourKind) {
    case 1: return {0xFFE16C00u, 0xFFA0A000u};
    case 2: return {0xFFFFFFFFu, 0xFF0894FFu};
    default: return {0xFFE180E1u, 0xFFC00000u};
    }
}

int32_t StunBarWidth(int32_t frames) {
    return int32_t(std::clamp<int64_t>(int64_t(frames) * kBarFullWidth / kBarFullFrames, 0, kBarFullWidth));
}

void StunRect(DxDrawList* list, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t layer) {
    if (w > 0) DrawList_AddColorRect(list, x, y, w, h, colour, colour, colour, colour, layer, 1);
}

}  // namespace

int32_t BtlStunBar_Get(BtlStunBar& bar) {
    bar.kind = kStunNone;
    bar.remaining = bar.total = bar.colourKind = 0;
    const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(bar.side);
    if (!fighter || !fighter->IsLive()) return 0;
    const ReactionRecord& reaction = fighter->boundNext;
    if (reaction.kind == kReactionNone) return 0;
    bar.kind = reaction.guardReaction ? kStunGuard : kStunHit;
    bar.colourKind = reaction.kind;
    bar.remaining = reaction.framesLeft;
    bar.total = reaction.stepFrames;
    // A reaction of no length counts as wholly left rather than dividing by 0.
    if (bar.total <= 0) return kFractionFull;
    return int32_t(int64_t(bar.remaining) * kFractionFull / bar.total);
}

void BtlStunBar_Draw(BtlStunBar& bar, DxDrawList* list, int32_t cockpitLayer) {
    BtlStunBar_Get(bar);
    if (bar.kind == kStunNone) return;
    const StunColours colours = ColoursOf(bar.colourKind);
    const int32_t layer = cockpitLayer + 1;
    const int32_t remaining = StunBarWidth(bar.remaining), total = StunBarWidth(bar.total);
    // Side 0's bars grow leftwards from their end, side 1's rightwards from
    // their start. Of one layer the rectangle queued first lies on top: what
    // is left over the total, both over the black frame.
    const bool left = bar.side == 0;
    StunRect(list, left ? kStunLeftEnd - remaining : kStunRightStart, kStunBarY, remaining, kStunBarH, colours.remaining, layer);
    StunRect(list, left ? kStunLeftEnd - total : kStunRightStart, kStunBarY, total, kStunBarH, colours.total, layer);
    const int32_t frameX = left ? kStunLeftEnd - kBarFullWidth - 1 : kStunRightStart - 1;
    StunRect(list, frameX, kStunBarY - 1, kBarFullWidth + 2, kStunBarH + 2, 0xFF000000u, layer);
}
