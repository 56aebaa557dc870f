/*
 * Slides and fades one of four player cards in and out beside an online menu. For the shared
 * animation, a changed kind becomes a switch request, the animation's Step passes it to the
 * current slot as a flag, and the slot's two movers carry the card. Drawing is a separate pass
 * that copies the movers' positions into a card of the store and leaves the animation's state
 * alone. Steps have to go on after Hide, since the card leaves over several of them.
 */
#include "online/screens/boards/four_slot_anim.h"

#include "online/res/board_loader.h"

namespace {

constexpr int32_t kCardSlideSteps = 7;
constexpr float kCardSlideCurve = 0.9f;
constexpr float kCardFadeCurve = 1.0f;

bool Finished(const CPosMoverBase& mover) { return mover.AtRest(); }

}  // namespace

// --- one slot ---

void NetCardSlot::Clear() {
    state = kNetCardSlotIdle;
    primary = 0;
    fallback = 4;
    x = 0;
    y = 0;
    leaveRequest = false;
    closeRequest = false;
    xMover.Reset();
    alphaMover.Reset();
}

// Movers and requests are cleared first, so a flag left from the slot's last use cannot send the
// new card straight back.
void NetCardSlot::Start(int32_t atX, int32_t atY, int32_t primaryCard, int32_t fallbackCard) {
    xMover.Reset();
    alphaMover.Reset();
    state = kNetCardSlotIdle;
    leaveRequest = false;
    closeRequest = false;
    x = atX;
    y = atY;
    primary = primaryCard;
    fallback = fallbackCard;
    // The fallback card is drawn as a plain card, without another user's
    // store name.
    if (CPlayerBoard* card = g_NetItemBoards.Card(fallback)) card->accountId = 0;
    // With x 755 the card starts at 855 and moves left. Both movers take 7 steps; only their
    // curves differ.
    xMover.StartInt(x + kNetFourSlotSlide, x, kCardSlideSteps, kCardSlideCurve);
    alphaMover.StartInt(0, 255, kCardSlideSteps, kCardFadeCurve);
    state = kNetCardSlotComing;
}

void NetCardSlot::SendBack() {
    xMover.PlayBack();
    alphaMover.PlayBack();
    state = kNetCardSlotLeaving;
}

void NetCardSlot::Step() {
    switch (state) {
    case kNetCardSlotComing:
        if (leaveRequest) {
            leaveRequest = false;
            SendBack();
            return;
        }
        xMover.Update();
        alphaMover.Update();
        if (Finished(xMover) && Finished(alphaMover)) state = kNetCardSlotShown;
        return;
    case kNetCardSlotShown:
        // Unlike leaveRequest, this flag stays set; Start or Clear removes it before the slot is
        // used again.
        if (closeRequest) {
            SendBack();
        } else if (leaveRequest) {
            leaveRequest = false;
            SendBack();
        }
        return;
    case kNetCardSlotLeaving:
        xMover.Update();
        alphaMover.Update();
        if (Finished(xMover) && Finished(alphaMover)) state = kNetCardSlotGone;
        return;
    default: return;
    }
}

int32_t NetCardSlot::DrawnCard() const {
    // Asked anew on each draw, so a card that becomes ready in mid-slide replaces the fallback at
    // the same position and alpha.
    return g_NetItemBoards.State(primary) == kNetBoardReady ? primary : fallback;
}

void NetCardSlot::Draw(int32_t layer) const {
    CPlayerBoard* card = g_NetItemBoards.Card(DrawnCard());
    if (!card) return;
    card->posX = int32_t(xMover.pos);
    card->posY = y;
    card->layer = layer;
    card->alpha = int32_t(alphaMover.pos);
    card->Draw();
}

// --- the four slots ---

NetFourSlotAnim::NetFourSlotAnim() { Reset(); }

int32_t NetFourSlotAnim::SlotOfKind(int32_t of) {
    switch (of) {
    case 0: return 3;
    case 1: return 1;
    case 2: return 2;
    default: return 0;
    }
}

void NetFourSlotAnim::Open(int32_t shownKind) {
    Clear();
    Reset();
    x = kNetFourSlotRestX;
    y = kNetFourSlotRestY;
    currentSlot = SlotOfKind(shownKind);
    // Kind 0, for example, gives slot 3, which shows card 3 and falls back to card 7.
    slots[size_t(currentSlot)].Start(x, y, currentSlot, currentSlot + kNetFourSlots);
    state = kNetFourSlotComing;
    shown = true;
    closing = false;
    kind = followedKind = shownKind;
}

void NetFourSlotAnim::Hide() {
    // Turns on only if a card was shown, and a second Hide keeps it. StepShared runs on while it
    // is set, so the slide-out can finish although shown is already false.
    closing = closing || shown;
    shown = false;
    closeRequest = true;
}

void NetFourSlotAnim::RequestSwitch(int32_t toKind) {
    const int32_t slot = SlotOfKind(toKind);
    if (slot == currentSlot) return;
    // One target is kept: a later request for another slot replaces it, so quick moves through a
    // menu skip the cards in between.
    nextSlot = slot;
    switchRequest = true;
}

// The animation's state is decided before the slots step. A request therefore reaches its slot
// within the same call, while a slot's arrival or departure is noticed one call later.
void NetFourSlotAnim::Step() {
    switch (state) {
    case kNetFourSlotComing:
        if (currentSlot >= 0 && slots[size_t(currentSlot)].state == kNetCardSlotShown) state = kNetFourSlotShown;
        break;
    case kNetFourSlotShown:
        if (closeRequest) {
            slots[size_t(currentSlot)].closeRequest = true;
            oldSlot = currentSlot;
            state = kNetFourSlotSwitching;
        } else if (switchRequest) {
            slots[size_t(currentSlot)].leaveRequest = true;
            oldSlot = currentSlot;
            // From here currentSlot names the card to come, and oldSlot the one that must leave
            // first.
            currentSlot = nextSlot;
            switchRequest = false;
            state = kNetFourSlotSwitching;
        }
        break;
    case kNetFourSlotSwitching:
        if (oldSlot >= 0 && slots[size_t(oldSlot)].Showing()) break;
        // A close asked while the old card was leaving for a switch ends here, so the new card is
        // never started.
        if (closeRequest) {
            state = kNetFourSlotClosed;
        } else {
            slots[size_t(currentSlot)].Start(x, y, currentSlot, currentSlot + kNetFourSlots);
            state = kNetFourSlotComing;
        }
        break;
    default: break;
    }
    for (NetCardSlot& slot : slots) slot.Step();
}

void NetFourSlotAnim::Update(int32_t layer) const {
    for (const NetCardSlot& slot : slots)
        if (slot.Showing()) slot.Draw(layer);
}

void NetFourSlotAnim::UpdateIfShowing(int32_t layer) const {
    if (state >= kNetFourSlotComing && state <= kNetFourSlotSwitching) Update(layer);
}

void NetFourSlotAnim::Clear() {
    for (NetCardSlot& slot : slots) slot.Clear();
}

void NetFourSlotAnim::Reset() {
    Clear();
    state = kNetFourSlotIdle;
    nextSlot = -1;
    oldSlot = -1;
    switchRequest = false;
    closeRequest = false;
    shown = false;
    closing = false;
    kind = followedKind = 0;
}

NetFourSlotAnim& NetFourSlotAnim_Get() {
    static NetFourSlotAnim anim;
    return anim;
}

void NetFourSlotAnim_StepShared() {
    NetFourSlotAnim& anim = NetFourSlotAnim_Get();
    if (!anim.shown && !anim.closing) return;
    // Comparing with followedKind asks once per change, not on every frame. After Hide a new kind
    // is ignored.
    if (anim.shown && anim.kind != anim.followedKind) {
        anim.followedKind = anim.kind;
        anim.RequestSwitch(anim.kind);
    }
    anim.Step();
    // Once the card has left, nothing is stepped until the next open.
    if (anim.state == kNetFourSlotClosed) anim.closing = false;
}

void NetFourSlotAnim_DrawShared() {
    const NetFourSlotAnim& anim = NetFourSlotAnim_Get();
    if (anim.shown || anim.closing) anim.UpdateIfShowing(kNetFourSlotLayer);
}

void NetFourSlotAnim_ResetShared() {
    NetFourSlotAnim& anim = NetFourSlotAnim_Get();
    anim.Clear();
    anim.Reset();
    // Reset leaves currentSlot as it was; -1 makes sure that no slot from 0 to 3 counts as the
    // current one.
    anim.currentSlot = -1;
}
