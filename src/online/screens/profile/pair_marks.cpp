/*
 * Walks one marker text through waiting, coming in, shown and leaving, and draws it where its two
 * movers stand. Update makes each change of state but does nothing until Restart has left the item
 * waiting. Draw passes on the live marks on the way in and the kept copy on the way out; the
 * drawing function reads player, alpha and offset back from the item. One player is marked at a
 * time, so the other's mark waits until the running one has left.
 */
#include "online/screens/profile/pair_marks.h"

#include "gfx/bm_font.h"
#include "online/screens/profile/profile_texts.h"
#include "online/ui/net_font.h"

namespace {

// Languages past this one have no font 3 of their own.
constexpr int32_t kLastFont3Language = 8;
constexpr int32_t kMarkFont = 3;

bool HasMark(const NetPairMarks& marks, int32_t player) {
    return player >= 0 && player <= 1 && marks.players[player].kind != 0;
}

}  // namespace

NetTwoMoverItem::NetTwoMoverItem() {
    x_.solve = true;
    alpha_.solve = true;
}

bool NetTwoMoverItem::BothAtRest(const CPosMoverBase& a, const CPosMoverBase& b) {
    const auto rested = [](const CPosMoverBase& m) { return m.state == kPosMoverArrived || m.state == kPosMoverDone; };
    return rested(a) && rested(b);
}

void NetTwoMoverItem::Clear() {
    kept_ = NetPairMarks();
    x_.Reset();
    alpha_.Reset();
}

// Clear alone leaves state and player as they are; the item ends only here.
void NetTwoMoverItem::Reset() {
    state_ = kNetMarkIdle;
    player_ = -1;
    Clear();
}

void NetTwoMoverItem::Restart() {
    Reset();
    state_ = kNetMarkWaiting;
}

void NetTwoMoverItem::Update(int32_t player, const NetPairMarks& marks) {
    switch (state_) {
    case kNetMarkWaiting: {
        if (player < 0 || player > 1) break;
        const int32_t kind = marks.players[player].kind;
        if (kind != 1 && kind != 2) break;
        player_ = player;
        alpha_.Start(0.0f, 255.0f, kSteps, kAlphaCurve);
        x_.Start(player == 0 ? -float(kSlide) : float(kSlide), 0.0f, kSteps, kSlideCurve);
        state_ = kNetMarkComing;
        break;
    }
    // Player and marks are not looked at while the movers run; a change made meanwhile is acted on
    // once the text is shown.
    case kNetMarkComing:
        x_.Update();
        alpha_.Update();
        if (BothAtRest(x_, alpha_)) state_ = kNetMarkShown;
        break;
    case kNetMarkShown:
        if (player == player_ && HasMark(marks, player_)) break;
        kept_ = marks;
        x_.PlayBack();
        alpha_.PlayBack();
        state_ = kNetMarkLeaving;
        break;
    case kNetMarkLeaving:
        x_.Update();
        alpha_.Update();
        if (BothAtRest(x_, alpha_)) {
            player_ = -1;
            state_ = kNetMarkWaiting;
        }
        break;
    default: break;
    }
}

void NetTwoMoverItem::Draw(const NetPairMarks& marks, int32_t layer) const {
    if (state_ == kNetMarkComing || state_ == kNetMarkShown) NetPlayerPairText_Draw(*this, marks, layer);
    else if (state_ == kNetMarkLeaving) NetPlayerPairText_Draw(*this, kept_, layer);
}

// Both inputs are cut to their low byte so that neither spills into another channel. Tint 64 at
// alpha 255 gives 0xFF40FF40 for kind 1 and 0xFFFF4040 for kind 2.
uint32_t NetPlayerPairText_Colour(int32_t kind, int32_t alpha, int32_t tint) {
    const uint32_t a = uint32_t(alpha & 0xFF) << 24, v = uint32_t(tint & 0xFF);
    return kind == 1 ? a | v << 16 | 0xFFu << 8 | v : a | 0xFFu << 16 | v << 8 | v;
}

void NetPlayerPairText_Draw(const NetTwoMoverItem& item, const NetPairMarks& marks, int32_t layer) {
    const int32_t player = item.Player();
    if (player < 0 || player > 1) return;
    const NetPairMarkEntry& entry = marks.players[player];
    if (entry.kind != 1 && entry.kind != 2) return;
    const char* text = NetProfile_Text(entry.kind == 1 ? kNetProfilePairMarkOne : kNetProfilePairMarkTwo);
    const CBMFont* first = BMFont_Get(0);
    NetTextStyle style;
    style.SetColourValue(NetPlayerPairText_Colour(entry.kind, item.Alpha(), entry.tint));
    style.SetFontValue(first && first->kind > kLastFont3Language ? 0 : kMarkFont);
    style.Apply();
    const char* shown = text ? text : "";
    // Each text is anchored at its inner end, so a longer one grows outwards. At the full offset
    // of 200 the anchors are 726 and 1196.
    if (player == 0) NetFont_DrawTextRight(NetTwoMoverItem::kLeftEnd + item.Offset(), NetTwoMoverItem::kY, shown, layer);
    else NetFont_DrawSegment(NetTwoMoverItem::kRightStart + item.Offset(), NetTwoMoverItem::kY, shown, layer);
}
